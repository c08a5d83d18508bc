// The triangles of the draw calls, set up on the caller's thread and then scan-converted, in
// the order they were drawn, either by the caller alone or by every render thread at once,
// each band of rows drawn by one thread at a time. The triangles go out a few hundred at a
// time, so the threads fill the first while the caller sets up the next, across draw calls:
// the caller waits only when the pixels are needed (host::finish_drawing). Each row's pixels
// are computed from the triangle's planes alone, so the picture is the same at any thread count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/raster/triangle.h"

namespace host::raster_impl {

// A triangle to draw, or a clear of the target's rectangle (no span).
struct TriangleJob {
  ScreenVertex corners[3];
  SpanFn span;
  bool gouraud;
  SpanContext ctx;  // as it stood when the triangle was drawn
  int first_chunk, last_chunk;  // the chunks of rows the triangle may touch
  bool clear_depth;  // a clear: of the depths rather than the pixels, to clear_value
  std::uint16_t clear_value;
};

// Rows are shared out in chunks of this many: chunk k belongs to band k mod the band count.
constexpr int BAND_CHUNK_SHIFT = 3;

// Triangles go to the render threads this many at a time, and at most BAND_SLOTS such
// handfuls are out at once (the caller waits for the oldest to be drawn).
constexpr std::size_t BAND_HANDFUL = 256;
constexpr int BAND_SLOTS = 8;

// Room at the end of the queue for a triangle to be drawn into `target`, which the caller sets
// up in place (a copy of what was just written would stall on it) and then queues, or leaves
// for the next triangle. The room lasts until the next call.
TriangleJob& triangle_room(const SpanTarget& target);
// Queues the triangle in the room, its corners, span and context filled in. Triangles are drawn
// in the order queued, a handful at a time by the render threads while the caller goes on
// setting up the next, and all of them by the time host::finish_drawing returns.
void queue_triangle();

// Queues a clear of the target's rectangle, its depths or its pixels, to `value`, in order
// with the triangles.
void queue_clear(const SpanTarget& target, bool depth, std::uint16_t value);

// Room for `texels` texels of a texture copy that queued triangles may read until drawn. Copies
// are reused once drawn; when many are waiting, the queue is drawn first.
std::uint16_t* texture_copy(std::size_t texels);

// Bands are used once the queue covers at least this many pixels (the bounding boxes' sum); a
// smaller one costs less drawn by the caller than handed out. Tests lower it to reach the
// bands with small scenes.
constexpr double BAND_MIN_PIXELS = 4096;
void set_band_min_pixels(double pixels);

}  // namespace host::raster_impl
