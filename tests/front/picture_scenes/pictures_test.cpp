// The picture store (full records, surface-only records, release) and the frame step that the
// 2D scenes share, on the fake clock.
#include <filesystem>

#include "front/pictures.h"
#include "game/options.h"
#include "game/resources.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "platform/winmain.h"
#include "tests/front/picture_scenes/scene_fixture.h"

namespace {

namespace fs = std::filesystem;

// The display is 640 x 480 while full pictures are 320 x 240, so a record's picture rectangles and
// screen rectangles cannot be confused: a mix-up of the two pairs shows as a wrong right or bottom
// edge.
class PictureStoreTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start_display(host::FORMAT_565, 640, 480);
  }
  // The list is cleared at the end so that a loop can call this once per case and still expect
  // exactly one box. A wrong count returns from this helper alone, before the clearing, and the
  // calling test goes on.
  void expect_one_read_box() {
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Failed to ReadBmp");
    EXPECT_EQ(boxes.boxes[0].caption, "");
    EXPECT_EQ(boxes.boxes[0].flags, host::MB_TOPMOST);
    boxes.boxes.clear();
  }
  void expect_empty(std::int32_t id) {
    EXPECT_EQ(g_pictures[id].surface, nullptr);
    EXPECT_EQ(g_pictures[id].pixels, nullptr);
    EXPECT_EQ(g_pictures[id].loaded, 0);
  }
};

