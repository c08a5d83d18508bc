// The story's lines: the table's rows and where the caption stands.
#include "front/dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../overlay_display.h"

namespace {

// The table's rows are checked first as CP932 bytes, for length, line breaks and a lossless trip
// through UTF-8. The display tests then draw single rows at two screen sizes and measure the box
// of white pixels they leave, which gives the caption's place and width without comparing glyphs.
TEST(DialogueLines, EveryRowIsOneLosslessLineOfAtMostSixtySixBytesWithRow107TheLongest) {
  for (int n = 0; n < DIALOGUE_LINE_COUNT; ++n) {
    SCOPED_TRACE(n);
    const std::string row = g_dialogue_lines[n];
    EXPECT_FALSE(row.empty());
    EXPECT_EQ(row.find('\n'), std::string::npos);
    if (n != 107) {
      EXPECT_LT(row.size(), 66u);
    }
    EXPECT_EQ(host::cp932_from_utf8(host::utf8_from_cp932(row)), row);
  }
  EXPECT_EQ(std::strlen(g_dialogue_lines[107]), 66u);
}

TEST(DialogueLines, TheGivenRowsHoldTheirBytes) {
  struct Case {
    int row;
    std::string bytes;
  } cases[] = {
      {0, "\x81\x40"},  // one full-width space
      {13, "!!!"},
      {34, "\xA5\xA5\xA5"},  // three half-width middle dots
      {52, "\xA5\xA5\xA5"},
      {96, "\xA5\xA5\xA5"},
      {108, "\xA5\xA5\xA5"},
      {82, host::cp932_from_utf8("－ハルトヴァイス王国城下町－")},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(g_dialogue_lines[c.row]), c.bytes) << c.row;
  EXPECT_EQ(std::string(g_dialogue_lines[82]).substr(0, 2), "\x81\x7C") << "the full-width hyphen-minus";
}

class DialogueDisplay : public OverlayDisplay {};

TEST_F(DialogueDisplay, LinesStandCentredNearTheBottomAndThePlaceCaptionsAtMidScreen) {
  struct Case {
    // Ordinary lines start at 28/30 of the height, 448 of 480 or 224 of 240; place captions start
    // at half of it.
    std::int32_t w, h, row, top;
  } cases[] = {
      {640, 480, 5, 448}, {640, 480, 82, 240}, {640, 480, 87, 240}, {640, 480, 107, 448},
      {320, 240, 5, 224}, {320, 240, 82, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " row " << c.row);
    start(c.w, c.h);
    draw_dialogue_line(c.row);
    const host::Rect box = white_box();
    const std::int32_t cell = c.w / 40;
    EXPECT_GE(box.top, c.top);
    EXPECT_LE(box.bottom, c.top + cell) << "one line, never wrapped";
    // A byte is half a cell wide, so half a line is bytes × cell / 4: row 107 gives 66 × 16 / 4 =
    // 264, at most 528 pixels in all. The tolerances below allow for blank margins inside the
    // glyphs.
    const std::int32_t half_width = static_cast<std::int32_t>(std::strlen(g_dialogue_lines[c.row])) * cell / 4;
    EXPECT_LE(std::abs((box.left + box.right) / 2 - c.w / 2), cell / 2 + 1);
    EXPECT_LE(box.right - box.left, 2 * half_width);
    EXPECT_GT(box.right - box.left, 2 * half_width - 2 * cell);
    stop();
  }
}

TEST_F(DialogueDisplay, RowZeroAndRowsOutsideTheTableDrawNothing) {
  start(640, 480);
  // Row 0 is in the table but holds only a space.
  for (std::int32_t row : {0, -1, 111, 1 << 30}) draw_dialogue_line(row);
  EXPECT_EQ(white_box().right, -1);
}

}  // namespace
