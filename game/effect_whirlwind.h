// The whirlwind: ten stacked wind rings that spin and widen round an actor, following it.
#pragma once

#include <cstdint>

bool build_whirlwind(std::int32_t actor);
void update_whirlwind(std::int32_t actor);
