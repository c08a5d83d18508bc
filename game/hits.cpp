#include "game/hits.h"

std::int32_t g_hit_count;
std::int32_t g_hit_damage;
std::int32_t g_hit_counter_request;
