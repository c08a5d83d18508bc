#include "game/pickups.h"

std::int32_t g_pickup_kinds[PICKUP_COUNT] = {};
std::int32_t g_pickup_ids[PICKUP_COUNT] = {};
std::int32_t g_pickup_phases[PICKUP_COUNT] = {};
std::int32_t g_pickup_anim_tick = 0;
std::int32_t g_used_item_anim_tick = 0;
