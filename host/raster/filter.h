// Bilinear texture filtering: one pixel exactly, and runs of pixels that weigh eight at a time
// with the same arithmetic, so both give the same texel to the bit.
#pragma once

#include <cstdint>

#include "host/raster/span.h"

namespace host::raster_impl {

// The four texels round a texture position and the weights between them (in 32ths, of the
// right-hand and of the lower texels). A decal texture's key texels next to a drawn one take
// the nearest texel's colour so the key never bleeds in; `drawn` is false where the nearest
// texel is the key itself.
struct TexelQuad {
  std::uint32_t t00, t10, t01, t11;
  std::uint32_t fx, fy;
  bool drawn;
};

// Texel coordinate (16.16, half a texel back so weights centre on texels) and the neighbour
// to its right or below, wrapping at the edge. Positions are in 2^32 units per texture.
struct Tap {
  int i0, i1, f;
};
inline Tap tap(std::uint32_t t, int size) {
  const auto s = static_cast<std::uint32_t>(size);
  std::int64_t p = static_cast<std::int64_t>((static_cast<std::uint64_t>(t) * s) >> 16) - 0x8000;
  if (p < 0) p += static_cast<std::int64_t>(s) << 16;
  Tap r;
  r.i0 = static_cast<int>(p >> 16);
  r.i1 = r.i0 + 1 == size ? 0 : r.i0 + 1;
  r.f = static_cast<int>((p >> 11) & 31);
  return r;
}

template <bool KEY>
[[gnu::always_inline]] inline TexelQuad texel_quad(const SpanContext& c, Tap x, Tap y) {
  const std::uint16_t* r0 = c.texels + static_cast<std::size_t>(y.i0) * c.tex_pitch;
  const std::uint16_t* r1 = c.texels + static_cast<std::size_t>(y.i1) * c.tex_pitch;
  TexelQuad q{r0[x.i0], r0[x.i1], r1[x.i0], r1[x.i1], static_cast<std::uint32_t>(x.f), static_cast<std::uint32_t>(y.f), true};
  if constexpr (KEY) {
    const std::uint32_t near = y.f >= 16 ? (x.f >= 16 ? q.t11 : q.t01) : (x.f >= 16 ? q.t10 : q.t00);
    q.drawn = near != c.key;
    if (q.t00 == c.key) q.t00 = near;
    if (q.t10 == c.key) q.t10 = near;
    if (q.t01 == c.key) q.t01 = near;
    if (q.t11 == c.key) q.t11 = near;
  }
  return q;
}

// Each channel weighed across, then down, rounding to nearest each time.
inline std::uint32_t weigh_quad(const Channels& ch, const TexelQuad& q) {
  const std::uint32_t m = ch.spread_mask, h = ch.spread_half;
  const std::uint32_t top = ((spread(ch, q.t00) * (32 - q.fx) + spread(ch, q.t10) * q.fx + h) >> 5) & m;
  const std::uint32_t bottom = ((spread(ch, q.t01) * (32 - q.fx) + spread(ch, q.t11) * q.fx + h) >> 5) & m;
  return unspread(ch, (top * (32 - q.fy) + bottom * q.fy + h) >> 5);
}

// One bilinear sample; false where a decal texture shows its transparent colour.
template <bool KEY>
[[gnu::always_inline]] inline bool fetch_linear(const SpanContext& c, std::uint32_t u, std::uint32_t v,
                                                std::uint32_t& out) {
  const TexelQuad q = texel_quad<KEY>(c, tap(u, c.tex_width), tap(v, c.tex_height));
  if (!q.drawn) return false;
  out = weigh_quad(*c.channels, q);
  return true;
}

// The samples of up to FILTER_RUN pixels from texture position (u, v), stepping (du, dv) a pixel.
constexpr int FILTER_RUN = 16;  // whole groups of eight
struct FilteredRun {
  std::uint16_t texel[FILTER_RUN];
  bool drawn[FILTER_RUN];
};
template <bool KEY>
void filter_run(const SpanContext& c, std::uint32_t u, std::uint32_t v, std::uint32_t du, std::uint32_t dv, int n,
                FilteredRun& out);

// Runs use 256-bit vectors where the processor has them (the default), else 128-bit ones;
// both give the same texels. Returns whether the wide ones are now used.
bool use_wide_filter(bool on);

}  // namespace host::raster_impl
