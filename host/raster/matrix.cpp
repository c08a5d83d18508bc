#include "host/raster/matrix.h"

namespace host {

namespace raster_impl {

Mat4 identity() {
  Mat4 r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Mat4 from(const Matrix4& m) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j];
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

}  // namespace raster_impl

// x and y reach ±1 at the view's edges; z runs 0..1 from front to back, w is the distance.
void perspective_from_field(float field, int width, int height, float front, float back, Matrix4& out) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float q = back / (back - front);
  for (auto& row : out)
    for (float& v : row) v = 0;
  out[0][0] = 1 / field;
  out[1][1] = aspect / field;
  out[2][2] = q;
  out[2][3] = 1;
  out[3][2] = -q * front;
}

}  // namespace host
