// The render threads share a draw call's rows out in bands: whatever the thread count, every
// pixel, depth and clip extent must be the one a single thread draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "host/raster/bands.h"
#include "host/raster/raster.h"
#include "host/surface/surface.h"

namespace {

constexpr int W = 320, H = 240;

struct Picture {
  std::vector<std::uint16_t> pixels;
  host::ClipStatus clip;
};

using Scene = std::function<void(host::RasterDevice&)>;

// Two textures: 16 × 16 checks, and an 8 × 8 decal whose corners are its transparent colour.
struct Textures {
  std::vector<std::uint16_t> checks = std::vector<std::uint16_t>(16 * 16), decal = std::vector<std::uint16_t>(8 * 8);
  Textures() {
    for (int i = 0; i < 256; ++i) checks[i] = ((i / 16 / 4 + i % 16 / 4) % 2) ? 0xF81F : 0x07E0;
    for (int i = 0; i < 64; ++i) decal[i] = (i % 8 == 0 || i % 8 == 7) ? 0x0000 : static_cast<std::uint16_t>(0x1234 * i);
  }
  bool resolve(host::TextureHandle h, host::TextureView& v) const {
    if (h == 1) v = {checks.data(), 32, 16, 16, false, 0};
    else if (h == 2) v = {decal.data(), 16, 8, 8, true, 0x0000};
    else return false;
    return true;
  }
};

// The surface the scene draws into, so that scenes can lock, fill and blit it between draws.
host::Surface* g_target = nullptr;

Picture draw(int threads, const Scene& scene) {
  host::set_render_threads(threads);
  static const Textures textures;
  g_target = host::create_surface(W, H, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
  EXPECT_TRUE(host::fill_rect(g_target, nullptr, 0x4208));
  const host::SurfacePixels px = host::surface_pixels(g_target);
  host::RasterDevice dev;
  EXPECT_TRUE(dev.set_render_target({px.pixels, px.pitch, W, H, host::LAYOUT_565}, true));
  dev.set_texture_resolver([](host::TextureHandle h, host::TextureView& v) { return textures.resolve(h, v); });
  dev.clear_zbuffer();
  EXPECT_TRUE(dev.begin_scene());
  scene(dev);
  EXPECT_TRUE(dev.end_scene());
  Picture p{{}, dev.clip_status()};
  for (int y = 0; y < H; ++y) p.pixels.insert(p.pixels.end(), px.row(y), px.row(y) + W);
  host::release_surface(g_target);
  return p;
}

void states(host::RasterDevice& d, std::uint32_t blend_src, std::uint32_t blend_dst, bool z_write, std::uint32_t texture,
            std::uint32_t filter) {
  using host::RenderState;
  d.set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::None));
  d.set_render_state(RenderState::AlphaBlendEnable, blend_src != 0);
  if (blend_src != 0) {
    d.set_render_state(RenderState::SrcBlend, blend_src);
    d.set_render_state(RenderState::DestBlend, blend_dst);
  }
  d.set_render_state(RenderState::ZWriteEnable, z_write);
  d.set_render_state(RenderState::TextureHandle, texture);
  d.set_render_state(RenderState::TextureFilter, filter);
}

constexpr auto ONE = static_cast<std::uint32_t>(host::BlendFactor::One);
constexpr auto SRC_ALPHA = static_cast<std::uint32_t>(host::BlendFactor::SrcAlpha);
constexpr auto INV_SRC_ALPHA = static_cast<std::uint32_t>(host::BlendFactor::InvSrcAlpha);

// Many draws of random pre-transformed triangles, each draw with its own blend, depth write,
// texture and filter, partly off the screen, with colours and depths that differ per corner.
void random_triangles(host::RasterDevice& d) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-40, W + 40), y(-40, H + 40), z(0, 1), uv(-1, 2);
  for (int draw = 0; draw < 40; ++draw) {
    const int kind = draw % 4;
    states(d, kind == 1 ? ONE : kind == 2 ? SRC_ALPHA : 0, kind == 1 ? ONE : INV_SRC_ALPHA, kind == 0,
           static_cast<std::uint32_t>(draw % 3), draw % 5 < 2 ? 1 : 0);
    std::vector<host::TLVertex> v(3 * (1 + draw % 6));
    for (host::TLVertex& t : v)
      t = {x(rng), y(rng), z(rng), 1, static_cast<std::uint32_t>(rng()) | 0x40000000u, static_cast<std::uint32_t>(rng()) & 0x3F3F3F,
           uv(rng), uv(rng)};
    ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, v.data(), static_cast<int>(v.size())));
  }
}

