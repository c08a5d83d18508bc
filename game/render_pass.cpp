#include "game/render_pass.h"

std::int32_t g_gauge_enemy = 0;
std::int32_t g_enemy_gauge_timer = 0;
std::int32_t g_enemy_last_hp[3] = {};
std::int32_t g_hit_display_timer = 0;
std::int32_t g_hit_pop_timer = 0;
std::int32_t g_last_hit_count = 0;
