// The blade streams: glowing puffs streamed off one of the hero's swords while a technique is
// swung, three a tick for thirty ticks, each rising slowly where it was emitted and fading.
// Blade smoke (the fire techniques), blade light and blade bomb differ only in their numbers.
#pragma once

#include <cstdint>

bool build_blade_smoke(std::int32_t hand);
bool build_blade_light(std::int32_t hand);
bool build_blade_bomb(std::int32_t hand);
void update_blade_smoke(std::int32_t hand);
void update_blade_light(std::int32_t hand);
void update_blade_bomb(std::int32_t hand);
