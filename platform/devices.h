// The display and 3D devices the game draws with: their globals, the set-up in its fixed order
// and release_all, the one shut-down of the program (normal exit and every fatal error alike).
#pragma once

#include <cstdint>

#include "host/display/display.h"
#include "host/raster/raster.h"
#include "host/system/system.h"

// What the 3D device enumeration chose.
struct DeviceChoice {
  std::int32_t found;          // 1 once a hardware device was taken
  std::int32_t zbuffer_depth;  // bits; 16 unless the enumeration sets it
  std::uint32_t device_guid;   // id of the chosen hardware device; 0 when there is none
};

// The colour fill that clears the back buffer in the render passes.
struct BlitFx {
  std::uint16_t fill_color;
};

extern host::Display* g_ddraw;        // the display object
extern host::Surface* g_primary;      // the surface on screen
extern host::Surface* g_back_buffer;  // everything is drawn here, then copied to g_primary
extern host::Surface* g_zbuffer;      // attached to the back buffer
extern host::RasterDevice* g_d3d_device;  // the 3D device drawing into the back buffer
extern DeviceChoice g_device_choice;
extern BlitFx g_clear_fx;             // black

bool init_direct3d(host::Window* window);
void reset_device_globals();
bool init_directdraw(host::Window* window);
bool check_pixel_format(host::Surface* surface);  // measures g_pixel_format; false for a mask it cannot measure
std::uint32_t get_free_video_memory();            // 0 without a display
void release_all();                               // releases what exists; safe before start-up and again

// The 3D devices.
bool init_d3d_device(host::Window* window);  // the device list, the z-buffer, the 3D and retained-mode devices
bool enum_device_callback(const host::DeviceInfo& device, DeviceChoice& choice);  // true: go on listing
bool create_zbuffer(std::int32_t depth);     // attached to the back buffer
void release_d3d_devices();                  // the retained-mode device, then the 3D device
bool init_scene_graph();                     // render settings, the scene's frames and the viewport
