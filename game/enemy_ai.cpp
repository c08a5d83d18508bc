#include "game/enemy_ai.h"

std::int32_t g_ai_decision_timer[ACTOR_COUNT] = {};
std::int32_t g_ai_was_hit[ACTOR_COUNT] = {};
std::int32_t g_ai_command[ACTOR_COUNT] = {};
