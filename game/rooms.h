// The world's grid of rooms, the per-room records, the exit test with the two west gates, and
// room entry: clearing the last room, loading the map, placing the hero and the camera, filling
// the room, the area music and the camera's limits.
#pragma once

#include <cstdint>

constexpr int ROOM_GRID_ROWS = 8;
constexpr int ROOM_GRID_COLUMNS = 10;
constexpr int ROOM_GRID_CELLS = ROOM_GRID_ROWS * ROOM_GRID_COLUMNS;
constexpr int ROOM_COUNT = 50;             // room ids 1..50; record 0 belongs to no room
constexpr std::uint8_t ROOM_NONE = 100;    // a cell without a room
constexpr std::int32_t CELL_START = 78;    // room 1: a new game starts here
constexpr std::int32_t CELL_PRACTICE = 0;  // room 50: practice mode starts here
constexpr float ROOM_EDGE = 15.0f;         // rooms span -15..15 in x and z
constexpr std::int32_t TIMES_CLEARED_MAX = 5;

struct RoomState {
  std::uint8_t cutout_shown;        // 1: the cut-out layer shows at load (closed gates, doors)
  std::int32_t times_cleared;       // left across an edge with no enemy active, at most 5
  std::int32_t pickup_taken[2];     // 1 once pickup slot 0 or 1 has been collected
  std::int32_t story_flag;          // 1 once the room's gate is open or its story event has run
};

extern const std::uint8_t g_room_grid[ROOM_GRID_CELLS];  // row-major room ids, ROOM_NONE for none
extern RoomState g_room_states[ROOM_COUNT + 1];          // by room id
extern std::int32_t g_room_cell;       // the current cell
extern std::int32_t g_prev_room_cell;  // the cell of the room before it
extern std::int32_t g_room_entry_count;  // rooms entered since start-up (the driver's trace)

void check_room_exit();        // once per tick after the map collision; may start the fade-out
void enter_room();             // sets up the room of g_room_cell
void turn_hero_into_room();    // turns the hero the way it crossed and walks it 100 steps
void place_hero_and_camera();  // the hero at its entry point, the camera settled behind it
void choose_room_music();      // the area music, in the game scene only
void clear_room();             // the last room's transient effects, enemies and pickups go
