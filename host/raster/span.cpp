/*
 * Draws horizontal runs of 16-bit pixels, with a separate routine compiled for each combination of
 * depth mode, texture mode, blend and shade, and a table to pick one by. A span steps depth and
 * colours as fixed-point ramps and recomputes its texture position by division at segment ends.
 * Each pixel is then tested against depth, sourced, tinted, blended and stored, in that order.
 * Runs of one colour without depth and additive spans handle eight pixels at a time where SSE2 is
 * available, and must give the same result as the scalar code.
 */
#include "host/raster/span.h"

#include "host/raster/filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace host::raster_impl {
namespace {

// Perspective is exact every this many pixels and linear between.
constexpr int SEGMENT = 16;
constexpr double TEXTURE_ONE = 4294967296.0;  // texture coordinates: 1.0 is 2^32, so they wrap for free

// A quantity that runs linearly over `n` pixels, as 64-bit fixed point with `scale` for
// one unit, held inside lo..hi at both ends so rounding at triangle edges cannot overflow.
struct Ramp {
  std::int64_t value = 0, step = 0;
};
Ramp make_ramp(float first, float per_pixel, int n, float lo, float hi, double scale) {
  // The ramp ends on the last pixel, not one past it. With first = 0, per_pixel = 100, n = 5 and
  // hi = 256, the end of 400 is held at 256 and the step becomes 64, giving 0, 64, 128, 192, 256.
  const float last = first + per_pixel * static_cast<float>(n - 1);
  const double a = std::clamp(std::isfinite(first) ? first : lo, lo, hi) * scale;
  const double b = std::clamp(std::isfinite(last) ? last : lo, lo, hi) * scale;
  Ramp r;
  r.value = static_cast<std::int64_t>(a);
  // Truncating the step toward zero keeps the last value from overshooting, so it never turns
  // negative and stays valid once cast to unsigned. A single pixel keeps step 0 and avoids
  // dividing by zero.
  if (n > 1) r.step = static_cast<std::int64_t>((b - a) / (n - 1));
  return r;
}

// Texture position at the start of a run and its step per pixel, in TEXTURE_ONE units.
struct TexRun {
  std::int64_t u = 0, v = 0, du = 0, dv = 0;
};
std::int64_t texture_start(float t) {
  if (!std::isfinite(t)) return 0;
  // Only the fraction is kept, measured upward from the floor, so -0.25 starts at 0.75 of the
  // texture. A fraction that rounds up to 1.0 gives 2^32, whose low 32 bits are 0 again.
  return static_cast<std::int64_t>((static_cast<double>(t) - std::floor(static_cast<double>(t))) * TEXTURE_ONE);
}
std::int64_t texture_step(float from, float to, int steps) {
  // A final run of one pixel has no steps, so it needs no slope. The clamp below limits a step to
  // 2^48 in fixed point, which fits easily in 64 bits.
  if (steps <= 0 || !std::isfinite(from) || !std::isfinite(to)) return 0;
  const double d = std::clamp((static_cast<double>(to) - from) / steps, -65536.0, 65536.0);
  return static_cast<std::int64_t>(d * TEXTURE_ONE);
}

inline std::uint32_t tint_inline(const Channels& ch, std::uint32_t t, std::uint32_t r, std::uint32_t g,
                                 std::uint32_t b) {
  // Channels are scaled where they sit in the pixel; half rounds, and the mask drops the fraction
  // left below the channel. For mask 0x001F with a half of 128, 31 at factor 128 gives (3968 +
  // 128) >> 8 = 16, and factor 256 leaves 31 as it is.
  return ((((t & ch.mask[0]) * r + ch.half[0]) >> 8) & ch.mask[0]) |
         ((((t & ch.mask[1]) * g + ch.half[1]) >> 8) & ch.mask[1]) |
         ((((t & ch.mask[2]) * b + ch.half[2]) >> 8) & ch.mask[2]);
}

inline std::uint32_t add_saturated(const Channels& ch, std::uint32_t s, std::uint32_t d) {
  std::uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t m = ch.mask[i];
    // The sum may carry out of its channel, but in 32 bits it is still correct and the minimum
    // brings it back: 0xF800 + 0x0800 = 0x10000 becomes 0xF800.
    out |= std::min((s & m) + (d & m), m);
  }
  return out;
}

