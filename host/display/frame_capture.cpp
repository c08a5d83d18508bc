// The capturing present backend used by tests and scripted runs.
#include <cstdio>
#include <cstring>

#include "host/display/display.h"

namespace host {

// Copies each shown frame into one reused buffer and, given a folder, writes the due ones out as
// numbered bitmaps.
bool FrameCapture::open(Window*, std::int32_t width, std::int32_t height, const PixelFormat&) {
  width_ = width;
  height_ = height;
  return true;
}

void FrameCapture::show(const SurfacePixels& frame) {
  ++frames_;
  width_ = frame.width;
  height_ = frame.height;
  last_.resize(static_cast<std::size_t>(width_) * height_);
  for (std::int32_t y = 0; y < height_; ++y) std::memcpy(&last_[y * width_], frame.row(y), width_ * 2u);
  // An every_ below 1 turns writing off; testing it first keeps a zero from reaching the modulo.
  if (folder_.empty() || every_ < 1 || frames_ % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%06d.bmp", frames_);
  write_bmp16((folder_ + name).c_str(), frame);
}

}  // namespace host
