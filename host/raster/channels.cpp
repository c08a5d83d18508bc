#include "host/raster/channels.h"

#include <bit>
#include <cmath>

namespace host::raster_impl {

bool make_channels(const PixelLayout& layout, Channels& out) {
  const std::uint32_t masks[3] = {layout.red_mask, layout.green_mask, layout.blue_mask};
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t m = masks[i];
    if (m == 0) return false;
    const int shift = std::countr_zero(m);
    const std::uint32_t run = m >> shift;
    if ((run & (run + 1)) != 0 || run > 0xFF) return false;  // one run of at most 8 bits
    out.mask[i] = m;
    out.shift[i] = shift;
    out.top[i] = run;
    out.half[i] = 128u << shift;
    for (std::uint32_t v = 0; v < 256; ++v) {
      out.factor[i][v] = static_cast<std::uint16_t>(v > run ? 256 : (v * 256 + run / 2) / run);
    }
  }
  if ((masks[0] & masks[1]) | (masks[0] & masks[2]) | (masks[1] & masks[2])) return false;
  out.white = masks[0] | masks[1] | masks[2];

  // The middle channel moves to the upper half; every channel then needs five free bits
  // above it (weights run to 32) that no other channel uses.
  int order[3] = {0, 1, 2};
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      if (out.shift[order[b]] < out.shift[order[a]]) std::swap(order[a], order[b]);
  const int mid = order[1];
  out.spread_mask = (masks[mid] << 16) | masks[order[0]] | masks[order[2]];
  out.spread_half = (16u << (out.shift[mid] + 16)) | (16u << out.shift[order[0]]) | (16u << out.shift[order[2]]);
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t placed = static_cast<std::uint64_t>(masks[i]) << (i == mid ? 16 : 0);
    const int high = std::bit_width(placed * 32);  // a weighted sum stays below this bit
    if (high > 32) return false;
    const std::uint64_t reach = ((1ull << high) - 1) & ~((1ull << std::countr_zero(placed)) - 1);
    if (reach & (out.spread_mask & ~placed)) return false;
  }
  return true;
}

std::uint32_t unit_factor(float f) {
  if (!(f > 0)) return 0;
  if (f >= 1) return 256;
  return byte_factor(static_cast<std::uint32_t>(f * 255.0f + 0.5f));
}

}  // namespace host::raster_impl
