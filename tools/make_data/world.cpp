#include "tools/make_data/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace make_data {

namespace {

constexpr int GRID_ROWS = 8;
constexpr int GRID_COLUMNS = 10;
constexpr std::uint8_t N_ = 100;  // no room

// One room per cell: row 0 is the northernmost, column 0 the westernmost.
constexpr std::array<std::uint8_t, GRID_ROWS * GRID_COLUMNS> ROOM_GRID = {
    50, 43, N_, N_, N_, N_, N_, N_, N_, N_,  //
    N_, 42, N_, N_, N_, 44, N_, N_, N_, N_,  //
    36, 37, 38, 40, 41, 45, 11, 12, 13, 19,  //
    35, 49, 39, 48, 47, 46, 10, 18, 16, 17,  //
    34, 33, 32, 28, 29, 30, 9,  7,  14, 8,   //
    N_, N_, 31, 25, 26, 27, 21, 5,  15, 6,   //
    N_, N_, N_, 22, 23, 24, 20, 3,  2,  4,   //
    N_, N_, N_, N_, N_, N_, N_, N_, 1,  N_,  //
};

// Edges between real neighbours that stay walled: the practice room is kept apart, since its
// zombie can never be defeated and an exit needs an empty room.
struct WalledEdge {
  int room;
  Direction side;
};
constexpr WalledEdge WALLED_EDGES[] = {{43, WEST}, {50, EAST}};

// Openings moved off their edge's centre, so that they do not open onto a platform. The
// neighbour's matching edge takes the same centre.
struct DoorOffset {
  int room;
  Direction side;
  double centre;
};
constexpr DoorOffset DOOR_OFFSETS[] = {{26, WEST, 9}};

bool cell_of(int room, int& row, int& column) {
  for (int cell = 0; cell < GRID_ROWS * GRID_COLUMNS; ++cell)
    if (ROOM_GRID[cell] == room) {
      row = cell / GRID_COLUMNS;
      column = cell % GRID_COLUMNS;
      return true;
    }
  return false;
}

Slab whole_room(double y) { return {-ROOM_HALF, -ROOM_HALF, ROOM_HALF, ROOM_HALF, y, y}; }

bool inside(double x, double z, double x0, double z0, double x1, double z1) {
  return x >= x0 && x <= x1 && z >= z0 && z <= z1;
}

// The room beyond that edge on the grid (no wrapping at the grid's sides), or 0.
int grid_neighbour(int room, Direction d) {
  int row, column;
  if (!cell_of(room, row, column)) return 0;
  switch (d) {
    case NORTH: --row; break;
    case SOUTH: ++row; break;
    case EAST: ++column; break;
    case WEST: --column; break;
  }
  if (row < 0 || row >= GRID_ROWS || column < 0 || column >= GRID_COLUMNS) return 0;
  const int neighbour = ROOM_GRID[row * GRID_COLUMNS + column];
  return neighbour == N_ ? 0 : neighbour;
}

}  // namespace

Direction opposite(Direction d) {
  constexpr Direction OPPOSITE[] = {SOUTH, NORTH, WEST, EAST};
  return OPPOSITE[d];
}

bool exit_open(int room, Direction d) {
  const int neighbour = grid_neighbour(room, d);
  if (neighbour == 0) return false;
  for (const WalledEdge& w : WALLED_EDGES)
    if ((w.room == room && w.side == d) || (w.room == neighbour && w.side == opposite(d))) return false;
  return true;
}

double door_centre(int room, Direction d) {
  const int neighbour = grid_neighbour(room, d);
  for (const DoorOffset& o : DOOR_OFFSETS)
    if ((o.room == room && o.side == d) || (o.room == neighbour && o.side == opposite(d))) return o.centre;
  return 0;
}

Area area_of(int room) {
  if (room <= 14) return Area::TOWN;
  if (room <= 21) return Area::ROOMS;
  if (room == 26) return Area::CHURCH;
  if (room <= 30) return Area::CEMETERY;
  if (room <= 48) return Area::GARDEN;
  if (room == 49) return Area::TOWER;
  return Area::PRACTICE;
}

std::string map_base_name(int map_id) {
  struct Series {
    int first_map;
    const char* name;
  };
  static constexpr Series SERIES[] = {{0, "town"}, {14, "room"}, {21, "cemetery"}, {30, "garden"}};
  if (map_id == 49) return "obj/map/P_map";
  const Series* s = &SERIES[0];
  for (const Series& candidate : SERIES)
    if (map_id >= candidate.first_map) s = &candidate;
  char name[32];
  std::snprintf(name, sizeof name, "obj/map/%s%02d", s->name, map_id - s->first_map + 1);
  return name;
}

