// A 320 × 240 5-6-5 target with its z-buffer, a few textures and a scene already begun,
// with helpers that draw screen quads and camera-space quads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "host/raster/raster.h"

namespace raster_test {

constexpr int W = 320, H = 240;
constexpr std::uint16_t RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F, WHITE = 0xFFFF, GREY = 0x8410;

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void use_layout(const host::PixelLayout& layout);

  std::uint16_t at(int x, int y) const {
    host::finish_drawing();
    return pixels_[static_cast<std::size_t>(y) * W + x];
  }
  void fill(std::uint16_t c) {
    host::finish_drawing();
    pixels_.assign(pixels_.size(), c);
  }
  bool untouched(std::uint16_t background) const;

  // A texture of w × h texels given row by row; returns its handle.
  host::TextureHandle add_texture(std::vector<std::uint16_t> texels, int w, int h, bool decal = false,
                                  std::uint16_t key = 0);
  // Screen rectangle as a strip (top-left, top-right, bottom-left, bottom-right).
  void screen_quad(float x0, float y0, float x1, float y1, std::uint32_t argb, float z = 0.5f, float u0 = 0,
                   float v0 = 0, float u1 = 1, float v1 = 1);
  // Camera looking along +z with field 1, front 1, back 100: the quad x -1..1, y -0.75..0.75
  // at z = 2 covers pixels 80..239 × 60..179.
  void use_camera();
  void camera_quad(float z = 2.0f, float u1 = 1, float v1 = 1);

  std::vector<std::uint16_t> pixels_ = std::vector<std::uint16_t>(W * H, 0);
  std::map<host::TextureHandle, std::vector<std::uint16_t>> texels_;
  std::map<host::TextureHandle, host::TextureView> textures_;
  host::RasterDevice dev_;
};

// A 2 × 2 texture: red, green on top; blue, white below.
inline std::vector<std::uint16_t> four_colours() { return {RED, GREEN, BLUE, WHITE}; }

}  // namespace raster_test
