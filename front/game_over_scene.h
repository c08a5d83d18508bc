// The game over screen: the picture comes out of black, a button fades it out to the title.
#pragma once

#include <cstdint>

#include "front/pictures.h"

enum : std::int32_t { PICTURE_GAME_OVER = 1, GAME_OVER_PICTURE_COUNT = 2 };

extern const char g_game_over_picture_names[GAME_OVER_PICTURE_COUNT][24];
extern std::uint32_t g_game_over_last_frame_ms;
extern std::int32_t g_game_over_phase;
extern const PicturePhase g_game_over_phases[2];
extern std::int32_t g_game_over_step;  // 0 reveal, 1 wait, 2 fade out

bool game_over_scene();  // the SCENE_GAME_OVER entry; always true
bool load_game_over_pictures();
bool run_game_over_screen();
