/*
 * Turns solids into flat-shaded triangles appended to the caller's Mesh, which is the only state
 * carried between calls. Larger shapes break down into smaller ones until they reach add_triangle
 * or add_quad, which take the face normal from the corner order, look up the material and hand the
 * corners to add_face. Corner order therefore decides both winding and lighting normal. Rectangles
 * derive it from a given normal, stars spell it out, and octahedra and wedges let
 * add_outward_triangle choose it.
 */
#include "tools/make_data/shapes.h"

#include <cmath>
#include <utility>

namespace make_data {

namespace {

Vertex corner(Vec3 p, Vec3 n, double u, double v) { return Vertex{p, n, u, v}; }

void add_face(Mesh& mesh, const Vertex& a, const Vertex& b, const Vertex& c, int material) {
  mesh.triangles.push_back({mesh.vertex_index(a), mesh.vertex_index(b), mesh.vertex_index(c), material});
}

// The prism side between two rings of points, facing outward.
void add_band(Mesh& mesh, const std::vector<Vec3>& front, const std::vector<Vec3>& back, const Material& material) {
  const std::size_t n = front.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    // Starting on the back ring and stepping to j before crossing to the front makes the normal
    // point away from the axis, provided the rings run clockwise seen from −z.
    add_quad(mesh, back[i], back[j], front[j], front[i], material);
  }
}

}  // namespace

void add_triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, const Material& material, UvRect uv) {
  // One normal serves all three corners, which keeps edges hard; the corners must not lie on one
  // line, or the cross product is zero.
  const Vec3 n = normalized(cross(b - a, c - a));
  const int m = mesh.material_index(material);
  add_face(mesh, corner(a, n, uv.u0, uv.v0), corner(b, n, uv.u1, uv.v0), corner(c, n, uv.u1, uv.v1), m);
}

void add_quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Material& material, UvRect uv) {
  // Only a, b and c set the normal, so d has to lie in their plane for the second triangle to be
  // lit correctly.
  const Vec3 n = normalized(cross(b - a, c - a));
  const int m = mesh.material_index(material);
  const Vertex va = corner(a, n, uv.u0, uv.v0), vb = corner(b, n, uv.u1, uv.v0);
  const Vertex vc = corner(c, n, uv.u1, uv.v1), vd = corner(d, n, uv.u0, uv.v1);
  add_face(mesh, va, vb, vc, m);
  add_face(mesh, va, vc, vd, m);
}

void add_rect(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 up, double half_width, double half_height,
              const Material& material, UvRect uv) {
  const Vec3 n = normalized(normal), u = normalized(up);
  const Vec3 right = cross(n, u) * half_width;  // the viewer's right, facing the front
  const Vec3 top = u * half_height;
  add_quad(mesh, centre - right + top, centre + right + top, centre + right - top, centre - right - top, material, uv);
}

void add_two_sided_rect(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 up, double half_width, double half_height,
                        const Material& material, UvRect uv) {
  add_rect(mesh, centre, normal, up, half_width, half_height, material, uv);
  // Negating the normal also reverses the viewer's right, so u0 and u1 are swapped to keep each
  // texel at the same spot on both sides.
  add_rect(mesh, centre, normal * -1.0, up, half_width, half_height, material, {uv.u1, uv.v0, uv.u0, uv.v1});
}

void add_box(Mesh& mesh, Vec3 low, Vec3 high, const Material& material) {
  // Each component of low must not exceed that of high: a negative half-size would put faces on
  // the wrong side with their normals pointing inward.
  const Vec3 c = (low + high) * 0.5, h = (high - low) * 0.5;
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  add_rect(mesh, c + X * h.x, X, Y, h.z, h.y, material);
  add_rect(mesh, c - X * h.x, X * -1.0, Y, h.z, h.y, material);
  add_rect(mesh, c + Y * h.y, Y, Z, h.x, h.z, material);
  add_rect(mesh, c - Y * h.y, Y * -1.0, Z, h.x, h.z, material);
  add_rect(mesh, c + Z * h.z, Z, Y, h.x, h.y, material);
  add_rect(mesh, c - Z * h.z, Z * -1.0, Y, h.x, h.y, material);
}

void add_block(Mesh& mesh, Vec3 centre, Vec3 size, const Material& material) {
  add_box(mesh, centre - size * 0.5, centre + size * 0.5, material);
}

void add_two_sided_polygon(Mesh& mesh, const std::vector<Vec3>& points, const Material& material) {
  // The fan from points[0] gives n − 2 triangles per side; writing the test as i + 1 < size avoids
  // unsigned wrap-around, so fewer than three points add nothing.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    add_triangle(mesh, points[0], points[i], points[i + 1], material);
    add_triangle(mesh, points[0], points[i + 1], points[i], material);
  }
}

void add_star(Mesh& mesh, double outer, double inner, int points, double thickness, const Material& material) {
  std::vector<Vec3> front, back;
  // Tips and notches alternate, so five points give ten ring points 36° apart, with i = 2 the
  // second tip at 72°.
  for (int i = 0; i < 2 * points; ++i) {
    const double a = PI * i / points;  // from +y toward +x: clockwise seen from −z
    const double r = i % 2 == 0 ? outer : inner;
    front.push_back({std::sin(a) * r, std::cos(a) * r, -thickness / 2});
    back.push_back({std::sin(a) * r, std::cos(a) * r, thickness / 2});
  }
  const Vec3 near_centre{0, 0, -thickness / 2}, far_centre{0, 0, thickness / 2};
  const std::size_t n = front.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    add_triangle(mesh, near_centre, front[i], front[j], material);
    // The far side takes its ring points in reverse so that its normal is +z.
    add_triangle(mesh, far_centre, back[j], back[i], material);
  }
  add_band(mesh, front, back, material);
}

void add_outward_triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside, const Material& material) {
  // A negative dot product means the normal points toward `inside`, and swapping two corners flips
  // it. A point in the triangle's own plane gives zero and leaves the order as passed.
  if (dot(cross(b - a, c - a), a - inside) < 0) std::swap(b, c);
  add_triangle(mesh, a, b, c, material);
}

void add_octahedron(Mesh& mesh, Vec3 centre, double radius, const Material& material) {
  const Vec3 tips[6] = {{radius, 0, 0}, {0, 0, radius},  {-radius, 0, 0},
                       {0, 0, -radius}, {0, radius, 0}, {0, -radius, 0}};
  // The first four tips form a ring and the last two are the poles, so each ring edge joins both
  // poles, making eight faces.
  for (int i = 0; i < 4; ++i)
    for (int pole = 4; pole < 6; ++pole)
      add_outward_triangle(mesh, centre + tips[i], centre + tips[(i + 1) % 4], centre + tips[pole], centre, material);
}

void add_wedge(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, double thickness, const Material& material) {
  const Vec3 up{0, thickness / 2, 0};
  // The centroid lies midway through the slab, so a, b and c may come in either winding order.
  const Vec3 inside = (a + b + c) * (1.0 / 3);
  const Vec3 corner[3] = {a, b, c};
  add_outward_triangle(mesh, a + up, b + up, c + up, inside, material);
  add_outward_triangle(mesh, a - up, b - up, c - up, inside, material);
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = corner[i], q = corner[(i + 1) % 3];
    add_outward_triangle(mesh, p + up, q + up, q - up, inside, material);
    add_outward_triangle(mesh, p + up, q - up, p - up, inside, material);
  }
}

}  // namespace make_data
