#include "host/raster/filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>
#endif
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define HAS_WIDE_FILTER 1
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

#if HAS_WIDE_FILTER
// The same arithmetic as filter_lanes, on processors with 256-bit vectors: eight pixels a
// lane set, sixteen weighed at once.
#define WIDE [[gnu::target("avx2"), gnu::always_inline]] inline

WIDE __m256i wide_weigh(__m256i a, __m256i b, __m256i f, __m256i half) {
  const __m256i sum = _mm256_add_epi16(_mm256_slli_epi16(a, 5), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), f));
  return _mm256_srli_epi16(_mm256_add_epi16(sum, half), 5);
}

// The low and the high halves of the 32-bit lanes of a and b, as sixteen 16-bit lanes, in the
// order packing gives: a's first four, b's first four, a's last four, b's last four.
WIDE __m256i wide_low_halves(__m256i a, __m256i b) {
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  return _mm256_packus_epi32(_mm256_and_si256(a, low), _mm256_and_si256(b, low));
}
WIDE __m256i wide_high_halves(__m256i a, __m256i b) {
  return _mm256_packus_epi32(_mm256_srli_epi32(a, 16), _mm256_srli_epi32(b, 16));
}

// Eight pixels' Steppers side by side, as LaneAxis holds four.
struct WideAxis {
  __m256i whole, fraction, step_whole, step_fraction, size, last;
};

WIDE void wide_advance(WideAxis& a);

// The first four lanes as LaneAxis sets them; the last four are those four steps on.
WIDE WideAxis wide_axis(const Stepper& s, int size) {
  const LaneAxis four(s, size);
  WideAxis a;
  a.whole = _mm256_castsi128_si256(four.whole);
  a.fraction = _mm256_castsi128_si256(four.fraction);
  a.step_whole = _mm256_castsi128_si256(four.step_whole);
  a.step_fraction = _mm256_castsi128_si256(four.step_fraction);
  a.size = _mm256_set1_epi32(size);
  a.last = _mm256_set1_epi32(size - 1);
  WideAxis on = a;
  wide_advance(on);
  a.whole = _mm256_inserti128_si256(a.whole, _mm256_castsi256_si128(on.whole), 1);
  a.fraction = _mm256_inserti128_si256(a.fraction, _mm256_castsi256_si128(on.fraction), 1);
  // Eight steps are four twice, modulo the size.
  const std::uint64_t whole = static_cast<std::uint64_t>(size) << 32;
  const std::uint64_t four_steps = static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(four.step_whole))) << 32 |
                                   static_cast<std::uint32_t>(_mm_cvtsi128_si32(four.step_fraction));
  const std::uint64_t eight = four_steps + four_steps >= whole ? four_steps + four_steps - whole : four_steps + four_steps;
  a.step_whole = _mm256_set1_epi32(static_cast<int>(eight >> 32));
  a.step_fraction = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(eight)));
  return a;
}

WIDE __m256i wide_next_texel(const WideAxis& a) {
  const __m256i n = _mm256_add_epi32(a.whole, _mm256_set1_epi32(1));
  return _mm256_andnot_si256(_mm256_cmpeq_epi32(n, a.size), n);
}

WIDE void wide_advance(WideAxis& a) {
  const __m256i bias = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  const __m256i f = _mm256_add_epi32(a.fraction, a.step_fraction);
  const __m256i carry = _mm256_cmpgt_epi32(_mm256_xor_si256(a.step_fraction, bias), _mm256_xor_si256(f, bias));
  const __m256i w = _mm256_sub_epi32(_mm256_add_epi32(a.whole, a.step_whole), carry);
  a.whole = _mm256_sub_epi32(w, _mm256_and_si256(_mm256_cmpgt_epi32(w, a.last), a.size));
  a.fraction = f;
}

