// The device's contract besides its pixels: scenes, targets, materials, the device list.
#include "tests/host/raster/raster_fixture.h"

namespace raster_test {
namespace {

// Goes through the states in order: a scene without a target, a target without a scene, then both.
// A draw gets through only in the last.
TEST(RasterDevice, DrawsOnlyInsideAScene) {
  std::vector<std::uint16_t> px(16 * 16, 0);
  host::RasterDevice dev;
  const host::TLVertex v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                               {16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                               {0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
  // end_scene succeeding on the next line shows that begin_scene did open a scene, so the false
  // here comes from the draw and not from the short-circuit.
  EXPECT_FALSE(dev.begin_scene() && dev.draw_primitive(host::Primitive::TriangleList, v, 3)) << "no target yet";
  ASSERT_TRUE(dev.end_scene());
  ASSERT_TRUE(dev.set_render_target({px.data(), 32, 16, 16, host::LAYOUT_565}, false));
  EXPECT_FALSE(dev.end_scene());
  EXPECT_FALSE(dev.draw_primitive(host::Primitive::TriangleList, v, 3));
  EXPECT_EQ(px[0], 0);
  ASSERT_TRUE(dev.begin_scene());
  EXPECT_FALSE(dev.begin_scene());
  // draw_primitive takes TLVertex and Vertex arrays alike, so the cast says which kind the null
  // pointer stands for.
  EXPECT_FALSE(dev.draw_primitive(host::Primitive::TriangleList, static_cast<const host::TLVertex*>(nullptr), 3));
  // Two vertices are too few for a strip triangle: the call succeeds and draws nothing.
  EXPECT_TRUE(dev.draw_primitive(host::Primitive::TriangleStrip, v, 2));
  EXPECT_EQ(px[0], 0);
  EXPECT_TRUE(dev.draw_primitive(host::Primitive::TriangleList, v, 3));
  host::finish_drawing();
  EXPECT_EQ(px[0], 0xFFFF) << "drawn without a z-buffer";
  EXPECT_TRUE(dev.end_scene());
}

TEST(RasterDevice, RefusesTargetsItCannotDrawInto) {
  std::vector<std::uint16_t> px(16 * 16);
  // Each target differs from a valid 16 × 16 one in one point. A row needs 16 * 2 = 32 bytes, so
  // 30 is short; 0x0FE0 shares bit 0x0800 with red 0xF800; 0x06E0 lacks bit 0x0100 between its set
  // bits.
  const struct {
    const char* name;
    host::RenderTarget target;
  } cases[] = {
      {"no pixels", {nullptr, 32, 16, 16, host::LAYOUT_565}},
      {"pitch shorter than a row", {px.data(), 30, 16, 16, host::LAYOUT_565}},
      {"odd pitch", {px.data(), 33, 16, 16, host::LAYOUT_565}},
      {"no height", {px.data(), 32, 16, 0, host::LAYOUT_565}},
      {"empty mask", {px.data(), 32, 16, 16, {0xF800, 0x07E0, 0}}},
      {"overlapping masks", {px.data(), 32, 16, 16, {0xF800, 0x0FE0, 0x001F}}},
      {"mask with a hole", {px.data(), 32, 16, 16, {0xF800, 0x06E0, 0x001F}}},
  };
  host::RasterDevice dev;
  for (const auto& c : cases) EXPECT_FALSE(dev.set_render_target(c.target, true)) << c.name;
  EXPECT_TRUE(dev.set_render_target({px.data(), 32, 16, 16, host::LAYOUT_555}, true));
}

TEST(RasterDevice, MaterialHandlesNameLiveMaterials) {
  host::RasterDevice dev;
  const host::MaterialHandle a = dev.create_material({1, 0, 0, 1});
  const host::MaterialHandle b = dev.create_material({0, 1, 0, 1});
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(dev.set_material(a, {0, 0, 1, 1}));
  EXPECT_FALSE(dev.set_material(0, {}));
  EXPECT_FALSE(dev.set_material(b + 5, {}));
  dev.release_material(a);
  EXPECT_FALSE(dev.set_material(a, {})) << "released";
  // Reuse means that a copy of the old handle kept past the release would now name the new
  // material.
  EXPECT_EQ(dev.create_material({}), a) << "a released handle is reused";
}

// Lit vertices take the current material's colour and alpha; a released material leaves them black.
TEST_F(RasterTest, UntransformedVerticesShowTheCurrentMaterial) {
  use_camera();
  dev_.set_render_state(host::RenderState::AlphaBlendEnable, 1);
  dev_.set_render_state(host::RenderState::SrcBlend, static_cast<std::uint32_t>(host::BlendFactor::SrcAlpha));
  dev_.set_render_state(host::RenderState::DestBlend, static_cast<std::uint32_t>(host::BlendFactor::InvSrcAlpha));
  // The quads share one depth and the z-buffer is not cleared between them, so the depth test is
  // kept out of the result.
  dev_.set_render_state(host::RenderState::ZEnable, 0);
  const host::MaterialHandle m = dev_.create_material({1, 0, 0, 1});
  dev_.set_current_material(m);
  fill(BLUE);
  camera_quad();
  EXPECT_EQ(at(160, 120), RED);
  // The change reaches the current material without selecting it again. Alpha 0 weighs the quad by
  // 0 and the picture by 1, which leaves blue.
  ASSERT_TRUE(dev_.set_material(m, {1, 0, 0, 0}));
  fill(BLUE);
  camera_quad();
  EXPECT_EQ(at(160, 120), BLUE) << "material alpha 0";
  dev_.release_material(m);
  // With blending off the quad replaces the picture, so the black shows as 0 instead of leaving
  // blue.
  dev_.set_render_state(host::RenderState::AlphaBlendEnable, 0);
  fill(BLUE);
  camera_quad();
  EXPECT_EQ(at(160, 120), 0);
}

TEST(RasterDevices, OnlyTheRgbSoftwareDeviceIsOffered) {
  std::vector<host::DeviceInfo> offered;
  host::enum_devices([&](const host::DeviceInfo& d) {
    offered.push_back(d);
    return true;
  });
  // Stops on a wrong count, since offered[0] is read below.
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].id, host::DeviceId::Rgb);
  EXPECT_EQ(offered[0].hardware.color_model, 0u) << "not a hardware device";
  EXPECT_TRUE(offered[0].software.zbuffer_depths & host::DEPTH_16);
  EXPECT_EQ(host::create_raster_device(host::DeviceId::Ramp), nullptr);
  EXPECT_EQ(host::create_raster_device(host::DeviceId::Mmx), nullptr);
  EXPECT_NE(host::create_raster_device(host::DeviceId::Rgb), nullptr);
}

}  // namespace
}  // namespace raster_test
