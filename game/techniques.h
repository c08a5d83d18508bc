// The sword techniques: each sword's right-hand and left-hand technique, started by a
// level-3 charge of one button, with their flash, their own effects and multi-pass sequences.
#pragma once

#include <cstdint>

struct Actor;

extern std::int32_t g_technique_step;  // pass counter of the multi-pass techniques; 0 when none runs

bool action_blue_impact(Actor* actor);
bool action_idual_song(Actor* actor);
bool action_slash_beat(Actor* actor);
bool action_ghost_feet(Actor* actor);
bool action_sound_speed(Actor* actor);
bool action_heart_through(Actor* actor);
bool action_last_greave(Actor* actor);
bool action_holy_wind(Actor* actor);
bool action_froze_seal(Actor* actor);
bool action_ice_trouble(Actor* actor);
bool action_thoth_hermes(Actor* actor);
bool action_dragon_tail(Actor* actor);
bool action_auto_combo(Actor* actor);
