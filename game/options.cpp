#include "game/options.h"

std::int32_t g_difficulty = 0;
std::int32_t g_screen_mode = 0;
std::int32_t g_shadow_type = 0;
std::int32_t g_texture_type = 0;
std::int32_t g_light_map = 0;
std::int32_t g_sound_on = 0;

std::int32_t g_screen_width = 0;
std::int32_t g_screen_height = 0;
