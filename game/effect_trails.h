// The sword trails: one resident ribbon per hand from the blade point to the hand, stretched over
// the sword's last eleven positions, tinted by the sword's element and fading after the attack.
#pragma once

#include <cstdint>

bool build_sword_trail(std::int32_t hand);  // resident
void update_sword_trails(std::int32_t hand);
