// The game scene: its step, which runs the logic ticks real time owes and then draws once, the
// game states with their transitions, and the exact order of one tick's work.
#pragma once

#include <cstdint>

// Sub-states of the game scene.
enum : std::int32_t {
  GAME_PLAY = 0,        // the hero's buttons and walking; the whole world runs
  GAME_RING_MENU = 1,   // the item ring takes the input; the world keeps running
  GAME_FADE_OUT = 2,    // the screen fades to black; nothing else runs
  GAME_FADE_IN = 3,     // after a room change; the world runs at the fade's midpoint and end only
  GAME_COMBO_MENU = 4,  // the combo menu takes the input; the world keeps running
};

constexpr double TICK_MS = 16.66;           // one logic tick of the 3D scenes
constexpr float HIT_ZOOM_REST = 0.8f;       // the field the view eases back to after a hit
constexpr float HIT_ZOOM_STEP = 0.025f;     // added to g_view_field per tick while easing

extern std::int32_t g_game_state;    // a GAME_ state; lives for the whole run
extern std::int32_t g_practice_mode; // 0 story, 1 practice
extern float g_view_field;           // the viewport's field; a hit narrows it, each tick eases it back

// The pacing of the 3D scenes: from the clock's reading, the ticks owed since g_tick_clock are
// run back to back, each as poll_input, then `tick`, then g_tick_clock += TICK_MS, with no upper
// bound. Sets g_tick_backlog. Returns false when less than one tick was owed (nothing ran), and
// then the scene draws nothing either.
bool run_owed_ticks(void (*tick)());

bool game_scene();                // SCENE_GAME of g_scene_table: the owed ticks, then one frame; always true
bool game_tick();                 // one logic tick in its fixed order; always true
void place_mini_map();            // the mini-map and the actor icons in place, the actors' turns cleared
void update_physics();            // positions read back, separation, map collision, the room exit test
void update_shadow_models();      // with shadow option 2: pose and flatten each active actor's shadow copy
void count_down_invincibility(std::int32_t slot);  // one tick of an actor's invincibility and its aura
