// The scene table the main loop dispatches through, and the clocks and modes all scenes share.
#pragma once

#include <cstdint>

enum : std::int32_t {
  SCENE_TITLE = 0,
  SCENE_GAME = 1,
  SCENE_EVENT = 2,
  SCENE_GAME_OVER = 3,
  SCENE_ENDING = 4,
  SCENE_RESULTS = 5,
  SCENE_COUNT = 6,
};

using SceneStep = bool (*)();  // true: go on; false is a fatal error

extern std::int32_t g_scene;                   // index into g_scene_table; written by the scenes
extern SceneStep g_scene_table[SCENE_COUNT];
extern double g_tick_clock;                    // time in ms up to which logic ticks have run
extern double g_tick_backlog;                  // ms owed at the start of a 3D scene's step, less a tick per tick run
extern std::int32_t g_first_person;            // 1: first-person camera (F1 toggles)
