/*
 * Exercises display start-up and shutdown: measuring the screen's pixel format, opening the
 * display at the configured size, refusing sizes that cannot be used, and releasing more than
 * once. The fixture records frames and boxes, and its recorder also samples g_ddraw so that a test
 * can tell whether the release came before the message. init_direct3d and release_all work on
 * shared globals, so TearDown releases them before it unhooks the recorders.
 */
#include "platform/devices.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/options.h"
#include "platform/pictures.h"

namespace {

// Records boxes, and whether the display object still existed when each was shown.
struct DeviceBoxes : host::BoxRecorder {
  void show(const host::BoxRecord& box) override {
    // Sampled while the box is being shown, because g_ddraw is null after a failed start whichever
    // came first. Entry i belongs to boxes[i], so a test that clears one vector must clear the
    // other.
    display_up.push_back(g_ddraw != nullptr);
    BoxRecorder::show(box);
  }
  std::vector<bool> display_up;
};

// Frames captured, boxes recorded, the display size of the options.
class DevicesTest : public testing::Test {
 protected:
  void SetUp() override {
    host::set_present_backend(&capture);
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
  }
  void TearDown() override {
    release_all();
    host::set_present_backend(nullptr);
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
  }
  void screen(std::int32_t w, std::int32_t h) {
    g_screen_width = w;
    g_screen_height = h;
  }
  host::FrameCapture capture;
  DeviceBoxes boxes;
};

TEST(CheckPixelFormat, MeasuresShiftsAndBitsAndRefusesAMaskItCannotMeasure) {
  struct Case {
    const char* name;
    host::PixelFormat format;
    bool measured;
    // The values are the red, green and blue shifts, then the bit counts, then the masks. The
    // green mask 0x07E0 has its lowest set bit at position 5 and six bits set, which gives shift 5
    // and 6 bits.
    DisplayPixelFormat expected;
  } cases[] = {
      {"5-6-5", host::FORMAT_565, true, {11, 5, 0, 5, 6, 5, 0xF800, 0x07E0, 0x001F}},
      {"5-5-5", host::FORMAT_555, true, {10, 5, 0, 5, 5, 5, 0x7C00, 0x03E0, 0x001F}},
      {"a zero red mask", {0, 0x07E0, 0x001F}, false, {}},
      {"a zero blue mask", {0xF800, 0x07E0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Surface* s = host::create_surface(1, 1, c.format, host::SurfaceKind::PRIMARY);
    ASSERT_EQ(check_pixel_format(s), c.measured);
    host::release_surface(s);
    // A refused format has no expected values to compare.
    if (!c.measured) continue;
    const DisplayPixelFormat& f = g_pixel_format;
    EXPECT_EQ((std::vector<std::int32_t>{f.red_shift, f.green_shift, f.blue_shift, f.red_bits, f.green_bits, f.blue_bits}),
              (std::vector<std::int32_t>{c.expected.red_shift, c.expected.green_shift, c.expected.blue_shift,
                                         c.expected.red_bits, c.expected.green_bits, c.expected.blue_bits}));
    EXPECT_EQ(f.green_mask, c.expected.green_mask);
  }
  EXPECT_FALSE(check_pixel_format(nullptr));
}

TEST_F(DevicesTest, TheDisplayStartsInTheOptionsSizeWithABlackScreenAndABackBuffer) {
  screen(640, 480);
  ASSERT_TRUE(init_direct3d(nullptr));
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_NE(g_primary, nullptr);
  ASSERT_NE(g_back_buffer, nullptr);
  EXPECT_EQ(host::surface_width(g_back_buffer), 640);
  EXPECT_EQ(g_pixel_format.green_bits, 6);
  EXPECT_EQ(g_device_choice.zbuffer_depth, 16);
  EXPECT_EQ(g_device_choice.found, 0);
  EXPECT_EQ(g_clear_fx.fill_color, 0);
  ASSERT_EQ(capture.frames(), 1);
  EXPECT_EQ(capture.width(), 640);
  // This is the last pixel of a 640 × 480 frame, so the black fill must have reached the far
  // corner.
  EXPECT_EQ(capture.pixel(639, 479), 0);
  EXPECT_GT(get_free_video_memory(), 0u);

  release_all();
  EXPECT_EQ(g_ddraw, nullptr);
  EXPECT_EQ(g_primary, nullptr);
  EXPECT_EQ(g_back_buffer, nullptr);
  EXPECT_EQ(get_free_video_memory(), 0u);
}

TEST_F(DevicesTest, AZeroDisplaySizeFailsWithTheDisplayBoxAfterEverythingIsReleased) {
  // Besides the zero size, 1024 × 768 is refused too, and in the same way.
  for (const auto& size : {std::pair{0, 0}, std::pair{1024, 768}}) {
    boxes.boxes.clear();
    boxes.display_up.clear();
    screen(size.first, size.second);
    const int cursor = host::cursor_counter();
    EXPECT_FALSE(init_direct3d(nullptr));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "DirectDrawの初期化に失敗しました。");
    EXPECT_EQ(boxes.boxes[0].caption, "error");
    EXPECT_EQ(boxes.boxes[0].flags, host::MB_TOPMOST);
    EXPECT_FALSE(boxes.display_up[0]) << "release_all ran before the box";
    EXPECT_EQ(g_ddraw, nullptr);
    // The release inside the failed start shows the cursor once, which raises the counter by one.
    EXPECT_EQ(host::cursor_counter(), cursor + 1);
  }
}

TEST_F(DevicesTest, ReleaseAllIsHarmlessBeforeStartUpAndAgainAndShowsTheCursorEachTime) {
  reset_device_globals();
  // Gives the first release_all one timer period to end. The two later calls must leave the count
  // alone, while the cursor counter rises on all three.
  ASSERT_TRUE(host::time_begin_period(1));
  const int periods = host::active_timer_periods();
  const int cursor = host::cursor_counter();
  release_all();
  release_all();
  release_all();
  EXPECT_EQ(host::cursor_counter(), cursor + 3);
  EXPECT_EQ(host::active_timer_periods(), periods - 1) << "the one period is ended once";

  // Repeated releases must not prevent a later start.
  screen(320, 240);
  ASSERT_TRUE(init_direct3d(nullptr));
  release_all();
  release_all();
  EXPECT_EQ(g_ddraw, nullptr);
}

}  // namespace
