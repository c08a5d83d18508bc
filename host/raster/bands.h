// The triangles of one draw call, set up on the caller's thread and then scan-converted, in
// the order they were drawn, either by the caller alone or by every render thread at once,
// each thread owning its own interleaved bands of rows. Each row's pixels are computed from
// the triangle's planes alone, so the picture is the same at any thread count.
#pragma once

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

class TriangleBatch {
 public:
  void add(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SpanFn span, bool gouraud,
           const SpanContext& ctx);
  // Draws every triangle added since the last flush into `target`, then forgets them.
  void flush(const SpanTarget& target);

 private:
  std::vector<TriangleJob> jobs_;
  double pixels_ = 0;  // the triangles' bounding boxes, as a measure of the work waiting
};

// Bands are used once a batch covers at least this many pixels (the bounding boxes' sum); a
// smaller one costs less drawn by the caller than handed out. Tests lower it to reach the
// bands with small scenes.
constexpr double BAND_MIN_PIXELS = 16384;
void set_band_min_pixels(double pixels);

}  // namespace host::raster_impl
