// The hero's combo steps (X and Z taps strung by the combo tree) and the four charged
// attacks of a one-button charge of level 1 or 2.
#pragma once

struct Actor;

bool action_z_combo_1(Actor* actor);
bool action_z_combo_2(Actor* actor);
bool action_z_combo_3(Actor* actor);
bool action_x_combo_1(Actor* actor);
bool action_x_combo_2(Actor* actor);
bool action_x_combo_3(Actor* actor);
bool action_x_combo_4(Actor* actor);
bool action_zzx_finisher(Actor* actor);
bool action_xz_combo(Actor* actor);
bool action_xzx_finisher(Actor* actor);
bool action_circuit_error(Actor* actor);
bool action_mad_gale(Actor* actor);
bool action_ghost_dance(Actor* actor);
bool action_hells_spin(Actor* actor);
