// The chained ignitions: flames or motes scattered along a line or a column at the start, all
// dark; a few are lit, each lit one ages, rises, faces the camera and changes colour, and when the
// newest has aged past a threshold the next ones are lit. The fire stream and fire pillar of the
// fire magic, the zombie's breath and the heal sparkles are one engine with a row of numbers each.
#pragma once

#include <cstdint>

bool build_fire_stream(std::int32_t row);
bool build_fire_pillar(std::int32_t row);
bool build_breath(std::int32_t row);
bool build_heal_sparkles(std::int32_t row);
void update_fire_stream(std::int32_t row);    // rows 0 to 3
void update_fire_pillar(std::int32_t row);    // row 0
void update_breath(std::int32_t row);         // rows 0 to 3
void update_heal_sparkles(std::int32_t row);  // rows 0 to 3