// The rooms that are not one flat floor at 0.
RoomLayout room_layout(int room) {
  RoomLayout r;
  switch (room) {
    case 14:  // a platform at 7 in the middle, for the sword there; stairs from the south
      r.floors = {whole_room(0)};
      r.platforms = {{-1, -2.5, 4, 2.5, 7, {false, true, false, false}}};
      r.stairs = {{-1, -9.5, 4, -2.5, NORTH, 0, 7, true}};
      break;
    case 24:  // a low step at 1 in the south for the herb there
      r.floors = {whole_room(0)};
      r.platforms = {{1, -14, 4, -10, 1, {true, true, true, true}}};
      break;
    case 26:  // the church: a dais at 3 against the west wall, for the sword there
      r.floors = {whole_room(0)};
      r.platforms = {{-15, -2.5, -9.5, 2.5, 3, {false, false, true, true}}};
      r.stairs = {{-9.5, -2.5, -6.5, 2.5, WEST, 0, 3, true}};
      break;
    case 40:  // a platform at 4 for the herb there; stairs from the north
      r.floors = {whole_room(0)};
      r.platforms = {{-7, -11, -1, -5, 4, {true, false, false, false}}};
      r.stairs = {{-7, -5, -1, -1, SOUTH, 0, 4, true}};
      break;
    case 42:  // climbs from the garden (south, at 0) to the roof of room 43 (north, at 16)
      r.floors = {{-ROOM_HALF, -ROOM_HALF, ROOM_HALF, -9, 0, 0}, {-ROOM_HALF, 3, ROOM_HALF, ROOM_HALF, 16, 16}};
      r.stairs = {{-ROOM_HALF, -9, ROOM_HALF, 3, NORTH, 0, 16, false}};
      break;
    case 43:  // the knight's roof
      r.floors = {whole_room(16)};
      break;
    case 44:  // the minotaur's floor at 2 up a ramp from the south exit, the sword's ledge at 7
      r.floors = {{-ROOM_HALF, -ROOM_HALF, ROOM_HALF, -11, 0, 2, NORTH}, {-ROOM_HALF, -11, ROOM_HALF, ROOM_HALF, 2, 2}};
      r.platforms = {{-3, 11.5, 3, ROOM_HALF, 7, {true, true, false, false}}};
      r.stairs = {{-3, 9, 3, 11.5, NORTH, 2, 7, true}};
      break;
    case 50:  // the practice room
      r.floors = {whole_room(0.5)};
      break;
    default:
      r.floors = {whole_room(0)};
  }
  return r;
}

double slab_height(const Slab& s, double x, double z) {
  double t = 0;
  switch (s.rising) {
    case NORTH: t = (z - s.z0) / (s.z1 - s.z0); break;
    case SOUTH: t = (s.z1 - z) / (s.z1 - s.z0); break;
    case EAST: t = (x - s.x0) / (s.x1 - s.x0); break;
    case WEST: t = (s.x1 - x) / (s.x1 - s.x0); break;
  }
  return s.y0 + (s.y1 - s.y0) * t;
}

std::vector<Platform> steps_of(const Stairs& s) {
  const int count = static_cast<int>(std::ceil((s.y_to - s.y_from) - 1e-9));
  std::vector<Platform> steps;
  for (int i = 0; i < count; ++i) {
    const double a = static_cast<double>(i) / count, b = static_cast<double>(i + 1) / count;
    Platform p{s.x0, s.z0, s.x1, s.z1, s.y_from + (s.y_to - s.y_from) * b, {}};
    switch (s.rising) {
      case NORTH: p.z0 = s.z0 + (s.z1 - s.z0) * a, p.z1 = s.z0 + (s.z1 - s.z0) * b; break;
      case SOUTH: p.z1 = s.z1 - (s.z1 - s.z0) * a, p.z0 = s.z1 - (s.z1 - s.z0) * b; break;
      case EAST: p.x0 = s.x0 + (s.x1 - s.x0) * a, p.x1 = s.x0 + (s.x1 - s.x0) * b; break;
      case WEST: p.x1 = s.x1 - (s.x1 - s.x0) * a, p.x0 = s.x1 - (s.x1 - s.x0) * b; break;
    }
    const bool along_z = s.rising == NORTH || s.rising == SOUTH;
    p.open[NORTH] = p.open[SOUTH] = along_z || !s.walled_sides;
    p.open[EAST] = p.open[WEST] = !along_z || !s.walled_sides;
    steps.push_back(p);
  }
  return steps;
}

double floor_height(const RoomLayout& layout, double x, double z) {
  double best = -1e9;
  for (const Slab& s : layout.floors)
    if (inside(x, z, s.x0, s.z0, s.x1, s.z1)) best = std::max(best, slab_height(s, x, z));
  auto platforms = layout.platforms;
  for (const Stairs& s : layout.stairs)
    for (const Platform& p : steps_of(s)) platforms.push_back(p);
  for (const Platform& p : platforms)
    if (inside(x, z, p.x0, p.z0, p.x1, p.z1)) best = std::max(best, p.top);
  return best;
}

}  // namespace make_data
