#include "game/combo_playback.h"

std::int32_t g_combo_play_state = COMBO_PLAY_OFF;
std::int32_t g_combo_play_index = 0;
std::int32_t g_combo_record_state = COMBO_RECORD_OFF;
std::int32_t g_combo_record_tick = 0;
