#include "host/text/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t PAPER = 0x0841;  // a background no text colour here turns into

// The game's font request at a cell height of h pixels.
host::Font* game_font(int h) {
  return host::create_font({h, host::FW_NORMAL, false, host::SHIFTJIS_CHARSET, host::FIXED_PITCH | host::FF_MODERN,
                            "ＭＳ ゴシック"});
}

// A surface filled with PAPER, and a context on it with the game's font and white transparent text.
class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    font = game_font(H);
    ASSERT_NE(font, nullptr);
    surface = host::create_surface(200, 100, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
    fresh_context();
  }
  // Blank paper and a new context on it, as every overlay takes one.
  void fresh_context() {
    if (dc) host::release_dc(surface, dc);
    host::fill_rect(surface, nullptr, PAPER);
    dc = host::get_dc(surface);
    ASSERT_NE(dc, nullptr);
    host::select_font(dc, font);
    host::set_text_color(dc, 0x00FFFFFF);
    host::set_bk_mode(dc, host::TRANSPARENT);
  }
  void TearDown() override {
    host::release_dc(surface, dc);
    host::release_surface(surface);
    host::delete_font(font);
  }
  // The box of pixels that differ from PAPER; every one of them must be `ink`.
  host::Rect inked_box(std::uint16_t ink) {
    host::Rect box{1000, 1000, -1, -1};
    const host::SurfacePixels px = host::surface_pixels(surface);
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) {
        const std::uint16_t p = px.row(y)[x];
        if (p == PAPER) continue;
        EXPECT_EQ(p, ink) << "at " << x << "," << y;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    return box;
  }
  static constexpr int H = 16;
  host::Font* font = nullptr;
  host::Surface* surface = nullptr;
  host::DeviceContext* dc = nullptr;
};

TEST_F(TextTest, TheGamesFaceResolvesToAnInstalledJapaneseGothic) {
  EXPECT_EQ(host::font_family(font), "IPAGothic");
  EXPECT_EQ(host::font_height(font), H);
}

