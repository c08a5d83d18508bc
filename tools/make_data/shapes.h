// Simple solids added to a mesh: quads, boxes, wedges, gems and stars. Every face is wound
// clockwise seen from its front, so its normal (b − a) × (c − a) points out of the solid.
#pragma once

#include "tools/make_data/model.h"

namespace make_data {

struct UvRect {
  double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

void add_triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, const Material& material, UvRect uv = {});

// Corners in clockwise order seen from the front: top-left, top-right, bottom-right, bottom-left.
void add_quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Material& material, UvRect uv = {});

// A rectangle centred at `centre` facing `normal`, `up` along its height (perpendicular to it).
void add_rect(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 up, double half_width, double half_height,
              const Material& material, UvRect uv = {});

// The same rectangle twice, back to back, so that it shows from both sides.
void add_two_sided_rect(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 up, double half_width, double half_height,
                        const Material& material, UvRect uv = {});

void add_box(Mesh& mesh, Vec3 low, Vec3 high, const Material& material);

// A box of `size` centred at `centre`.
void add_block(Mesh& mesh, Vec3 centre, Vec3 size, const Material& material);

// A flat convex polygon through `points`, with a face on each side.
void add_two_sided_polygon(Mesh& mesh, const std::vector<Vec3>& points, const Material& material);

// A flat star of `points` tips in the plane z = 0 around the origin, facing −z and +z.
void add_star(Mesh& mesh, double outer, double inner, int points, double thickness, const Material& material);

// A triangle wound so that it faces away from `inside` (a point within the solid it closes).
void add_outward_triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside, const Material& material);

// A regular octahedron (a cut gem) of `radius` around `centre`.
void add_octahedron(Mesh& mesh, Vec3 centre, double radius, const Material& material);

// A flat triangular slab: the triangle a, b, c of the plane y = 0, `thickness` thick about it.
void add_wedge(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, double thickness, const Material& material);

}  // namespace make_data