TEST_F(PictureStoreTest, AFullRecordHoldsTheSurfaceItsRectanglesAndAPixelCopy) {
  // Red steps by 8 and green by 4, so each channel is exact in 5-6-5 and no rounding enters the
  // comparison. Pixel (9, 1) is 0x080080, stored as 0x0810. Green follows y, so a picture loaded
  // upside down fails at rows 0 and 239.
  write_file("pic/a", bmp24(320, 240, [](int x, int y) { return Colour((x & 0xF8) << 16 | (y & 0xFC) << 8 | 0x80); }));
  ASSERT_TRUE(load_full_picture(3, "pic/a"));
  const Picture& p = g_pictures[3];
  EXPECT_EQ(p.loaded, 1);
  for (const host::Rect* r : {&p.src_rects[0], &p.dest_rects[0]})
    EXPECT_TRUE(r->left == 0 && r->top == 0 && r->right == 320 && r->bottom == 240);
  for (const host::Rect* r : {&p.src_rects[1], &p.dest_rects[1]})
    EXPECT_TRUE(r->left == 0 && r->top == 0 && r->right == g_screen_width && r->bottom == g_screen_height);
  // The surface is read through its own row pointers, while the copy is indexed as y * 320 + x:
  // the copy must be packed without gaps whatever the surface's row length is.
  const host::SurfacePixels px = host::surface_pixels(p.surface);
  for (int y : {0, 1, 239})
    for (int x : {0, 9, 319}) {
      EXPECT_EQ(p.pixels[y * 320 + x], px.row(y)[x]);
      EXPECT_EQ(p.pixels[y * 320 + x], rgb565(Colour((x & 0xF8) << 16 | (y & 0xFC) << 8 | 0x80)));
    }
  std::uint16_t low, high;
  EXPECT_TRUE(host::get_color_key(p.surface, low, high));
  // a record already loaded is skipped: the file is not read again
  write_picture("pic/a", 0xFF0000);
  // The file is now red, so a second read would put 0xF800 in the first pixel; the old 0x0010
  // shows that the loaded flag stopped it.
  ASSERT_TRUE(load_full_picture(3, "pic/a"));
  EXPECT_EQ(g_pictures[3].pixels[0], rgb565(0x000080));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PictureStoreTest, AMissingOrWrongSizedPictureFailsWithItsBoxAndLeavesNothingLoaded) {
  struct Case {
    const char* name;
    bool words;  // loaded as the title's 96 x 42 words, surface only
    std::int32_t width, height;  // 0: no file
  } cases[] = {
      {"missing full record", false, 0, 0},      {"full record too small", false, 32, 24},
      {"full record one row short", false, 320, 239}, {"full record one column wide", false, 321, 240},
      {"full record as big as the screen of 640", false, 640, 480},
      {"missing words", true, 0, 0},             {"words of a full record's size", true, 320, 240},
      {"words one row short", true, 96, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("pic");
    // The folder exists in the missing-file cases too, so that the file alone is absent.
    fs::create_directories("pic");
    if (c.width) write_picture("pic/x", 0x808080, c.width, c.height);
    EXPECT_FALSE(c.words ? load_picture_surface(6, "pic/x", 96, 42) : load_full_picture(1, "pic/x"));
    expect_one_read_box();
    expect_empty(c.words ? 6 : 1);
    // A failed load of a missing file is expected to leave an empty file of that name behind.
    if (!c.width) {
      ASSERT_TRUE(fs::exists("pic/x"));
      EXPECT_EQ(fs::file_size("pic/x"), 0u);
    }
  }
  // Record 6 has just failed to load several times; a file of the right size must still go into
  // it, with a surface and no pixel copy.
  write_picture("pic/x", 0x808080, 96, 42);
  EXPECT_TRUE(load_picture_surface(6, "pic/x", 96, 42));
  EXPECT_EQ(g_pictures[6].loaded, 1);
  EXPECT_EQ(g_pictures[6].pixels, nullptr);
}

TEST_F(PictureStoreTest, ReleaseEmptiesEveryRecordAndMayRunAgain) {
  write_picture("pic/a", 0x808080);
  ASSERT_TRUE(load_full_picture(0, "pic/a"));
  ASSERT_TRUE(load_full_picture(19, "pic/a"));
  // Release has to go by the surface pointer here, since the loaded flag of this record is still
  // 0.
  g_pictures[7].surface = create_offscreen_surface(4, 4, false);  // left by a load that went wrong, not loaded
  // This call must empty record 0 and leave record 19 alone; the full release below takes the
  // rest, and its second run meets records that are already empty.
  release_pictures(1);
  expect_empty(0);
  EXPECT_EQ(g_pictures[19].loaded, 1);
  release_game_resources();
  release_game_resources();
  for (std::int32_t id = 0; id < PICTURE_COUNT; ++id) expect_empty(id);
}

// A phase that records what the frame step let it see.
struct PhaseProbe {
  // The phase table takes a plain static function, so what it sees and what it should do are kept
  // in static members. They outlive a test, which is why the fixture's SetUp resets the ones that
  // steer or count.
  static inline int runs = 0;
  static inline std::uint32_t seen_ms = 0;
  static inline bool result = true;
  static inline bool release_display = false;
  static bool run() {
    ++runs;
    seen_ms = host::time_get_time();
    // The fill marks the back buffer, so a captured pixel of 0x1234 proves that this phase's
    // drawing was presented.
    if (g_back_buffer) host::fill_rect(g_back_buffer, nullptr, 0x1234);
    // The release comes after the fill and before the return, so the frame step gets its result
    // with the display already gone.
    if (release_display) release_all();
    return result;
  }
};
const PicturePhase PROBE_PHASES[1] = {PhaseProbe::run};
const std::int32_t PROBE_PHASE = 0;

class FrameStepTest : public PictureStoreTest {
 protected:
  void SetUp() override {
    PictureStoreTest::SetUp();
    PhaseProbe::runs = 0;
    PhaseProbe::result = true;
    PhaseProbe::release_display = false;
  }
  // Messages are taken off the queue up to the first quit for the game's window, so a second call
  // does not find the same quit again.
  bool quit_posted() {
    host::Message m;
    while (host::peek_message(m))
      if (m.id == host::WM_QUIT && m.window == g_hwnd) return true;
    return false;
  }
};

// The wait ends once a whole number of milliseconds at least the frame time has passed; the
// frame's time is then read afresh, and the difference is unsigned.
TEST_F(FrameStepTest, AFrameWaitsItsWholeFrameTimeAndKeepsAFreshReadingAsItsTime) {
  // Each busy-wait read moves the fake clock on by 1 ms. From 5016 the wait reads 16 ms, too
  // short, then 17, which is enough, and the fresh reading gives 5018. When late, 5040 passes at
  // once and 5041 is kept. Across the wrap, 5 - 0xFFFFFFF0 is 21 unsigned.
  struct Case {
    const char* name;
    double frame_ms;
    std::uint32_t now, last;
    std::uint32_t expected_last;
  } cases[] = {
      {"at once", PICTURE_FRAME_MS, 5000, 5000, 5018},
      {"16 ms on", PICTURE_FRAME_MS, 5016, 5000, 5018},
      {"17 ms on", PICTURE_FRAME_MS, 5017, 5000, 5018},
      {"late", PICTURE_FRAME_MS, 5040, 5000, 5041},
      {"ending at once", ENDING_FRAME_MS, 5000, 5000, 5035},
      {"ending 33 ms on", ENDING_FRAME_MS, 5033, 5000, 5035},
      {"ending 34 ms on", ENDING_FRAME_MS, 5034, 5000, 5035},
      {"21 ms on across the wrap", PICTURE_FRAME_MS, 5, 0xFFFFFFF0u, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The times in the table are absolute, so the clock is moved from wherever the previous case
    // left it.
    clock.advance(c.now - clock.peek());
    clock.sleep_ms(0);  // as after the main loop's sleep: the next read is not a busy-wait
    std::uint32_t last = c.last;
    EXPECT_TRUE(run_picture_frame(&last, PROBE_PHASES, &PROBE_PHASE, c.frame_ms));
    EXPECT_EQ(last, c.expected_last);
    // The phase must run after the wait, not before it.
    EXPECT_GE(PhaseProbe::seen_ms, c.expected_last);
  }
}

TEST_F(FrameStepTest, EachFramePollsOncePresentsOnceAndAFailedPhaseQuitsAfterItsPresent) {
  std::uint32_t last = 0;
  // Counts are compared as differences from here, so anything presented or read during set-up does
  // not matter.
  const int frames = capture.frames(), reads = input.reads;
  input.press('X');
  for (int i = 0; i < 3; ++i) run_picture_frame(&last, PROBE_PHASES, &PROBE_PHASE, PICTURE_FRAME_MS);
  EXPECT_EQ(PhaseProbe::runs, 3);
  EXPECT_EQ(input.reads - reads, 3);
  EXPECT_EQ(capture.frames() - frames, 3);
  EXPECT_EQ(capture.pixel(0, 0), 0x1234);
  EXPECT_FALSE(quit_posted());

  // A failed phase still gets its present and a true return; the quit message alone tells the main
  // loop to end.
  PhaseProbe::result = false;
  EXPECT_TRUE(run_picture_frame(&last, PROBE_PHASES, &PROBE_PHASE, PICTURE_FRAME_MS));
  EXPECT_EQ(capture.frames() - frames, 4);
  EXPECT_TRUE(quit_posted());
}

TEST_F(FrameStepTest, APhaseThatReleasedTheDisplayIsNotPresented) {
  std::uint32_t last = 0;
  const int frames = capture.frames();
  // Failure and release come together here: the present must be skipped because there is no
  // primary surface, yet the quit must still be posted.
  PhaseProbe::result = false;
  PhaseProbe::release_display = true;
  EXPECT_TRUE(run_picture_frame(&last, PROBE_PHASES, &PROBE_PHASE, PICTURE_FRAME_MS));
  EXPECT_EQ(g_primary, nullptr);
  EXPECT_EQ(capture.frames(), frames);
  EXPECT_TRUE(quit_posted());
}

}  // namespace
