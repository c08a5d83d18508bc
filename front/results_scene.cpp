#include "front/results_scene.h"

std::uint32_t g_game_start_ms = 0;
std::uint32_t g_clear_time_ms = 0;
std::int32_t g_clear_item_unlocked = 0;
std::int32_t g_kill_count = 0;

const char g_results_picture_names[RESULTS_PICTURE_COUNT][24] = {"pic/continue", "pic/continue"};

std::uint32_t g_results_last_frame_ms = 0;
std::int32_t g_results_phase = 0;
std::int32_t g_results_step = 0;
