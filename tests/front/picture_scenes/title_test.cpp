// The title in-process on the stand-in data set: its pictures with the dimmed labels, the
// logos' pace, the menu's keys and sounds, and the start of a story or a practice game.
#include <filesystem>

#include "front/event_scene.h"
#include "front/results_scene.h"
#include "front/title_scene.h"
#include "game/actor.h"
#include "game/game_scene.h"
#include "game/rooms.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "platform/scenes.h"
#include "tests/front/picture_scenes/scene_fixture.h"

namespace {

constexpr const char* CURSOR = "wave/cursor.wav";
constexpr const char* SELECT = "wave/select.wav";

class TitleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start_display();
    use_data_set();
    g_scene = SCENE_TITLE;
    g_practice_mode = 0;
  }
  void TearDown() override {
    g_title_phase = g_title_logo_step = g_title_logo_frames = g_title_menu_step = g_title_selection = 0;
    SceneTest::TearDown();
  }
  void frame(const std::vector<std::uint8_t>& keys = {}) {
    input.hold_only(keys);
    EXPECT_TRUE(title_scene());
  }
  // The pictures loaded and the logos skipped: the next frame is the menu's first.
  void at_menu() {
    frame();
    ASSERT_EQ(g_title_phase, TITLE_PHASE_LOGOS);
    g_title_phase = TITLE_PHASE_MENU;
  }
  int frames_until(const std::function<bool()>& done, int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      frame();
      if (done()) return n;
    }
    return -1;
  }
  static std::uint16_t dim(std::uint16_t p) {
    return static_cast<std::uint16_t>((((p & 0xF800) >> 12) << 11) + (((p & 0x07E0) >> 6) << 5) + ((p & 0x1F) >> 1));
  }
};

