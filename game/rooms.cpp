#include "game/rooms.h"

namespace {
constexpr std::uint8_t N = ROOM_NONE;
}  // namespace

// clang-format off
const std::uint8_t g_room_grid[ROOM_GRID_CELLS] = {
    50, 43,  N,  N,  N,  N,  N,  N,  N,  N,
     N, 42,  N,  N,  N, 44,  N,  N,  N,  N,
    36, 37, 38, 40, 41, 45, 11, 12, 13, 19,
    35, 49, 39, 48, 47, 46, 10, 18, 16, 17,
    34, 33, 32, 28, 29, 30,  9,  7, 14,  8,
     N,  N, 31, 25, 26, 27, 21,  5, 15,  6,
     N,  N,  N, 22, 23, 24, 20,  3,  2,  4,
     N,  N,  N,  N,  N,  N,  N,  N,  1,  N,
};
// clang-format on

RoomState g_room_states[ROOM_COUNT + 1] = {};
std::int32_t g_room_cell = 0;
std::int32_t g_prev_room_cell = 0;
std::int32_t g_room_entry_count = 0;
