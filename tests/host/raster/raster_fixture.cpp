/*
 * Gives the device memory to draw into and textures to read: pixels_ is the target, and texels_
 * owns the data that the views in textures_ point at. SetUp attaches the target, installs the
 * lookup from handle to view and opens a scene, so a test can draw at once. The drawing helpers
 * fail the test when the device refuses a draw.
 */
#include "tests/host/raster/raster_fixture.h"

namespace raster_test {

void RasterTest::SetUp() {
  use_layout(host::LAYOUT_565);
  dev_.set_texture_resolver([this](host::TextureHandle h, host::TextureView& v) {
    const auto it = textures_.find(h);
    if (it == textures_.end()) return false;
    v = it->second;
    return true;
  });
  dev_.set_render_state(host::RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::None));
  ASSERT_TRUE(dev_.begin_scene());
}

void RasterTest::use_layout(const host::PixelLayout& layout) {
  // The device gets a raw pointer into pixels_, so the vector must keep its size; fill() assigns
  // the same number of pixels.
  ASSERT_TRUE(dev_.set_render_target({pixels_.data(), W * 2, W, H, layout}, true));
}

bool RasterTest::untouched(std::uint16_t background) const {
  host::finish_drawing();
  for (std::uint16_t p : pixels_)
    if (p != background) return false;
  return true;
}

host::TextureHandle RasterTest::add_texture(std::vector<std::uint16_t> texels, int w, int h, bool decal,
                                            std::uint16_t key) {
  // Handles start at 1 and stay distinct as long as nothing is erased from textures_.
  const host::TextureHandle handle = static_cast<host::TextureHandle>(textures_.size() + 1);
  // Stored first, because the view below points into the map's own vector.
  texels_[handle] = std::move(texels);
  textures_[handle] = {texels_[handle].data(), w * 2, w, h, decal, key};
  return handle;
}

void RasterTest::screen_quad(float x0, float y0, float x1, float y1, std::uint32_t argb, float z, float u0, float v0,
                             float u1, float v1) {
  const host::TLVertex q[4] = {{x0, y0, z, 1, argb, 0, u0, v0},
                               {x1, y0, z, 1, argb, 0, u1, v0},
                               {x0, y1, z, 1, argb, 0, u0, v1},
                               {x1, y1, z, 1, argb, 0, u1, v1}};
  ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleStrip, q, 4));
}

void RasterTest::use_camera() {
  host::Matrix4 projection;
  host::perspective_from_field(1.0f, W, H, 1.0f, 100.0f, projection);
  dev_.set_transform(host::TransformKind::Projection, projection);
}

void RasterTest::camera_quad(float z, float u1, float v1) {
  const host::Vertex q[4] = {{-1, 0.75f, z, 0, 0, 1, 0, 0},
                             {1, 0.75f, z, 0, 0, 1, u1, 0},
                             {-1, -0.75f, z, 0, 0, 1, 0, v1},
                             {1, -0.75f, z, 0, 0, 1, u1, v1}};
  ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleStrip, q, 4));
}

}  // namespace raster_test
