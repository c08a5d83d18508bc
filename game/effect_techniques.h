// The holy sword techniques' effects (the blue impact ring, the heart-through shock rings, the
// holy wind column) and the burst of shine that marks the start of techniques and enemy attacks.
#pragma once

#include <cstdint>

#include "platform/d3d_types.h"

constexpr int BURST_QUADS = 40;

extern std::int32_t g_blue_impact_angle;              // degrees; never reset between runs
extern D3DVECTOR g_burst_velocities[BURST_QUADS];     // shared by the four bursts; drawn at each start

bool build_blue_impact(std::int32_t row);
bool build_heart_through(std::int32_t row);
bool build_holy_wind(std::int32_t row);
bool build_burst(std::int32_t actor);
void update_blue_impact(std::int32_t row);    // the hero's, row 0
void update_heart_through(std::int32_t row);
void update_holy_wind(std::int32_t row);
void update_burst(std::int32_t actor);        // active actors only
