// Every picture the game loads from "pic/": the effect and HUD textures, the colour-keyed
// overlays of the game scene and the full pictures of the 2D scenes; and the textures that the
// object files name, under "obj/tex/".
#pragma once

#include "tools/make_data/output.h"

namespace make_data {

void write_pictures(Output& out);
void write_object_textures(Output& out);

}  // namespace make_data
