// Stands in for the DirectDraw object: exclusive use of the screen, a 16-bit display mode of
// one of the game's four sizes, the primary surface with its one back buffer, the other
// surfaces in the display's pixel layout, and the free video memory. Whatever is written to
// the primary surface is shown at once through the present backend chosen at start-up: by
// default the SDL window, scaled to fit with its aspect kept and nearest-neighbour filtering.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/surface/surface.h"

namespace host {

struct Window;   // host/system's game window
struct Display;  // the DirectDraw object (opaque)

// Where presented frames go. open() when a display mode is set, show() for every frame
// the primary surface shows, close() when the desktop is given back.
struct PresentBackend {
  virtual ~PresentBackend() = default;
  virtual bool open(Window* window, std::int32_t width, std::int32_t height, const PixelFormat& format) = 0;
  virtual void show(const SurfacePixels& frame) = 0;
  virtual void close() = 0;
};

// Keeps every presented frame's count and the last frame; with a folder, also writes each frame
// there as "frame_000001.bmp", "frame_000002.bmp", ... (16-bit bit-field BMPs), or only every
// `every`th one (frame_000010.bmp, frame_000020.bmp, ... for 10: the numbers count every frame).
class FrameCapture : public PresentBackend {
 public:
  explicit FrameCapture(std::string folder = "", int every = 1) : folder_(std::move(folder)), every_(every) {}
  bool open(Window* window, std::int32_t width, std::int32_t height, const PixelFormat& format) override;
  void show(const SurfacePixels& frame) override;
  void close() override {}
  int frames() const { return frames_; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  const std::vector<std::uint16_t>& last_frame() const { return last_; }  // width × height, row after row
  std::uint16_t pixel(std::int32_t x, std::int32_t y) const { return last_[y * width_ + x]; }
 private:
  std::string folder_;
  int every_;
  int frames_ = 0;
  std::int32_t width_ = 0, height_ = 0;
  std::vector<std::uint16_t> last_;
};

void set_present_backend(PresentBackend* backend);  // nullptr restores the SDL window

// A display with the given pixel layout (5-6-5 on this platform); nullptr never happens today.
Display* create_display(const PixelFormat& format = FORMAT_565);
void release_display(Display* d);  // gives the desktop back when a mode is still set (nullptr allowed)

bool set_exclusive_mode(Display* d, Window* window);  // full-screen exclusive use of the screen
bool set_normal_mode(Display* d);                     // gives exclusive use up; the mode stays
// Only 16 bits and the sizes 320 × 240, 480 × 360, 640 × 480, 800 × 600, in exclusive mode,
// and only when the present backend opens; anything else fails.
bool set_display_mode(Display* d, std::int32_t width, std::int32_t height, std::int32_t bits_per_pixel);
bool restore_display_mode(Display* d);  // the desktop again (nothing to do without a mode); never fails here
PixelFormat display_format(const Display* d);

// The primary surface of the mode's size with one BACK_BUFFER attached (attached_surface),
// both black; the primary is shown at once. nullptr without a display mode or when a primary
// exists already. The display keeps the primary until it is released itself.
Surface* create_primary_surface(Display* d);
// An off-screen surface (SYSTEM_MEMORY or VIDEO_MEMORY) or a TEXTURE in the display's layout.
Surface* create_display_surface(Display* d, std::int32_t width, std::int32_t height, SurfaceKind kind);
// Bytes the process may still use for video-memory surfaces: the system's available memory,
// at most 256 MiB.
std::uint32_t free_video_memory(const Display* d);

}  // namespace host
