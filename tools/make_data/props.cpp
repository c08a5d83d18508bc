// The meshes loaded straight into mesh builders: swords, magic books, items, ring markers and
// the mini-map icons. Every face has a material of its own colour, since picking an item up
// fades each face's material.
#include <cmath>
#include <string>

#include "tools/make_data/characters.h"
#include "tools/make_data/shapes.h"

namespace make_data {

namespace {

Material lit(double r, double g, double b, double alpha = 1) { return {{r, g, b, alpha}, {r, g, b, 1}, ""}; }

const Material GRIP = lit(0.4, 0.25, 0.12);

struct SwordLook {
  Rgba blade, guard;
};

// By sword id: holy, plain, plain, holy (the dagger), ice, thunder, holy, thunder.
constexpr SwordLook SWORD_LOOKS[8] = {
    {{1, 0.95, 0.75}, {0.9, 0.75, 0.2}}, {{0.8, 0.82, 0.88}, {0.5, 0.5, 0.55}}, {{0.7, 0.75, 0.8}, {0.2, 0.5, 0.3}},
    {{0.95, 0.95, 1}, {0.9, 0.75, 0.2}}, {{0.6, 0.9, 1}, {0.3, 0.5, 0.9}},     {{1, 0.9, 0.3}, {0.6, 0.5, 0.1}},
    {{1, 0.85, 0.5}, {0.9, 0.6, 0.1}},   {{0.8, 0.7, 1}, {0.4, 0.2, 0.7}},
};

// In the hand's space: the grip at the origin, the blade along −z to the tip at −length.
Mesh sword_mesh(int id) {
  const double length = SWORD_LENGTHS[id];
  const Material blade = lit(SWORD_LOOKS[id].blade.r, SWORD_LOOKS[id].blade.g, SWORD_LOOKS[id].blade.b);
  const Material guard = lit(SWORD_LOOKS[id].guard.r, SWORD_LOOKS[id].guard.g, SWORD_LOOKS[id].guard.b);
  Mesh m;
  add_box(m, {-0.02, -0.02, -0.03}, {0.02, 0.02, 0.16}, GRIP);
  add_block(m, {0, 0, 0.18}, {0.05, 0.05, 0.04}, guard);
  add_box(m, {-0.12, -0.025, -0.08}, {0.12, 0.025, -0.03}, guard);
  const double tip_start = -length + 0.12;
  add_box(m, {-0.035, -0.008, tip_start}, {0.035, 0.008, -0.08}, blade);
  add_wedge(m, {-0.035, 0, tip_start}, {0.035, 0, tip_start}, {0, 0, -length}, 0.016, blade);
  return m;
}

// A book standing on its bottom edge, its covers facing ±z.
Mesh book_mesh(const Material& cover, const Material& emblem, double size) {
  Mesh m;
  add_block(m, Vec3{0, 0.22, 0} * size, Vec3{0.34, 0.44, 0.1} * size, cover);
  add_block(m, Vec3{0.01, 0.22, 0} * size, Vec3{0.33, 0.4, 0.105} * size, lit(0.95, 0.92, 0.8));
  add_block(m, Vec3{0, 0.26, -0.055} * size, Vec3{0.12, 0.12, 0.01} * size, emblem);
  return m;
}

// A leaf upright in the XY plane, seen from both sides, on a short stem.
Mesh leaf_mesh(const Material& leaf) {
  Mesh m;
  add_two_sided_polygon(m, {{0, 0.12, 0}, {0.13, 0.28, 0}, {0, 0.46, 0}, {-0.13, 0.28, 0}}, leaf);
  add_box(m, {-0.012, 0.04, -0.012}, {0.012, 0.14, 0.012}, lit(0.35, 0.25, 0.1));
  return m;
}

Mesh diamond_mesh() {
  Mesh m;
  add_octahedron(m, {0, 0.3, 0}, 0.18, lit(0.7, 0.9, 1, 0.85));
  return m;
}

// The spiral key: a ring, a shaft and two teeth, upright.
Mesh key_mesh() {
  const Material gold = lit(0.95, 0.8, 0.3);
  Mesh m;
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * PI * i / 8;
    add_block(m, {std::sin(a) * 0.08, 0.4 + std::cos(a) * 0.08, 0}, {0.04, 0.04, 0.03}, gold);
  }
  add_box(m, {-0.015, 0.06, -0.015}, {0.015, 0.32, 0.015}, gold);
  add_box(m, {0.015, 0.06, -0.01}, {0.08, 0.09, 0.01}, gold);
  add_box(m, {0.015, 0.12, -0.01}, {0.06, 0.15, 0.01}, gold);
  return m;
}

Mesh star_mesh(const Material& m) {
  Mesh mesh;
  add_star(mesh, 0.05, 0.022, 5, 0.012, m);
  return mesh;
}

// Mini-map icons live in the mini-map's space (1/67 of the world); they stand a little above
// the floor so that they are not lost in it.
Mesh hero_icon() {
  Mesh m;
  add_wedge(m, {0, 0.004, -0.022}, {0.013, 0.004, 0.013}, {-0.013, 0.004, 0.013}, 0.004, lit(1, 0.9, 0.2));
  return m;
}

Mesh enemy_icon() {
  Mesh m;
  add_octahedron(m, {0, 0.008, 0}, 0.01, lit(1, 0.2, 0.2));
  return m;
}

void write_mesh(Output& out, const std::string& path, Mesh mesh) {
  ObjectFile file;
  file.meshes.push_back(std::move(mesh));
  out.write(path, write_object_file(file));
}

}  // namespace

const double SWORD_LENGTHS[8] = {1.0, 1.0, 1.0, 0.7, 1.0, 1.5, 1.5, 1.7};

void write_props(Output& out) {
  for (int id = 0; id < 8; ++id) write_mesh(out, "obj/sword/sword_" + std::to_string(id), sword_mesh(id));
  write_mesh(out, "obj/magic/Magic_1", book_mesh(lit(0.55, 0.65, 0.9), lit(1, 1, 1), 1));
  write_mesh(out, "obj/magic/Magic_2", book_mesh(lit(0.85, 0.2, 0.1), lit(1, 0.8, 0.2), 1));
  write_mesh(out, "obj/magic/Magic_3", book_mesh(lit(0.95, 0.85, 0.2), lit(0.3, 0.3, 0.9), 1));
  write_mesh(out, "obj/item/leaf", leaf_mesh(lit(0.3, 0.8, 0.3)));
  write_mesh(out, "obj/item/leaf2", leaf_mesh(lit(0.85, 0.2, 0.2)));
  write_mesh(out, "obj/item/book", book_mesh(lit(0.5, 0.85, 1), lit(1, 1, 1), 0.8));
  write_mesh(out, "obj/item/book2", book_mesh(lit(0.6, 0.4, 0.9), lit(1, 1, 0.6), 0.8));
  write_mesh(out, "obj/item/dia", diamond_mesh());
  write_mesh(out, "obj/item/key", key_mesh());
  write_mesh(out, "obj/etc/Star", star_mesh(lit(1, 0.9, 0.4)));
  write_mesh(out, "obj/etc/star_R", star_mesh(lit(1, 0.35, 0.3)));
  write_mesh(out, "obj/etc/star_L", star_mesh(lit(0.35, 0.6, 1)));
  write_mesh(out, "obj/chr/Icon_hero", hero_icon());
  write_mesh(out, "obj/chr/Icon_enemy", enemy_icon());
}

}  // namespace make_data
