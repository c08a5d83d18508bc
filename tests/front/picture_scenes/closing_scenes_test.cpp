// Game over, the ending and the clear results, in-process on the stand-in data set: the button
// that ends a screen, the ending's slides and hand-over, and the clear rewards in the save file.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "front/combo_files.h"
#include "front/ending_scene.h"
#include "front/event_scene.h"
#include "front/game_over_scene.h"
#include "front/results_scene.h"
#include "front/text_overlay.h"
#include "game/maps.h"
#include "game/new_game.h"
#include "game/options.h"
#include "platform/devices.h"
#include "platform/music.h"
#include "platform/scenes.h"
#include "tests/front/picture_scenes/scene_fixture.h"

namespace {

namespace fs = std::filesystem;

class ClosingSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start_display();
    use_data_set();
    create_game_font();
    g_item_data = ItemData{};
    g_difficulty = 0;
    g_kill_count = 0;
    g_clear_item_unlocked = 0;
    g_combo_slot = 0;
    g_game_start_ms = clock.peek();
  }
  void TearDown() override {
    g_game_over_phase = g_game_over_step = 0;
    g_ending_phase = g_ending_step = g_ending_frames = 0;
    g_results_phase = g_results_step = 0;
    SceneTest::TearDown();
  }
  // Frames of `scene` until it hands over (at most `limit`); the number of the frame that did.
  int frames_until_hand_over(bool (*scene)(), std::int32_t self, int limit,
                             const std::function<void(int)>& each = [](int) {}) {
    g_scene = self;
    for (int frame = 1; frame <= limit; ++frame) {
      EXPECT_TRUE(scene());
      each(frame);
      if (g_scene != self) return frame;
    }
    return -1;
  }
  ItemData saved_items() {
    ItemData item{};
    std::ifstream("dat/itm.dat", std::ios::binary).read(reinterpret_cast<char*>(&item), sizeof item);
    return item;
  }
};

// Game over and results: the picture comes out of black in 51 frames after the loading frame;
// a choice button held then (not only newly pressed) starts the fade at once, 79 frames to the
// title. Other buttons do nothing.
TEST_F(ClosingSceneTest, AChoiceButtonHeldWhenThePictureIsShownFadesOutToTheTitle) {
  struct Scene {
    const char* name;
    bool (*step)();
    std::int32_t id;
    std::int32_t* phase;
  } scenes[] = {{"game over", game_over_scene, SCENE_GAME_OVER, &g_game_over_phase},
                {"results", results_scene, SCENE_RESULTS, &g_results_phase}};
  struct Keys {
    std::vector<std::uint8_t> held;
    int press_at;  // the keys go down after this frame; 0 from the start
    int hand_over;  // -1: still on the screen after 300 frames
  } keys[] = {{{'X'}, 0, 130}, {{'Z'}, 0, 130}, {{'S'}, 0, 130}, {{'C'}, 0, 130},
              {{'X'}, 100, 179}, {{host::VK_UP, 'A', 'D', 'V'}, 0, -1}};
  for (const Scene& s : scenes)
    for (const Keys& k : keys) {
      SCOPED_TRACE(std::string(s.name) + ", press at " + std::to_string(k.press_at));
      input.hold_only(k.press_at ? std::vector<std::uint8_t>{} : k.held);
      const std::size_t audio_before = audio.calls().size();
      int stopped_at = -1;
      const int hand_over = frames_until_hand_over(s.step, s.id, 300, [&](int frame) {
        if (frame == k.press_at) input.hold_only(k.held);
        if (stopped_at < 0 && audio.calls().size() > audio_before) stopped_at = frame;
      });
      EXPECT_EQ(hand_over, k.hand_over);
      if (hand_over < 0) {
        *s.phase = 0;
        g_game_over_step = g_results_step = 0;
        g_canvas_reveal = CanvasLineEffect{};
        g_canvas_fade = CanvasLineEffect{};
        release_pictures(2);
        continue;
      }
      EXPECT_EQ(g_scene, SCENE_TITLE);
      EXPECT_EQ(g_tick_clock, static_cast<double>(clock.peek()));
      EXPECT_EQ(*s.phase, 0);
      EXPECT_EQ(g_pictures[0].surface, nullptr);
      EXPECT_EQ(g_pictures[1].surface, nullptr);
      // the game over music stops at the button; the results leave the music to the title
      const bool game_over = s.id == SCENE_GAME_OVER;
      EXPECT_EQ(stopped_at, game_over ? std::max(k.press_at + 1, 52) : -1);
      if (game_over) {
        EXPECT_EQ(music_calls(audio_before), std::vector<std::string>{"stopped midi/gameover.mid"});
      }
    }
}

