#include "platform/fps_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/options.h"
#include "platform/devices.h"

namespace {

// A 320 × 240 display whose frames are captured, the fake clock, scripted keys and recorded boxes.
class FpsMeterTest : public testing::Test {
 protected:
  void SetUp() override {
    host::set_present_backend(&capture);
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
    host::set_clock(&clock);
    host::set_input(&keys);
    g_screen_width = 320;
    g_screen_height = 240;
    ASSERT_TRUE(init_direct3d(nullptr));
  }
  void TearDown() override {
    release_all();
    host::set_present_backend(nullptr);
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
    host::set_clock(nullptr);
    host::set_input(nullptr);
  }
  // Renders frames every `step` ms for `ms` ms with F held or not, as the scenes call the meter.
  void frames(std::uint32_t ms, std::uint32_t step, bool f_down) {
    if (f_down) keys.press('F');
    else keys.release('F');
    for (std::uint32_t t = 0; t < ms; t += step) {
      update_fps_meter();
      clock.sleep_ms(step);
    }
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const host::BoxRecord& box : boxes.boxes) out.push_back(box.text);
    return out;
  }
  host::FrameCapture capture;
  host::BoxRecorder boxes;
  host::FakeClock clock{5000};
  host::ScriptedInput keys;
};

TEST_F(FpsMeterTest, ReleasingBeforeTheFirstSecondEndsShowsNoCompletedWindow) {
  frames(600, 10, true);
  EXPECT_TRUE(boxes.boxes.empty());
  frames(10, 10, false);
  ASSERT_EQ(texts(), std::vector<std::string>{"Max = 0/sec  Min = 100/sec fps"});
  EXPECT_EQ(boxes.boxes[0].caption, "RESULT");
  EXPECT_EQ(boxes.boxes[0].flags, host::MB_TOPMOST);
  EXPECT_EQ(g_fps_measuring, 0);
}

TEST_F(FpsMeterTest, OnlyCompletedWindowsCountAndTheResultIsWrittenOnTheScreen) {
  frames(1000, 10, true);  // 100 frames in the first second
  frames(1000, 20, true);  // 50 in the second
  frames(600, 100, true);  // 6 in a window that is still open at the release
  const int shown = capture.frames();
  frames(100, 100, false);
  EXPECT_EQ(texts(), std::vector<std::string>{"Max = 100/sec  Min = 50/sec fps"});
  EXPECT_EQ(capture.frames(), shown + 1) << "the text goes straight onto the visible screen";
  EXPECT_NE(capture.pixel(0, 0), 0);
  EXPECT_EQ(capture.pixel(319, 239), 0);
}

TEST_F(FpsMeterTest, ReleasedEarlyInAWindowTheMeterCountsOnUntilHalfASecondHasPassed) {
  frames(1200, 10, true);  // the second window began 200 ms ago
  frames(250, 10, false);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(g_fps_measuring, 1);
  frames(100, 10, false);
  EXPECT_EQ(texts(), std::vector<std::string>{"Max = 100/sec  Min = 100/sec fps"});
  frames(500, 10, false);
  EXPECT_EQ(boxes.boxes.size(), 1u) << "idle again";
  frames(10, 10, true);
  EXPECT_EQ(g_fps_measuring, 1) << "F starts a new measurement";
}

}  // namespace
