/*
 * Loads the game-over pictures, reveals the screen, waits for a button and fades out to the title.
 * The loading function switches the phase to running, and the running function switches it back at
 * the end, so the next game over starts with a fresh load.
 */
#include "front/game_over_scene.h"

#include "game/resources.h"
#include "host/system/system.h"
#include "platform/music.h"
#include "platform/scenes.h"

const char g_game_over_picture_names[GAME_OVER_PICTURE_COUNT][24] = {"pic/gameover", "pic/gameover"};

std::uint32_t g_game_over_last_frame_ms = 0;
std::int32_t g_game_over_phase = 0;
std::int32_t g_game_over_step = 0;

const PicturePhase g_game_over_phases[2] = {load_game_over_pictures, run_game_over_screen};

namespace {
enum : std::int32_t { STEP_REVEAL, STEP_WAIT, STEP_FADE_OUT };
}  // namespace

bool game_over_scene() {
  return run_picture_frame(&g_game_over_last_frame_ms, g_game_over_phases, &g_game_over_phase, PICTURE_FRAME_MS);
}

bool load_game_over_pictures() {
  // If a picture fails to load, the phase stays unchanged.
  for (std::int32_t id = 0; id < GAME_OVER_PICTURE_COUNT; ++id)
    if (!load_full_picture(id, g_game_over_picture_names[id])) return false;
  g_game_over_phase = PICTURE_PHASE_RUN;
  return true;
}

bool run_game_over_screen() {
  // The steps are tested in sequence without else, so one call can finish the reveal and already
  // react to a held button.
  if (g_game_over_step == STEP_REVEAL && reveal_canvas_lines(0, PICTURE_GAME_OVER, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2,
                                                             1, 18) == 0)
    g_game_over_step = STEP_WAIT;
  if (g_game_over_step == STEP_WAIT && choice_button_held()) {
    g_game_over_step = STEP_FADE_OUT;
    stop_music(MUSIC_GAME_OVER);
  }
  if (g_game_over_step == STEP_FADE_OUT &&
      fade_canvas_lines(0, PICTURE_GAME_OVER, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
    release_pictures(GAME_OVER_PICTURE_COUNT);
    g_game_over_step = 0;
    g_game_over_phase = PICTURE_PHASE_LOAD;
    g_scene = SCENE_TITLE;
    g_tick_clock = host::time_get_time();
    // Returns before draw_canvas, since the pictures have just been released.
    return true;
  }
  draw_canvas();
  return true;
}
