// The display object: exclusive mode, the display mode, the primary surface and its back buffer.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "host/display/display.h"
#include "host/display/internal.h"
#include "host/raster/raster.h"

namespace host {

// Carries a display from exclusive use through a display mode to a primary surface, in that order,
// as each step checks for the one before. Setting a mode opens a present backend, and a non-null
// backend is what marks a mode as set. The primary takes its size from the mode, and its written
// hook passes its pixels to that backend. Restoring the mode closes the backend but keeps the
// primary.
struct Display {
  PixelFormat format;
  Window* window = nullptr;
  bool exclusive = false;
  std::int32_t width = 0, height = 0;  // 0 × 0 while no mode is set
  PresentBackend* backend = nullptr;   // the backend opened for the mode
  Surface* primary = nullptr;          // one reference held here
};

namespace {

PresentBackend* g_chosen_backend = nullptr;

struct ModeSize {
  std::int32_t width, height;
};
constexpr ModeSize MODE_SIZES[] = {{320, 240}, {480, 360}, {640, 480}, {800, 600}};

constexpr std::uint64_t VIDEO_MEMORY_CAP = 256u << 20;

void show_primary(Surface* primary, void* context) {
  auto* d = static_cast<Display*>(context);
  // The hook outlives a restored mode, so a write may arrive with no backend open.
  if (d->backend) d->backend->show(surface_pixels(primary));
  rest_render_threads();
}

std::uint64_t available_system_memory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  while (meminfo >> key >> kib) {
    if (key == "MemAvailable:") return kib * 1024;
    meminfo.ignore(256, '\n');
  }
  // Reached when the file can't be read or has no such line: free pages times page size.
  return static_cast<std::uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

void set_present_backend(PresentBackend* backend) { g_chosen_backend = backend; }

Display* create_display(const PixelFormat& format) {
  auto* d = new Display;
  d->format = format;
  return d;
}

void release_display(Display* d) {
  if (!d) return;
  restore_display_mode(d);
  if (d->primary) {
    // A caller may still hold the primary; with the hook cleared, a later write can't reach the
    // deleted display.
    set_written_hook(d->primary, nullptr, nullptr);
    release_surface(d->primary);
  }
  delete d;
}

bool set_exclusive_mode(Display* d, Window* window) {
  d->window = window;
  d->exclusive = true;
  return true;
}

bool set_normal_mode(Display* d) {
  d->exclusive = false;
  return true;
}

bool set_display_mode(Display* d, std::int32_t width, std::int32_t height, std::int32_t bits_per_pixel) {
  if (!d->exclusive || bits_per_pixel != 16) return false;
  if (std::none_of(std::begin(MODE_SIZES), std::end(MODE_SIZES),
                   [&](const ModeSize& m) { return m.width == width && m.height == height; }))
    return false;
  // Refused requests have returned by now with the old mode intact; from here a backend that fails
  // to open leaves no mode at all.
  restore_display_mode(d);
  PresentBackend* backend = g_chosen_backend ? g_chosen_backend : sdl_present_backend();
  if (!backend->open(d->window, width, height, d->format)) return false;
  d->backend = backend;
  d->width = width;
  d->height = height;
  return true;
}

bool restore_display_mode(Display* d) {
  if (!d->backend) return true;
  d->backend->close();
  d->backend = nullptr;
  d->width = d->height = 0;
  return true;
}

PixelFormat display_format(const Display* d) { return d->format; }

Surface* create_primary_surface(Display* d) {
  if (!d->backend || d->primary) return nullptr;
  Surface* primary = create_surface(d->width, d->height, d->format, SurfaceKind::PRIMARY);
  Surface* back = create_surface(d->width, d->height, d->format, SurfaceKind::BACK_BUFFER);
  attach_surface(primary, back);
  release_surface(back);  // the primary's reference keeps it
  // The caller gets the reference from creation; this second one is the display's, dropped in
  // release_display.
  add_ref(primary);
  d->primary = primary;
  set_written_hook(primary, show_primary, d);
  show_primary(primary, d);
  return primary;
}

Surface* create_display_surface(Display* d, std::int32_t width, std::int32_t height, SurfaceKind kind) {
  if (kind != SurfaceKind::SYSTEM_MEMORY && kind != SurfaceKind::VIDEO_MEMORY && kind != SurfaceKind::TEXTURE)
    return nullptr;
  // Two bytes a pixel, multiplied in 64 bits: 640 × 480 needs 614400.
  if (kind == SurfaceKind::VIDEO_MEMORY && std::uint64_t{2} * width * height > free_video_memory(d)) return nullptr;
  return create_surface(width, height, d->format, kind);
}

std::uint32_t free_video_memory(const Display*) {
  // The cap, 268435456, is applied before the cast, so the result fits 32 bits.
  return static_cast<std::uint32_t>(std::min(available_system_memory(), VIDEO_MEMORY_CAP));
}

}  // namespace host
