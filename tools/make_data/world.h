// The layout of the world the maps are built from: the room grid with the exits it allows,
// and each room's floors, raised platforms and stairs. A room is the square ±15 in x and z;
// north is +z, east is +x.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_data/areas.h"

namespace make_data {

constexpr int MAP_COUNT = 50;  // map id = room id − 1
constexpr double ROOM_HALF = 15;
constexpr double DOOR_HALF_WIDTH = 4;
constexpr double CORRIDOR_LENGTH = 8;  // the floor beyond an exit, longer than the 6 units a room change walks

enum Direction { NORTH, SOUTH, EAST, WEST };
constexpr Direction DIRECTIONS[] = {NORTH, SOUTH, EAST, WEST};
Direction opposite(Direction d);

// Whether the room's walk mesh opens that edge: a real neighbour that the world does not wall off.
bool exit_open(int room, Direction d);
// The centre of the exit's opening along its edge (x for north and south, z for east and west).
double door_centre(int room, Direction d);

Area area_of(int room);
std::string map_base_name(int map_id);  // "obj/map/town01" ...

// A floor rectangle; y0 at its low end rising to y1 toward `rising` (flat when y0 == y1).
struct Slab {
  double x0, z0, x1, z1;
  double y0, y1;
  Direction rising = NORTH;
};

// A raised floor with walls on its sides, except the sides in `open` (stairs, room walls).
struct Platform {
  double x0, z0, x1, z1;
  double top;
  std::array<bool, 4> open{};  // by Direction
};

// Steps of at most 1.0 from y_from up to y_to, rising toward `rising`; the steps climb at once,
// their sides are walled when `walled_sides` (a drop of more than a step would be walked under).
struct Stairs {
  double x0, z0, x1, z1;
  Direction rising;
  double y_from, y_to;
  bool walled_sides;
};

struct RoomLayout {
  std::vector<Slab> floors;
  std::vector<Platform> platforms;
  std::vector<Stairs> stairs;
};

RoomLayout room_layout(int room);
double slab_height(const Slab& slab, double x, double z);
// The steps of a flight of stairs as platforms, the lowest first.
std::vector<Platform> steps_of(const Stairs& stairs);
// The height of the highest floor of the room at (x, z), the way an actor finds the ground.
double floor_height(const RoomLayout& layout, double x, double z);

}  // namespace make_data
