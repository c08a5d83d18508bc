// The map files of the 50 rooms under "obj/map/": per room the visual mesh, the walk ("_j")
// and camera ("_c") collision meshes, the two light-map layers ("_a", "_m"), the mini-map
// ("_v"), and the cut-out layers ("_n", "TowerGate", "N_map").
#pragma once

#include "tools/make_data/model.h"
#include "tools/make_data/output.h"

namespace make_data {

constexpr double MINI_MAP_SCALE = 0.015;  // the actor icons sit at 0.015 × their world position

Mesh visual_layer(int room);
Mesh walk_layer(int room);
Mesh camera_layer(int room);
Mesh light_a_layer(int room);
Mesh light_m_layer();
Mesh mini_map_layer(int room);
Mesh town_cutout_layer();
Mesh gate_layer(int room);   // a closed gate across the room's west exit
Mesh placeholder_layer();    // "N_map": one tiny triangle out of sight

void write_maps(Output& out);

}  // namespace make_data
