// Vector, matrix and quaternion arithmetic of the scene graph, all in 32-bit floats.
#pragma once

#include "host/scene/scene.h"

namespace host::geometry {

Vector add(Vector a, Vector b);
Vector sub(Vector a, Vector b);
Vector scale(Vector a, float s);
float dot(Vector a, Vector b);
Vector cross(Vector a, Vector b);
float length(Vector a);
bool finite(Vector a);
bool finite(const Matrix& m);

Matrix multiply(const Matrix& a, const Matrix& b);  // a then b: p·a·b
Vector transform_point(Vector p, const Matrix& m);
Vector transform_direction(Vector d, const Matrix& m);  // no translation
bool is_identity(const Matrix& m);
// Inverse of an affine matrix (last column 0, 0, 0, 1); false when the 3×3 part is singular.
bool invert_affine(const Matrix& m, Matrix& out);

Matrix scaling(float sx, float sy, float sz);
Matrix translation(float x, float y, float z);
Matrix rotation(Vector unit_axis, float theta);  // positive theta about +y turns +z toward +x
Matrix rotation(Quaternion q);                   // q need not be unit: it is normalised
Quaternion slerp(Quaternion a, Quaternion b, float t);  // the short way round

// Rows x, y, z of an orthonormal basis with +z along dir and +y along up made perpendicular;
// false when dir is zero or up is parallel to it.
bool basis_from(Vector dir, Vector up, Vector& x, Vector& y, Vector& z);

}  // namespace host::geometry
