#include "tools/make_data/maps.h"

#include <algorithm>
#include <cmath>

#include "tools/make_data/shapes.h"
#include "tools/make_data/world.h"

namespace make_data {

namespace {

constexpr Vec3 UP{0, 1, 0};
constexpr double VISUAL_WALL_HEIGHT = 4;
constexpr double TILE = 5;  // largest floor or wall piece with one copy of its texture
constexpr double MINI_MAP_SCALE = 0.015;  // the actor icons sit at 0.015 × their world position

// A floor rectangle with the height of each corner, clockwise seen from above: north-west,
// north-east, south-east, south-west.
struct FloorQuad {
  Vec3 corner[4];
};

// An upright rectangle: its foot's centre (y unused), the side it faces, its half width and
// the heights it spans, for collision and for the eye.
struct Wall {
  Vec3 centre;
  Vec3 normal;
  double half_width;
  double bottom, top;
  double visual_bottom, visual_top;
};

// An exit's floor and walls beyond the room's edge.
struct Corridor {
  FloorQuad floor;
  std::vector<Wall> walls;
};

struct RoomGeometry {
  double low, high;  // lowest and highest floor of the room
  std::vector<FloorQuad> floors;     // the room's own floors
  std::vector<FloorQuad> raised;     // platform and step tops
  std::vector<Wall> boundary;        // the room's edges, with their openings
  std::vector<Wall> raised_sides;    // walled sides of platforms and steps
  std::vector<Wall> risers;          // the step fronts, seen but not collided
  std::vector<FloorQuad> slopes;     // each flight of stairs as one slope, for the camera
  std::vector<Corridor> corridors;
};

Vec3 outward(Direction d) {
  constexpr Vec3 OUT[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  return OUT[d];
}

// The point at distance `out` beyond the room's centre toward d and `along` its edge.
Vec3 edge_point(Direction d, double out, double along) {
  return d == NORTH || d == SOUTH ? Vec3{along, 0, d == NORTH ? out : -out} : Vec3{d == EAST ? out : -out, 0, along};
}

FloorQuad flat_quad(double x0, double z0, double x1, double z1, double y) {
  return {{{x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}}};
}

FloorQuad slab_quad(const Slab& s) {
  FloorQuad q = flat_quad(s.x0, s.z0, s.x1, s.z1, 0);
  for (Vec3& c : q.corner) c.y = slab_height(s, c.x, c.z);
  return q;
}

// The side of a platform facing direction d: collided from `bottom`, seen from `visual_bottom`.
Wall platform_face(const Platform& p, Direction d, double bottom, double visual_bottom) {
  const double cx = (p.x0 + p.x1) / 2, cz = (p.z0 + p.z1) / 2;
  const Vec3 centres[4] = {{cx, 0, p.z1}, {cx, 0, p.z0}, {p.x1, 0, cz}, {p.x0, 0, cz}};  // by Direction
  const double half = d == NORTH || d == SOUTH ? (p.x1 - p.x0) / 2 : (p.z1 - p.z0) / 2;
  return {centres[d], outward(d), half, bottom, p.top, visual_bottom, p.top};
}

// The walls on the unopened sides of a platform standing on `floor`, facing away from it.
void add_platform_sides(const Platform& p, double floor, std::vector<Wall>& walls) {
  for (Direction d : DIRECTIONS)
    if (!p.open[d]) walls.push_back(platform_face(p, d, floor - 1, floor));
}

RoomGeometry build_room(int room) {
  const RoomLayout layout = room_layout(room);
  RoomGeometry g;
  g.low = 1e9;
  g.high = -1e9;
  for (const Slab& s : layout.floors) {
    g.floors.push_back(slab_quad(s));
    g.low = std::min({g.low, s.y0, s.y1});
    g.high = std::max({g.high, s.y0, s.y1});
  }
  RoomLayout base = layout;  // the floors under the platforms
  base.platforms.clear();
  base.stairs.clear();
  auto floor_below = [&](const Platform& p) {
    return floor_height(base, (p.x0 + p.x1) / 2, (p.z0 + p.z1) / 2);
  };
  for (const Platform& p : layout.platforms) {
    g.raised.push_back(flat_quad(p.x0, p.z0, p.x1, p.z1, p.top));
    add_platform_sides(p, floor_below(p), g.raised_sides);
    g.high = std::max(g.high, p.top);
  }
  for (const Stairs& s : layout.stairs) {
    g.slopes.push_back(slab_quad({s.x0, s.z0, s.x1, s.z1, s.y_from, s.y_to, s.rising}));
    double below = s.y_from;
    for (const Platform& step : steps_of(s)) {
      g.raised.push_back(flat_quad(step.x0, step.z0, step.x1, step.z1, step.top));
      add_platform_sides(step, floor_below(step), g.raised_sides);
      g.risers.push_back(platform_face(step, opposite(s.rising), below, below));
      below = step.top;
      g.high = std::max(g.high, step.top);
    }
  }

  // The edges: walls from below the lowest floor to well above the highest, so that nothing
  // standing or flying in the room gets past them; openings where the grid has an exit.
  const double bottom = g.low - 5, top = g.high + 15;
  for (Direction d : DIRECTIONS) {
    const Vec3 in = outward(d) * -1.0;
    auto boundary = [&](double from, double to) {
      if (to - from < 1e-9) return;
      const Vec3 c = edge_point(d, ROOM_HALF, (from + to) / 2);
      g.boundary.push_back({c, in, (to - from) / 2, bottom, top, g.low, g.high + VISUAL_WALL_HEIGHT});
    };
    if (!exit_open(room, d)) {
      boundary(-ROOM_HALF, ROOM_HALF);
      continue;
    }
    const double c = door_centre(room, d), a = c - DOOR_HALF_WIDTH, b = c + DOOR_HALF_WIDTH;
    boundary(-ROOM_HALF, a);
    boundary(b, ROOM_HALF);
    const Vec3 at_edge = edge_point(d, ROOM_HALF, c);
    const double h = floor_height(layout, at_edge.x, at_edge.z);
    const double far = ROOM_HALF + CORRIDOR_LENGTH;
    Corridor corridor;
    const Vec3 p0 = edge_point(d, ROOM_HALF, a), p1 = edge_point(d, far, b);
    corridor.floor =
        flat_quad(std::min(p0.x, p1.x), std::min(p0.z, p1.z), std::max(p0.x, p1.x), std::max(p0.z, p1.z), h);
    const Vec3 side_a = edge_point(d, ROOM_HALF + CORRIDOR_LENGTH / 2, a);
    const Vec3 side_b = edge_point(d, ROOM_HALF + CORRIDOR_LENGTH / 2, b);
    const Vec3 toward_b = normalized(side_b - side_a);
    corridor.walls.push_back({side_a, toward_b, CORRIDOR_LENGTH / 2, h - 5, h + 15, h, h + VISUAL_WALL_HEIGHT});
    corridor.walls.push_back({side_b, toward_b * -1.0, CORRIDOR_LENGTH / 2, h - 5, h + 15, h, h + VISUAL_WALL_HEIGHT});
    corridor.walls.push_back({edge_point(d, far, c), in, DOOR_HALF_WIDTH, h - 5, h + 15, h, h + VISUAL_WALL_HEIGHT});
    g.corridors.push_back(corridor);
  }
  return g;
}

Material plain(double r, double gr, double b, double alpha = 1) { return {{1, 1, 1, alpha}, {r, gr, b, 1}, ""}; }
Material textured(const std::string& texture, double k = 1) { return {{1, 1, 1, 1}, {k, k, k, 1}, texture}; }

void add_floor(Mesh& mesh, const FloorQuad& q, const Material& m) {
  add_triangle(mesh, q.corner[0], q.corner[1], q.corner[2], m);
  add_triangle(mesh, q.corner[0], q.corner[2], q.corner[3], m);
}

// The floor in tiles of at most TILE units, each with the whole texture.
void add_tiled_floor(Mesh& mesh, const FloorQuad& q, const Material& m) {
  const double width = q.corner[1].x - q.corner[0].x, depth = q.corner[0].z - q.corner[3].z;
  const int nx = std::max(1, static_cast<int>(std::ceil(width / TILE - 1e-9)));
  const int nz = std::max(1, static_cast<int>(std::ceil(depth / TILE - 1e-9)));
  auto at = [&](int i, int j) {  // i along x from the west, j along z from the north
    const double u = static_cast<double>(i) / nx, v = static_cast<double>(j) / nz;
    const Vec3 north = lerp(q.corner[0], q.corner[1], u), south = lerp(q.corner[3], q.corner[2], u);
    return lerp(north, south, v);
  };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) add_quad(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), m);
}

void add_wall(Mesh& mesh, const Wall& w, const Material& m) {
  const Vec3 centre{w.centre.x, (w.bottom + w.top) / 2, w.centre.z};
  add_rect(mesh, centre, w.normal, UP, w.half_width, (w.top - w.bottom) / 2, m);
}

// The wall as seen, in pieces of at most TILE wide and VISUAL_WALL_HEIGHT high.
void add_tiled_wall(Mesh& mesh, const Wall& w, const Material& m) {
  const double height = w.visual_top - w.visual_bottom;
  if (height <= 1e-9) return;
  const int nx = std::max(1, static_cast<int>(std::ceil(2 * w.half_width / TILE - 1e-9)));
  const int ny = std::max(1, static_cast<int>(std::ceil(height / VISUAL_WALL_HEIGHT - 1e-9)));
  const Vec3 right = cross(w.normal, UP);
  const double piece_w = 2 * w.half_width / nx, piece_h = height / ny;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Vec3 c = w.centre + right * (-w.half_width + piece_w * (i + 0.5));
      add_rect(mesh, {c.x, w.visual_bottom + piece_h * (j + 0.5), c.z}, w.normal, UP, piece_w / 2, piece_h / 2, m);
    }
}

