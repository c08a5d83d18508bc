// Colour fills and blits: copy, nearest-neighbour stretch, and both with the source colour key.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/raster/raster.h"
#include "host/surface/internal.h"

namespace host {

namespace {

// The rectangle to use (nullptr: the whole surface), or false when it is empty or leaves the surface.
bool resolve_rect(const Surface* s, const Rect* asked, Rect& out) {
  out = asked ? *asked : Rect{0, 0, s->width, s->height};
  return out.left < out.right && out.top < out.bottom && out.left >= 0 && out.top >= 0 && out.right <= s->width &&
         out.bottom <= s->height;
}

// Source pixel index for each of `dst_count` destination pixels: the source pixel under the
// destination pixel's centre.
std::vector<std::int32_t> nearest_map(std::int32_t src_first, std::int32_t src_count, std::int32_t dst_count) {
  std::vector<std::int32_t> map(static_cast<std::size_t>(dst_count));
  for (std::int32_t i = 0; i < dst_count; ++i)
    map[i] = src_first + static_cast<std::int32_t>((2 * std::int64_t{i} + 1) * src_count / (2 * std::int64_t{dst_count}));
  return map;
}

}  // namespace

bool fill_rect(Surface* dst, const Rect* rect, std::uint16_t colour) {
  Rect r;
  if (dst->locked || !resolve_rect(dst, rect, r)) return false;
  finish_drawing();
  const SurfacePixels px = surface_pixels(dst);
  // One row by hand, the others copied from it: the copy is far the faster loop.
  std::uint16_t* first = px.row(r.top) + r.left;
  const std::size_t width = static_cast<std::size_t>(r.right - r.left);
  std::fill_n(first, width, colour);
  for (std::int32_t y = r.top + 1; y < r.bottom; ++y) std::memcpy(px.row(y) + r.left, first, width * 2);
  report_written(dst);
  return true;
}

bool blit(Surface* dst, const Rect* dst_rect, Surface* src, const Rect* src_rect, unsigned flags) {
  Rect d, s;
  if (dst->locked || src->locked || !resolve_rect(dst, dst_rect, d) || !resolve_rect(src, src_rect, s)) return false;
  finish_drawing();
  const std::int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  const std::int32_t dw = d.right - d.left, dh = d.bottom - d.top;

  // A blit within one surface reads from a copy of the source rectangle, so overlap is harmless.
  SurfacePixels from = surface_pixels(src);
  std::vector<std::uint16_t> copy;
  if (src == dst) {
    copy.resize(static_cast<std::size_t>(sw) * sh);
    for (std::int32_t y = 0; y < sh; ++y) std::memcpy(&copy[y * sw], from.row(s.top + y) + s.left, sw * 2u);
    from = SurfacePixels{copy.data(), sw * 2, sw, sh, src->format};
    s = Rect{0, 0, sw, sh};
  }

  const bool keyed = (flags & BLIT_KEY_SOURCE) && src->keyed;
  const std::uint16_t low = src->key_low, high = src->key_high;
  const SurfacePixels to = surface_pixels(dst);

  if (sw == dw && sh == dh && !keyed) {
    for (std::int32_t y = 0; y < dh; ++y) std::memcpy(to.row(d.top + y) + d.left, from.row(s.top + y) + s.left, dw * 2u);
  } else {
    const std::vector<std::int32_t> columns = nearest_map(s.left, sw, dw);
    const std::vector<std::int32_t> rows = nearest_map(s.top, sh, dh);
    for (std::int32_t y = 0; y < dh; ++y) {
      const std::uint16_t* in = from.row(rows[y]);
      std::uint16_t* out = to.row(d.top + y) + d.left;
      if (keyed) {
        for (std::int32_t x = 0; x < dw; ++x) {
          const std::uint16_t p = in[columns[x]];
          if (p < low || p > high) out[x] = p;
        }
      } else {
        for (std::int32_t x = 0; x < dw; ++x) out[x] = in[columns[x]];
      }
    }
  }
  report_written(dst);
  return true;
}

}  // namespace host