// Additive quads whose edges lie exactly on the rows where one band's rows end and the next's
// begin, and overlap across them.
void band_edges(host::RasterDevice& d) {
  states(d, ONE, ONE, false, 1, 0);
  const int rows = 1 << host::raster_impl::BAND_CHUNK_SHIFT;
  for (int k = 0; k < 12; ++k) {
    const float top = static_cast<float>(rows * k), bottom = static_cast<float>(rows * (k + 3)) + 0.5f;
    const float left = static_cast<float>(10 * k);
    const host::TLVertex q[4] = {{left, top, 0.5f, 1, 0xFF302010, 0, 0, 0},
                                 {left + 150, top, 0.5f, 1, 0xFF302010, 0, 4, 0},
                                 {left, bottom, 0.5f, 1, 0xFF302010, 0, 0, 4},
                                 {left + 150, bottom, 0.5f, 1, 0xFF302010, 0, 4, 4}};
    ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleStrip, q, 4));
  }
}

// Opaque quads at one depth over each other, in one draw: the first drawn keeps every pixel.
void equal_depths(host::RasterDevice& d) {
  states(d, 0, 0, true, 0, 0);
  std::vector<host::TLVertex> v;
  for (int k = 0; k < 6; ++k) {
    const float o = static_cast<float>(9 * k);
    const std::uint32_t c = 0xFF000000u | (0x2A1F0Bu * (k + 1));
    const host::TLVertex a{o, o, 0.25f, 1, c, 0, 0, 0}, b{o + 200, o + 3, 0.25f, 1, c, 0, 0, 0},
        e{o + 5, o + 170, 0.25f, 1, c, 0, 0, 0}, f{o + 210, o + 180, 0.25f, 1, c, 0, 0, 0};
    v.insert(v.end(), {a, b, e, b, f, e});
  }
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, v.data(), static_cast<int>(v.size())));
}

// Mesh faces through the camera: opaque ones, then half-transparent ones sorted at end_scene,
// tall enough to cross every band.
void sorted_faces(host::RasterDevice& d) {
  host::Matrix4 projection;
  host::perspective_from_field(1.0f, W, H, 1.0f, 100.0f, projection);
  d.set_transform(host::TransformKind::Projection, projection);
  std::vector<host::MeshFace> faces;
  for (int k = 0; k < 10; ++k) {
    const float z = 2.0f + 0.3f * static_cast<float>(k % 5), s = 0.1f * static_cast<float>(k);
    host::MeshFace f{};
    f.corners[0] = {-1.2f + s, 1.0f, z, 0, 0, 1, 0, 0};
    f.corners[1] = {0.4f + s, -1.0f, z + 0.2f, 0, 0, 1, 2, 2};
    f.corners[2] = {-1.0f + s, -1.0f, z, 0, 0, 1, 0, 2};
    f.red = 0.9f - 0.05f * static_cast<float>(k);
    f.green = 0.3f;
    f.blue = 0.1f * static_cast<float>(k);
    f.alpha = k < 4 ? 1.0f : 0.5f;
    f.texture = static_cast<host::TextureHandle>(k % 3);
    faces.push_back(f);
  }
  ASSERT_TRUE(d.draw_faces(faces.data(), static_cast<int>(faces.size())));
}

// Small triangles strewn at random, `count` of them in one call: more than the render threads
// are handed at once, and more than may be out with them at once. Colours are per corner, or
// one per run of `run` triangles.
std::vector<host::TLVertex> strewn(int count, std::uint32_t seed, bool flat_runs, int run = 0) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-10, W + 10), y(-10, H + 10), d(-14, 14), uv(0, 1);
  std::vector<host::TLVertex> v;
  std::uint32_t colour = 0;
  for (int t = 0; t < count; ++t) {
    if (!flat_runs || t % run == 0) colour = static_cast<std::uint32_t>(rng()) | 0x60000000u;
    const float cx = x(rng), cy = y(rng), z = 0.2f * static_cast<float>(1 + rng() % 3);
    for (int k = 0; k < 3; ++k)
      v.push_back({cx + d(rng), cy + d(rng), z, 1, flat_runs ? colour : static_cast<std::uint32_t>(rng()) | 0x60000000u,
                   0, uv(rng), uv(rng)});
  }
  return v;
}