Mesh visual_layer(int room) {
  const RoomGeometry g = build_room(room);
  const Area area = area_of(room);
  const Material floor = textured(floor_texture(area)), wall = textured(wall_texture(area));
  const Material raised = textured(floor_texture(area), 0.85), side = textured(wall_texture(area), 0.8);
  const Material beyond = textured(floor_texture(area), 0.55), beyond_wall = textured(wall_texture(area), 0.45);
  Mesh m;
  for (const FloorQuad& q : g.floors) add_tiled_floor(m, q, floor);
  for (const FloorQuad& q : g.raised) add_tiled_floor(m, q, raised);
  for (const Wall& w : g.boundary) add_tiled_wall(m, w, wall);
  for (const Wall& w : g.raised_sides) add_tiled_wall(m, w, side);
  for (const Wall& w : g.risers) add_tiled_wall(m, w, side);
  for (const Corridor& c : g.corridors) {
    add_tiled_floor(m, c.floor, beyond);
    for (const Wall& w : c.walls) add_tiled_wall(m, w, beyond_wall);
  }
  return m;
}

// Triangles only, in world coordinates: floors facing up, walls facing where one walks.
Mesh walk_layer(int room) {
  const RoomGeometry g = build_room(room);
  const Material m = plain(1, 1, 1);
  Mesh mesh;
  for (const FloorQuad& q : g.floors) add_floor(mesh, q, m);
  for (const FloorQuad& q : g.raised) add_floor(mesh, q, m);
  for (const Corridor& c : g.corridors) add_floor(mesh, c.floor, m);
  for (const Wall& w : g.boundary) add_wall(mesh, w, m);
  for (const Wall& w : g.raised_sides) add_wall(mesh, w, m);
  for (const Corridor& c : g.corridors)
    for (const Wall& w : c.walls) add_wall(mesh, w, m);
  return mesh;
}

