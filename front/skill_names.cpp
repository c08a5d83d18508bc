#include "front/skill_names.h"

std::int32_t g_combo_name_shown = 0;
std::int32_t g_combo_name_action = 0;
