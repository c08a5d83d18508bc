// The display of one screen option with its frames captured and the game font made for it, for
// the tests of the text overlays, and the boxes of the back buffer's pixels of one colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "front/text_overlay.h"
#include "game/options.h"
#include "host/display/display.h"
#include "platform/devices.h"

constexpr std::uint16_t PIXEL_WHITE = 0xFFFF;
constexpr std::uint16_t PIXEL_BLACK = 0x0000;

class OverlayDisplay : public testing::Test {
 protected:
  void start(std::int32_t w, std::int32_t h) {
    host::set_present_backend(&capture_);
    g_screen_width = w;
    g_screen_height = h;
    ASSERT_TRUE(init_direct3d(nullptr));
    create_game_font();
    ASSERT_NE(g_font, nullptr);
  }
  void stop() {
    delete_game_font();
    release_all();
  }
  void TearDown() override {
    stop();
    host::set_present_backend(nullptr);
  }
  // The box of the back buffer's pixels that pass `test`; right -1 when there are none.
  static host::Rect box_of(const std::function<bool(std::uint16_t)>& test, const host::Rect* within = nullptr) {
    host::Rect box{1 << 20, 1 << 20, -1, -1};
    const host::SurfacePixels px = host::surface_pixels(g_back_buffer);
    const host::Rect all{0, 0, px.width, px.height};
    const host::Rect r = within ? *within : all;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (test(px.row(y)[x]))
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box;
  }
  static host::Rect colour_box(std::uint16_t colour, const host::Rect* within = nullptr) {
    return box_of([colour](std::uint16_t p) { return p == colour; }, within);
  }
  // Every pixel is black or white: the box of the white ones.
  static host::Rect white_box() {
    box_of([](std::uint16_t p) {
      EXPECT_TRUE(p == PIXEL_WHITE || p == PIXEL_BLACK) << p;
      return false;
    });
    return colour_box(PIXEL_WHITE);
  }
  host::FrameCapture capture_;
};
