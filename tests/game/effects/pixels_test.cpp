// What the effects look like through the device, with the stand-in textures.
#include "effect_fixture.h"
#include "game/effect_numbers.h"
#include "game/resources.h"

namespace {

// The 16-bit pixels of the background 0xFF808080 and the wall 0xFF0000FF: five bits of red, six of
// green, five of blue.
constexpr std::uint16_t GREY = 0x8410, BLUE = 0x001F;

class EffectPixels : public Effects {
 protected:
  // The base set-up must run first, since it starts the devices that own the back buffer.
  void SetUp() override {
    Effects::SetUp();
    load_all_textures();
    pixels_ = host::surface_pixels(g_back_buffer);
  }

  // The scene over a grey picture, or over an opaque blue wall right in front of the camera.
  void render(bool wall = false) {
    g_scene_frame->set_scene_background(0xFF808080);
    ASSERT_TRUE(g_viewport->clear());
    if (wall) {
      // Drawn after the clear and before the scene, at depth 0.01 with depth writes on, so
      // whatever the scene depth-tests fails behind it.
      const host::TLVertex quad[4] = {{0, 0, 0.01f, 1, 0xFF0000FF, 0, 0, 0}, {320, 0, 0.01f, 1, 0xFF0000FF, 0, 0, 0},
                                      {0, 240, 0.01f, 1, 0xFF0000FF, 0, 0, 0}, {320, 240, 0.01f, 1, 0xFF0000FF, 0, 0, 0}};
      g_d3d_device->set_render_state(host::RenderState::TextureHandle, 0);
      g_d3d_device->set_render_state(host::RenderState::ZEnable, 1);
      g_d3d_device->set_render_state(host::RenderState::ZWriteEnable, 1);
      g_d3d_device->set_render_state(host::RenderState::AlphaBlendEnable, 0);
      g_d3d_device->begin_scene();
      g_d3d_device->draw_primitive(host::Primitive::TriangleStrip, quad, 4);
      g_d3d_device->end_scene();
    }
    ASSERT_TRUE(g_viewport->render(g_scene_frame));
  }
  std::uint16_t at(int x, int y) const { return pixels_.row(y)[x]; }
  // Counts over the whole 320 × 240 buffer, so 76800 at most.
  int count_unlike(std::uint16_t colour) const {
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) n += at(x, y) != colour;
    return n;
  }
  // GREY gives 32 out of 63, leaving room to see both darkening and brightening.
  static int green(std::uint16_t p) { return (p >> 5) & 63; }

  host::SurfacePixels pixels_;
};

TEST_F(EffectPixels, TheBlobShadowDarkensWhatIsUnderIt) {
  // Looking straight down on the hero at the origin puts the shadow at the screen's centre, pixel
  // (160, 120).
  g_camera_frame->set_position(g_scene_frame, {0, 4, 0});
  g_camera_frame->set_orientation(g_scene_frame, {0, -1, 0}, {0, 0, 1});
  start_effect(EFFECT_SHADOW);
  update_shadow(0);
  render();
  EXPECT_LT(green(at(160, 120)), green(GREY));  // the dark disc multiplies the grey
  EXPECT_EQ(at(2, 2), GREY);                    // outside the quad
}

TEST_F(EffectPixels, AnAdditiveSparkBrightensAndFadesToNothing) {
  g_camera_frame->set_position(g_scene_frame, {0, 1, -4});
  start_effect(EFFECT_HIT_SPARK);
  tick();
  render();
  EXPECT_GT(count_unlike(GREY), 100);
  EXPECT_GT(green(at(160, 120)), green(GREY));
  // Brings the total to 58 ticks: the spark is unbuilt at the 60th, so it is still in the scene
  // here but adds no light.
  for (int t = 2; t < 59; ++t) tick();
  ASSERT_NE(slot(EFFECT_HIT_SPARK).frame, nullptr);
  render();
  EXPECT_EQ(count_unlike(GREY), 0);
}

TEST_F(EffectPixels, NumbersShowThroughTheSceneAndSparksDoNot) {
  g_camera_frame->set_position(g_scene_frame, {0, 1, -4});
  start_damage_number(0, 888);
  tick();
  render(true);
  EXPECT_GT(count_unlike(BLUE), 20);
  // A number rises for 24 ticks and then parks, so only the spark could change the wall in the
  // next picture.
  for (int t = 0; t < 30; ++t) tick();  // the number has ended
  start_effect(EFFECT_HIT_SPARK);
  tick();
  render(true);
  EXPECT_EQ(count_unlike(BLUE), 0);
}

}  // namespace
