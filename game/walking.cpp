#include "game/walking.h"

std::int32_t g_walk_tap_timer = WALK_TAP_TIMER_MAX;