constexpr int LONG_CALL = 3 * static_cast<int>(host::raster_impl::BAND_HANDFUL) * host::raster_impl::BAND_SLOTS / 2;

// Long calls whose order shows: half-transparent triangles over each other, then opaque ones at
// three depths, where the first drawn keeps the pixel.
void long_calls(host::RasterDevice& d) {
  states(d, SRC_ALPHA, INV_SRC_ALPHA, false, 1, 1);
  std::vector<host::TLVertex> v = strewn(LONG_CALL, 11, false);
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, v.data(), static_cast<int>(v.size())));
  states(d, 0, 0, true, 0, 0);
  v = strewn(LONG_CALL, 12, false);
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, v.data(), static_cast<int>(v.size())));
}

// One long call of a small texture in runs of one flat colour: the texture is tinted anew for
// each run while the runs before it may still be drawing.
void retinted_runs(host::RasterDevice& d) {
  states(d, SRC_ALPHA, INV_SRC_ALPHA, false, 1, 0);
  const std::vector<host::TLVertex> v = strewn(LONG_CALL, 13, true, static_cast<int>(host::raster_impl::BAND_HANDFUL) + 44);
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, v.data(), static_cast<int>(v.size())));
}

// Additive quads across the whole target, one call each.
void wide_quads(host::RasterDevice& d, int count, std::uint32_t argb) {
  for (int k = 0; k < count; ++k) {
    const float o = static_cast<float>(7 * k);
    const host::TLVertex q[4] = {{o, o, 0.5f, 1, argb, 0, 0, 0},
                                 {W - o, o + 3, 0.5f, 1, argb, 0, 4, 0},
                                 {o + 2, H - o, 0.5f, 1, argb, 0, 0, 4},
                                 {W - o, H - o - 5, 0.5f, 1, argb, 0, 4, 4}};
    ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleStrip, q, 4));
  }
}

// Whether the scenes wait for their draws themselves before touching the target, and draw a
// moved viewport's first triangle before the triangles that count: a reference that does not
// rely on the waits of the surface calls, the device's clears and its target changes.
bool g_wait_before_touching = false;

void before_touching(host::RasterDevice& d) {
  if (!g_wait_before_touching) return;
  // A triangle of no area takes the device's target as it now stands and draws nothing.
  const host::TLVertex point[3] = {{5, 5, 0.5f, 1, 0xFF000000, 0, 0, 0}, {5, 5, 0.5f, 1, 0xFF000000, 0, 0, 0},
                                   {5, 5, 0.5f, 1, 0xFF000000, 0, 0, 0}};
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, point, 3));
  host::finish_drawing();
}

// Between draws the target is locked and changed, filled, blitted onto itself and cleared by the
// device, and its viewport moves: each must find every triangle drawn before it in place.
void touched_between_draws(host::RasterDevice& d) {
  states(d, ONE, ONE, false, 1, 0);
  wide_quads(d, 3, 0xFF203040);
  before_touching(d);
  host::SurfacePixels px;
  ASSERT_TRUE(host::lock_surface(g_target, px));
  for (int y = 40; y < 200; ++y)
    for (int x = 30; x < 290; ++x) px.row(y)[x] = static_cast<std::uint16_t>(~px.row(y)[x]);
  host::unlock_surface(g_target);
  wide_quads(d, 3, 0xFF102008);
  before_touching(d);
  const host::Rect band{0, 100, W, 130}, corner{0, 0, 120, 90}, elsewhere{180, 130, 300, 220};
  ASSERT_TRUE(host::fill_rect(g_target, &band, 0x1234));
  wide_quads(d, 2, 0xFF081020);
  before_touching(d);
  ASSERT_TRUE(host::blit(g_target, &elsewhere, g_target, &corner, 0));
  host::rest_render_threads();  // as when a frame is shown: the next draws wake them again
  wide_quads(d, 2, 0xFF200808);
  before_touching(d);
  d.set_viewport({20, 50, 200, 120});
  d.clear_target(0x0F0F);
  wide_quads(d, 2, 0xFF303030);
  d.set_viewport({0, 0, W, H});
  wide_quads(d, 2, 0xFF081808);
}

