// The game scene's picture: the scene render with a few frames moved to other parents for it,
// the gauges and the hit counter set from the game's state, the gauge frame picture, the texts
// and the HUD quads, then the copy to the screen.
#pragma once

#include <cstdint>

constexpr std::int32_t ENEMY_GAUGE_PASSES = 120;  // passes an enemy's gauge stays after its HP changed
constexpr std::int32_t HIT_DISPLAY_PASSES = 40;
constexpr std::int32_t HIT_POP_PASSES = 10;

// The HUD's own state; its timers count rendered pictures, not ticks.
extern std::int32_t g_gauge_enemy;         // actor slot (1-3) the enemy gauge shows
extern std::int32_t g_enemy_gauge_timer;   // passes left of the enemy gauge and name
extern std::int32_t g_enemy_last_hp[3];    // HP of enemy slots 1-3 at the previous pass
extern std::int32_t g_hit_display_timer;   // passes left of the hit counter
extern std::int32_t g_hit_pop_timer;       // passes left of the counter's pop
extern std::int32_t g_last_hit_count;      // g_hit_count at the previous pass

bool render_game_frame();      // draws and presents one picture while the scene is SCENE_GAME; always true
void attach_render_frames();   // invincible actors, light maps, the skill ring, magic pickups to their render parents
void detach_render_frames();   // and back under the stage
void draw_hp_gauges();
void draw_charge_gauges();
void draw_hit_counter();