// Small, since the camera steps a thousand times at every room entry: the room's floors, its
// stairs as slopes, and its four edges closed from far below to far above, so the camera never
// leaves the room.
Mesh camera_layer(int room) {
  const RoomGeometry g = build_room(room);
  const Material m = plain(1, 1, 1);
  Mesh mesh;
  for (const FloorQuad& q : g.floors) add_floor(mesh, q, m);
  for (const FloorQuad& q : g.slopes) add_floor(mesh, q, m);
  for (Direction d : DIRECTIONS)
    add_wall(mesh, {edge_point(d, ROOM_HALF, 0), outward(d) * -1.0, ROOM_HALF, g.low - 5, g.high + 60, 0, 0}, m);
  return mesh;
}

// Pools of warm light on the floor, blended over the room.
Mesh light_a_layer(int room) {
  const RoomLayout layout = room_layout(room);
  static constexpr Rgba TINT[AREA_COUNT] = {{1, 0.85, 0.6}, {1, 0.8, 0.5}, {0.5, 0.7, 1}, {1, 1, 0.85},
                                            {0.8, 1, 0.6},  {0.7, 0.7, 1},  {0.6, 0.8, 1}};
  const Rgba tint = TINT[static_cast<int>(area_of(room))];
  const Material light{{1, 1, 1, 0.45}, tint, GLOW_TEXTURE};
  Mesh mesh;
  for (double x : {-7.5, 7.5})
    for (double z : {-7.5, 7.5}) {
      const double y = floor_height(layout, x, z);
      bool flat = true;
      for (double dx : {-3.5, 3.5})
        for (double dz : {-3.5, 3.5}) flat = flat && std::abs(floor_height(layout, x + dx, z + dz) - y) < 1e-9;
      if (flat) add_rect(mesh, {x, y + 0.03, z}, UP, {0, 0, 1}, 3.5, 3.5, light);
    }
  return mesh;
}

