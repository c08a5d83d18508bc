#include "game/actions.h"

#include "game/combo_steps.h"
#include "game/techniques.h"
#include "game/two_button_techniques.h"

ActionHandler g_action_table[ACTION_COUNT] = {
    // 0-9: the shared actions
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    action_z_combo_1, action_z_combo_2, action_z_combo_3, action_x_combo_1, action_x_combo_2,
    action_x_combo_3, action_x_combo_4, action_zzx_finisher, action_xz_combo, action_xzx_finisher,
    action_circuit_error, action_mad_gale, action_ghost_dance, action_hells_spin, action_blue_impact,
    action_idual_song, action_slash_beat, action_ghost_feet, action_double_shock, action_last_tornado,
    action_cross_shock,
    // 31-33: the enemies' attack moves
    nullptr, nullptr, nullptr,
    action_sound_speed, action_heart_through, action_last_greave, action_holy_wind, action_froze_seal,
    action_ice_trouble, action_jail_blaze, action_dance_blaze, action_judge_blaze, action_climb_light,
    action_blow_light, action_judge_light, action_use_item, action_thoth_hermes, action_dragon_tail,
    action_auto_combo,
};
std::int32_t g_death_timers[ACTOR_COUNT] = {};