inline std::uint32_t factor_of(BlendFactor f, const Channels& ch, int i, std::uint32_t s, std::uint32_t d,
                               std::uint32_t alpha) {
  // Weights are 0..256 per channel. The inverse ones subtract from 256, so alpha must not exceed
  // that or the unsigned result would wrap.
  switch (f) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 256;
    case BlendFactor::SrcColor: return ch.factor[i][(s & ch.mask[i]) >> ch.shift[i]];
    case BlendFactor::InvSrcColor: return 256 - ch.factor[i][(s & ch.mask[i]) >> ch.shift[i]];
    case BlendFactor::SrcAlpha: return alpha;
    case BlendFactor::InvSrcAlpha: return 256 - alpha;
    case BlendFactor::DestAlpha: return 256;  // the target has no alpha: it counts as opaque
    case BlendFactor::InvDestAlpha: return 0;
    case BlendFactor::DestColor: return ch.factor[i][(d & ch.mask[i]) >> ch.shift[i]];
    case BlendFactor::InvDestColor: return 256 - ch.factor[i][(d & ch.mask[i]) >> ch.shift[i]];
  }
  return 0;
}

// Every blend is source × its factor + destination × its factor per channel, held at full;
// the common pairs are written out.
template <BlendKind B>
inline std::uint32_t blend(const SpanContext& c, std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
  const Channels& ch = *c.channels;
  if constexpr (B == BlendKind::Opaque) {
    return s;
  } else if constexpr (B == BlendKind::Add) {
    return add_saturated(ch, s, d);
  } else {
    std::uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t m = ch.mask[i];
      if constexpr (B == BlendKind::Alpha) {
        // The two weights add up to 256, so the result cannot pass the channel's maximum and needs
        // no limit.
        out |= (((s & m) * alpha + (d & m) * (256 - alpha) + ch.half[i]) >> 8) & m;
      } else if constexpr (B == BlendKind::Modulate) {
        out |= (((d & m) * ch.factor[i][(s & m) >> ch.shift[i]] + ch.half[i]) >> 8) & m;
      } else {
        const std::uint32_t fs = factor_of(c.src_factor, ch, i, s, d, alpha);
        const std::uint32_t fd = factor_of(c.dst_factor, ch, i, s, d, alpha);
        // Here the two weights can add up to 512, so the sum is held at the channel's maximum; the
        // last mask then clears fraction bits below the channel.
        out |= std::min(((s & m) * fs + (d & m) * fd + ch.half[i]) >> 8, m) & m;
      }
    }
    return out;
  }
}

inline std::uint32_t fetch_nearest(const SpanContext& c, std::int64_t u, std::int64_t v) {
  // The low 32 bits are the fraction of the texture, so multiplying by the width and dropping 32
  // bits gives 0..width - 1 for any position, and whole repeats fall away. At 0.75 of a 64-texel
  // row this is column 48. The size need not be a power of two.
  const auto x = static_cast<std::uint32_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(u)) *
                                             static_cast<std::uint32_t>(c.tex_width)) >> 32);
  const auto y = static_cast<std::uint32_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) *
                                             static_cast<std::uint32_t>(c.tex_height)) >> 32);
  return c.texels[static_cast<std::size_t>(y) * c.tex_pitch + x];
}

// A source that is the same on every pixel, without depth: each channel is taken out of eight
// destination pixels at once, weighed and put back with the same arithmetic as `blend`.
template <BlendKind B>
void solid_run(const SpanContext& c, int n, std::uint16_t* px) {
  const std::uint32_t s = c.solid;
  if constexpr (B == BlendKind::Opaque) {
    std::fill(px, px + n, static_cast<std::uint16_t>(s));
  } else {
    int i = 0;
#if defined(__SSE2__)
    const Channels& ch = *c.channels;
    // Each channel is moved down to bit 0 of its 16-bit lane, so one form of the arithmetic serves
    // all three.
    __m128i shift[3], top[3], weight[3], offset[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t source = (s & ch.mask[k]) >> ch.shift[k];
      shift[k] = _mm_cvtsi32_si128(ch.shift[k]);
      top[k] = _mm_set1_epi16(static_cast<short>(ch.top[k]));
      // Every sum below stays under 2^16: channels have at most 8 bits and weights reach 256.
      std::uint32_t w = 0, o = source;
      if constexpr (B == BlendKind::Modulate) w = ch.factor[k][source], o = 128;
      // The source's share never changes along the run, so it is folded into the offset with the
      // rounding. Source 31 at alpha 64 gives weight 192 and offset 31 · 64 + 128 = 2112; over a
      // destination of 31 that is (5952 + 2112) >> 8 = 31.
      if constexpr (B == BlendKind::Alpha) w = 256 - c.alpha, o = source * c.alpha + 128;
      weight[k] = _mm_set1_epi16(static_cast<short>(w));
      offset[k] = _mm_set1_epi16(static_cast<short>(o));
    }
    for (; i + 8 <= n; i += 8) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
      __m128i out = _mm_setzero_si128();
      for (int k = 0; k < 3; ++k) {
        __m128i v = _mm_and_si128(_mm_srl_epi16(d, shift[k]), top[k]);
        if constexpr (B == BlendKind::Add) {
          v = _mm_min_epi16(_mm_add_epi16(v, offset[k]), top[k]);
        } else {
          // The shift has to be the unsigned one, since a sum can pass 2^15 and would otherwise
          // count as negative.
          v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, weight[k]), offset[k]), 8);
        }
        out = _mm_or_si128(out, _mm_sll_epi16(v, shift[k]));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), out);
    }
