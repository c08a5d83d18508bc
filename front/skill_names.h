// The name plate at the top left of the game screen: the name of the technique the hero is
// performing, or the selected combo's name from a playback until the hero's action changes
// after it has ended.
#pragma once

#include <cstdint>

#include "front/text_overlay.h"

constexpr int SKILL_NAME_COUNT = 25;

extern const SjisTable<SKILL_NAME_COUNT, 64> g_skill_names;  // rows follow actions 20-30, 34-39, 47, 48, 40-45
extern std::int32_t g_combo_name_shown;   // 1 while the combo name stands in for a skill name
extern std::int32_t g_combo_name_action;  // the hero's action remembered while it does; 0 when cleared

std::int32_t skill_name_row(std::int32_t action);  // the row of g_skill_names, -1 for an action without a name
void draw_skill_name();  // at most one name on its plate; called on every frame of the game scene