TEST_F(TitleTest, TheTitlePicturesLoadWithTheUnselectedLabelsDimmedInPlace) {
  frame();
  for (std::int32_t id = 0; id < TITLE_PICTURE_COUNT; ++id) EXPECT_EQ(g_pictures[id].loaded, 1) << id;
  for (std::int32_t id = 0; id <= PICTURE_LOAD_PRACTICE; ++id) EXPECT_NE(g_pictures[id].pixels, nullptr) << id;
  EXPECT_EQ(g_pictures[PICTURE_TITLE_WORDS].pixels, nullptr);
  const host::SurfacePixels bright = host::surface_pixels(g_pictures[PICTURE_TITLE_WORDS].surface);
  const host::SurfacePixels dimmed = host::surface_pixels(g_pictures[PICTURE_TITLE_WORDS_DIM].surface);
  ASSERT_EQ(dimmed.width, 96);
  ASSERT_EQ(dimmed.height, 42);
  int lit = 0;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 96; ++x) {
      ASSERT_EQ(dimmed.row(y)[x], dim(bright.row(y)[x])) << x << "," << y;
      ASSERT_EQ(g_pictures[PICTURE_TITLE_WORDS_DIM].pixels[y * 96 + x], dimmed.row(y)[x]);
      lit += bright.row(y)[x] != 0;
    }
  EXPECT_GT(lit, 0);
  EXPECT_EQ(dim(0xFFFF), 0x7BEF);
  // both keep black as their key: it was taken before the dimming
  std::uint16_t low, high;
  ASSERT_TRUE(host::get_color_key(g_pictures[PICTURE_TITLE_WORDS_DIM].surface, low, high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
}

// The first logo comes out of black, turns into the maker's logo (a cross-fade call every third
// frame after 60), holds for 100 frames and turns into the title picture; then the menu plays
// the title music.
TEST_F(TitleTest, TheLogosTakeTheirFramesAndTheMenuStartsTheTitleMusic) {
  std::vector<int> steps_at;
  std::int32_t step = 0;
  const int menu = frames_until([&] {
    if (g_title_logo_step != step) steps_at.push_back(g_title_logo_step);
    step = g_title_logo_step;
    return g_title_phase == TITLE_PHASE_MENU;
  });
  EXPECT_EQ(menu, 408);
  EXPECT_EQ(steps_at, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(capture.pixel(0, 0), rgb565(0x182060));  // the title picture, as the cross-fade left it
  EXPECT_TRUE(music_calls().empty());
  frame();
  EXPECT_EQ(music_calls(), std::vector<std::string>{"now midi/openning.mid"});
  EXPECT_EQ(g_title_menu_step, 1);
}

TEST_F(TitleTest, TheLogosShowEachPictureInTurn) {
  struct Stop {
    int frame;
    Colour colour;
  } stops[] = {{52, 0xF8F8F8}, {210, 0x101010}, {408, 0x182060}};
  int n = 0;
  for (const Stop& s : stops) {
    while (n < s.frame) {
      frame();
      ++n;
    }
    EXPECT_EQ(capture.pixel(0, 0), rgb565(s.colour)) << "frame " << s.frame;
  }
}

// Up and Down move the highlight only when pressed alone after a tick with no direction; a
// choice button held, even from before the menu, chooses at once.
TEST_F(TitleTest, TheMenuKeysMoveTheHighlightAndChoose) {
  using Keys = std::vector<std::uint8_t>;
  const Keys down{host::VK_DOWN}, up{host::VK_UP}, none{};
  struct Case {
    const char* name;
    std::vector<Keys> frames;  // keys of each menu frame; the last one's choice ends the case
    std::vector<std::string> sounds;
    std::int32_t mode;
  } cases[] = {
      {"held from before the menu", {{'X'}}, {SELECT}, 0},
      {"down, then X", {down, none, {'X'}}, {CURSOR, SELECT}, 1},
      {"down held, then Z with it", {down, down, down, {host::VK_DOWN, 'Z'}}, {CURSOR, SELECT}, 1},
      {"up on the story item", {up, none, {'S'}}, {SELECT}, 0},
      {"down with left", {{host::VK_DOWN, host::VK_LEFT}, none, {'C'}}, {SELECT}, 0},
      {"down again on practice", {down, none, down, none, {'X'}}, {CURSOR, SELECT}, 1},
      {"down, up", {down, none, up, none, {'X'}}, {CURSOR, CURSOR, SELECT}, 0},
      {"right to down without a gap", {{host::VK_RIGHT}, down, none, {'X'}}, {SELECT}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = audio.calls().size();
    g_actors[0].input = 0;
    g_title_phase = TITLE_PHASE_LOAD;
    at_menu();
    for (const Keys& k : c.frames) frame(k);
    EXPECT_EQ(g_title_menu_step, 2);
    EXPECT_EQ(g_practice_mode, c.mode);
    EXPECT_EQ(sounds_played(before), c.sounds);
    g_title_menu_step = 0;
    g_canvas_fade = CanvasLineEffect{};
    g_title_selection = 0;
  }
}

// The highlighted label is the bright one; the other is drawn from the dimmed copy.
TEST_F(TitleTest, TheSelectedLabelIsBrightAndTheOtherDim) {
  at_menu();
  frame();
  const host::Rect story{114, 160, 210, 181}, practice{114, 181, 210, 202};
  auto label_pixels = [this](const host::Rect& r) {
    std::vector<std::uint16_t> out;
    const host::SurfacePixels px = host::surface_pixels(g_pictures[PICTURE_CANVAS].surface);
    for (int y = r.top; y < r.bottom; ++y) out.insert(out.end(), px.row(y) + r.left, px.row(y) + r.right);
    return out;
  };
  auto words = [](std::int32_t id, int top) {
    std::vector<std::uint16_t> out;
    const host::SurfacePixels px = host::surface_pixels(g_pictures[id].surface);
    for (int y = top; y < top + 21; ++y) out.insert(out.end(), px.row(y), px.row(y) + 96);
    return out;
  };
  // the labels are keyed on black: the title picture shows where a label pixel is black
  auto keyed = [this](std::vector<std::uint16_t> label, const host::Rect& r) {
    const std::uint16_t* title = g_pictures[PICTURE_TITLE].pixels;
    for (int i = 0; i < static_cast<int>(label.size()); ++i)
      if (label[i] == 0) label[i] = title[(r.top + i / 96) * 320 + r.left + i % 96];
    return label;
  };
  EXPECT_EQ(label_pixels(story), keyed(words(PICTURE_TITLE_WORDS, 0), story));
  EXPECT_EQ(label_pixels(practice), keyed(words(PICTURE_TITLE_WORDS_DIM, 21), practice));
  frame({host::VK_DOWN});
  EXPECT_EQ(label_pixels(story), keyed(words(PICTURE_TITLE_WORDS_DIM, 0), story));
  EXPECT_EQ(label_pixels(practice), keyed(words(PICTURE_TITLE_WORDS, 21), practice));
}

// After the choice the menu darkens (161 calls), the loading picture comes in (49) and goes out
// (77); then the game starts, with the title's pictures released for the next visit: the story
// with the opening event, the practice in its room.
TEST_F(TitleTest, AChosenGameStartsAfterTheLoadingPicture) {
  if (objects_made_before()) GTEST_SKIP() << "the game's objects are made once a run";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> before_choice;
    Colour loading;
    std::int32_t mode;
  } cases[] = {{"story", {}, 0x302818, 0}, {"practice", {host::VK_DOWN}, 0x183030, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t audio_before = audio.calls().size();
    g_actors[0].input = 0;  // the hero's objects stay: they are made once a run
    g_game_state = GAME_PLAY;
    at_menu();
    if (!c.before_choice.empty()) {
      frame(c.before_choice);
      frame();
    }
    frame({'X'});
    EXPECT_EQ(frames_until([] { return g_title_phase == TITLE_PHASE_START; }), 160 + 48);
    EXPECT_EQ(capture.pixel(0, 120), rgb565(c.loading));
    EXPECT_EQ(g_title_selection, 0);
    EXPECT_EQ(frames_until([] { return g_scene != SCENE_TITLE; }), 77);
    EXPECT_EQ(g_scene, c.mode ? SCENE_GAME : SCENE_EVENT);  // the story opens with its first event
    EXPECT_EQ(g_title_phase, TITLE_PHASE_LOAD);
    EXPECT_EQ(g_game_objects_created, 1);
    for (std::int32_t id = 0; id < TITLE_PICTURE_COUNT; ++id) EXPECT_EQ(g_pictures[id].surface, nullptr) << id;
    EXPECT_EQ(g_tick_clock, static_cast<double>(clock.peek()));
    if (c.mode == 0) {
      EXPECT_EQ(g_event_id, EVENT_OPENING);
      EXPECT_GE(g_game_start_ms + 1, clock.peek());  // read just before the tick clock
      EXPECT_LE(g_game_start_ms, clock.peek());
    } else {
      EXPECT_EQ(g_game_start_ms, 0u);
      EXPECT_EQ(g_game_state, GAME_FADE_IN);
      EXPECT_EQ(g_room_cell, CELL_PRACTICE);
      EXPECT_EQ(g_prev_room_cell, CELL_PRACTICE);
    }
    const std::vector<std::string> music = music_calls(audio_before);
    EXPECT_EQ(music.back(), c.mode ? "queued midi/practice.mid" : "now midi/event1.mid");
    g_scene = SCENE_TITLE;
  }
}

// The game's objects are made on the first start of the run, on the loading picture; when they
// cannot be, everything is released, the box says so and the program ends without a present.
TEST_F(TitleTest, WhenTheGameObjectsCannotBeMadeTheProgramEndsWithItsBox) {
  if (objects_made_before()) GTEST_SKIP() << "the game's objects are made once a run";
  std::filesystem::remove("obj");  // no hero model
  at_menu();
  frame({'X'});
  EXPECT_EQ(frames_until([] { return g_title_phase == TITLE_PHASE_START; }), 160 + 48);
  const int presented = capture.frames();
  boxes.boxes.clear();
  frame();
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes.back().text, "シーンの作成に失敗しました。");
  EXPECT_EQ(boxes.boxes.back().caption, "警告");
  EXPECT_EQ(boxes.boxes.back().flags, host::MB_TOPMOST);
  EXPECT_EQ(g_primary, nullptr);
  EXPECT_EQ(capture.frames(), presented);
  bool quit = false;
  for (host::Message m; host::peek_message(m);) quit |= m.id == host::WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_EQ(g_game_objects_created, 1);
}

// Every visit starts over: pictures loaded again, the logos from black, the title music again,
// the story item selected; the next start keeps the game's objects the first one made.
TEST_F(TitleTest, ASecondVisitReplaysTheLogosAndTheMusicAndKeepsTheGameObjects) {
  if (objects_made_before()) GTEST_SKIP() << "the game's objects are made once a run";
  at_menu();
  frame({host::VK_DOWN});
  frame({'X'});
  frames_until([] { return g_scene != SCENE_TITLE; });
  ASSERT_EQ(g_scene, SCENE_GAME);
  const host::Frame* hero = g_actors[0].frame;
  g_scene = SCENE_TITLE;
  const std::size_t audio_before = audio.calls().size();
  EXPECT_EQ(frames_until([] { return g_title_phase == TITLE_PHASE_MENU; }), 408);
  frame({'X'});
  EXPECT_EQ(music_calls(audio_before).front(), "now midi/openning.mid");
  EXPECT_EQ(g_practice_mode, 0) << "the story is selected again";
  EXPECT_EQ(frames_until([] { return g_scene != SCENE_TITLE; }), 160 + 48 + 77);
  EXPECT_EQ(g_actors[0].frame, hero);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
