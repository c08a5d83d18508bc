// The small vector algebra the models are built with, in the game's conventions: left-handed,
// y up, row vectors (v' = v·M). A turn by a positive angle about +y takes +z toward +x.
#pragma once

#include <cmath>

namespace make_data {

constexpr double PI = 3.14159265358979323846;

inline double radians(double degrees) { return degrees * PI / 180.0; }

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) {
  const double l = length(a);
  return l > 0 ? a * (1.0 / l) : Vec3{};
}
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

// A unit quaternion (w, x, y, z) turning points the way the object files store rotation keys.
struct Quat {
  double w = 1, x = 0, y = 0, z = 0;
};

inline Quat axis_angle(Vec3 axis, double degrees) {
  const Vec3 a = normalized(axis);
  const double h = radians(degrees) / 2;
  const double s = std::sin(h);
  return {std::cos(h), a.x * s, a.y * s, a.z * s};
}

// `second` applied after `first`.
inline Quat then(Quat first, Quat second) {
  const Quat& a = second;
  const Quat& b = first;
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// Rows are the images of the basis vectors x, y, z.
struct Mat3 {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

inline Mat3 matrix_of(Quat q) {
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  return {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
          {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
          {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
}

inline Vec3 apply(Vec3 v, const Mat3& m) { return m.x * v.x + m.y * v.y + m.z * v.z; }

// The rotation whose +z is `dir` and whose +y leans toward `up` (both need not be unit).
inline Quat look_rotation(Vec3 dir, Vec3 up) {
  const Vec3 z = normalized(dir);
  const Vec3 y = normalized(up - z * dot(up, z));
  const Vec3 x = cross(y, z);
  // Shepperd's method on the matrix whose rows are x, y, z.
  const double m00 = x.x, m01 = x.y, m02 = x.z, m10 = y.x, m11 = y.y, m12 = y.z, m20 = z.x, m21 = z.y, m22 = z.z;
  const double trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    const double s = std::sqrt(trace + 1) * 2;
    q = {s / 4, (m12 - m21) / s, (m20 - m02) / s, (m01 - m10) / s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {(m12 - m21) / s, s / 4, (m01 + m10) / s, (m20 + m02) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m20 - m02) / s, (m01 + m10) / s, s / 4, (m12 + m21) / s};
  } else {
    const double s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m01 - m10) / s, (m20 + m02) / s, (m12 + m21) / s, s / 4};
  }
  return q;
}

// A frame's local transform as the object files key it: scale, then rotation, then position.
struct Pose {
  Vec3 scale{1, 1, 1};
  Quat rotation;
  Vec3 position;
};

}  // namespace make_data
