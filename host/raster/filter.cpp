#include "host/raster/filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>
#endif

namespace host::raster_impl {
namespace {

// A texel coordinate stepped along a run: the position times the texture's size, less half
// a texel, modulo the size (32.32), which is what `tap` takes apart pixel by pixel.
class Stepper {
 public:
  Stepper(std::uint32_t t, std::uint32_t dt, int size)
      : size_(size), whole_(static_cast<std::uint64_t>(size) << 32),
        at_(static_cast<std::uint64_t>(t) * static_cast<std::uint32_t>(size)),
        step_(static_cast<std::uint64_t>(dt) * static_cast<std::uint32_t>(size)) {
    at_ = at_ >= HALF ? at_ - HALF : at_ + whole_ - HALF;
  }
  Tap tap() const {
    Tap r;
    r.i0 = static_cast<int>(at_ >> 32);
    r.i1 = r.i0 + 1 == size_ ? 0 : r.i0 + 1;
    r.f = static_cast<int>((at_ >> 27) & 31);
    return r;
  }
  void next() {
    at_ += step_;
    if (at_ >= whole_) at_ -= whole_;
  }
  std::uint64_t at() const { return at_; }
  std::uint64_t steps(int k) const {  // k steps at once, modulo the size
    std::uint64_t s = 0;
    for (int i = 0; i < k; ++i) s = s + step_ >= whole_ ? s + step_ - whole_ : s + step_;
    return s;
  }

 private:
  static constexpr std::uint64_t HALF = 1ull << 31;
  int size_;
  std::uint64_t whole_, at_, step_;
};

template <bool KEY>
inline TexelQuad stepped_quad(const SpanContext& c, const Stepper& u, const Stepper& v) {
  return texel_quad<KEY>(c, u.tap(), v.tap());
}

#if defined(__SSE2__)
// a·(32 − f) + b·f + 16, over 32, written as 32a + (b − a)·f so one multiply serves: every
// term stays inside 16 bits, with channels of at most 8 bits and weights below 32.
inline __m128i weigh(__m128i a, __m128i b, __m128i f, __m128i half) {
  const __m128i sum = _mm_add_epi16(_mm_slli_epi16(a, 5), _mm_mullo_epi16(_mm_sub_epi16(b, a), f));
  return _mm_srli_epi16(_mm_add_epi16(sum, half), 5);
}

// The low and the high halves of the 32-bit lanes of a and b, as eight 16-bit lanes.
inline __m128i low_halves(__m128i a, __m128i b) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}
inline __m128i high_halves(__m128i a, __m128i b) { return _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16)); }

// Four 32-bit values as one vector, the first in the lowest lane, put together in registers.
inline __m128i lanes(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  const auto lane = [](std::uint32_t v) { return _mm_cvtsi32_si128(static_cast<int>(v)); };
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(lane(a), lane(b)), _mm_unpacklo_epi32(lane(c), lane(d)));
}

// Four pixels' Steppers side by side in 32-bit lanes, the whole texels and the fraction apart,
// each lane stepping four pixels at a time.
struct LaneAxis {
  __m128i whole, fraction, step_whole, step_fraction, size, last;

  LaneAxis(Stepper s, int size_in_texels) {
    const std::uint64_t four = s.steps(4), p0 = s.at();
    s.next();
    const std::uint64_t p1 = s.at();
    s.next();
    const std::uint64_t p2 = s.at();
    s.next();
    const std::uint64_t p3 = s.at();
    const auto high = [](std::uint64_t p) { return static_cast<std::uint32_t>(p >> 32); };
    const auto low = [](std::uint64_t p) { return static_cast<std::uint32_t>(p); };
    whole = lanes(high(p0), high(p1), high(p2), high(p3));
    fraction = lanes(low(p0), low(p1), low(p2), low(p3));
    step_whole = _mm_set1_epi32(static_cast<int>(four >> 32));
    step_fraction = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(four)));
    size = _mm_set1_epi32(size_in_texels);
    last = _mm_set1_epi32(size_in_texels - 1);
  }
  // The next texel, wrapping at the edge.
  __m128i next_texel() const {
    const __m128i n = _mm_add_epi32(whole, _mm_set1_epi32(1));
    return _mm_andnot_si128(_mm_cmpeq_epi32(n, size), n);
  }
  __m128i weight() const { return _mm_srli_epi32(fraction, 27); }
  void advance() {
    // The fraction's carry is an unsigned compare, done signed with both sides moved by 2^31.
    const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i f = _mm_add_epi32(fraction, step_fraction);
    const __m128i carry = _mm_cmpgt_epi32(_mm_xor_si128(step_fraction, bias), _mm_xor_si128(f, bias));
    const __m128i w = _mm_sub_epi32(_mm_add_epi32(whole, step_whole), carry);
    whole = _mm_sub_epi32(w, _mm_and_si128(_mm_cmpgt_epi32(w, last), size));
    fraction = f;
  }
};

// Lane by lane a·b, for a and b below 2^16.
inline __m128i times(__m128i a, __m128i b) {
  return _mm_or_si128(_mm_mullo_epi16(a, b), _mm_slli_epi32(_mm_mulhi_epu16(a, b), 16));
}

// The lanes step textures whose sizes and pitch fit 16 bits.
bool fits_lanes(const SpanContext& c) { return c.tex_width < 65536 && c.tex_height < 65536 && c.tex_pitch < 65536; }

