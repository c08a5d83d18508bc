// The device's own 4 × 4 matrices for row vectors.
#pragma once

#include "host/raster/raster.h"

namespace host::raster_impl {

struct Mat4 {
  float m[4][4];
};
Mat4 identity();
Mat4 from(const Matrix4& m);
Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace host::raster_impl
