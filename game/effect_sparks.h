// The blob shadow under every actor, the spark that flies off a hit actor and the dust an actor
// raises where it hits the ground: one slot per actor each.
#pragma once

#include <cstdint>

#include "platform/d3d_types.h"

constexpr int HIT_SPARK_SHINES = 40;
constexpr int DUST_SMOKES = 20;

extern D3DVECTOR g_hit_spark_velocities[HIT_SPARK_SHINES];  // shared by the four sparks; drawn at each start
extern D3DVECTOR g_dust_velocities[4][DUST_SMOKES];          // per actor slot

bool build_shadow(std::int32_t actor);     // resident
bool build_hit_spark(std::int32_t actor);
bool build_dust(std::int32_t actor);
void update_hit_spark(std::int32_t actor);
void update_dust(std::int32_t actor);
