/*
 * Checks the display, surface and present calls by sending frames to a capture that counts them
 * and lets single pixels be read back. The fixture installs the capture before it creates the
 * display; tests that look at frames then set a 16-bit mode, create the primary surface and
 * compare the capture before and after drawing. The present backend is set without naming a
 * display, so it is shared state: a test with its own capture swaps it in and restores the display
 * mode before that capture goes out of scope. The last test stands outside the fixture and goes
 * through a real window instead.
 */
#include "host/display/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/system/system.h"

namespace {

// A display in exclusive mode whose frames go to a FrameCapture.
class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    // The capture goes in before the display exists, so no frame can reach another backend. It
    // needs no window, which is why exclusive mode is taken with a null one.
    host::set_present_backend(&capture);
    display = host::create_display();
    ASSERT_TRUE(host::set_exclusive_mode(display, nullptr));
  }
  void TearDown() override {
    // The display goes while its backend is still installed; only then is the pointer to the
    // capture member cleared, before the fixture destroys that member.
    host::release_display(display);
    host::set_present_backend(nullptr);
  }
  host::FrameCapture capture;
  host::Display* display = nullptr;
};

TEST_F(DisplayTest, OnlyTheFourSixteenBitModesOfTheOptionsAreSet) {
  struct Mode {
    int width, height, bits;
    // Width, height and depth count together: 640x480 passes at 16 bits but not at 32, and 320x240
    // passes while 240x320 does not. Accepted modes follow one another without a restore between
    // them.
    bool accepted;
  } modes[] = {{0, 0, 16, false},    {320, 240, 16, true},  {480, 360, 16, true}, {640, 480, 16, true},
               {800, 600, 16, true}, {1024, 768, 16, false}, {640, 480, 32, false}, {240, 320, 16, false}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(testing::Message() << m.width << "x" << m.height << "x" << m.bits);
    EXPECT_EQ(host::set_display_mode(display, m.width, m.height, m.bits), m.accepted);
  }
}

TEST_F(DisplayTest, NoModeWithoutExclusiveUse) {
  // Undoes the exclusive mode taken in SetUp, so a mode that is otherwise accepted is refused, and
  // without a mode there is no primary.
  host::set_normal_mode(display);
  EXPECT_FALSE(host::set_display_mode(display, 640, 480, 16));
  EXPECT_EQ(host::create_primary_surface(display), nullptr);
}

TEST_F(DisplayTest, ThePrimaryIsShownBlackAtOnceAndEveryBlitOntoItIsPresented) {
  ASSERT_TRUE(host::set_display_mode(display, 320, 240, 16));
  host::Surface* primary = host::create_primary_surface(display);
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(host::create_primary_surface(display), nullptr) << "one primary per display";
  // Nothing has been drawn yet, so this one frame comes from creating the primary. Pixel (319,
  // 239) is the last one of the 320x240 picture.
  EXPECT_EQ(capture.frames(), 1);
  EXPECT_EQ(capture.width(), 320);
  EXPECT_EQ(capture.height(), 240);
  EXPECT_EQ(capture.pixel(319, 239), 0);

  host::Surface* back = host::attached_surface(primary, host::SurfaceKind::BACK_BUFFER);
  ASSERT_NE(back, nullptr);
  // The rectangle ends at the picture's right and bottom edges: (310, 230) lies in it and (0, 0)
  // does not. The full fill must come first or it would paint over the corner.
  const host::Rect corner{300, 200, 320, 240};
  host::fill_rect(back, nullptr, 0x001F);
  host::fill_rect(back, &corner, 0xF800);
  EXPECT_EQ(capture.frames(), 1) << "drawing on the back buffer shows nothing";
  ASSERT_TRUE(host::blit(primary, nullptr, back, nullptr, 0));
  EXPECT_EQ(capture.frames(), 2);
  EXPECT_EQ(capture.pixel(0, 0), 0x001F);
  EXPECT_EQ(capture.pixel(310, 230), 0xF800);
  EXPECT_EQ(host::surface_pixels(back).row(0)[0], 0x001F) << "the back buffer stays as it was";
  host::release_surface(back);
  host::release_surface(primary);
}