#endif
    // Finishes the last pixels that do not fill a group of eight, or the whole run without SSE2.
    for (; i < n; ++i) px[i] = static_cast<std::uint16_t>(blend<B>(c, s, px[i], c.alpha));
  }
}

// Additive spans gather the sources of eight pixels, with a mask of those drawn, and add them
// to the picture at once.
#if defined(__SSE2__)
constexpr bool BATCHED_ADD = true;
// Each entry of `drawn` is 0xFFFF or 0. All eight pixels are stored, the undrawn ones with their
// old value, so px must have eight pixels that belong to the span.
void add_eight(const Channels& ch, const std::uint16_t* src, const std::uint16_t* drawn, std::uint16_t* px) {
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i on = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn));
  __m128i sum = _mm_setzero_si128();
  for (int k = 0; k < 3; ++k) {
    const __m128i shift = _mm_cvtsi32_si128(ch.shift[k]);
    const __m128i top = _mm_set1_epi16(static_cast<short>(ch.top[k]));
    const __m128i a = _mm_and_si128(_mm_srl_epi16(d, shift), top);
    const __m128i b = _mm_and_si128(_mm_srl_epi16(s, shift), top);
    sum = _mm_or_si128(sum, _mm_sll_epi16(_mm_min_epi16(_mm_add_epi16(a, b), top), shift));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_or_si128(_mm_and_si128(on, sum), _mm_andnot_si128(on, d)));
}
#else
constexpr bool BATCHED_ADD = false;
// The calls are discarded when BATCHED_ADD is false, but the name must still resolve inside the
// template.
void add_eight(const Channels&, const std::uint16_t*, const std::uint16_t*, std::uint16_t*) {}
#endif

