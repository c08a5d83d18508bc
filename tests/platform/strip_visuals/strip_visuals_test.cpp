#include <gtest/gtest.h>

#include <vector>

#include "game/effects.h"
#include "game/options.h"
#include "platform/devices.h"
#include "platform/geometry.h"
#include "platform/pictures.h"
#include "platform/scene_frames.h"
#include "platform/strip_visuals.h"

namespace {

constexpr int W = 320, H = 240;
constexpr int SLOT = 5, TEXTURE = 3;
constexpr std::uint16_t GREY = 0x8410, BLUE = 0x001F;

// The 3D devices on a 320 × 240 5-6-5 back buffer, the scene's frames and viewport (camera at
// the origin looking along +z, field 0.5: the quad of half-size 1 at z 4 covers 80..239 ×
// 40..199), a white one-texel texture in row 3, and effect slot 5 with two elements whose
// materials differ.
class Strips : public ::testing::Test {
 protected:
  void SetUp() override {
    g_screen_width = W;
    g_screen_height = H;
    reset_device_globals();
    g_back_buffer = host::create_surface(W, H, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
    ASSERT_TRUE(check_pixel_format(g_back_buffer));
    ASSERT_TRUE(init_d3d_device(nullptr));
    ASSERT_TRUE(init_scene_graph());
    pixels_ = host::surface_pixels(g_back_buffer);

    host::Surface* texture = host::create_surface(1, 1, host::FORMAT_565, host::SurfaceKind::TEXTURE);
    host::surface_pixels(texture).pixels[0] = 0xFFFF;
    g_textures[TEXTURE] = {texture, host::texture_handle(texture)};

    EffectSlot& slot = g_effect_slots[SLOT];
    slot.frame = host::create_frame(g_scene_frame);
    slot.element_count = 2;
    slot.elements = new EffectElement[2]{};
    slot.elements[0].material = g_d3d_device->create_material({1, 0, 0});
    slot.elements[1].material = g_d3d_device->create_material({0.25f, 0.25f, 0.25f});
  }

  void TearDown() override {
    destroy_effect(SLOT);
    g_effect_slots[SLOT] = {};
    host::release_surface(g_textures[TEXTURE].texture);
    g_textures[TEXTURE] = {};
    release_all();
  }

  // Element 1's frame at `position`, carrying a strip of the template.
  StripVisual& strip(host::Vector position, const D3DVERTEX* vertices, int count, std::int32_t blend,
                     std::uint8_t z_test, int element = 1) {
    EffectElement& e = g_effect_slots[SLOT].elements[element];
    e.frame = host::create_frame(g_effect_slots[SLOT].frame);
    e.frame->set_position(g_scene_frame, position);
    EXPECT_TRUE(add_strip_visual(e.frame, &e.strip, SLOT, 1, vertices, count, TEXTURE, blend, z_test));
    return e.strip;
  }

  std::uint16_t at(int x, int y) const { return pixels_.row(y)[x]; }

  // The picture cleared to grey, with an opaque blue wall near the camera over columns 0..159.
  void clear_with_wall() {
    g_scene_frame->set_scene_background(0xFF808080);
    ASSERT_TRUE(g_viewport->clear());
    const host::TLVertex wall[4] = {{0, 0, 0.1f, 1, 0xFF0000FF, 0, 0, 0},
                                    {160, 0, 0.1f, 1, 0xFF0000FF, 0, 0, 0},
                                    {0, 240, 0.1f, 1, 0xFF0000FF, 0, 0, 0},
                                    {160, 240, 0.1f, 1, 0xFF0000FF, 0, 0, 0}};
    g_d3d_device->set_render_state(host::RenderState::TextureHandle, 0);
    g_d3d_device->begin_scene();
    g_d3d_device->draw_primitive(host::Primitive::TriangleStrip, wall, 4);
    g_d3d_device->end_scene();
  }

  host::SurfacePixels pixels_;
};

TEST_F(Strips, TwoStripsFromOneTableKeepSeparateCopies) {
  // A template whose normals point anywhere: the copies' normals face +z all the same.
  const D3DVERTEX table[3] = {{0, 1, 0, 1, 0, 0, 0.5f, 0}, {1, 0, 0, 0, 1, 0, 1, 1}, {-1, 0, 0, 0, 0, -1, 0, 1}};
  StripVisual& a = strip({}, table, 3, BLEND_ADD, 0, 0);
  StripVisual& b = strip({}, table, 3, BLEND_ADD, 0, 1);
  ASSERT_NE(a.vertices, nullptr);
  ASSERT_NE(b.vertices, nullptr);
  EXPECT_NE(a.vertices, b.vertices);
  a.vertices[0].x = 7;
  EXPECT_EQ(b.vertices[0].x, 0);
  EXPECT_EQ(table[0].x, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.vertices[i].x, table[i].x);
    EXPECT_EQ(b.vertices[i].y, table[i].y);
    EXPECT_EQ(b.vertices[i].tu, table[i].tu);
    EXPECT_EQ(b.vertices[i].tv, table[i].tv);
    EXPECT_EQ(std::vector<float>({b.vertices[i].nx, b.vertices[i].ny, b.vertices[i].nz}),
              std::vector<float>({0, 0, 1}));
  }
  EXPECT_EQ(b.vertex_count, 3);
  EXPECT_EQ(b.effect_slot, SLOT);
  EXPECT_EQ(b.texture, TEXTURE);
  EXPECT_EQ(b.blend, BLEND_ADD);
}

// Detaching and releasing the element frames, as an effect's destruction does, frees each
// copy once (the sanitizer build catches a second free or a leak) and clears its pointer.
TEST_F(Strips, DestroyingTheFrameFreesTheCopyOnce) {
  StripVisual& a = strip({}, g_mirror_quad_half_040, 16, BLEND_ADD, 1, 0);
  StripVisual& b = strip({}, g_quad_half_100, 4, BLEND_ADD, 1, 1);
  EffectSlot& slot = g_effect_slots[SLOT];
  for (int i = 0; i < 2; ++i) {
    slot.frame->delete_child(slot.elements[i].frame);
    host::release_and_clear(slot.elements[i].frame);
  }
  EXPECT_EQ(a.vertices, nullptr);
  EXPECT_EQ(b.vertices, nullptr);
}

// The quad of half-size 1 in a frame at (0.5, 0, 4) covers columns 120..279 and rows 40..199,
// drawn in element 1's colour (white × 0.25 = 0x4208) by its blend over grey (0x8410) and,
// without its depth test, over the wall (blue) too.
TEST_F(Strips, AStripDrawsInItsFramesSpaceWithItsBlendAndDepthTest) {
  const struct {
    std::int32_t blend;
    std::uint8_t z_test;
    std::uint16_t over_grey, over_wall;
  } cases[] = {
      {BLEND_ADD, 1, 0xC618, BLUE},     {BLEND_ADD, 0, 0xC618, 0x421F},    {BLEND_ALPHA, 1, 0x4208, BLUE},
      {BLEND_ALPHA, 0, 0x4208, 0x4208}, {BLEND_MODULATE, 1, 0x2104, BLUE}, {BLEND_MODULATE, 0, 0x2104, 0x0008},
  };
  for (const auto& c : cases) {
    StripVisual& s = strip({0.5f, 0, 4}, g_quad_half_100, 4, c.blend, c.z_test);
    clear_with_wall();
    ASSERT_TRUE(g_viewport->render(g_scene_frame));
    const std::string what = "blend " + std::to_string(c.blend) + " z " + std::to_string(c.z_test);
    EXPECT_EQ(at(200, 120), c.over_grey) << what;
    EXPECT_EQ(at(140, 120), c.over_wall) << what;
    EXPECT_EQ(at(119, 120), BLUE) << what;
    EXPECT_EQ(at(280, 120), GREY) << what;
    EXPECT_EQ(at(200, 39), GREY) << what;
    EXPECT_EQ(at(200, 200), GREY) << what;
    EXPECT_EQ(g_d3d_device->render_state(host::RenderState::CullMode),
              static_cast<std::uint32_t>(host::CullMode::CounterClockwise));
    EXPECT_EQ(g_d3d_device->render_state(host::RenderState::ZWriteEnable), 0u);

    // The strip left the depth as it was: a far quad drawn after it still shows over it.
    const host::TLVertex far[4] = {{190, 110, 0.9f, 1, 0xFFFFFFFF, 0, 0, 0}, {210, 110, 0.9f, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {190, 130, 0.9f, 1, 0xFFFFFFFF, 0, 0, 0}, {210, 130, 0.9f, 1, 0xFFFFFFFF, 0, 0, 0}};
    g_d3d_device->set_render_state(host::RenderState::ZEnable, 1);
    g_d3d_device->set_render_state(host::RenderState::ZWriteEnable, 1);
    g_d3d_device->set_render_state(host::RenderState::AlphaBlendEnable, 0);
    g_d3d_device->begin_scene();
    g_d3d_device->draw_primitive(host::Primitive::TriangleStrip, far, 4);
    g_d3d_device->end_scene();
    EXPECT_EQ(at(200, 120), 0xFFFF) << what;

    EffectElement& e = g_effect_slots[SLOT].elements[1];
    g_effect_slots[SLOT].frame->delete_child(e.frame);
    host::release_and_clear(e.frame);
    EXPECT_EQ(s.vertices, nullptr);
  }
}

// A blend outside the three keeps the factors the previous drawing set.
TEST_F(Strips, AnUnknownBlendKeepsThePreviousFactors) {
  set_blend_mode(g_d3d_device, BLEND_MODULATE);
  strip({0.5f, 0, 4}, g_quad_half_100, 4, 7, 1);
  clear_with_wall();
  ASSERT_TRUE(g_viewport->render(g_scene_frame));
  EXPECT_EQ(at(200, 120), 0x2104);
}

// The screen rectangle the strip touched reaches the viewport as its changed area.
TEST_F(Strips, TheClipStatusExtentsReachTheViewportsForceUpdate) {
  strip({0.5f, 0, 4}, g_quad_half_100, 4, BLEND_ADD, 0);
  ASSERT_TRUE(g_viewport->clear());
  ASSERT_TRUE(g_viewport->render(g_scene_frame));
  int x1, y1, x2, y2;
  ASSERT_TRUE(g_viewport->get_forced_update(x1, y1, x2, y2));
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({120, 40, 280, 200}));

  // Behind the camera nothing is touched, and no rectangle is marked.
  g_effect_slots[SLOT].elements[1].frame->set_position(g_scene_frame, {0, 0, -4});
  ASSERT_TRUE(g_viewport->clear());
  ASSERT_TRUE(g_viewport->render(g_scene_frame));
  EXPECT_FALSE(g_viewport->get_forced_update(x1, y1, x2, y2));
}

}  // namespace