TEST_F(DisplayTest, SurfacesTakeTheDisplaysFormatAndVideoMemoryIsReportedWithinItsCap) {
  // Replaces the fixture's display through the same pointer, so TearDown releases the new one.
  // This display has neither exclusive mode nor a display mode, and creating a texture needs
  // neither.
  host::release_display(display);
  display = host::create_display(host::FORMAT_555);
  host::Surface* texture = host::create_display_surface(display, 8, 4, host::SurfaceKind::TEXTURE);
  ASSERT_NE(texture, nullptr);
  // Green has five bits in 555 and six in 565, so its mask tells the two formats apart.
  EXPECT_EQ(host::surface_format(texture).green_mask, host::FORMAT_555.green_mask);
  host::release_surface(texture);
  EXPECT_EQ(host::create_display_surface(display, 8, 4, host::SurfaceKind::PRIMARY), nullptr);
  const std::uint32_t free = host::free_video_memory(display);
  // The lower bound is 2 * 800 * 600 + 10000 = 970000 bytes, more than one 800x600 picture at 16
  // bits; the upper bound is 256 MiB.
  EXPECT_GT(free, 2u * 800 * 600 + 10000);
  EXPECT_LE(free, 256u << 20);
}

TEST_F(DisplayTest, ACaptureWithAFolderWritesEveryFrameAsABmp) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kq_display_frames";
  // Clears what an interrupted run may have left, since old frames would satisfy the checks below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  host::FrameCapture to_files(folder.string());
  host::set_present_backend(&to_files);
  ASSERT_TRUE(host::set_display_mode(display, 480, 360, 16));
  host::Surface* primary = host::create_primary_surface(display);
  host::fill_rect(primary, nullptr, 0xFFFF);
  // Frame 1 is the black picture from creating the primary, frame 2 the white fill. A row takes
  // 480 * 2 = 960 bytes, already a multiple of four, so the BMP rows need no padding: 66 + 345600
  // = 345666 bytes.
  EXPECT_EQ(std::filesystem::file_size(folder / "frame_000001.bmp"), 66u + 480 * 360 * 2);
  EXPECT_TRUE(std::filesystem::exists(folder / "frame_000002.bmp"));
  host::release_surface(primary);
  host::restore_display_mode(display);  // before the backend goes
  std::filesystem::remove_all(folder);
}

TEST_F(DisplayTest, ACaptureOfEveryThirdFrameKeepsCountingEveryFrame) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kq_display_every";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  host::FrameCapture to_files(folder.string(), 3);
  host::set_present_backend(&to_files);
  ASSERT_TRUE(host::set_display_mode(display, 320, 240, 16));
  host::Surface* primary = host::create_primary_surface(display);
  for (int i = 0; i < 7; ++i) host::fill_rect(primary, nullptr, 0xFFFF);  // after the first, black frame
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) written.push_back(entry.path().filename());
  // A directory iterator gives no particular order, so the names are sorted before they are
  // compared.
  std::sort(written.begin(), written.end());
  // One black frame and seven fills make eight. Only counts divisible by three are written, and a
  // file carries the frame's own number: 3 and 6, not 1 and 2.
  EXPECT_EQ(to_files.frames(), 8);
  EXPECT_EQ(written, (std::vector<std::string>{"frame_000003.bmp", "frame_000006.bmp"}));
  host::release_surface(primary);
  host::restore_display_mode(display);
  std::filesystem::remove_all(folder);
}

// The SDL window backend, on SDL's dummy video driver as the tests run.
TEST(SdlPresent, TheWindowBackendOpensShowsAndClosesHeadless) {
  host::set_present_backend(nullptr);
  ASSERT_TRUE(host::register_class({"KQ_DISPLAY_TEST", host::def_window_proc}));
  // The window names its class, so the class is registered first and unregistered only after the
  // window is destroyed.
  host::Window* window = host::create_window("KQ_DISPLAY_TEST", "display test", 640, 480);
  ASSERT_NE(window, nullptr);
  host::Display* display = host::create_display();
  ASSERT_TRUE(host::set_exclusive_mode(display, window));
  ASSERT_TRUE(host::set_display_mode(display, 640, 480, 16));
  host::Surface* primary = host::create_primary_surface(display);
  EXPECT_TRUE(host::fill_rect(primary, nullptr, 0x07E0));
  // The mode is restored while the primary still exists; the surface is released afterwards, and
  // before its display.
  EXPECT_TRUE(host::restore_display_mode(display));
  EXPECT_TRUE(host::restore_display_mode(display)) << "nothing left to restore is no failure";
  host::release_surface(primary);
  host::release_display(display);
  host::destroy_window(window);
  host::unregister_class("KQ_DISPLAY_TEST");
}

}  // namespace
