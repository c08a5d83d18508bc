#include "front/game_over_scene.h"

const char g_game_over_picture_names[GAME_OVER_PICTURE_COUNT][24] = {"pic/gameover", "pic/gameover"};

std::uint32_t g_game_over_last_frame_ms = 0;
std::int32_t g_game_over_phase = 0;
std::int32_t g_game_over_step = 0;
