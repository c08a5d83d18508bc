#include "game/game_scene.h"

std::int32_t g_game_state = 0;
std::int32_t g_practice_mode = 0;
float g_view_field = 0.0f;