TEST_F(ClosingSceneTest, GameOverShowsItsPictureAndTheResultsTheirStatisticsWhileWaiting) {
  const std::uint16_t game_over = rgb565(0x600000), results = rgb565(0x004050);
  g_scene = SCENE_GAME_OVER;
  for (int frame = 1; frame <= 60; ++frame) game_over_scene();
  EXPECT_EQ(g_game_over_step, 1);
  EXPECT_EQ(capture.pixel(0, 0), game_over);
  EXPECT_EQ(capture.pixel(319, 239), game_over);

  // the statistics are drawn in white over the picture only while the screen waits
  auto white_pixels = [this] {
    int n = 0;
    for (std::uint16_t p : capture.last_frame()) n += p == 0xFFFF;
    return n;
  };
  release_pictures(GAME_OVER_PICTURE_COUNT);  // as the game over screen does when it hands over
  g_scene = SCENE_RESULTS;
  for (int frame = 1; frame <= 51; ++frame) results_scene();
  EXPECT_EQ(g_results_step, 0);
  EXPECT_EQ(white_pixels(), 0);
  results_scene();
  EXPECT_EQ(g_results_step, 1);
  EXPECT_EQ(capture.pixel(0, 0), results);
  EXPECT_GT(white_pixels(), 0);
  input.hold_only({'X'});
  results_scene();
  EXPECT_EQ(g_results_step, 2);
  EXPECT_EQ(white_pixels(), 0);
}

// The ending: a frame at least every 34 ms; in a step with a wait the counter rises every
// frame and a cross-fade runs only on its even counts; every step begins in the frame the last
// one ended; at the end the epilogue's scene takes over with every picture released.
TEST_F(ClosingSceneTest, TheEndingRunsItsSlidesAtItsOwnPaceAndHandsOverToTheEpilogue) {
  if (objects_made_before()) GTEST_SKIP() << "the game's objects are made once a run";
  make_game_objects();  // the epilogue's map goes into the game's map frames
  g_walk_faces.floor_count = 0;
  std::uint32_t previous_frame_ms = 0;
  std::int32_t step = 0, crossfade_calls = 0;
  std::vector<int> ends;  // the frame each step ended in
  int short_frames = 0, odd_crossfades = 0;
  const int hand_over = frames_until_hand_over(ending_scene, SCENE_ENDING, 3000, [&](int frame) {
    if (frame > 1 && g_ending_last_frame_ms - previous_frame_ms < 34) ++short_frames;
    previous_frame_ms = g_ending_last_frame_ms;
    const bool same_step = g_ending_step == step;  // a finished step's last call came on an even count
    if (same_step && g_canvas_crossfade.calls != crossfade_calls && g_ending_frames % 2 != 0) ++odd_crossfades;
    crossfade_calls = g_canvas_crossfade.calls;
    if (g_scene == SCENE_ENDING && !same_step) {
      ends.push_back(frame);
      step = g_ending_step;
    }
  });
  EXPECT_EQ(short_frames, 0);
  EXPECT_EQ(odd_crossfades, 0);
  // frame 1 loads; then each step's own length: a reveal 51 calls, a cross-fade waits and then
  // takes 33 calls on even counts, a fade waits and then takes 79 calls
  const std::vector<int> expected = {52,   177,  326,  475,  624,  773,  922,  1071, 1220,
                                     1368, 1418, 1553, 1701, 1751, 1856, 1981};
  EXPECT_EQ(ends, expected);
  EXPECT_EQ(hand_over, 2099);
  EXPECT_EQ(g_scene, SCENE_EVENT);
  EXPECT_EQ(g_tick_clock, static_cast<double>(clock.peek()));
  EXPECT_EQ(g_ending_phase, 0);
  EXPECT_EQ(g_ending_step, 0);
  EXPECT_EQ(g_ending_frames, 0);
  for (std::int32_t id = 0; id < ENDING_PICTURE_COUNT; ++id) EXPECT_EQ(g_pictures[id].surface, nullptr);
  EXPECT_EQ(music_calls(), (std::vector<std::string>{"now midi/staff.mid", "now midi/event_last.mid"}));  // the epilogue's
  EXPECT_GT(g_walk_faces.floor_count, 0) << "the last garden's map is loaded";
  // the last picture has faded out: the hand-over frame shows the black the fade left
  EXPECT_EQ(capture.last_frame(), std::vector<std::uint16_t>(320 * 240, 0));
}

