// The frame-rate meter of the 3D scenes: while F is held, rendered frames are counted per
// one-second window; on release the highest and lowest counts are written on the screen and
// shown in a box.
#pragma once

#include <cstdint>

extern const std::int32_t g_fps_meter_key;  // 'F'
extern std::int32_t g_fps_measuring;        // 1 while a measurement runs
extern std::uint32_t g_fps_second_start;    // timer reading at the start of the current window
extern std::int32_t g_fps_frames;           // frames counted in the current window
extern std::int32_t g_fps_max;              // highest count of a completed window
extern std::int32_t g_fps_min;              // lowest count of a completed window

void update_fps_meter();  // once per rendered frame