// Four pixels to a vector: in each 32-bit lane the upper pair of texels, the lower pair and
// the two weights, the first of each in the low half. The lanes are put together in
// registers, never stored one by one and read back whole, which would stall. Lanes past n
// step on inside the texture, and are dropped.
template <bool KEY>
void filter_lanes(const SpanContext& c, Stepper su, Stepper sv, int n, FilteredRun& out) {
  constexpr int QUADS = FILTER_RUN / 4;
  __m128i upper[QUADS] = {}, lower[QUADS] = {}, weights[QUADS] = {};
  const int quads = (n + 3) / 4;
  if (KEY || !fits_lanes(c)) {
    for (int k = 0; k < quads; ++k) {
      std::uint32_t a[4], b[4], w[4];
      for (int j = 0; j < 4; ++j, su.next(), sv.next()) {
        const TexelQuad t = stepped_quad<KEY>(c, su, sv);
        a[j] = t.t00 | t.t10 << 16;
        b[j] = t.t01 | t.t11 << 16;
        w[j] = t.fx | t.fy << 16;
        out.drawn[4 * k + j] = t.drawn;
      }
      upper[k] = lanes(a[0], a[1], a[2], a[3]);
      lower[k] = lanes(b[0], b[1], b[2], b[3]);
      weights[k] = lanes(w[0], w[1], w[2], w[3]);
    }
  } else {
    LaneAxis x(su, c.tex_width), y(sv, c.tex_height);
    const __m128i pitch = _mm_set1_epi32(c.tex_pitch);
    for (int k = 0; k < quads; ++k, x.advance(), y.advance()) {
      // Where each pixel's left-hand texels are, and whether its right-hand ones wrap to the
      // row's start; mostly none does.
      alignas(16) std::uint32_t at0[4], at1[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(at0), _mm_add_epi32(times(y.whole, pitch), x.whole));
      _mm_store_si128(reinterpret_cast<__m128i*>(at1), _mm_add_epi32(times(y.next_texel(), pitch), x.whole));
      const int wraps = _mm_movemask_epi8(_mm_cmpeq_epi32(x.whole, x.last));
      weights[k] = _mm_or_si128(x.weight(), _mm_slli_epi32(y.weight(), 16));
      const std::uint16_t* t = c.texels;
      const auto pair = [t](std::uint32_t at) {
        std::uint32_t both;  // the two texels side by side in memory
        std::memcpy(&both, t + at, 4);
        return both;
      };
      if (wraps == 0) {
        upper[k] = lanes(pair(at0[0]), pair(at0[1]), pair(at0[2]), pair(at0[3]));
        lower[k] = lanes(pair(at1[0]), pair(at1[1]), pair(at1[2]), pair(at1[3]));
      } else {
        const std::uint32_t back = static_cast<std::uint32_t>(c.tex_width) - 1;
        const auto wrapped = [&](const std::uint32_t* at, int j) {
          return wraps & (1 << 4 * j) ? t[at[j]] | static_cast<std::uint32_t>(t[at[j] - back]) << 16 : pair(at[j]);
        };
        upper[k] = lanes(wrapped(at0, 0), wrapped(at0, 1), wrapped(at0, 2), wrapped(at0, 3));
        lower[k] = lanes(wrapped(at1, 0), wrapped(at1, 1), wrapped(at1, 2), wrapped(at1, 3));
      }
      for (int j = 0; j < 4; ++j) out.drawn[4 * k + j] = true;
    }
  }
  // Each channel of eight pixels taken out in 16-bit lanes, weighed across and down as
  // fetch_linear weighs it, and put back.
  const Channels& ch = *c.channels;
  const __m128i half = _mm_set1_epi16(16);
  __m128i shift[3], top[3];
  for (int k = 0; k < 3; ++k) {
    shift[k] = _mm_cvtsi32_si128(ch.shift[k]);
    top[k] = _mm_set1_epi16(static_cast<short>(ch.top[k]));
  }
  for (int k = 0; k < quads; k += 2) {
    const __m128i t00 = low_halves(upper[k], upper[k + 1]), t10 = high_halves(upper[k], upper[k + 1]);
    const __m128i t01 = low_halves(lower[k], lower[k + 1]), t11 = high_halves(lower[k], lower[k + 1]);
    const __m128i fx = low_halves(weights[k], weights[k + 1]), fy = high_halves(weights[k], weights[k + 1]);
    __m128i result = _mm_setzero_si128();
    for (int i = 0; i < 3; ++i) {
      const auto channel = [&](__m128i t) { return _mm_and_si128(_mm_srl_epi16(t, shift[i]), top[i]); };
      const __m128i across_top = weigh(channel(t00), channel(t10), fx, half);
      const __m128i across_bottom = weigh(channel(t01), channel(t11), fx, half);
      result = _mm_or_si128(result, _mm_sll_epi16(weigh(across_top, across_bottom, fy, half), shift[i]));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.texel + 4 * k), result);
  }
}
#endif

}  // namespace

template <bool KEY>
void filter_run(const SpanContext& c, std::uint32_t u, std::uint32_t v, std::uint32_t du, std::uint32_t dv, int n,
                FilteredRun& out) {
  Stepper su(u, du, c.tex_width), sv(v, dv, c.tex_height);
#if defined(__SSE2__)
  // Setting up the lanes costs more than a few pixels one by one.
  constexpr int LANES_FROM = 6;
  if (n >= LANES_FROM) {
    filter_lanes<KEY>(c, su, sv, n, out);
    return;
  }
#endif
  for (int i = 0; i < n; ++i, su.next(), sv.next()) {
    const TexelQuad t = stepped_quad<KEY>(c, su, sv);
    out.drawn[i] = t.drawn;
    out.texel[i] = static_cast<std::uint16_t>(weigh_quad(*c.channels, t));
  }
}

template void filter_run<false>(const SpanContext&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                                FilteredRun&);
template void filter_run<true>(const SpanContext&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                               FilteredRun&);

}  // namespace host::raster_impl
