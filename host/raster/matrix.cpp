#include "host/raster/raster.h"

namespace host {

Matrix identity_matrix() {
  Matrix r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// x and y reach ±1 at the view's edges; z runs 0..1 from front to back, w is the distance.
Matrix perspective_from_field(float field, int width, int height, float front, float back) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float q = back / (back - front);
  Matrix r{};
  r.m[0][0] = 1 / field;
  r.m[1][1] = aspect / field;
  r.m[2][2] = q;
  r.m[2][3] = 1;
  r.m[3][2] = -q * front;
  return r;
}

}  // namespace host
