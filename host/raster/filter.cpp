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
#endif

}  // namespace

template <bool KEY>
void filter_run(const SpanContext& c, std::uint32_t u, std::uint32_t v, std::uint32_t du, std::uint32_t dv, int n,
                FilteredRun& out) {
  Stepper su(u, du, c.tex_width), sv(v, dv, c.tex_height);
#if defined(__SSE2__)
  // All the texels first, then the weighing: by the time the lanes are read back as
  // vectors, their stores have long been written. Each pixel keeps its upper pair of
  // texels, its lower pair and its two weights, the first of each in the low half.
  alignas(16) std::uint32_t upper_pair[FILTER_RUN] = {}, lower_pair[FILTER_RUN] = {}, weights[FILTER_RUN] = {};
  for (int i = 0; i < n; ++i, su.next(), sv.next()) {
    if constexpr (KEY) {
      const TexelQuad t = stepped_quad<KEY>(c, su, sv);
      upper_pair[i] = t.t00 | t.t10 << 16;
      lower_pair[i] = t.t01 | t.t11 << 16;
      weights[i] = t.fx | t.fy << 16;
      out.drawn[i] = t.drawn;
    } else {
      const Tap x = su.tap(), y = sv.tap();
      const std::uint16_t* r0 = c.texels + static_cast<std::size_t>(y.i0) * c.tex_pitch;
      const std::uint16_t* r1 = c.texels + static_cast<std::size_t>(y.i1) * c.tex_pitch;
      if (x.i1 != 0) {  // the two texels side by side in memory
        std::memcpy(&upper_pair[i], r0 + x.i0, 4);
        std::memcpy(&lower_pair[i], r1 + x.i0, 4);
      } else {
        upper_pair[i] = r0[x.i0] | static_cast<std::uint32_t>(r0[0]) << 16;
        lower_pair[i] = r1[x.i0] | static_cast<std::uint32_t>(r1[0]) << 16;
      }
      weights[i] = static_cast<std::uint32_t>(x.f | y.f << 16);
      out.drawn[i] = true;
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
  const auto load = [](const std::uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
  for (int first = 0; first < n; first += 8) {
    const __m128i ua = load(upper_pair + first), ub = load(upper_pair + first + 4);
    const __m128i la = load(lower_pair + first), lb = load(lower_pair + first + 4);
    const __m128i wa = load(weights + first), wb = load(weights + first + 4);
    const __m128i t00 = low_halves(ua, ub), t10 = high_halves(ua, ub), t01 = low_halves(la, lb),
                  t11 = high_halves(la, lb), fx = low_halves(wa, wb), fy = high_halves(wa, wb);
    __m128i result = _mm_setzero_si128();
    for (int k = 0; k < 3; ++k) {
      const auto channel = [&](__m128i t) { return _mm_and_si128(_mm_srl_epi16(t, shift[k]), top[k]); };
      const __m128i upper = weigh(channel(t00), channel(t10), fx, half);
      const __m128i lower = weigh(channel(t01), channel(t11), fx, half);
      result = _mm_or_si128(result, _mm_sll_epi16(weigh(upper, lower, fy, half), shift[k]));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.texel + first), result);
  }
#else
  for (int i = 0; i < n; ++i, su.next(), sv.next()) {
    const TexelQuad t = stepped_quad<KEY>(c, su, sv);
    out.drawn[i] = t.drawn;
    out.texel[i] = static_cast<std::uint16_t>(weigh_quad(*c.channels, t));
  }
#endif
}

template void filter_run<false>(const SpanContext&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                                FilteredRun&);
template void filter_run<true>(const SpanContext&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                               FilteredRun&);

}  // namespace host::raster_impl