TEST_F(TextTest, ALineCoversOnlyTextColourPixelsInsideTheBoxOfItsAlignment) {
  // "A" is one byte (half a cell wide), "あ" two (a whole cell): 8 + 16 + 8 pixels.
  const std::string text = host::cp932_from_utf8("AあA");
  ASSERT_EQ(text.size(), 4u);
  constexpr int WIDTH = H / 2 + H + H / 2;
  struct Case {
    std::uint32_t align;
    int left;  // of the expected box, for an anchor at x = 100
  } cases[] = {{host::TA_LEFT, 100}, {host::TA_RIGHT, 100 - WIDTH}, {host::TA_CENTER, 100 - WIDTH / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    fresh_context();
    host::set_text_align(dc, c.align | host::TA_TOP);
    ASSERT_TRUE(host::text_out(dc, 100, 30, text.data(), int(text.size())));
    const host::Rect box = inked_box(0xFFFF);
    EXPECT_GE(box.left, c.left);
    EXPECT_LE(box.right, c.left + WIDTH);
    EXPECT_GE(box.top, 30);
    EXPECT_LE(box.bottom, 30 + H);
    EXPECT_GT(box.right - box.left, WIDTH / 2) << "the text was drawn";
  }
}

TEST_F(TextTest, TextIsClippedToTheSurface) {
  // The surface's rows are exactly 200 pixels apart, so a pixel written past the left or right
  // edge would land at the other end of the row above or below, inside the surface.
  ASSERT_EQ(host::surface_pixels(surface).pitch, 200 * 2);
  const std::string text = host::cp932_from_utf8("ゾンビ");  // three cells: 48 pixels
  struct Case {
    const char* name;
    int x, y;
    host::Rect inside;  // where the visible part of the line lies
  } cases[] = {
      {"left edge", -20, 40, {0, 40, 3 * H - 20, 40 + H}},
      {"right edge", 200 - 20, 40, {200 - 20, 40, 200, 40 + H}},
      {"top edge", 10, -10, {10, 0, 10 + 3 * H, H - 10}},
      {"bottom edge", 10, 100 - 5, {10, 100 - 5, 10 + 3 * H, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_context();
    EXPECT_TRUE(host::text_out(dc, c.x, c.y, text.data(), int(text.size())));
    const host::Rect box = inked_box(0xFFFF);
    EXPECT_LT(box.left, box.right) << "the visible part was drawn";
    EXPECT_GE(box.left, c.inside.left);
    EXPECT_GE(box.top, c.inside.top);
    EXPECT_LE(box.right, c.inside.right);
    EXPECT_LE(box.bottom, c.inside.bottom);
  }
}

TEST_F(TextTest, DrawTextBreaksAtLineFeedsAndWrapsAtTheRightEdge) {
  struct Case {
    const char* name;
    const char* utf8;
    int width;  // of the rectangle
    int lines;
  } cases[] = {
      {"fits", "AAAA BBBB", 200, 1},
      {"line feed", "AA\nBB", 200, 2},
      {"carriage return and line feed", "AA\r\nBB", 200, 2},
      {"wrap between words", "AAAA BBBB", 6 * H / 2, 2},
      {"a word longer than the line", "AAAAAAAA", 3 * H / 2, 3},
      {"Japanese wraps between characters", "あいうえおかきく", 3 * H, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_context();
    const std::string text = host::cp932_from_utf8(c.utf8);
    const host::Rect rect{10, 5, 10 + c.width, 100};
    EXPECT_EQ(host::draw_text(dc, text.c_str(), -1, rect, host::DT_WORDBREAK), c.lines * H);
    const host::Rect box = inked_box(0xFFFF);
    EXPECT_GE(box.left, rect.left);
    EXPECT_LE(box.right, rect.right);
    EXPECT_GT(box.bottom, rect.top + (c.lines - 1) * H) << "the last line holds text";
    EXPECT_LE(box.bottom, rect.top + c.lines * H);
  }
}

TEST_F(TextTest, DrawTextIsClippedToItsRectangle) {
  const std::string text = host::cp932_from_utf8("あいうえお\nかきくけこ");
  const host::Rect rect{10, 10, 10 + 2 * H, 10 + H + H / 2};
  host::draw_text(dc, text.c_str(), -1, rect, 0);
  const host::Rect box = inked_box(0xFFFF);
  EXPECT_LE(box.right, rect.right);
  EXPECT_LE(box.bottom, rect.bottom);
}

TEST(DeviceContext, ANewContextDrawsBlackOnAnOpaqueWhiteBoxWithTheStockFont) {
  host::Surface* s = host::create_surface(300, 40, host::FORMAT_565, host::SurfaceKind::PRIMARY);
  host::fill_rect(s, nullptr, PAPER);
  host::DeviceContext* dc = host::get_dc(s);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(host::get_dc(s), nullptr) << "the context holds the surface's lock";
  EXPECT_FALSE(host::fill_rect(s, nullptr, 0));
  const char* text = "Max = 0/sec  Min = 100/sec fps";
  host::text_out(dc, 0, 0, text, int(std::strlen(text)));
  host::release_dc(s, dc);
  const host::SurfacePixels px = host::surface_pixels(s);
  int white = 0, black = 0;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      white += px.row(y)[x] == 0xFFFF;
      black += px.row(y)[x] == 0x0000;
    }
  EXPECT_GT(white, black);
  EXPECT_GT(black, 0);
  EXPECT_EQ(px.row(0)[0], 0xFFFF);
  EXPECT_EQ(px.row(39)[299], PAPER);
  host::release_surface(s);
}

TEST(Cp932, ConvertsBothWaysAndDropsWhatItCannotMap) {
  EXPECT_EQ(host::cp932_from_utf8("ゾンビ"), "\x83\x5D\x83\x93\x83\x72");
  EXPECT_EQ(host::utf8_from_cp932("\x83\x5D\x83\x93\x83\x72"), "ゾンビ");
  EXPECT_EQ(host::cp932_from_utf8("A\xF0\x9F\x98\x80" "B"), "AB");
}

}  // namespace
