// The animated characters under "obj/chr/" and their dark shadow copies under "obj/shadow/";
// the event cut-scenes under "obj/event/"; and the meshes of the swords, magic books, items,
// ring markers and mini-map icons.
#pragma once

#include "tools/make_data/model.h"
#include "tools/make_data/output.h"
#include "tools/make_data/rig.h"

namespace make_data {

// The build of each character by its file name under "obj/chr/" ("KV", "Zombie", ...).
const Build& character_build(const std::string& name);

void write_characters(Output& out);
// The event models and their shadow copies, "event_1" to "event_10" for event ids 0 to 9.
void write_events(Output& out);

// Sword lengths by sword id, as the game's sword table has them.
extern const double SWORD_LENGTHS[8];
void write_props(Output& out);

}  // namespace make_data
