/*
 * Works in two phases picked by g_results_phase: a load that settles the rewards, then a per-frame
 * run that steps through reveal, wait and fade-out. The last fade frame puts step and phase back
 * to their start values and sets g_scene to the title, so the next clear begins with the load
 * again.
 */
#include "front/results_scene.h"

#include "front/combo_files.h"
#include "front/text_overlay.h"
#include "game/new_game.h"
#include "game/options.h"
#include "host/system/system.h"
#include "platform/scenes.h"

std::uint32_t g_game_start_ms = 0;
std::uint32_t g_clear_time_ms = 0;
std::int32_t g_clear_item_unlocked = 0;
std::int32_t g_kill_count = 0;

// Both records hold the same picture: record 0 is the canvas, whose pixels the transitions rework,
// and record 1 is the picture handed to them.
const char g_results_picture_names[RESULTS_PICTURE_COUNT][24] = {"pic/continue", "pic/continue"};

std::uint32_t g_results_last_frame_ms = 0;
std::int32_t g_results_phase = 0;
std::int32_t g_results_step = 0;

const PicturePhase g_results_phases[2] = {load_results_pictures, run_results_screen};

namespace {

enum : std::int32_t { STEP_REVEAL, STEP_WAIT, STEP_FADE_OUT };
constexpr std::int32_t SWORD_OF_THE_HARD_CLEAR = 6;

// A reward not owned yet becomes owned, and the clear shows that it gave something new.
void grant(std::int32_t& owned) {
  if (owned != 0) return;
  owned = 1;
  g_clear_item_unlocked = 1;
}

}  // namespace

bool results_scene() {
  return run_picture_frame(&g_results_last_frame_ms, g_results_phases, &g_results_phase, PICTURE_FRAME_MS);
}

void save_clear_rewards() {
  ItemData& item = g_item_data;
  grant(item.magic_owned[MAGIC_FIRE]);
  if (g_difficulty == DIFFICULTY_HARD && g_kill_count >= KILLS_FOR_SWORD) grant(item.sword_owned[SWORD_OF_THE_HARD_CLEAR]);
  // Unsigned subtraction stays right if the timer wraps past zero during the game. The limit below
  // is strict: 1799999 ms earns the thunder magic, 1800000 does not.
  g_clear_time_ms = host::time_get_time() - g_game_start_ms;
  if (g_clear_time_ms < CLEAR_TIME_FOR_THUNDER_MS && g_difficulty > DIFFICULTY_EASY) grant(item.magic_owned[MAGIC_THUNDER]);
  item.combo_slot = g_combo_slot;
  save_item_data();
}

// The rewards are saved before the pictures load, so a picture that fails cannot lose a clear.
bool load_results_pictures() {
  save_clear_rewards();
  for (std::int32_t id = 0; id < RESULTS_PICTURE_COUNT; ++id)
    if (!load_full_picture(id, g_results_picture_names[id])) return false;
  g_results_phase = PICTURE_PHASE_RUN;
  return true;
}

bool run_results_screen() {
  // Plain ifs let one frame pass through several steps: a button held as the reveal finishes
  // starts the fade in the same call.
  if (g_results_step == STEP_REVEAL &&
      reveal_canvas_lines(0, PICTURE_RESULTS, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0)
    g_results_step = STEP_WAIT;
  if (g_results_step == STEP_WAIT && choice_button_held()) g_results_step = STEP_FADE_OUT;
  if (g_results_step == STEP_FADE_OUT &&
      fade_canvas_lines(0, PICTURE_RESULTS, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
    // The canvas goes too, so this frame returns without drawing it.
    release_pictures(RESULTS_PICTURE_COUNT);
    g_results_step = 0;
    g_results_phase = PICTURE_PHASE_LOAD;
    g_scene = SCENE_TITLE;
    g_tick_clock = host::time_get_time();
    return true;
  }
  draw_canvas();
  // The text must follow draw_canvas, which covers the whole back buffer.
  if (g_results_step == STEP_WAIT) draw_clear_stats();
  return true;
}
