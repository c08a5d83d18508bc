// The map files of the 50 rooms under "obj/map/": per room the visual mesh, the walk ("_j")
// and camera ("_c") collision meshes, the two light-map layers ("_a", "_m"), the mini-map
// ("_v"), and the cut-out layers ("_n", "TowerGate", "N_map").
#pragma once

#include "tools/make_data/output.h"

namespace make_data {

void write_maps(Output& out);

}  // namespace make_data
