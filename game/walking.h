// Hero walking: the direction keys of the hero's input word start walks and runs, stop the hero,
// and steer it toward the keys' screen direction (follow camera) or like a vehicle (first person).
#pragma once

#include <cstdint>

constexpr std::int32_t WALK_TAP_TIMER_MAX = 100;
extern std::int32_t g_walk_tap_timer;  // calls since the last walk start, at most 100; 100 at start-up

void walk_hero();  // one tick of the hero's walking, after the attack buttons were read
