// The clear-results screen: grants the clear rewards, writes the item save file, shows the clear
// statistics and returns to the title. It keeps the results of the game being cleared.
#pragma once

#include <cstdint>

#include "front/pictures.h"

enum : std::int32_t { PICTURE_RESULTS = 1, RESULTS_PICTURE_COUNT = 2 };

constexpr std::uint32_t CLEAR_TIME_FOR_THUNDER_MS = 1800000;  // a faster clear grants the thunder magic
constexpr std::int32_t KILLS_FOR_SWORD = 200;                  // on the hardest difficulty

extern std::uint32_t g_game_start_ms;       // timer at the start of a story game
extern std::uint32_t g_clear_time_ms;       // story start to clear
extern std::int32_t g_clear_item_unlocked;  // 1 when the clear unlocked a reward
extern std::int32_t g_kill_count;           // enemies killed in this game

extern const char g_results_picture_names[RESULTS_PICTURE_COUNT][24];
extern std::uint32_t g_results_last_frame_ms;
extern std::int32_t g_results_phase;
extern const PicturePhase g_results_phases[2];
extern std::int32_t g_results_step;  // 0 reveal, 1 wait, 2 fade out

bool results_scene();  // the SCENE_RESULTS entry; always true
bool load_results_pictures();
bool run_results_screen();
void save_clear_rewards();  // the rewards into g_item_data, then "dat/itm.dat"