TEST_F(ClosingSceneTest, TheEndingCrossFadesFromPictureToPicture) {
  // each cross-fade step ends on its target picture: check the canvas whenever a step that
  // waits has just begun, so nothing of it has run yet
  std::int32_t step = 0;
  int checked = 0;
  frames_until_hand_over(ending_scene, SCENE_ENDING, 1400, [&](int) {
    if (g_scene != SCENE_ENDING || g_ending_step == step) return;
    step = g_ending_step;
    if (g_ending_step > 9) return;  // past the first fade
    const std::int32_t shown = g_ending_step;  // steps 1 to 9 begin on pictures 1 to 9
    const std::vector<std::uint16_t> canvas = canvas_pixels();
    EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), g_pictures[shown].pixels)) << "step " << step;
    ++checked;
  });
  EXPECT_EQ(checked, 9);
}

// The rewards of one clear, read back from the save file.
TEST_F(ClosingSceneTest, EachClearGrantsTheRewardsItsConditionsMeetAndSavesThem) {
  struct Case {
    const char* name;
    std::int32_t difficulty, kills;
    std::uint32_t minutes_ms;  // clear time
    bool owned;                // the three rewards owned before
    bool fire, sword, thunder, unlocked;
  } cases[] = {
      {"first clear on easy", 0, 500, 60000, false, true, false, false, true},
      {"hard, 200 kills", 2, 200, 1800000, false, true, true, false, true},
      {"hard, 199 kills", 2, 199, 1800000, false, true, false, false, true},
      {"normal, 200 kills", 1, 200, 1800000, false, true, false, false, true},
      {"normal, just under 30 minutes", 1, 0, 1799999, false, true, false, true, true},
      {"normal, exactly 30 minutes", 1, 0, 1800000, false, true, false, false, true},
      {"easy, fast", 0, 0, 1000, false, true, false, false, true},
      {"hard, fast, 250 kills", 2, 250, 1000, false, true, true, true, true},
      {"everything owned already", 2, 250, 1000, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_item_data = ItemData{};
    g_item_data.ring_items[2] = 3;
    if (c.owned) g_item_data.magic_owned[1] = g_item_data.sword_owned[6] = g_item_data.magic_owned[2] = 1;
    g_difficulty = c.difficulty;
    g_kill_count = c.kills;
    g_clear_item_unlocked = 0;
    g_combo_slot = 2;
    clock.advance(c.minutes_ms);
    clock.sleep_ms(0);
    g_game_start_ms = clock.peek() - c.minutes_ms;
    save_clear_rewards();
    EXPECT_EQ(g_clear_time_ms, c.minutes_ms);
    const ItemData saved = saved_items();
    EXPECT_EQ(saved.magic_owned[1], c.fire);
    EXPECT_EQ(saved.sword_owned[6], c.sword);
    EXPECT_EQ(saved.magic_owned[2], c.thunder);
    EXPECT_EQ(saved.combo_slot, 2);
    EXPECT_EQ(saved.ring_items[2], 3);
    EXPECT_EQ(g_clear_item_unlocked, c.unlocked);
    EXPECT_EQ(std::memcmp(&saved, &g_item_data, sizeof saved), 0);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// The clear time is an unsigned difference: a start just before the timer wrapped still counts.
TEST_F(ClosingSceneTest, TheClearTimeCountsAcrossTheTimersWrap) {
  g_difficulty = 1;
  clock.advance(0u - clock.peek() + 1000);  // the timer now reads 1000 after its wrap
  clock.sleep_ms(0);
  g_game_start_ms = 0xFFFFFFFFu - 999;
  save_clear_rewards();
  EXPECT_EQ(g_clear_time_ms, 2000u);
  EXPECT_EQ(g_item_data.magic_owned[2], 1);
}

// A save file that cannot be written shows its box; the rewards stay in memory and the screen
// goes on. A missing results picture ends the program, but the clear is saved first.
TEST_F(ClosingSceneTest, AFailedWriteIsReportedAndAMissingPictureLosesNoClear) {
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a folder where the file should be", [] { fs::create_directory("dat/itm.dat"); }},
      {"a disk that is full", [] { fs::create_symlink("/dev/full", "dat/itm.dat"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("dat/itm.dat");
    c.make();
    g_item_data = ItemData{};
    g_results_phase = 0;
    g_scene = SCENE_RESULTS;
    EXPECT_TRUE(results_scene());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "書き込み失敗");
    EXPECT_EQ(boxes.boxes[0].caption, "");
    boxes.boxes.clear();
    EXPECT_EQ(g_item_data.magic_owned[1], 1);
    EXPECT_EQ(g_results_phase, 1);
    host::Message m;
    EXPECT_FALSE(host::peek_message(m));
    release_pictures(2);
  }

  fs::remove_all("dat/itm.dat");
  fs::remove("pic");
  fs::create_directories("pic");
  g_item_data = ItemData{};
  g_results_phase = 0;
  EXPECT_FALSE(load_results_pictures());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Failed to ReadBmp");
  EXPECT_EQ(saved_items().magic_owned[1], 1);
}

}  // namespace
