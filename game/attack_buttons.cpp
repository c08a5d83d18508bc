#include "game/attack_buttons.h"

std::int32_t g_hold_x_ticks;
std::int32_t g_hold_z_ticks;
std::int32_t g_combo_step_accepted;
