// The ice effects, one design in three members: four ice spikes growing one after another out of
// a bed of cold mist, then vanishing while the mist rises and fades. The ice trouble stands in
// front of the hero, the freeze on a stunned actor (held while it stays stunned), the ice
// crystals in an arc of four in front of the hero.
#pragma once

#include <cstdint>

#include "platform/d3d_types.h"

extern D3DVECTOR g_ice_trouble_origin;       // scene positions recorded at each start
extern D3DVECTOR g_freeze_origins[4];        // per actor slot
extern D3DVECTOR g_ice_crystal_origins[4];   // per row

bool build_ice_trouble(std::int32_t row);
bool build_freeze(std::int32_t actor);
bool build_ice_crystals(std::int32_t row);
void update_ice_trouble(std::int32_t row);
void update_freeze(std::int32_t actor);       // active actors only
void update_ice_crystals(std::int32_t row);   // rows 0 to 3
