/*
 * Brings up the display and the 3D device in a fixed order and tears them down again in one
 * function. init_direct3d clears the globals, takes the display, its primary surface and the back
 * buffer, measures the pixel format, and only then makes the 3D device on that back buffer.
 * init_scene_graph builds on that device, so it runs afterwards. A failing step in either one ends
 * in release_all, which works from whatever globals have been filled so far.
 */
#include "platform/devices.h"

#include "game/new_game.h"
#include "game/options.h"
#include "game/resources.h"
#include "platform/pictures.h"
#include "platform/scene_frames.h"

host::Display* g_ddraw = nullptr;
host::Surface* g_primary = nullptr;
host::Surface* g_back_buffer = nullptr;
host::Surface* g_zbuffer = nullptr;
DeviceChoice g_device_choice;
BlitFx g_clear_fx;

namespace {

constexpr std::int32_t MAX_CHANNEL_COUNT = 16;

// Shift: zero bits below the mask's lowest set bit; bits: the run of set bits from there.
// A count past 16 (a zero mask runs out that way) fails the measurement.
bool measure_channel(std::uint32_t mask, std::int32_t& shift, std::int32_t& bits) {
  // Mask 0x07E0 is shifted 5 times before a set bit reaches the bottom, so shift is 5; the second
  // loop then counts 6 set bits.
  for (shift = 0; !(mask & 1); mask >>= 1)
    if (++shift > MAX_CHANNEL_COUNT) return false;
  for (bits = 0; mask & 1; mask >>= 1)
    if (++bits > MAX_CHANNEL_COUNT) return false;
  return true;
}

void release_surface_global(host::Surface*& surface) {
  host::release_surface(surface);
  surface = nullptr;
}

}  // namespace

void reset_device_globals() {
  // No hardware device found, a 16-bit z-buffer, id 0: if the enumeration changes nothing, the
  // zero id sends init_d3d_device to the software devices.
  g_device_choice = DeviceChoice{0, 16, 0};
  g_ddraw = nullptr;
  g_primary = nullptr;
  g_back_buffer = nullptr;
  g_zbuffer = nullptr;
  g_d3d_device = nullptr;
  clear_scene_globals();
  g_clear_fx = BlitFx{0};
  init_game_tables();
}

bool init_directdraw(host::Window* window) {
  g_ddraw = host::create_display();
  if (!g_ddraw) return false;
  if (!host::set_exclusive_mode(g_ddraw, window)) return false;
  if (!host::set_display_mode(g_ddraw, g_screen_width, g_screen_height, 16)) return false;
  g_primary = host::create_primary_surface(g_ddraw);
  if (!g_primary) {
    host::message_box("FAILED CreateSurface Primary", "", host::MB_TOPMOST);
    return false;
  }
  // The back buffer is fetched from the primary surface, not created, so the primary must exist
  // first.
  g_back_buffer = host::attached_surface(g_primary, host::SurfaceKind::BACK_BUFFER);
  if (!g_back_buffer) {
    host::message_box("FAILED GetAttachedSurface", "", host::MB_TOPMOST);
    return false;
  }
  if (!check_pixel_format(g_primary)) {
    host::message_box("FAILED CheckPixelFormat", "", host::MB_TOPMOST);
    return false;
  }
  return true;
}

bool check_pixel_format(host::Surface* surface) {
  if (!surface) return false;
  const host::PixelFormat format = host::surface_format(surface);
  DisplayPixelFormat& f = g_pixel_format;
  f.red_mask = format.red_mask;
  f.green_mask = format.green_mask;
  f.blue_mask = format.blue_mask;
  // The && stops at the first channel that cannot be measured and leaves the later shifts and
  // counts as they were.
  return measure_channel(f.red_mask, f.red_shift, f.red_bits) &&
         measure_channel(f.green_mask, f.green_shift, f.green_bits) &&
         measure_channel(f.blue_mask, f.blue_shift, f.blue_bits);
}

bool init_direct3d(host::Window* window) {
  reset_device_globals();
  if (!init_directdraw(window)) {
    // Releasing first leaves exclusive mode and restores the display mode, so the box comes up on
    // the normal desktop.
    release_all();
    host::message_box("DirectDrawの初期化に失敗しました。", "error", host::MB_TOPMOST);
    return false;
  }
  if (!init_d3d_device(window)) {
    release_all();
    host::message_box("Direct3Dの初期化に失敗しました。", "error", host::MB_TOPMOST);
    return false;
  }
  return true;
}

bool init_scene_graph() {
  if (!create_scene_frames()) {
    release_all();
    return false;
  }
  if (!create_viewport()) {
    release_all();
    return false;
  }
  return true;
}

std::uint32_t get_free_video_memory() { return g_ddraw ? host::free_video_memory(g_ddraw) : 0; }

void release_all() {
  host::show_cursor(true);
  release_game_resources();
  if (g_ddraw) {
    if (!host::set_normal_mode(g_ddraw)) return;
    if (!host::restore_display_mode(g_ddraw)) return;
  }
  // From here users go before what they use: the 3D devices before the back buffer they draw into,
  // the surfaces before the display they came from.
  release_scene_layers();
  release_surface_global(g_zbuffer);
  release_scene_root();
  release_d3d_devices();
  release_surface_global(g_back_buffer);
  release_surface_global(g_primary);
  host::release_display(g_ddraw);
  g_ddraw = nullptr;
  host::time_end_period(1);  // ends the start-up's period; later calls find none and do nothing
}