// Drawn in the space of the hero's blob shadow, whose z axis is world up: a pool of light in
// that space's XY plane, facing +z, around the hero's feet.
Mesh light_m_layer() {
  Mesh mesh;
  add_rect(mesh, {0, 0, 0.005}, {0, 0, 1}, {0, 1, 0}, 2.5, 2.5, {{1, 1, 1, 0.4}, {1, 0.95, 0.8, 1}, GLOW_TEXTURE});
  return mesh;
}

// The room at 0.015 of its size: floors, raised floors, edges and exits in flat colours.
Mesh mini_map_layer(int room) {
  const RoomGeometry g = build_room(room);
  const Material floor = plain(0.25, 0.3, 0.45, 0.8), raised = plain(0.45, 0.5, 0.7, 0.8);
  const Material wall = plain(0.9, 0.9, 0.95, 0.8), exit = plain(0.3, 0.9, 0.4, 0.8);
  auto scaled = [](FloorQuad q) {
    for (Vec3& c : q.corner) c = c * MINI_MAP_SCALE;
    return q;
  };
  Mesh mesh;
  for (const FloorQuad& q : g.floors) add_floor(mesh, scaled(q), floor);
  for (const FloorQuad& q : g.raised) add_floor(mesh, scaled(q), raised);
  for (const Corridor& c : g.corridors) add_floor(mesh, scaled(c.floor), exit);
  for (const Wall& w : g.boundary) {
    const Vec3 right = cross(w.normal, UP) * w.half_width;
    const Vec3 thick = w.normal * -0.3;
    const Vec3 a = w.centre - right, b = w.centre + right + thick;
    const Vec3 low{std::min(a.x, b.x), g.low, std::min(a.z, b.z)};
    const Vec3 high{std::max(a.x, b.x), g.high + 1.5, std::max(a.z, b.z)};
    add_box(mesh, low * MINI_MAP_SCALE, high * MINI_MAP_SCALE, wall);
  }
  return mesh;
}

// A lattice fence standing inside the north edge, east of the opening; its black texels are
// cut out.
Mesh town_cutout_layer() {
  Mesh mesh;
  add_two_sided_rect(mesh, {9.5, 1.5, 14.2}, {0, 0, -1}, UP, 3.5, 1.5, textured(LATTICE_TEXTURE));
  return mesh;
}

Mesh gate_layer(int room) {
  const RoomLayout layout = room_layout(room);
  const double c = door_centre(room, WEST);
  const double h = floor_height(layout, -ROOM_HALF + 0.01, c);
  Mesh mesh;
  const Vec3 bars{-ROOM_HALF + 0.05, h + 2.5, c};
  add_two_sided_rect(mesh, bars, {1, 0, 0}, UP, DOOR_HALF_WIDTH, 2.5, textured(BARS_TEXTURE));
  const Material post = plain(0.35, 0.33, 0.3);
  for (double side : {-1.0, 1.0})
    add_block(mesh, {-ROOM_HALF + 0.2, h + 3, c + side * (DOOR_HALF_WIDTH + 0.3)}, {0.6, 6, 0.6}, post);
  return mesh;
}

Mesh placeholder_layer() {
  Mesh mesh;
  add_triangle(mesh, {0, -50, 0}, {0, -50, 0.001}, {0.001, -50, 0}, plain(0, 0, 0));
  return mesh;
}

}  // namespace

void write_maps(Output& out) {
  auto write = [&out](const std::string& path, Mesh mesh) {
    ObjectFile file;
    file.meshes.push_back(std::move(mesh));
    out.write(path, write_object_file(file));
  };
  static constexpr int TOWN_CUTOUT_MAPS[] = {0, 1, 2, 3, 6, 7, 9, 10, 11, 12};
  for (int map = 0; map < MAP_COUNT; ++map) {
    const int room = map + 1;
    const std::string base = map_base_name(map);
    write(base, visual_layer(room));
    write(base + "_j", walk_layer(room));
    write(base + "_c", camera_layer(room));
    write(base + "_v", mini_map_layer(room));
    if (room != 50) {  // the practice room borrows the last garden's light maps
      write(base + "_a", light_a_layer(room));
      write(base + "_m", light_m_layer());
    }
  }
  for (int map : TOWN_CUTOUT_MAPS) write(map_base_name(map) + "_n", town_cutout_layer());
  write(map_base_name(26) + "_n", gate_layer(27));
  write("obj/map/TowerGate", gate_layer(39));
  write("obj/map/N_map", placeholder_layer());
}

}  // namespace make_data
