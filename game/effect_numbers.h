// The damage numbers: five resident number slots per actor that rise above it, face the camera
// and fade; a slot's state holds the damage it shows.
#pragma once

#include <cstdint>

constexpr std::int32_t damage_number_id(std::int32_t actor, std::int32_t k) { return 16 + 4 * k + actor; }

bool build_damage_numbers(std::int32_t actor);  // the actor's five slots, resident
void update_damage_numbers(std::int32_t actor);
