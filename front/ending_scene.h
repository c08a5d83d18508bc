// The ending: fourteen still pictures with cross-fades and fades over the staff music, then
// the epilogue event in the last garden.
#pragma once

#include <cstdint>

#include "front/pictures.h"

enum : std::int32_t {
  PICTURE_ENDING_00 = 1,  // "pic/ending00" ... PICTURE_ENDING_00 + 13 = "pic/ending13"
  PICTURE_ENDING_13 = 14,
  ENDING_PICTURE_COUNT = 15,
};
constexpr std::int32_t ENDING_STEP_COUNT = 17;

extern const char g_ending_picture_names[ENDING_PICTURE_COUNT][24];
extern std::uint32_t g_ending_last_frame_ms;
extern std::int32_t g_ending_phase;
extern const PicturePhase g_ending_phases[2];
extern std::int32_t g_ending_step;    // 0 to 16
extern std::int32_t g_ending_frames;  // frames of the current step

bool ending_scene();  // the SCENE_ENDING entry; always true
bool load_ending_pictures();
bool run_ending_slides();
