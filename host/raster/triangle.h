// Scan conversion of one screen-space triangle: pixel centres at half-pixel positions, the
// top-left fill rule, attribute planes set up once per triangle, spans handed to a
// specialised span routine.
#pragma once

#include <cstdint>

#include "host/raster/span.h"

namespace host::raster_impl {

// A projected vertex: pixels, depth 0..1, q = 1/w (1 without perspective), u·q, v·q,
// colour and specular factors 0..256.
struct ScreenVertex {
  float x, y, z, q, uq, vq;
  float r, g, b, a, sr, sg, sb;
};

// Where spans land: the target's rows, the z-buffer's rows (both `pitch` pixels apart)
// and the rectangle x0..x1, y0..y1 (ends excluded) that may be written.
struct SpanTarget {
  std::uint16_t* pixels;
  std::uint16_t* depth;
  int pitch;
  int x0, y0, x1, y1;
};

// Twice the signed screen area; positive for a clockwise triangle (y grows downward).
template <typename Vertex>
inline float signed_area2(const Vertex& a, const Vertex& b, const Vertex& c) {
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// The rows one render thread draws: chunks of 2^chunk_shift rows, chunk k when k mod count
// is index. The default is every row.
struct RowBand {
  int index = 0, count = 1, chunk_shift = 0;
};

// The first row at or after y that belongs to the band.
inline int band_row_from(int y, const RowBand& band) {
  if (band.count < 2) return y;
  const int chunk = y >> band.chunk_shift;
  const int ahead = (band.index - chunk % band.count + band.count) % band.count;
  return ahead == 0 ? y : (chunk + ahead) << band.chunk_shift;
}

// Draws the triangle's rows of `band` with `span`; `ctx` gets the triangle's steps filled in.
// Triangles with no area draw nothing.
void fill_triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SpanFn span, bool gouraud,
                   SpanContext& ctx, const SpanTarget& target, const RowBand& band = {});

}  // namespace host::raster_impl
