/*
 * Plays the ending as a two-phase scene: one phase loads the pictures and starts the music, the
 * other works through a table of slide steps. Each step waits, then runs its transition until that
 * reports its end. After the last step the state is reset and control passes to the epilogue
 * event.
 */
#include "front/ending_scene.h"

#include "front/event_scene.h"
#include "game/maps.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/music.h"
#include "platform/scenes.h"

// The row is the picture id. Row 0 repeats the first picture, and no step shows id 0.
const char g_ending_picture_names[ENDING_PICTURE_COUNT][24] = {
    "pic/ending00", "pic/ending00", "pic/ending01", "pic/ending02", "pic/ending03",
    "pic/ending04", "pic/ending05", "pic/ending06", "pic/ending07", "pic/ending08",
    "pic/ending09", "pic/ending10", "pic/ending11", "pic/ending12", "pic/ending13",
};

std::uint32_t g_ending_last_frame_ms = 0;
std::int32_t g_ending_phase = 0;
std::int32_t g_ending_step = 0;
std::int32_t g_ending_frames = 0;

const PicturePhase g_ending_phases[2] = {load_ending_pictures, run_ending_slides};

namespace {

constexpr std::int32_t MAP_LAST_GARDEN = 38;  // where the epilogue plays

enum EndingTransition { REVEAL, CROSSFADE, FADE };

// One slide step: after `wait` frames (none: from its first frame) its transition runs, from
// picture `from` to picture `to`; a reveal and a fade name their picture in `to`.
struct EndingStep {
  EndingTransition transition;
  std::int32_t wait;  // -1: no wait, and the frame counter stands still
  std::int32_t to;
  std::int32_t from;
};

constexpr EndingStep ENDING_STEPS[ENDING_STEP_COUNT] = {
    {REVEAL, -1, 1, 0},    {CROSSFADE, 60, 2, 1}, {CROSSFADE, 85, 3, 2}, {CROSSFADE, 85, 4, 3},
    {CROSSFADE, 85, 5, 4}, {CROSSFADE, 85, 6, 5}, {CROSSFADE, 85, 7, 6}, {CROSSFADE, 85, 8, 7},
    {CROSSFADE, 85, 9, 8}, {FADE, 70, 9, 0},      {REVEAL, -1, 10, 0},   {CROSSFADE, 70, 11, 10},
    {FADE, 70, 11, 0},     {REVEAL, -1, 12, 0},   {CROSSFADE, 40, 13, 12}, {CROSSFADE, 60, 14, 13},
    {FADE, 40, 14, 0},
};

// One frame of a step: false once its transition has finished.
bool run_ending_step(const EndingStep& step) {
  // With a wait of 60, frames 1 to 60 only count and the transition may start on frame 61.
  if (step.wait >= 0) {
    g_ending_frames += 1;
    if (g_ending_frames <= step.wait) return true;
  }
  switch (step.transition) {
    case REVEAL:
      return reveal_canvas_lines(0, step.to, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) != 0;
    case CROSSFADE:
      // Cross-fades advance on even frames only, at half speed; an odd frame reports the step as
      // unfinished. After a wait of 85 the first advance is on frame 86, after 60 on frame 62.
      return g_ending_frames % 2 != 0 || crossfade_canvas(step.to, step.from, 1) != 0;
    case FADE:
      return fade_canvas_lines(0, step.to, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) != 0;
  }
  return true;
}

}  // namespace

bool ending_scene() {
  return run_picture_frame(&g_ending_last_frame_ms, g_ending_phases, &g_ending_phase, ENDING_FRAME_MS);
}

bool load_ending_pictures() {
  for (std::int32_t id = 0; id < ENDING_PICTURE_COUNT; ++id)
    if (!load_full_picture(id, g_ending_picture_names[id])) return false;
  play_music_now(MUSIC_STAFF, 0);
  g_ending_phase = PICTURE_PHASE_RUN;
  return true;
}

bool run_ending_slides() {
  // A finished step hands over within the same call, so the next one gets its first frame at once.
  while (!run_ending_step(ENDING_STEPS[g_ending_step])) {
    g_ending_frames = 0;
    if (++g_ending_step < ENDING_STEP_COUNT) continue;
    release_pictures(ENDING_PICTURE_COUNT);
    // Step and phase go back to their start values so that a later ending loads its pictures
    // again.
    g_ending_step = 0;
    g_ending_phase = PICTURE_PHASE_LOAD;
    g_scene = SCENE_EVENT;
    load_map(MAP_LAST_GARDEN);
    // Comes after load_map because start_event repositions the map frame.
    start_event(EVENT_EPILOGUE);
    g_tick_clock = host::time_get_time();
    // Returns without draw_canvas, as the pictures have been released.
    return true;
  }
  draw_canvas();
  return true;
}
