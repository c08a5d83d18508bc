// The lightning effects: bundles of writhing thunder ribbons, each with a light quad at its foot.
// The climb light stands in front of its actor, the blow light travels forward, the judge light
// storms round the hero. The knight's triple strikes are climb and blow lights on rows 1 to 3
// placed in front of the knight.
#pragma once

#include <cstdint>

bool build_climb_light(std::int32_t row);
bool build_blow_light(std::int32_t row);
bool build_judge_light(std::int32_t row);
void update_climb_light(std::int32_t row);  // rows 0 to 3
void update_blow_light(std::int32_t row);   // rows 0 to 3
void update_judge_light(std::int32_t row);  // row 0
