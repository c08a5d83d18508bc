#include "game/hud.h"

HudQuad g_hud_quads[HUD_QUAD_COUNT];
std::int32_t g_fade_state = 0;
std::int32_t g_fade_level = 0;
