// Runs of bilinear samples, eight pixels at a time, against the one-pixel sample they stand for.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/raster/filter.h"

namespace raster_test {
namespace {

using host::raster_impl::Channels;
using host::raster_impl::FILTER_RUN;
using host::raster_impl::FilteredRun;
using host::raster_impl::SpanContext;

struct Texture {
  int width, height, pitch;  // pitch in texels
};

template <bool KEY>
void expect_runs_match_pixels(const host::PixelLayout& layout, const Texture& t, std::mt19937& rng) {
  Channels ch;
  ASSERT_TRUE(host::raster_impl::make_channels(layout, ch));
  // Few colours, so the key shows up often; texels outside the channels stay 0 as in a real picture.
  std::vector<std::uint16_t> texels(static_cast<std::size_t>(t.pitch) * t.height);
  const std::uint16_t key = static_cast<std::uint16_t>(rng() & ch.white);
  for (auto& texel : texels) texel = rng() % 4 == 0 ? key : static_cast<std::uint16_t>(rng() & ch.white);
  SpanContext c{};
  c.channels = &ch;
  c.texels = texels.data();
  c.tex_width = t.width;
  c.tex_height = t.height;
  c.tex_pitch = t.pitch;
  c.key = key;
  for (int trial = 0; trial < 400; ++trial) {
    // Steps from a fraction of a texel to several textures a pixel, either way.
    const int scale = static_cast<int>(rng() % 32);
    const std::uint32_t u = rng(), v = rng(), dv = rng() >> scale;
    const std::uint32_t du = trial % 2 ? rng() >> scale : 0u - (rng() >> scale);
    const int n = 1 + static_cast<int>(rng() % FILTER_RUN);
    FilteredRun run;
    host::raster_impl::filter_run<KEY>(c, u, v, du, dv, n, run);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t pu = u + static_cast<std::uint32_t>(i) * du;
      const std::uint32_t pv = v + static_cast<std::uint32_t>(i) * dv;
      std::uint32_t expected = 0;
      const bool drawn = host::raster_impl::fetch_linear<KEY>(c, pu, pv, expected);
      ASSERT_EQ(run.drawn[i], drawn) << "pixel " << i << " of " << n << " at " << pu << "," << pv;
      if (drawn) {
        ASSERT_EQ(run.texel[i], expected) << "pixel " << i << " of " << n << " at " << pu << "," << pv;
      }
    }
  }
}

TEST(Filter, RunsOfSamplesMatchThePixelByPixelSample) {
  // Sizes past 16 bits take another path.
  const Texture textures[] = {{1, 1, 1},    {2, 2, 2},     {3, 5, 3},         {7, 2, 9},   {64, 64, 64},
                              {33, 17, 40}, {256, 4, 256}, {70000, 2, 70000}, {3, 70000, 4}};
  std::mt19937 rng(11);
  // The 128-bit runs, then the 256-bit ones where the processor has them.
  for (const bool wide : {false, true}) {
    if (host::raster_impl::use_wide_filter(wide) != wide) continue;
    for (const host::PixelLayout& layout : {host::LAYOUT_565, host::LAYOUT_555}) {
      for (const Texture& t : textures) {
        SCOPED_TRACE(testing::Message() << t.width << "x" << t.height << " pitch " << t.pitch << " red " << layout.red_mask
                                        << (wide ? " wide" : ""));
        expect_runs_match_pixels<false>(layout, t, rng);
        expect_runs_match_pixels<true>(layout, t, rng);
      }
    }
  }
  host::raster_impl::use_wide_filter(true);
}

}  // namespace
}  // namespace raster_test
