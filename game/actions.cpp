#include "game/actions.h"

ActionHandler g_action_table[ACTION_COUNT] = {};
std::int32_t g_death_timers[ACTOR_COUNT] = {};