template <ZMode Z, TexMode T, BlendKind B, Shade S>
void draw_span(const SpanContext& context, const SpanStart& s, int n, std::uint16_t* px, std::uint16_t* zp) {
  // A copy of its own, so the pixel stores below cannot make the compiler read it again.
  const SpanContext c = context;
  constexpr bool G = S == Shade::Gouraud;
  // BlendKind::Other is kept out because solid_run's vector loop has no weights for it.
  if constexpr (Z == ZMode::Off && T == TexMode::None && !G && B != BlendKind::Other) {
    solid_run<B>(c, n, px);
    return;
  }
  const Channels& ch = *c.channels;
  constexpr double COLOUR_ONE = 65536.0;
  Ramp z, r, g, b, a, sr, sg, sb;
  // Depth 1 maps to 65535 with 16 fraction bits, so shifting right by 16 gives a value that fits
  // the z-buffer.
  if constexpr (Z != ZMode::Off) z = make_ramp(s.z, c.dz, n, 0.0f, 1.0f, 65535.0 * 65536.0);
  if constexpr (G) {
    r = make_ramp(s.r, c.dr, n, 0, 256, COLOUR_ONE);
    g = make_ramp(s.g, c.dg, n, 0, 256, COLOUR_ONE);
    b = make_ramp(s.b, c.db, n, 0, 256, COLOUR_ONE);
    a = make_ramp(s.a, c.da, n, 0, 256, COLOUR_ONE);
    sr = make_ramp(s.sr, c.dsr, n, 0, 256, COLOUR_ONE);
    sg = make_ramp(s.sg, c.dsg, n, 0, 256, COLOUR_ONE);
    sb = make_ramp(s.sb, c.dsb, n, 0, 256, COLOUR_ONE);
  }

  constexpr bool BATCH = BATCHED_ADD && B == BlendKind::Add;
  std::uint16_t batch_src[8], batch_drawn[8];
  // The first pixel of the batch being gathered, while px runs ahead to the current one.
  std::uint16_t* batch_px = px;
  int batched = 0;

  constexpr bool LINEAR = T == TexMode::Linear || T == TexMode::LinearKey;
  FilteredRun filtered;

  float q = s.q, uq = s.uq, vq = s.vq, u0 = 0, v0 = 0;
  if constexpr (T != TexMode::None) {
    // The corner values arrive multiplied by q, and dividing by q recovers the true coordinates at
    // the first pixel.
    u0 = uq / q;
    v0 = vq / q;
  }
  for (int done = 0; done < n;) {
    // An affine span has a constant q, so the coordinates are linear all along and one segment
    // covers it.
    const int seg = c.affine ? n - done : std::min(SEGMENT, n - done);
    TexRun tex;
    if constexpr (T != TexMode::None) {
      // The run ends where the next one starts, or on the span's last pixel: never past it,
      // where 1/w may already have left the triangle.
      const bool last = done + seg == n;
      // A span of 20 pixels has a run of 16 with 16 steps, ending where the next starts, then a
      // run of 4 with 3 steps, ending on the last pixel.
      const int steps = last ? seg - 1 : seg;
      q += c.dq * steps;
      uq += c.duq * steps;
      vq += c.dvq * steps;
      // Keeps a q of zero or below from giving an infinite or negative reciprocal.
      const float iq = q > 1e-30f ? 1.0f / q : 1e30f;
      const float u1 = uq * iq, v1 = vq * iq;
      // Each run restarts from a divided position, so rounding in the steps cannot build up beyond
      // one run.
      tex.u = texture_start(u0);
      tex.v = texture_start(v0);
      tex.du = texture_step(u0, u1, steps);
      tex.dv = texture_step(v0, v1, steps);
      u0 = u1;
      v0 = v1;
    }
    for (int i = 0; i < seg; ++i) {
      const int f = i % FILTER_RUN;
      if constexpr (LINEAR) {
        // Filtered texels are prepared in groups and read back by f. The count restarts with each
        // segment because the step changes there, and the last group is cut short at the segment's
        // end.
        if (f == 0)
          filter_run<T == TexMode::LinearKey>(c, static_cast<std::uint32_t>(tex.u), static_cast<std::uint32_t>(tex.v),
                                              static_cast<std::uint32_t>(tex.du), static_cast<std::uint32_t>(tex.dv),
                                              std::min(FILTER_RUN, seg - i), filtered);
      }
      // Cleared first, so a pixel that leaves the lambda early stays marked as not drawn.
      if constexpr (BATCH) batch_drawn[batched] = 0;
      // A lambda lets a rejected pixel return early while the pointers and ramps after it still
      // advance; skipping those would shift the rest of the span.
      [&] {
        std::uint32_t depth = 0;
        if constexpr (Z != ZMode::Off) {
          depth = static_cast<std::uint32_t>(z.value >> 16);
          // Equal depth passes, so a later draw at the same depth covers an earlier one.
          if (depth > *zp) return;
        }
        std::uint32_t src;
        if constexpr (T == TexMode::None) {
          src = G ? tint_inline(ch, ch.white, static_cast<std::uint32_t>(r.value >> 16),
                                static_cast<std::uint32_t>(g.value >> 16), static_cast<std::uint32_t>(b.value >> 16))
                  : c.solid;
        } else {
          std::uint32_t t;
          if constexpr (T == TexMode::Nearest || T == TexMode::NearestKey) {
            t = fetch_nearest(c, tex.u, tex.v);
            if constexpr (T == TexMode::NearestKey) {
              // The key is compared with the raw texel, before tinting could change it.
              if (t == c.key) return;
            }
          } else {
            if constexpr (T == TexMode::LinearKey) {
              if (!filtered.drawn[f]) return;
            }
            t = filtered.texel[f];
          }
          if constexpr (S == Shade::White) {
            src = t;
          } else if constexpr (S == Shade::Flat) {
            src = tint_inline(ch, t, c.red, c.green, c.blue);
          } else {
            src = tint_inline(ch, t, static_cast<std::uint32_t>(r.value >> 16), static_cast<std::uint32_t>(g.value >> 16),
                              static_cast<std::uint32_t>(b.value >> 16));
          }
        }
        std::uint32_t alpha = c.alpha;
        if constexpr (G) {
          alpha = static_cast<std::uint32_t>(a.value >> 16);
          const std::uint32_t specular = tint_inline(ch, ch.white, static_cast<std::uint32_t>(sr.value >> 16),
                                          static_cast<std::uint32_t>(sg.value >> 16), static_cast<std::uint32_t>(sb.value >> 16));
          // Specular goes on after the texture's tint, so a dark texel does not dim it.
          src = add_saturated(ch, src, specular);
        }
        if constexpr (BATCH) {
          batch_src[batched] = static_cast<std::uint16_t>(src);
          batch_drawn[batched] = 0xFFFF;
        } else {
          *px = static_cast<std::uint16_t>(blend<B>(c, src, *px, alpha));
        }
        // Reached only by pixels that were really drawn, so transparent texels leave the depth
        // behind them unchanged.
        if constexpr (Z == ZMode::TestWrite) *zp = static_cast<std::uint16_t>(depth);
      }();
      ++px;
      if constexpr (BATCH) {
        if (++batched == 8) {
          add_eight(ch, batch_src, batch_drawn, batch_px);
          batched = 0;
          batch_px = px;
        }
      }
      if constexpr (Z != ZMode::Off) {
        ++zp;
        z.value += z.step;
      }
      if constexpr (T != TexMode::None) {
        tex.u += tex.du;
        tex.v += tex.dv;
      }
      if constexpr (G) {
        r.value += r.step;
        g.value += g.step;
        b.value += b.step;
        a.value += a.step;
        sr.value += sr.step;
        sg.value += sg.step;
        sb.value += sb.step;
      }
    }
    done += seg;
  }
  if constexpr (BATCH) {
    // Fewer than eight are left, and add_eight would write past the span's end, so they are added
    // one by one.
    for (int i = 0; i < batched; ++i)
      if (batch_drawn[i]) batch_px[i] = static_cast<std::uint16_t>(add_saturated(ch, batch_src[i], batch_px[i]));
  }
}

