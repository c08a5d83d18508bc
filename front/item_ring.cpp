#include "front/item_ring.h"

std::int32_t g_ring_type = RING_SWORD;
std::int32_t g_ring_next_type = RING_SWORD;
std::int32_t g_ring_state = RING_BUILD;
std::int32_t g_ring_count = 0;
std::int32_t g_ring_selection = 0;
std::int32_t g_ring_right_mark = 0;
std::int32_t g_ring_left_mark = 0;
float g_ring_anim = 0;