// A call drawn after the viewport moves, whose triangles tint a small texture in two colours:
// the wait for the old viewport's triangles must come before the first tint, not between the
// tint and its triangle.
void retint_after_viewport_change(host::RasterDevice& d) {
  states(d, 0, 0, true, 0, 0);
  const host::TLVertex first[3] = {{0, 0, 0.9f, 1, 0xFF202020, 0, 0, 0}, {10, 0, 0.9f, 1, 0xFF202020, 0, 0, 0},
                                   {0, 10, 0.9f, 1, 0xFF202020, 0, 0, 0}};
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, first, 3));
  d.set_viewport({0, 0, W, H - 8});
  before_touching(d);
  states(d, 0, 0, true, 1, 0);
  const host::TLVertex two[6] = {{20, 20, 0.5f, 1, 0xFF800000, 0, 0, 0}, {140, 20, 0.5f, 1, 0xFF800000, 0, 1, 0},
                                 {20, 140, 0.5f, 1, 0xFF800000, 0, 0, 1}, {160, 20, 0.5f, 1, 0xFF008000, 0, 0, 0},
                                 {280, 20, 0.5f, 1, 0xFF008000, 0, 1, 0}, {160, 140, 0.5f, 1, 0xFF008000, 0, 0, 1}};
  ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, two, 6));
}

// Many short calls of a small texture, each in its own flat colour: more tinted copies than
// are kept waiting, so the queue is drawn and its copies used again in the middle.
void retinted_calls(host::RasterDevice& d) {
  states(d, SRC_ALPHA, INV_SRC_ALPHA, false, 1, 0);
  const std::vector<host::TLVertex> v = strewn(600, 14, true, 2);
  for (std::size_t k = 0; k < v.size(); k += 6)
    ASSERT_TRUE(d.draw_primitive(host::Primitive::TriangleList, &v[k], 6));
}

class Bands : public testing::TestWithParam<std::pair<const char*, Scene>> {
 protected:
  void SetUp() override { host::raster_impl::set_band_min_pixels(0); }  // every draw goes through the bands
  void TearDown() override {
    host::raster_impl::set_band_min_pixels(host::raster_impl::BAND_MIN_PIXELS);
    host::set_render_threads(1);
  }
};

TEST_P(Bands, EveryThreadCountDrawsTheSinglePicture) {
  const Picture one = draw(1, GetParam().second);
  std::size_t drawn = 0;
  for (std::uint16_t p : one.pixels) drawn += p != 0x4208;
  ASSERT_GT(drawn, 1000u) << "the scene draws something";
  for (int threads : {2, 3, 8}) {
    const Picture many = draw(threads, GetParam().second);
    EXPECT_EQ(many.pixels, one.pixels) << threads << " threads";
    EXPECT_EQ(many.clip.x_min, one.clip.x_min);
    EXPECT_EQ(many.clip.x_max, one.clip.x_max);
    EXPECT_EQ(many.clip.y_min, one.clip.y_min);
    EXPECT_EQ(many.clip.y_max, one.clip.y_max);
    EXPECT_EQ(many.clip.z_min, one.clip.z_min);
    EXPECT_EQ(many.clip.z_max, one.clip.z_max);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Bands,
                         testing::Values(std::pair<const char*, Scene>{"random", random_triangles},
                                         std::pair<const char*, Scene>{"edges", band_edges},
                                         std::pair<const char*, Scene>{"depths", equal_depths},
                                         std::pair<const char*, Scene>{"faces", sorted_faces},
                                         std::pair<const char*, Scene>{"long", long_calls},
                                         std::pair<const char*, Scene>{"retinted", retinted_runs},
                                         std::pair<const char*, Scene>{"retinted_calls", retinted_calls}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(RenderThreads, SurfaceCallsClearsAndTargetChangesWaitForTheDrawsBeforeThem) {
  for (const auto& [name, scene] : {std::pair<const char*, Scene>{"touched", touched_between_draws},
                                    std::pair<const char*, Scene>{"retinted after the viewport", retint_after_viewport_change}}) {
    g_wait_before_touching = true;
    const Picture waited = draw(1, scene);
    g_wait_before_touching = false;
    for (int threads : {1, 2, 3, 8}) EXPECT_EQ(draw(threads, scene).pixels, waited.pixels) << name << ", " << threads << " threads";
  }
  host::set_render_threads(1);
}

TEST(RenderThreads, TheCountIsKeptWithinOneAndSixtyFour) {
  host::set_render_threads(0);
  EXPECT_EQ(host::render_threads(), 1);
  host::set_render_threads(500);
  EXPECT_EQ(host::render_threads(), 64);
  host::set_render_threads(1);
}

}  // namespace