// These counts must cover every value of the enums, since the enum values are used directly as
// table indices.
constexpr int Z_MODES = 3, TEX_MODES = 5, BLEND_KINDS = 5, SHADES = 3;
using Table = std::array<SpanFn, Z_MODES * TEX_MODES * BLEND_KINDS * SHADES>;

// Shade varies fastest and depth slowest: z = 1, t = 2, b = 3, s = 1 gives ((1 · 5 + 2) · 5 + 3) ·
// 3 + 1 = 115.
constexpr int index_of(int z, int t, int b, int s) { return ((z * TEX_MODES + t) * BLEND_KINDS + b) * SHADES + s; }

template <int I>
constexpr SpanFn entry() {
  // The exact reverse of index_of, and both must change together: 115 splits into s = 1, then 38
  // into b = 3, then 7 into t = 2 and z = 1.
  constexpr int s = I % SHADES, b = I / SHADES % BLEND_KINDS, t = I / SHADES / BLEND_KINDS % TEX_MODES,
                z = I / SHADES / BLEND_KINDS / TEX_MODES;
  return &draw_span<static_cast<ZMode>(z), static_cast<TexMode>(t), static_cast<BlendKind>(b), static_cast<Shade>(s)>;
}
template <std::size_t... I>
constexpr Table make_table(std::index_sequence<I...>) {
  return Table{entry<static_cast<int>(I)>()...};
}
// Built at compile time, which instantiates all 225 combinations.
constexpr Table SPANS = make_table(std::make_index_sequence<std::tuple_size_v<Table>>{});

}  // namespace

SpanFn select_span(ZMode z, TexMode t, BlendKind b, Shade shade) {
  return SPANS[index_of(static_cast<int>(z), static_cast<int>(t), static_cast<int>(b), static_cast<int>(shade))];
}

std::uint32_t tint(const Channels& ch, std::uint32_t t, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return tint_inline(ch, t, r, g, b);
}

// Uses the same position and fetch arithmetic as the spans, so a triangle reduced to one texel
// gets the colour a span would have fetched. False means nothing should be drawn; `out` may still
// have been written, as in the NearestKey case.
bool sample_texture(const SpanContext& c, TexMode t, float u, float v, std::uint32_t& out) {
  const std::int64_t tu = texture_start(u), tv = texture_start(v);
  switch (t) {
    case TexMode::None: return false;
    case TexMode::Nearest: out = fetch_nearest(c, tu, tv); return true;
    case TexMode::NearestKey: out = fetch_nearest(c, tu, tv); return out != c.key;
    case TexMode::Linear: return fetch_linear<false>(c, static_cast<std::uint32_t>(tu), static_cast<std::uint32_t>(tv), out);
    case TexMode::LinearKey: return fetch_linear<true>(c, static_cast<std::uint32_t>(tu), static_cast<std::uint32_t>(tv), out);
  }
  return false;
}

}  // namespace host::raster_impl
