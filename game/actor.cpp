/*
 * Defines the shared actor table, zeroed before any code runs.
 */
#include "game/actor.h"

Actor g_actors[ACTOR_COUNT];
