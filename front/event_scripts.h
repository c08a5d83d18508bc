// The scripts of the ten events: each step moves the event time T through the event's cuts,
// chooses the line shown, fades the picture in and out, and at the end hands the world back to
// the game, to the next event or to another scene.
#pragma once

#include "front/event_scene.h"

// One step of each event's script; always true. Only step_event calls them.
bool run_event_opening();
bool run_event_hunter_meeting();
bool run_event_hunter_retreat();
bool run_event_minotaur();
bool run_event_knight_meeting();
bool run_event_knight_resolve();
bool run_event_hero_falls();
bool run_event_fallen_hero();
bool run_event_epilogue();
bool run_event_dark_envoy();

using EventScript = bool (*)();
extern const EventScript g_event_scripts[EVENT_COUNT];  // by event id
