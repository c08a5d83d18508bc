/*
 * Does the scene's linear algebra with row vectors: a point stands to the left of its matrix, rows
 * 0 to 2 are the images of the axes and row 3 is the translation. A default-built Matrix is the
 * identity, so the builders and the inverse fill in just the elements that differ. The functions
 * keep no state. Those that may have no answer, invert_affine and basis_from, return false, while
 * rotation falls back to the identity for an unusable quaternion.
 */
#include "host/scene/geometry.h"

#include <cmath>

namespace host::geometry {

Vector add(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector sub(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector scale(Vector a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// x cross y gives +z: (1,0,0) and (0,1,0) make (0,0,1). Swapping the arguments flips the sign.
Vector cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vector a) { return std::sqrt(dot(a, a)); }
bool finite(Vector a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

bool finite(const Matrix& m) {
  for (const auto& row : m.m)
    for (float v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

// Treats the point's fourth coordinate as 1 and ignores the matrix's last column, so there is no
// perspective divide.
Vector transform_point(Vector p, const Matrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// The result keeps whatever scale m holds; callers that need a unit vector normalise it
// themselves.
Vector transform_direction(Vector d, const Matrix& m) {
  return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0],
          d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
          d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

// Compares exactly: a matrix that misses the identity by rounding alone gives false.
bool is_identity(const Matrix& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m.m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

// Divides the cofactors by the determinant, then sends the translation through the inverted 3×3
// part and negates it. For scale 2 and translation 6 along x this gives 0.5 and -3, and 8·0.5 - 3
// = 1 undoes 1·2 + 6 = 8.
bool invert_affine(const Matrix& m, Matrix& out) {
  const auto& a = m.m;
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  if (det == 0.0f || !std::isfinite(det)) return false;
  const float k = 1.0f / det;
  Matrix r;
  r.m[0][0] = c00 * k;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
  r.m[1][0] = c01 * k;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
  r.m[2][0] = c02 * k;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
  const Vector t = transform_direction({a[3][0], a[3][1], a[3][2]}, r);
  r.m[3][0] = -t.x;
  r.m[3][1] = -t.y;
  r.m[3][2] = -t.z;
  // A tiny determinant passes the test above but can overflow k. `out` is assigned after this
  // check, so it keeps its value on failure and may be the same object as m.
  if (!finite(r)) return false;
  out = r;
  return true;
}

Matrix scaling(float sx, float sy, float sz) {
  Matrix r;
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

Matrix translation(float x, float y, float z) {
  Matrix r;
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

// Row i is the image of basis vector e_i under a turn of theta about a (right-hand rule with
// the ordinary cross product, which in these left-handed axes turns +z toward +x about +y).
Matrix rotation(Vector a, float theta) {
  // The axis must have unit length or the rows will not. A quarter turn about +y has c = 0 and s =
  // 1, and row 2 becomes (1, 0, 0).
  const float c = std::cos(theta), s = std::sin(theta), t = 1.0f - c;
  Matrix r;
  r.m[0][0] = c + t * a.x * a.x;
  r.m[0][1] = t * a.x * a.y + s * a.z;
  r.m[0][2] = t * a.x * a.z - s * a.y;
  r.m[1][0] = t * a.y * a.x - s * a.z;
  r.m[1][1] = c + t * a.y * a.y;
  r.m[1][2] = t * a.y * a.z + s * a.x;
  r.m[2][0] = t * a.z * a.x + s * a.y;
  r.m[2][1] = t * a.z * a.y - s * a.x;
  r.m[2][2] = c + t * a.z * a.z;
  return r;
}

Matrix rotation(Quaternion q) {
  const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // A zero quaternion has no direction to normalise, so it counts as no rotation, as does one with
  // NaN or infinity.
  if (n == 0.0f || !std::isfinite(n)) return Matrix{};
  const float w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
  Matrix r;
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y + w * z);
  r.m[0][2] = 2 * (x * z - w * y);
  r.m[1][0] = 2 * (x * y - w * z);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z + w * x);
  r.m[2][0] = 2 * (x * z + w * y);
  r.m[2][1] = 2 * (y * z - w * x);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Quaternion slerp(Quaternion a, Quaternion b, float t) {
  float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // q and -q are the same rotation; flipping b when the dot product is negative picks the shorter
  // arc.
  if (d < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    d = -d;
  }
  float ka = 1.0f - t, kb = t;
  // For nearly equal inputs sin(angle) nears 0, so the linear weights stay. The limit also keeps a
  // dot product rounded above 1 out of acos. For a dot product of 0 and t = 0.5 both weights are
  // sin(45°) = 0.707.
  if (d < 0.9995f) {
    const float angle = std::acos(d);
    const float s = std::sin(angle);
    ka = std::sin(ka * angle) / s;
    kb = std::sin(kb * angle) / s;
  }
  return {ka * a.w + kb * b.w, ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z};
}

// Removes from up its part along dir, then completes the basis with y cross z. For dir (0,0,2) and
// up (0,1,1): z = (0,0,1), y = (0,1,0), x = (1,0,0). The outputs may be partly written when it
// returns false.
bool basis_from(Vector dir, Vector up, Vector& x, Vector& y, Vector& z) {
  if (!finite(dir) || !finite(up)) return false;
  const float dl = length(dir), ul = length(up);
  if (dl == 0.0f || ul == 0.0f) return false;
  z = scale(dir, 1.0f / dl);
  const Vector perp = sub(up, scale(z, dot(up, z)));
  const float pl = length(perp);
  // Relative to up's length, so the test for parallel vectors does not depend on how long up is.
  if (!(pl > 1e-6f * ul)) return false;
  y = scale(perp, 1.0f / pl);
  x = cross(y, z);
  return finite(x) && finite(y) && finite(z);
}

}  // namespace host::geometry
