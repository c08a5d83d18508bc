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

// A corner as the scan converter needs it: pixels, depth 0..1, q = 1/w (or 1), u·q and v·q.
struct Corner {
  float x, y, z, q, uq, vq;
};

// A corner's colour and specular factors, 0..256: only Gouraud-shaded triangles keep them.
struct CornerColour {
  float r, g, b, a, sr, sg, sb;
};

// What a triangle's spans read of the triangle's own; the rest of their context is the draw call's.
struct TriangleLook {
  SpanFn span;  // null: the job is a clear
  const std::uint16_t* texels;
  int tex_pitch;
  std::uint16_t red, green, blue, alpha;  // flat colour factors, 0..256
  std::uint16_t solid;  // the source pixel of untextured flat spans
  bool gouraud;
};

// A triangle to draw, or a clear of the target's rectangle. Kept small: the render threads
// read each line of it from the caller's cache, and that costs the caller.
struct TriangleJob {
  Corner corners[3];
  TriangleLook look;
  std::uint32_t call;     // its draw call's context, among the handful's
  std::uint32_t colours;  // Gouraud: the first of its corners' three colours, among the handful's
  bool clear_depth;       // a clear: of the depths rather than the pixels, to clear_value
  std::uint16_t clear_value;
};

// Rows are shared out in chunks of this many: chunk k belongs to band k mod the band count.
constexpr int BAND_CHUNK_SHIFT = 3;

// Triangles go to the render threads this many at a time, and at most BAND_SLOTS such
// handfuls are out at once (the caller waits for the oldest to be drawn).
constexpr std::size_t BAND_HANDFUL = 256;
constexpr int BAND_SLOTS = 8;

// Makes `target` the queue's, drawing what waits for another target first. A draw call sets its
// target before it sets up any triangle, so that no wait comes between a triangle's texture
// copy and its queueing.
void use_target(const SpanTarget& target);

// A number for each draw call, to tell calls apart in the queue.
std::uint64_t next_draw_call();

// Room at the end of the queue for a triangle of draw call `call` (numbered by next_draw_call,
// with `context` its spans' context, the per-triangle fields aside) to be drawn into `target`.
// The caller sets it up in place and then queues it, or leaves it for the next triangle. The
// room lasts until the next call.
TriangleJob& triangle_room(const SpanTarget& target, std::uint64_t call, const SpanContext& context);
// Room for the three corner colours of the Gouraud-shaded triangle in the room.
CornerColour* corner_colours();
// Queues the triangle in the room, its corners and look filled in. Triangles are drawn in the
// order queued, a handful at a time by the render threads while the caller goes on setting up
// the next, and all of them by the time host::finish_drawing returns.
void queue_triangle();

// Queues a clear of the target's rectangle, its depths or its pixels, to `value`, in order
// with the triangles.
void queue_clear(const SpanTarget& target, bool depth, std::uint16_t value);

// Room for `texels` texels of a texture copy that queued triangles may read until drawn. Copies
// are reused after the next wait for the queue; when many are waiting, the queue is drawn
// first, so a copy is taken before the room of the triangle that reads it.
std::uint16_t* texture_copy(std::size_t texels);

// Bands are used once the queue covers at least this many pixels (the bounding boxes' sum); a
// smaller one costs less drawn by the caller than handed out. Tests lower it to reach the
// bands with small scenes.
constexpr double BAND_MIN_PIXELS = 4096;
void set_band_min_pixels(double pixels);

}  // namespace host::raster_impl
