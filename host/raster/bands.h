// The triangles of one draw call, set up on the caller's thread and then scan-converted, in
// the order they were drawn, either by the caller alone or by every render thread at once,
// each band of rows drawn by one thread at a time. A large call hands its triangles out a few
// hundred at a time, so the threads fill the first while the caller sets up the next. Each
// row's pixels are computed from the triangle's planes alone, so the picture is the same at
// any thread count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/raster/triangle.h"

namespace host::raster_impl {

struct TriangleJob {
  ScreenVertex a, b, c;
  SpanFn span;
  bool gouraud;
  SpanContext ctx;  // as it stood when the triangle was drawn
  int first_chunk, last_chunk;  // the chunks of rows the triangle may touch
};

// Rows are shared out in chunks of this many: chunk k belongs to band k mod the band count.
constexpr int BAND_CHUNK_SHIFT = 3;

// A large draw call's triangles go to the render threads this many at a time, and at most
// BAND_SLOTS such handfuls are out at once (the caller waits for the oldest to be drawn).
constexpr std::size_t BAND_HANDFUL = 256;
constexpr int BAND_SLOTS = 8;

// Draws into one target; every triangle added is drawn by the time flush returns.
class TriangleBatch {
 public:
  explicit TriangleBatch(const SpanTarget& target) : target_(target) {}
  void add(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SpanFn span, bool gouraud,
           const SpanContext& ctx);
  void flush();

 private:
  const SpanTarget& target_;
  std::vector<TriangleJob> jobs_;  // not yet handed out
  double pixels_ = 0;  // the triangles' bounding boxes since the last flush, as a measure of the work
  bool handed_out_ = false;  // some of them are with the render threads
};

// Bands are used once a batch covers at least this many pixels (the bounding boxes' sum); a
// smaller one costs less drawn by the caller than handed out. Tests lower it to reach the
// bands with small scenes.
constexpr double BAND_MIN_PIXELS = 4096;
void set_band_min_pixels(double pixels);

}  // namespace host::raster_impl
