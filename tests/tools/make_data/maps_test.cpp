// The 50 maps of the set, loaded by the game's scene graph: every layer loads; the walk layer
// opens exactly the room grid's real exits, carries its floors on past them at the height of
// the room beyond, and lets a walker reach every exit and raised floor; the other layers have
// the scale, place and transparency the game draws them with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <sstream>

#include "game/enemies.h"
#include "game/game_objects.h"
#include "game/new_game.h"
#include "game/pickups.h"
#include "game/room_contents.h"
#include "game/rooms.h"
#include "platform/scene_frames.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

using host::Vector;

constexpr float HALF = 15;     // a room is the square ±15
constexpr float STEP_UP = 1;   // the highest step an actor climbs at once
constexpr float RADIUS = 0.8f; // walls push an actor's centre lifted by its radius

Vector sub(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector cross(Vector a, Vector b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Triangle {
  Vector v[3];
  Vector n;
  std::uint32_t colour;
  const host::Texture* texture;
};

// A map layer as loaded, its triangles copied out; the mesh is kept for its textures.
struct Layer {
  std::shared_ptr<host::MeshBuilder> mesh;
  std::vector<Triangle> triangles;
};

Layer load_layer(const std::string& path) {
  Layer layer{{host::create_mesh_builder(), [](host::MeshBuilder* m) { m->release(); }}, {}};
  std::string error;
  EXPECT_TRUE(layer.mesh->load(path, &error)) << path << ": " << error;
  for (const host::Face* f : layer.mesh->faces())
    layer.triangles.push_back({{f->positions()[0], f->positions()[1], f->positions()[2]}, f->get_normal(),
                               f->get_color(), f->get_texture()});
  return layer;
}

std::string map_name(int map_id) {
  struct Series {
    int first;
    const char* format;
  };
  constexpr Series SERIES[] = {{0, "obj/map/town%02d"}, {14, "obj/map/room%02d"}, {21, "obj/map/cemetery%02d"},
                               {30, "obj/map/garden%02d"}};
  if (map_id == 49) return "obj/map/P_map";
  const Series* s = SERIES;
  for (const Series& c : SERIES)
    if (map_id >= c.first) s = &c;
  char name[32];
  std::snprintf(name, sizeof name, s->format, map_id - s->first + 1);
  return name;
}

// The height of the triangle's plane over (x, z), when its projection holds the point.
std::optional<float> height_over(const Triangle& t, float x, float z) {
  const float d = (t.v[1].x - t.v[0].x) * (t.v[2].z - t.v[0].z) - (t.v[2].x - t.v[0].x) * (t.v[1].z - t.v[0].z);
  if (std::abs(d) < 1e-9f) return std::nullopt;
  const float s = ((x - t.v[0].x) * (t.v[2].z - t.v[0].z) - (t.v[2].x - t.v[0].x) * (z - t.v[0].z)) / d;
  const float u = ((t.v[1].x - t.v[0].x) * (z - t.v[0].z) - (x - t.v[0].x) * (t.v[1].z - t.v[0].z)) / d;
  constexpr float EDGE = 1e-4f;
  if (s < -EDGE || u < -EDGE || s + u > 1 + EDGE) return std::nullopt;
  return t.v[0].y + s * (t.v[1].y - t.v[0].y) + u * (t.v[2].y - t.v[0].y);
}

// The ground an actor at height y finds at (x, z): the highest floor at most a step above it.
std::optional<float> ground(const Layer& walk, float x, float z, float y) {
  std::optional<float> best;
  for (const Triangle& t : walk.triangles) {
    if (t.n.y <= 0.5f) continue;
    const auto h = height_over(t, x, z);
    if (h && *h <= y + STEP_UP + 1e-4f && (!best || *h > *best)) best = h;
  }
  return best;
}

// Whether a wall stops a walk from `from` to `to`: it is crossed from its front, at the height
// of the actor's lifted centre. Walls approached from behind never push.
bool wall_between(const Layer& walk, Vector from, Vector to) {
  const Vector move = sub(to, from);
  for (const Triangle& t : walk.triangles) {
    if (std::abs(t.n.y) > 0.5f) continue;
    const float d0 = dot(sub(from, t.v[0]), t.n), d1 = dot(sub(to, t.v[0]), t.n);
    if (!(d0 >= 0 && d1 < 0)) continue;
    const float k = d0 / (d0 - d1);
    const Vector p{from.x + move.x * k, from.y + move.y * k, from.z + move.z * k};
    bool inside = true;
    for (int i = 0; i < 3; ++i)
      inside = inside && dot(t.n, cross(sub(t.v[(i + 1) % 3], t.v[i]), sub(p, t.v[i]))) >= -1e-5f;
    if (inside) return true;
  }
  return false;
}

enum Side { NORTH, SOUTH, EAST, WEST };
constexpr Side SIDES[] = {NORTH, SOUTH, EAST, WEST};
constexpr const char* SIDE_NAMES = "NSEW";

// The point `out` from the centre toward the side, `along` the side's edge.
Vector edge_point(Side s, float out, float along, float y = 0) {
  switch (s) {
    case NORTH: return {along, y, out};
    case SOUTH: return {along, y, -out};
    case EAST: return {out, y, along};
    case WEST: break;
  }
  return {-out, y, along};
}

// The real neighbours of every room on the grid (north +z, east +x), read off the grid with
// its sides as sides: the edges that lead off the grid, into an empty cell or, across the
// grid's sides, into the wrong room stay walls. The practice room is kept apart: its zombie
// can never be defeated, so there would be no way out.
const std::map<int, std::string> EXITS = {
    {1, "N2"},           {2, "N15 S1 E4 W3"},   {3, "N5 E2 W20"},      {4, "N6 W2"},          {5, "N7 S3 E15 W21"},
    {6, "N8 S4 W15"},    {7, "N18 S5 E14 W9"},  {8, "N17 S6 W14"},     {9, "N10 S21 E7 W30"}, {10, "N11 S9 E18 W46"},
    {11, "S10 E12 W45"}, {12, "S18 E13 W11"},   {13, "S16 E19 W12"},   {14, "N16 S15 E8 W7"}, {15, "N14 S2 E6 W5"},
    {16, "N13 S14 E17 W18"}, {17, "N19 S8 W16"}, {18, "N12 S7 E16 W10"}, {19, "S17 W13"},     {20, "N21 E3 W24"},
    {21, "N9 S20 E5 W27"}, {22, "N25 E23"},     {23, "N26 E24 W22"},   {24, "N27 E20 W23"},   {25, "N28 S22 E26 W31"},
    {26, "N29 S23 E27 W25"}, {27, "N30 S24 E21 W26"}, {28, "N48 S25 E29 W32"}, {29, "N47 S26 E30 W28"},
    {30, "N46 S27 E9 W29"}, {31, "N32 E25"},     {32, "N39 S31 E28 W33"}, {33, "N49 E32 W34"}, {34, "N35 E33"},
    {35, "N36 S34 E49"}, {36, "S35 E37"},       {37, "N42 S49 E38 W36"}, {38, "S39 E40 W37"},  {39, "N38 S32 E48 W49"},
    {40, "S48 E41 W38"}, {41, "S47 E45 W40"},   {42, "N43 S37"},       {43, "S42"},           {44, "S45"},
    {45, "N44 S46 E11 W41"}, {46, "N45 S30 E10 W47"}, {47, "N41 S29 E46 W48"}, {48, "N40 S28 E47 W39"},
    {49, "N37 S33 E39 W35"}, {50, ""},
};

std::map<Side, int> exits_of(int room) {
  std::map<Side, int> exits;
  std::istringstream in(EXITS.at(room));
  std::string e;
  while (in >> e) exits[static_cast<Side>(std::string(SIDE_NAMES).find(e[0]))] = std::stoi(e.substr(1));
  return exits;
}

Side opposite(Side s) {
  constexpr Side OPPOSITE[] = {SOUTH, NORTH, WEST, EAST};
  return OPPOSITE[s];
}

// Where along an edge a walker gets across it: from 2 units inside to 6.5 beyond, through no
// wall, onto floor that goes on at the height of the room's floor on the edge.
struct Opening {
  std::vector<float> along;
  float edge_y = 0;  // the floor at the edge
};

Opening opening_of(const Layer& walk, Side s) {
  Opening o;
  for (float t = -14.5f; t <= 14.5f; t += 0.5f) {
    const Vector edge = edge_point(s, HALF, t);
    const auto y = ground(walk, edge.x, edge.z, 100);
    if (!y) continue;
    const Vector out = edge_point(s, HALF + 6.5f, t);
    const auto beyond = ground(walk, out.x, out.z, *y);
    if (!beyond || std::abs(*beyond - *y) > 1e-3f) continue;
    if (wall_between(walk, edge_point(s, HALF - 2, t, *y + RADIUS), edge_point(s, HALF + 6.5f, t, *y + RADIUS)))
      continue;
    o.along.push_back(t);
    o.edge_y = *y;
  }
  return o;
}

// Where a walker stands 2 units inside the middle of an opening, on the floor it finds there.
Vector inside_of(const Layer& walk, Side s, const Opening& o) {
  const Vector p = edge_point(s, HALF - 2, o.along[o.along.size() / 2]);
  return {p.x, ground(walk, p.x, p.z, o.edge_y).value_or(-1000), p.z};
}

class MapsTest : public testing::Test {
 protected:
  InFolder in_{test_data_set()};
  SceneTextures textures_;
};

TEST_F(MapsTest, EveryLayerOfEveryMapLoads) {
  for (int map = 0; map < 50; ++map) {
    for (const char* layer : {"", "_j", "_c", "_v"}) load_layer(map_name(map) + layer);
    const std::string light = map == 49 ? map_name(48) : map_name(map);
    for (const char* layer : {"_a", "_m"}) load_layer(light + layer);
  }
}

TEST_F(MapsTest, WalkLayersOpenExactlyTheRealExitsAtTheHeightOfTheRoomBeyond) {
  std::map<int, Layer> walks;
  for (int room = 1; room <= 50; ++room) walks[room] = load_layer(map_name(room - 1) + "_j");
  for (int room = 1; room <= 50; ++room) {
    const auto exits = exits_of(room);
    for (Side s : SIDES) {
      SCOPED_TRACE(testing::Message() << "room " << room << " side " << SIDE_NAMES[s]);
      const Opening o = opening_of(walks[room], s);
      const auto exit = exits.find(s);
      if (exit == exits.end()) {
        EXPECT_TRUE(o.along.empty()) << "open at " << o.along.front();
        continue;
      }
      ASSERT_FALSE(o.along.empty());
      // The height is carried into the next room: its edge is at the same height there, and where
      // the hero is put, 13 units in, it finds a floor to stand on.
      const Layer& next = walks[exit->second];
      const float t = o.along[o.along.size() / 2];
      const Vector edge = edge_point(opposite(s), HALF, t), placed = edge_point(opposite(s), HALF - 2, t);
      const auto y = ground(next, edge.x, edge.z, o.edge_y);
      ASSERT_TRUE(y.has_value());
      EXPECT_NEAR(*y, o.edge_y, 1e-3f);
      EXPECT_TRUE(ground(next, placed.x, placed.z, o.edge_y).has_value());
    }
  }
}

// Walk layers hold floors facing up and walls facing the side one walks on: nothing faces down.
TEST_F(MapsTest, WalkLayerWallsFaceTheFloorTheyStandOn) {
  for (int room = 1; room <= 50; ++room) {
    SCOPED_TRACE(room);
    const Layer walk = load_layer(map_name(room - 1) + "_j");
    for (const Triangle& t : walk.triangles) {
      EXPECT_GE(t.n.y, -0.5f);
      if (t.n.y > 0.5f) continue;
      const float cx = (t.v[0].x + t.v[1].x + t.v[2].x) / 3 + t.n.x * 0.3f;
      const float cz = (t.v[0].z + t.v[1].z + t.v[2].z) / 3 + t.n.z * 0.3f;
      EXPECT_TRUE(ground(walk, cx, cz, 100).has_value()) << "a wall faces away from any floor at " << cx << ", " << cz;
    }
  }
}

// Floors the bosses and first entries stand on.
struct RaisedFloor {
  int room;
  float x, z, y;
};

constexpr RaisedFloor RAISED_FLOORS[] = {
    {44, 0, 5, 2},     // the minotaur
    {44, 0, -4, 2},    // where the hero first enters
    {43, 0, 0, 16},    // the knight's roof
    {43, 0, -4, 16},
    {50, 0, -4, 0.5f}, // the practice room
};

// A pickup as the game's room contents lay it out, with the height a hero standing under it must
// come within 1.0 of: a sword's is its frame's height less twice its length.
struct PickupSpot {
  int room;
  int slot;
  float x, y, z;
};

// Every room entered once by the game's own code, its enemies already used up.
std::vector<PickupSpot> game_pickups() {
  std::vector<PickupSpot> spots;
  {
    InFolder nowhere(std::filesystem::temp_directory_path());  // the sword table's dump goes nowhere
    build_sword_table();
  }
  g_scene_frame = host::create_frame(nullptr);
  g_stage_frame = host::create_frame(g_scene_frame);
  for (host::Frame*& f : g_pickup_frames) f = host::create_frame(g_stage_frame);
  for (int room = 1; room <= 50; ++room) {
    for (std::int32_t cell = 0; cell < ROOM_GRID_CELLS; ++cell)
      if (g_room_grid[cell] == room) g_room_cell = cell;
    g_room_states[room].times_cleared = TIMES_CLEARED_MAX;
    spawn_room_contents();
    for (int slot = 0; slot < PICKUP_COUNT; ++slot) {
      if (g_pickup_kinds[slot] == PICKUP_NONE) continue;
      host::Vector p;
      g_pickup_frames[slot]->get_position(g_scene_frame, p);
      if (g_pickup_kinds[slot] == PICKUP_SWORD) p.y = static_cast<float>(p.y - 2.0 * g_sword_table[g_pickup_ids[slot]].length);
      spots.push_back({room, slot, p.x, p.y, p.z});
    }
    for (int enemy = 1; enemy <= 3; ++enemy) remove_enemy(enemy);  // the practice room's zombie
    clear_pickups();
    g_room_states[room] = RoomState{};
  }
  for (host::Frame*& f : g_pickup_frames) host::release_and_clear(f);
  host::release_and_clear(g_stage_frame);
  host::release_and_clear(g_scene_frame);
  return spots;
}

// Room 39's key waits out of reach until the gate lifts it.
bool parked(const PickupSpot& p) { return p.room == 39 && p.slot == 1; }

TEST_F(MapsTest, BossesAndFirstEntriesStandOnRealFloors) {
  for (const RaisedFloor& f : RAISED_FLOORS) {
    SCOPED_TRACE(f.room);
    const Layer walk = load_layer(map_name(f.room - 1) + "_j");
    const auto y = ground(walk, f.x, f.z, 100);
    ASSERT_TRUE(y.has_value());
    EXPECT_NEAR(*y, f.y, 1e-3f);
  }
}

// A hero standing on the walk layer under a pickup of the game's rooms is within the 1.0 that
// collects it.
TEST_F(MapsTest, EveryPickupOfTheRoomsCanBeCollectedFromItsFloor) {
  const std::vector<PickupSpot> spots = game_pickups();
  EXPECT_EQ(24u, spots.size());
  for (const PickupSpot& p : spots) {
    if (parked(p)) continue;
    SCOPED_TRACE(testing::Message() << "room " << p.room << " slot " << p.slot);
    const Layer walk = load_layer(map_name(p.room - 1) + "_j");
    const auto y = ground(walk, p.x, p.z, p.y);
    ASSERT_TRUE(y.has_value());
    EXPECT_LT(std::abs(p.y - *y), 1.0f);
  }
}

// A walker that climbs a step of up to 1.0, drops any height and is stopped by walls, let loose
// at one exit (or, in the closed practice room, where the hero starts), reaches every other exit
// and every raised floor of its room.
TEST_F(MapsTest, EveryExitAndRaisedFloorOfARoomCanBeWalkedTo) {
  const std::vector<PickupSpot> pickups = game_pickups();
  constexpr float GRID = 0.5f;
  constexpr int CELLS = static_cast<int>(2 * 14.5f / GRID) + 1;
  auto coordinate = [](int i) { return -14.5f + i * GRID; };
  auto cell = [](float v) { return static_cast<int>(std::lround((v + 14.5f) / GRID)); };
  for (int room = 1; room <= 50; ++room) {
    SCOPED_TRACE(room);
    const Layer walk = load_layer(map_name(room - 1) + "_j");
    std::vector<Vector> targets;
    for (const auto& [side, neighbour] : exits_of(room)) {
      const Opening o = opening_of(walk, side);
      if (!o.along.empty()) targets.push_back(inside_of(walk, side, o));
    }
    for (const RaisedFloor& f : RAISED_FLOORS)
      if (f.room == room) targets.push_back({f.x, f.y, f.z});
    for (const PickupSpot& p : pickups)
      if (p.room == room && !parked(p))
        if (const auto y = ground(walk, p.x, p.z, p.y)) targets.push_back({p.x, *y, p.z});
    ASSERT_FALSE(targets.empty());

    struct State {
      int i, j;
      float y;
    };
    std::set<std::tuple<int, int, int>> seen;
    std::queue<State> open;
    auto visit = [&](int i, int j, float y) {
      if (seen.insert({i, j, static_cast<int>(std::lround(y * 100))}).second) open.push({i, j, y});
    };
    visit(cell(targets[0].x), cell(targets[0].z), targets[0].y);
    while (!open.empty()) {
      const State s = open.front();
      open.pop();
      constexpr int DI[] = {1, -1, 0, 0}, DJ[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const int i = s.i + DI[k], j = s.j + DJ[k];
        if (i < 0 || j < 0 || i >= CELLS || j >= CELLS) continue;
        const auto y = ground(walk, coordinate(i), coordinate(j), s.y);
        if (!y) continue;
        const Vector from{coordinate(s.i), s.y + RADIUS, coordinate(s.j)};
        const Vector to{coordinate(i), s.y + RADIUS, coordinate(j)};
        if (wall_between(walk, from, to)) continue;
        visit(i, j, *y);
      }
    }
    for (const Vector& t : targets)
      EXPECT_TRUE(seen.count({cell(t.x), cell(t.z), static_cast<int>(std::lround(t.y * 100))}))
          << "cannot reach (" << t.x << ", " << t.y << ", " << t.z << ")";
  }
}

// The camera steps a thousand times at every room entry: its layer is small, and it keeps the
// camera in the room from far below to far above.
TEST_F(MapsTest, CameraLayersAreSmallAndCloseTheRoom) {
  for (int room = 1; room <= 50; ++room) {
    SCOPED_TRACE(room);
    const Layer camera = load_layer(map_name(room - 1) + "_c");
    EXPECT_LE(camera.triangles.size(), 24u);
    EXPECT_TRUE(ground(camera, 0, 0, 100).has_value());
    const float floor_y = ground(camera, 0, 0, 100).value_or(0);
    for (Side s : SIDES)
      for (float above : {-2.0f, 3.0f, 30.0f, 45.0f}) {
        const Vector in = edge_point(s, HALF - 1, 0, floor_y + above);
        const Vector out = edge_point(s, HALF + 1, 0, floor_y + above);
        EXPECT_TRUE(wall_between(camera, in, out)) << SIDE_NAMES[s] << " at " << above;
      }
  }
}

// The mini-map hangs in front of the camera with the actors' icons at 0.015 × their position.
TEST_F(MapsTest, MiniMapsAreTheirRoomAtTheIconsScale) {
  for (int room = 1; room <= 50; ++room) {
    SCOPED_TRACE(room);
    const Layer mini = load_layer(map_name(room - 1) + "_v");
    float reach = 0;
    for (const Triangle& t : mini.triangles)
      for (const Vector& v : t.v) reach = std::max({reach, std::abs(v.x), std::abs(v.z)});
    const float floor_y = ground(load_layer(map_name(room - 1) + "_j"), 0, 0, 100).value();
    EXPECT_NEAR(ground(mini, 0, 0, 100).value_or(-1), floor_y * 0.015f, 1e-4f);
    EXPECT_GE(reach, 15 * 0.015f - 1e-4f);
    EXPECT_LE(reach, 23 * 0.015f + 1e-4f);
  }
}

// "_a" is blended over the room; "_m" is drawn in the space of the hero's blob shadow, whose z
// is world up, so it lies in that space's XY plane facing +z.
TEST_F(MapsTest, LightMapsAreBlendedOverlays) {
  for (int map = 0; map < 49; ++map) {
    SCOPED_TRACE(map);
    const Layer a = load_layer(map_name(map) + "_a");
    const Layer walk = load_layer(map_name(map) + "_j");
    EXPECT_FALSE(a.triangles.empty());
    for (const Triangle& t : a.triangles) {
      EXPECT_LT(t.colour >> 24, 255u);
      EXPECT_NE(t.texture, nullptr);
      const Vector c{(t.v[0].x + t.v[1].x + t.v[2].x) / 3, (t.v[0].y + t.v[1].y + t.v[2].y) / 3,
                     (t.v[0].z + t.v[1].z + t.v[2].z) / 3};
      const auto y = ground(walk, c.x, c.z, c.y);
      ASSERT_TRUE(y.has_value());
      EXPECT_GT(c.y, *y);
      EXPECT_LT(c.y, *y + 0.1f);
    }
    const Layer m = load_layer(map_name(map) + "_m");
    ASSERT_FALSE(m.triangles.empty());
    for (const Triangle& t : m.triangles) {
      EXPECT_GT(t.n.z, 0.99f);
      EXPECT_LT(t.colour >> 24, 255u);
      for (const Vector& v : t.v) EXPECT_LT(std::abs(v.z), 0.05f);
    }
  }
}

bool has_black_texels(const host::Texture* t) {
  bool black = false, other = false;
  for (std::uint16_t p : t->pixels()) (p == 0 ? black : other) = true;
  return black && other;
}

// Cut-out layers are drawn with their black texels left out: the towns' lattices, and the closed
// gates of rooms 27 and 39 across their west exit.
TEST_F(MapsTest, CutOutLayersShowThroughTheirBlackTexelsAndGatesCloseTheWestExit) {
  for (int map : {0, 1, 2, 3, 6, 7, 9, 10, 11, 12}) {
    const Layer cutout = load_layer(map_name(map) + "_n");
    ASSERT_FALSE(cutout.triangles.empty());
    for (const Triangle& t : cutout.triangles) {
      ASSERT_NE(t.texture, nullptr);
      EXPECT_TRUE(has_black_texels(t.texture));
    }
  }
  const std::pair<int, const char*> gates[] = {{27, "obj/map/cemetery06_n"}, {39, "obj/map/TowerGate"}};
  for (const auto& [room, file] : gates) {
    SCOPED_TRACE(file);
    const Opening exit = opening_of(load_layer(map_name(room - 1) + "_j"), WEST);
    ASSERT_FALSE(exit.along.empty());
    const Layer gate = load_layer(file);
    float low = 1e9f, high = -1e9f;
    for (const Triangle& t : gate.triangles) {
      if (t.texture == nullptr) continue;
      EXPECT_TRUE(has_black_texels(t.texture));
      for (const Vector& v : t.v) {
        EXPECT_NEAR(v.x, -HALF, 0.1f);
        low = std::min(low, v.z);
        high = std::max(high, v.z);
      }
    }
    EXPECT_LE(low, exit.along.front());
    EXPECT_GE(high, exit.along.back());
  }
  const Layer placeholder = load_layer("obj/map/N_map");
  ASSERT_EQ(placeholder.triangles.size(), 1u);
  EXPECT_LT(placeholder.triangles[0].v[0].y, -10.0f);
}

}  // namespace
