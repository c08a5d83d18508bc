// The canvas transitions: how many calls each parameter set takes, the pixels after one call and
// at the end in both display layouts, channels that never pass their target or their range, the
// band of rows with its spans and its use of the random generator, and a canvas that is locked.
#include <functional>
#include <random>

#include "front/pictures.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "tests/front/picture_scenes/scene_fixture.h"

namespace {

// The run-time library's generator, to know which rows a band starts.
struct ReferenceRandom {
  std::uint32_t seed;
  int next() {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  }
};

struct Channels {
  std::int32_t r, g, b;
};
Channels channels(std::uint16_t pixel) {
  const DisplayPixelFormat& f = g_pixel_format;
  return {static_cast<std::int32_t>((pixel & f.red_mask) >> f.red_shift),
          static_cast<std::int32_t>((pixel & f.green_mask) >> f.green_shift),
          static_cast<std::int32_t>((pixel & f.blue_mask) >> f.blue_shift)};
}
std::uint16_t pixel_of(Channels c) {
  const DisplayPixelFormat& f = g_pixel_format;
  return static_cast<std::uint16_t>(c.r << f.red_shift | c.g << f.green_shift | c.b << f.blue_shift);
}
Channels white() {  // the largest level of each channel
  const DisplayPixelFormat& f = g_pixel_format;
  return {(1 << f.red_bits) - 1, (1 << f.green_bits) - 1, (1 << f.blue_bits) - 1};
}

struct Layout {
  const char* name;
  host::PixelFormat format;
};
constexpr Layout LAYOUTS[] = {{"5-6-5", host::FORMAT_565}, {"5-5-5", host::FORMAT_555}};

// Every parameter set the scenes use, and the call that ends its run.
struct Set {
  const char* name;
  std::function<std::int32_t()> call;
  int ends_on;
};
const Set SETS[] = {
    {"full reveal", [] { return reveal_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, 51},
    {"slow full fade", [] { return fade_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, 79},
    {"fast full fade", [] { return fade_canvas_lines(0, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, 79},
    {"title menu leaving", [] { return fade_canvas_lines(0, 0, 1, 4, 2, 110, 0, 130, 0, 2, 0, 2, 320, 20, 100); }, 161},
    {"loading picture in", [] { return reveal_canvas_lines(0, 4, 2, 2, 2, 90, 0, 150, 320, 2, 2, 2, 2, 1, 16); }, 49},
    {"loading picture out", [] { return fade_canvas_lines(0, 4, 2, 2, 2, 90, 0, 150, 320, 2, 2, 2, 2, 1, 16); }, 77},
    {"cross-fade", [] { return crossfade_canvas(2, 1, 1); }, 33},
    {"cross-fade at speed 2", [] { return crossfade_canvas(2, 1, 2); }, 17},
};

int calls_to_end(const std::function<std::int32_t()>& call) {
  for (int n = 1; n < 1000; ++n)
    if (call() == 0) return n;
  return -1;
}

class TransitionTest : public SceneTest {
 protected:
  // The canvas and pictures 1 to 4, each a different flat colour of middle levels.
  void make_pictures() {
    for (std::int32_t id = 0; id <= 4; ++id) {
      const std::uint16_t p = pixel_of({8 + id, 16 + id, 4 + id});
      make_record(id, [p](int, int) { return p; });
    }
  }
  void make_random(std::int32_t id, std::uint32_t seed) {
    std::mt19937 random(seed);
    make_record(id, [&random](int, int) { return static_cast<std::uint16_t>(random()); });
  }
};

TEST_F(TransitionTest, EachSetEndsOnItsCallAndTheNextCallStartsAFreshRun) {
  for (const Layout& layout : LAYOUTS) {
    start_display(layout.format);
    make_pictures();
    for (const Set& set : SETS) {
      SCOPED_TRACE(std::string(layout.name) + ", " + set.name);
      EXPECT_EQ(calls_to_end(set.call), set.ends_on);
      EXPECT_EQ(set.call(), 1);
      EXPECT_EQ(calls_to_end(set.call), set.ends_on - 1);
    }
    release_all();
  }
}

TEST_F(TransitionTest, OneCallMovesEachChannelByItsScaledStepAndTheRunEndsOnTheTarget) {
  struct Case {
    const char* name;
    std::function<std::int32_t()> call;
    Channels from;          // the canvas's first picture
    Channels target;        // picture 2
    Channels after_565, after_555;
    bool ends_on_target;    // else on black
  } cases[] = {
      {"cross-fade down and up", [] { return crossfade_canvas(2, 1, 1); }, {20, 10, 20}, {10, 30, 20}, {19, 12, 20},
       {19, 11, 20}, true},
      {"full reveal from black", [] { return reveal_canvas_lines(0, 2, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); },
       {20, 10, 20}, {10, 1, 20}, {1, 1, 1}, {1, 1, 1}, true},
      {"full reveal from white",
       [] { return reveal_canvas_lines(1, 2, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, {0, 0, 0}, {10, 1, 20},
       {30, 61, 30}, {30, 30, 30}, true},
      {"fast full fade to black", [] { return fade_canvas_lines(0, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); },
       {20, 10, 1}, {0, 0, 0}, {18, 6, 0}, {18, 8, 0}, false},
  };
  for (const Layout& layout : LAYOUTS)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(layout.name) + ", " + c.name);
      start_display(layout.format);
      const std::uint16_t from = pixel_of(c.from), target = pixel_of(c.target);
      make_record(PICTURE_CANVAS, [](int, int) { return 0xFFFF; });
      make_record(1, [from](int, int) { return from; });
      make_record(2, [target](int, int) { return target; });
      ASSERT_EQ(c.call(), 1);
      const Channels after = layout.format.green_mask == host::FORMAT_565.green_mask ? c.after_565 : c.after_555;
      std::vector<std::uint16_t> canvas = canvas_pixels();
      EXPECT_EQ(canvas[0], pixel_of(after));
      EXPECT_EQ(canvas[CANVAS_PIXELS - 1], pixel_of(after));
      while (c.call() != 0) {
      }
      canvas = canvas_pixels();
      EXPECT_EQ(canvas, std::vector<std::uint16_t>(CANVAS_PIXELS, c.ends_on_target ? target : 0));
      EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), g_pictures[PICTURE_CANVAS].pixels));
      release_all();
    }
}

// Over random pictures every channel moves one way only, never past its target or out of its
// range (a full red channel one step brighter would carry out of 16 bits), and the canvas copy
// follows the surface after every call.
TEST_F(TransitionTest, ChannelsNeverPassTheirTargetNorLeaveTheirRange) {
  struct Case {
    const char* name;
    std::function<std::int32_t()> call;
    int direction;  // +1 brighter, -1 darker, 0 toward picture 2
    enum { PICTURE_1, BLACK, WHITE } start;
  } cases[] = {
      {"cross-fade", [] { return crossfade_canvas(2, 1, 1); }, 0, Case::PICTURE_1},
      {"reveal from black", [] { return reveal_canvas_lines(0, 2, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, 0,
       Case::BLACK},
      {"reveal from white", [] { return reveal_canvas_lines(1, 2, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, 0,
       Case::WHITE},
      {"fade to white", [] { return fade_canvas_lines(1, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, 1,
       Case::PICTURE_1},
      {"fade to black", [] { return fade_canvas_lines(0, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18); }, -1,
       Case::PICTURE_1},
  };
  for (const Layout& layout : LAYOUTS)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(layout.name) + ", " + c.name);
      start_display(layout.format);
      make_random(PICTURE_CANVAS, 1);
      make_random(1, 2);
      make_random(2, 3);
      const std::uint16_t* target = g_pictures[2].pixels;
      std::vector<Channels> before(CANVAS_PIXELS);
      for (int i = 0; i < CANVAS_PIXELS; ++i)
        before[i] = c.start == Case::WHITE   ? white()
                    : c.start == Case::BLACK ? Channels{0, 0, 0}
                                             : channels(g_pictures[1].pixels[i]);
      int failures = 0;
      for (std::int32_t more = 1; more && failures < 5;) {
        more = c.call();
        const std::vector<std::uint16_t> canvas = canvas_pixels();
        ASSERT_TRUE(std::equal(canvas.begin(), canvas.end(), g_pictures[PICTURE_CANVAS].pixels));
        for (int i = 0; i < CANVAS_PIXELS && failures < 5; ++i) {
          const Channels now = channels(canvas[i]), was = before[i];
          const Channels goal = c.direction > 0 ? white() : c.direction < 0 ? Channels{0, 0, 0} : channels(target[i]);
          const int at[3][3] = {{was.r, now.r, goal.r}, {was.g, now.g, goal.g}, {was.b, now.b, goal.b}};
          for (const auto& ch : at)
            if (ch[0] <= ch[2] ? !(ch[0] <= ch[1] && ch[1] <= ch[2]) : !(ch[2] <= ch[1] && ch[1] <= ch[0])) {
              ADD_FAILURE() << "pixel " << i << " channel went from " << ch[0] << " to " << ch[1] << ", target "
                            << ch[2];
              ++failures;
            }
          if (canvas[i] != pixel_of(now)) {
            ADD_FAILURE() << "pixel " << i << " has bits outside its channels: " << canvas[i];
            ++failures;
          }
          before[i] = now;
        }
      }
      const std::vector<std::uint16_t> end = canvas_pixels();
      for (int i = 0; i < CANVAS_PIXELS && failures < 5; ++i) {
        const Channels goal = c.direction > 0 ? white() : c.direction < 0 ? Channels{0, 0, 0} : channels(target[i]);
        if (end[i] != pixel_of(goal)) {
          ADD_FAILURE() << "pixel " << i << " ends on " << end[i] << ", not " << pixel_of(goal);
          ++failures;
        }
      }
      release_all();
    }
}

// The title's leaving set: the band starts around rows 110 to 130 and grows two rows up and
// down per call; each row of it that has not started draws one random number per call, in row
// order, and starts on one chance in 20; its span is empty until it has started, then whole.
TEST_F(TransitionTest, TheBandGrowsAndItsRowsStartAtRandomOneDrawEachInRowOrder) {
  start_display();
  const std::uint16_t grey = pixel_of({16, 32, 16});
  make_record(PICTURE_CANVAS, [grey](int, int) { return grey; });
  auto leave = [] { return fade_canvas_lines(0, 0, 1, 4, 2, 110, 0, 130, 0, 2, 0, 2, 320, 20, 100); };
  host::srand(12345);
  ReferenceRandom reference{12345};
  std::vector<bool> started(240, false);
  for (int call = 1; call <= 5; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    std::vector<bool> was_started = started;
    const int top_row = 110 - 2 * call, bottom_row = 130 + 2 * call;
    for (int y = top_row; y < bottom_row; ++y)
      if (!started[y] && reference.next() % 20 == 0) started[y] = true;
    ASSERT_EQ(leave(), 1);
    const std::vector<std::uint16_t> canvas = canvas_pixels();
    for (int y = 0; y < 240; ++y) {
      // a row darkens, across its whole width, from the call after its start
      const bool dark = canvas[y * 320] != grey;
      EXPECT_EQ(dark, static_cast<bool>(was_started[y])) << "row " << y;
      if (dark) {
        EXPECT_EQ(canvas[y * 320 + 319], canvas[y * 320]) << "row " << y;
      }
      EXPECT_EQ(g_canvas_fade.line_started[y] != 0, static_cast<bool>(started[y])) << "row " << y;
    }
    EXPECT_EQ(g_canvas_fade.band_top, top_row);
    EXPECT_EQ(g_canvas_fade.band_bottom, bottom_row);
    EXPECT_EQ(host::rand(), ReferenceRandom{reference}.next()) << "one draw per row not yet started";
    host::srand(reference.seed);
  }
}

TEST_F(TransitionTest, WithChanceOneEveryRowDrawsOnceOnTheFirstCallAndNeverAgain) {
  start_display();
  make_pictures();
  host::srand(99);
  ReferenceRandom reference{99};
  ASSERT_EQ(reveal_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18), 1);
  for (int row = 0; row < 240; ++row) reference.next();
  EXPECT_EQ(host::rand(), ReferenceRandom{reference}.next());
  host::srand(reference.seed);
  ASSERT_EQ(reveal_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18), 1);
  EXPECT_EQ(host::rand(), ReferenceRandom{reference}.next());
}

TEST_F(TransitionTest, MinThreeAndTheScaledSteps) {
  EXPECT_EQ(min3(5, 6, 5), 5u);
  EXPECT_EQ(min3(7, 6, 5), 5u);
  EXPECT_EQ(min3(4, 6, 5), 4u);
  for (const Layout& layout : LAYOUTS) {
    SCOPED_TRACE(layout.name);
    start_display(layout.format);
    make_pictures();
    fade_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18);
    const bool wide_green = layout.format.green_mask == host::FORMAT_565.green_mask;
    EXPECT_EQ(g_canvas_fade.step_r, 1);
    EXPECT_EQ(g_canvas_fade.step_g, wide_green ? 2 : 1);
    EXPECT_EQ(g_canvas_fade.step_b, 1);
    release_all();
    g_canvas_fade = CanvasLineEffect{};
  }
}

// A canvas that cannot be locked keeps its pixels for that call, but the call counts.
TEST_F(TransitionTest, ALockedCanvasSkipsThePixelsOfThatCallButTheCallCounts) {
  start_display();
  make_pictures();
  const std::vector<std::uint16_t> before = canvas_pixels();
  for (const Set& set : SETS) {
    SCOPED_TRACE(set.name);
    host::SurfacePixels held;
    ASSERT_TRUE(host::lock_surface(g_pictures[PICTURE_CANVAS].surface, held));
    EXPECT_EQ(set.call(), 1);
    host::unlock_surface(g_pictures[PICTURE_CANVAS].surface);
    EXPECT_EQ(canvas_pixels(), before);
    EXPECT_EQ(calls_to_end(set.call), set.ends_on - 1);
    // back to the first picture for the next set
    host::SurfacePixels px;
    ASSERT_TRUE(host::lock_surface(g_pictures[PICTURE_CANVAS].surface, px));
    for (int y = 0; y < 240; ++y) std::copy_n(&before[y * 320], 320, px.row(y));
    host::unlock_surface(g_pictures[PICTURE_CANVAS].surface);
  }
}

}  // namespace
