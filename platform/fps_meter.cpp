/*
 * Counts rendered frames in windows of at least one second while the key is held, keeping the
 * highest and lowest counts. One call per frame drives it: the first call with the key down starts
 * a measurement, later calls count, and a call after the release shows the result and resets the
 * state.
 */
#include "platform/fps_meter.h"

#include <cstdio>
#include <string>

#include "host/system/system.h"
#include "host/text/text.h"
#include "platform/devices.h"

const std::int32_t g_fps_meter_key = 'F';
std::int32_t g_fps_measuring = 0;
std::uint32_t g_fps_second_start = 0;
std::int32_t g_fps_frames = 0;
std::int32_t g_fps_max = 0;
// Start value that any slower completed window replaces.
std::int32_t g_fps_min = 100;

namespace {

void show_fps_result() {
  char text[64];
  std::snprintf(text, sizeof text, "Max = %d/sec  Min = %d/sec fps", g_fps_max, g_fps_min);
  // Straight onto the visible screen, in the context's own font and colours.
  if (g_primary) {
    if (host::DeviceContext* dc = host::get_dc(g_primary)) {
      host::text_out(dc, 0, 0, text, static_cast<std::int32_t>(std::char_traits<char>::length(text)));
      host::release_dc(g_primary, dc);
    }
  }
  host::message_box(text, "RESULT", host::MB_TOPMOST);
}

}  // namespace

void update_fps_meter() {
  std::uint8_t keys[256];
  host::get_keyboard_state(keys);
  const bool key_down = keys[g_fps_meter_key] & host::KEY_DOWN_BIT;

  if (key_down && !g_fps_measuring) {
    g_fps_measuring = 1;
    g_fps_frames = 1;
    g_fps_max = 0;
    g_fps_min = 100;
    g_fps_second_start = host::time_get_time();
    return;
  }
  if (g_fps_measuring) {
    const std::uint32_t now = host::time_get_time();
    // Unsigned subtraction keeps the elapsed time right when the timer wraps past zero. The frame
    // that closes a window is counted as the first of the next one.
    if (now - g_fps_second_start >= 1000) {
      if (g_fps_frames > g_fps_max) g_fps_max = g_fps_frames;
      if (g_fps_frames < g_fps_min) g_fps_min = g_fps_frames;
      g_fps_second_start = now;
      g_fps_frames = 0;
    }
    ++g_fps_frames;
  }
  // A release is acted on only 500 ms or more into the current window: let go at 300 ms, counting
  // goes on until 500. A tap that ends before a full window shows the start values, 0 and 100.
  if (!key_down && g_fps_measuring && host::time_get_time() - g_fps_second_start >= 500) {
    show_fps_result();
    g_fps_second_start = 0;
    g_fps_frames = 0;
    g_fps_max = 0;
    g_fps_min = 100;
    g_fps_measuring = 0;
  }
}
