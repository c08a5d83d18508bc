// A 320 × 240 5-6-5 raster device with its z-buffer, the retained-mode device drawing through
// it, a root frame with the camera at its origin looking along +z, and a viewport over the
// whole picture with field 1, front 1 and back 100: a quad from x -1 to 1 and y -0.75 to 0.75
// at z 2 covers pixels 80..239 × 60..179.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/scene/scene.h"

namespace render_test {

constexpr int W = 320, H = 240;
constexpr std::uint16_t BLACK = 0x0000, RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F, WHITE = 0xFFFF;

// An axis-aligned quad facing the camera at depth z, textured 0..1 from its top-left corner.
struct Quad {
  float x0 = -1, y0 = 0.75f, x1 = 1, y1 = -0.75f, z = 2;
  std::uint32_t face_argb = 0xFFFFFFFF;  // the material's face colour: its alpha is the face's
  host::Colour emissive{1, 1, 1};
  std::string texture = "";  // a name in the test's picture table; empty: untextured
};

class SceneRender : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::uint16_t at(int x, int y) const {
    host::finish_drawing();
    return pixels_[static_cast<std::size_t>(y) * W + x];
  }
  void add_picture(const std::string& name, int w, int h, std::vector<std::uint16_t> pixels);
  host::MeshBuilder* load_quad(const Quad& q);  // the caller's reference
  // A new frame under `parent` at `position`, carrying `visual` (the frame takes its reference).
  host::Frame* hang(host::Visual* visual, host::Vector position, host::Frame* parent = nullptr);
  // The root's background, then a clear and a render of the root; the render's result.
  bool draw(std::uint32_t background = 0xFF000000u);

  std::vector<std::uint16_t> pixels_ = std::vector<std::uint16_t>(W * H, 0);
  host::RasterDevice raster_;
  // Textures outside the scene, resolved by handle as the game's texture surfaces are.
  std::map<host::TextureHandle, std::vector<std::uint16_t>> others_;
  host::Device* device_ = nullptr;
  host::Frame* root_ = nullptr;
  host::Frame* camera_ = nullptr;
  host::Viewport* viewport_ = nullptr;

 private:
  std::map<std::string, host::TextureImage> pictures_;
  int objects_before_ = 0;
};

}  // namespace render_test