// Without a decal key, for textures that fit the lanes. A pixel whose right-hand texel wraps to
// the row's start takes its two texels one by one; the others read both at once.
[[gnu::target("avx2")]] void filter_wide(const SpanContext& c, Stepper su, Stepper sv, int n, FilteredRun& out) {
  WideAxis x = wide_axis(su, c.tex_width), y = wide_axis(sv, c.tex_height);
  const __m256i pitch = _mm256_set1_epi32(c.tex_pitch);
  __m256i upper[2] = {}, lower[2] = {}, weights[2] = {};
  const int groups = n > 8 ? 2 : 1;
  for (int k = 0; k < groups; ++k, wide_advance(x), wide_advance(y)) {
    const __m256i at0 = _mm256_add_epi32(_mm256_mullo_epi32(y.whole, pitch), x.whole);
    const __m256i at1 = _mm256_add_epi32(_mm256_mullo_epi32(wide_next_texel(y), pitch), x.whole);
    weights[k] = _mm256_or_si256(_mm256_srli_epi32(x.fraction, 27), _mm256_slli_epi32(_mm256_srli_epi32(y.fraction, 27), 16));
    const int wraps = _mm256_movemask_epi8(_mm256_cmpeq_epi32(x.whole, x.last));
    alignas(32) std::uint32_t a0[8], a1[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a0), at0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(a1), at1);
    const std::uint16_t* texels = c.texels;
    int p0[8], p1[8];
    if (wraps == 0) {
      for (int j = 0; j < 8; ++j) {
        std::memcpy(&p0[j], texels + a0[j], 4);
        std::memcpy(&p1[j], texels + a1[j], 4);
      }
    } else {
      const std::uint32_t back = static_cast<std::uint32_t>(c.tex_width) - 1;
      for (int j = 0; j < 8; ++j) {
        const bool wrapped = wraps & (1 << 4 * j);
        p0[j] = static_cast<int>(texels[a0[j]] | static_cast<std::uint32_t>(texels[wrapped ? a0[j] - back : a0[j] + 1]) << 16);
        p1[j] = static_cast<int>(texels[a1[j]] | static_cast<std::uint32_t>(texels[wrapped ? a1[j] - back : a1[j] + 1]) << 16);
      }
    }
    upper[k] = _mm256_setr_epi32(p0[0], p0[1], p0[2], p0[3], p0[4], p0[5], p0[6], p0[7]);
    lower[k] = _mm256_setr_epi32(p1[0], p1[1], p1[2], p1[3], p1[4], p1[5], p1[6], p1[7]);
  }
  for (int j = 0; j < FILTER_RUN; ++j) out.drawn[j] = true;
  const Channels& ch = *c.channels;
  const __m256i half = _mm256_set1_epi16(16);
  const __m256i t00 = wide_low_halves(upper[0], upper[1]), t10 = wide_high_halves(upper[0], upper[1]);
  const __m256i t01 = wide_low_halves(lower[0], lower[1]), t11 = wide_high_halves(lower[0], lower[1]);
  const __m256i fx = wide_low_halves(weights[0], weights[1]), fy = wide_high_halves(weights[0], weights[1]);
  __m256i result = _mm256_setzero_si256();
  for (int i = 0; i < 3; ++i) {
    const __m128i shift = _mm_cvtsi32_si128(ch.shift[i]);
    const __m256i top = _mm256_set1_epi16(static_cast<short>(ch.top[i]));
    const __m256i c00 = _mm256_and_si256(_mm256_srl_epi16(t00, shift), top);
    const __m256i c10 = _mm256_and_si256(_mm256_srl_epi16(t10, shift), top);
    const __m256i c01 = _mm256_and_si256(_mm256_srl_epi16(t01, shift), top);
    const __m256i c11 = _mm256_and_si256(_mm256_srl_epi16(t11, shift), top);
    const __m256i across = wide_weigh(wide_weigh(c00, c10, fx, half), wide_weigh(c01, c11, fx, half), fy, half);
    result = _mm256_or_si256(result, _mm256_sll_epi16(across, shift));
  }
  // Back in the pixels' order: the packing interleaved the two lane sets by fours.
  result = _mm256_permute4x64_epi64(result, _MM_SHUFFLE(3, 1, 2, 0));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.texel), result);
}
#undef WIDE

bool g_wide_filter = __builtin_cpu_supports("avx2");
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
#if HAS_WIDE_FILTER
    if (!KEY && g_wide_filter && fits_lanes(c)) {
      filter_wide(c, su, sv, n, out);
      return;
    }
#endif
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

bool use_wide_filter(bool on) {
#if HAS_WIDE_FILTER
  g_wide_filter = on && __builtin_cpu_supports("avx2");
  return g_wide_filter;
#else
  (void)on;
  return false;
#endif
}

template void filter_run<false>(const SpanContext&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                                FilteredRun&);
template void filter_run<true>(const SpanContext&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                               FilteredRun&);

}  // namespace host::raster_impl
