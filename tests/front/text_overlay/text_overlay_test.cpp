/*
 * Checks the white text laid over the back buffer by its pixels: the font's size, where an enemy's
 * name and the clear statistics stand, and the cases that draw nothing. The display tests call
 * start, set the game's globals, draw and then measure white_box, relying on a back buffer that is
 * black until text reaches it. The name table and the formatted lines are compared as strings,
 * without a display.
 */
#include "front/text_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/results_scene.h"
#include "game/actor.h"
#include "game/options.h"
#include "platform/devices.h"

namespace {

constexpr std::uint16_t WHITE = 0xFFFF;

// The display of one screen option, its frames captured, and the game font made for it.
class TextOverlayTest : public testing::Test {
 protected:
  void start(std::int32_t w, std::int32_t h) {
    host::set_present_backend(&capture);
    g_screen_width = w;
    g_screen_height = h;
    ASSERT_TRUE(init_direct3d(nullptr));
    create_game_font();
    ASSERT_NE(g_font, nullptr);
  }
  void TearDown() override {
    delete_game_font();
    release_all();
    host::set_present_backend(nullptr);
  }
  // The box of the back buffer's non-black pixels; every one of them must be white.
  host::Rect white_box() {
    // Starting inverted lets the first lit pixel set all four sides; with none, right stays -1,
    // which the tests read as nothing drawn. Right and bottom are exclusive: a lone pixel at (3,
    // 5) gives {3, 5, 4, 6}.
    host::Rect box{1 << 20, 1 << 20, -1, -1};
    const host::SurfacePixels px = host::surface_pixels(g_back_buffer);
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) {
        if (!px.row(y)[x]) continue;
        EXPECT_EQ(px.row(y)[x], WHITE) << "at " << x << "," << y;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    return box;
  }
  host::FrameCapture capture;
};

TEST_F(TextOverlayTest, TheFontIsAFortiethOfTheScreenWidthHigh) {
  start(320, 240);
  EXPECT_EQ(host::font_height(g_font), 8);
  // TearDown runs once per test, so the first font and display are released here before start
  // makes the second pair.
  delete_game_font();
  release_all();
  start(800, 600);
  EXPECT_EQ(host::font_height(g_font), 20);
}

TEST_F(TextOverlayTest, TheEnemyNameEndsAtItsAnchorAndStandsBelowIt) {
  start(640, 480);
  g_actors[2].kind = 4;
  draw_enemy_name(2);
  const host::Rect box = white_box();
  EXPECT_LE(box.right, 35 * 640 / 40);
  EXPECT_GE(box.right, 35 * 640 / 40 - 4);
  EXPECT_GE(box.top, 3 * 480 / 60);
  EXPECT_LE(box.bottom, 3 * 480 / 60 + 16);
  // Five full-width characters, one cell each.
  EXPECT_GE(box.left, 35 * 640 / 40 - 5 * 16);
  // With the anchor at column 560, five characters must begin at 480 to 495; four would begin at
  // 496 or later.
  EXPECT_LT(box.left, 35 * 640 / 40 - 4 * 16);
}

TEST_F(TextOverlayTest, AKindOutsideTheNameTableDrawsNothing) {
  start(320, 240);
  for (std::int32_t kind : {-1, 8}) {
    g_actors[1].kind = kind;
    draw_enemy_name(1);
  }
  draw_enemy_name(4);
  EXPECT_EQ(white_box().right, -1);
}

TEST(EnemyNames, RowsHoldTheNamesAsShiftJis) {
  EXPECT_EQ(host::utf8_from_cp932(g_enemy_names[0]), "ゾンビ");
  EXPECT_EQ(host::utf8_from_cp932(g_enemy_names[4]), "ヴェロック");
  EXPECT_EQ(host::utf8_from_cp932(g_enemy_names[7]), "セドラ");
  EXPECT_EQ(std::string(g_enemy_names[1]), host::cp932_from_utf8("デュラハン"));
}

TEST(ClearStats, TimesAndCountsAreFormattedAsThePrintfDoes) {
  struct Case {
    // 4294967295 ms is 1193 hours, 2 minutes and 47 seconds, of which the hours show only their
    // last two digits, 93. Part seconds are dropped, so 59999 gives 59.
    std::uint32_t ms;
    std::int32_t kills;
    // Of the values tried, 1 adds the reward line; 2 leaves it out just as 0 does.
    std::int32_t unlocked;
    std::vector<std::string> lines;
  } cases[] = {
      {3600000 + 23 * 60000 + 4000, 12, 0, {"クリアタイム    1'  23'   4", "倒した敵の数   12"}},
      {4294967295u, 0, 0, {"クリアタイム   93'   2'  47", "倒した敵の数    0"}},
      {0, 10000, 1, {"クリアタイム    0'   0'   0", "倒した敵の数 10000", "Get New Item !!!"}},
      {59999, -5, 2, {"クリアタイム    0'   0'  59", "倒した敵の数   -5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    g_clear_time_ms = c.ms;
    g_kill_count = c.kills;
    g_clear_item_unlocked = c.unlocked;
    ClearStatLines stats;
    format_clear_stats(stats);
    std::vector<std::string> lines;
    for (int i = 0; i < stats.count; ++i) lines.push_back(host::utf8_from_cp932(stats.lines[i]));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(TextOverlayTest, TheClearStatsStartAtAFifthOfTheWidthOnTheirRows) {
  start(800, 600);
  g_clear_time_ms = 1000;
  g_kill_count = 3;
  g_clear_item_unlocked = 1;
  draw_clear_stats();
  const host::Rect box = white_box();
  EXPECT_GE(box.left, 8 * 800 / 40);
  EXPECT_LT(box.left, 8 * 800 / 40 + 10);
  EXPECT_GE(box.top, 8 * 600 / 30);
  // A row is 20 pixels here, so the reward line lies within 220 to 240.
  EXPECT_GT(box.bottom, 11 * 600 / 30) << "the reward line is drawn";
  EXPECT_LE(box.bottom, 12 * 600 / 30);
}

TEST_F(TextOverlayTest, WithoutTheBackBuffersContextNothingIsDrawn) {
  start(320, 240);
  host::SurfacePixels px;
  ASSERT_TRUE(host::lock_surface(g_back_buffer, px));
  EXPECT_EQ(begin_overlay_text(TEXT_WHITE, host::TA_LEFT), nullptr);
  draw_clear_stats();
  host::unlock_surface(g_back_buffer);
  EXPECT_EQ(white_box().right, -1);
}

}  // namespace
