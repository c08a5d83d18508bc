// The menus inside the game scene: the keys as the input poll reads them, one tick per scene
// step on the fake clock, the states the tick moves through and the picture it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "front/combo_files.h"
#include "front/combo_menu.h"
#include "front/item_ring.h"
#include "game/actions.h"
#include "game/combo_playback.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "tests/game/game_world.h"

namespace {

constexpr std::uint32_t START_MS = 50000;

// The game's objects, the hero standing in play, scripted keys and the fake clock.
class MenusInGame : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    host::set_input(&keys_);
    start_devices(320, 240);
    host::set_clock(&clock_);
    g_animation_frame_counter = 0;
    g_item_data = ItemData{};
    ASSERT_TRUE(create_game_objects());
    reset_item_ring();
    g_scene = SCENE_GAME;
    g_game_state = GAME_PLAY;
    g_practice_mode = 1;
    g_combo_record_state = COMBO_RECORD_OFF;
    g_combo_play_state = COMBO_PLAY_OFF;
    g_combo_menu_page = COMBO_PAGE_MAIN;
    g_combo_cursor_row = g_combo_close_ticks = 0;
    Actor& hero = g_actors[0];
    hero.action = ACTION_IDLE;
    hero.anim_time = 1;
    hero.hp = hero.max_hp = 100;
    g_tick_clock = START_MS;
  }
  void TearDown() override {
    g_scene = SCENE_TITLE;
    g_game_state = GAME_PLAY;
    g_practice_mode = 0;
    g_combo_record_state = COMBO_RECORD_OFF;
    GameWorld::TearDown();
    host::set_input(nullptr);
    host::set_clock(nullptr);
  }
  // One scene step that owes exactly one tick: the poll, the tick, the picture.
  void step(std::initializer_list<std::uint8_t> keys = {}) {
    keys_.hold_only(keys);
    clock_.advance(static_cast<std::uint32_t>(std::ceil(g_tick_clock + TICK_MS)) - clock_.peek());
    clock_.sleep_ms(0);
    game_scene();
  }
  // Steps with `keys` held until the game state becomes `state`; how many it took (at most 300).
  int steps_until_game_state(std::int32_t state, std::initializer_list<std::uint8_t> keys = {}) {
    int n = 0;
    do {
      step(keys);
      ++n;
    } while (g_game_state != state && n < 300);
    return n;
  }

  host::FakeClock clock_{START_MS};
  host::ScriptedInput keys_;
};

TEST_F(MenusInGame, HeldCOpensTheRingWhichClosesOnTheStillHeldKeyAndOpensAgain) {
  g_item_data.sword_owned[0] = g_item_data.sword_owned[1] = 1;
  step({'C'});
  EXPECT_EQ(g_game_state, GAME_RING_MENU) << "the tick that sees C opens the ring and ends";
  EXPECT_EQ(g_ring_state, RING_BUILD);
  int ticks = 0;
  while (g_ring_state != RING_CLOSE && ticks < 100) {
    step({'C'});
    ++ticks;
  }
  EXPECT_EQ(ticks, 22) << "one build tick, twenty grow ticks, the first select tick";
  EXPECT_EQ(steps_until_game_state(GAME_PLAY, {'C'}), 20);
  step({'C'});
  EXPECT_EQ(g_game_state, GAME_RING_MENU);
}

TEST_F(MenusInGame, TheRingTurnsOnTheArrowKeysAndItsTextsShowInThePicture) {
  g_item_data.sword_owned[0] = g_item_data.sword_owned[3] = g_item_data.sword_owned[6] = 1;
  step({'C'});
  while (g_ring_state != RING_SELECT) step();
  step({host::VK_RIGHT});
  EXPECT_EQ(g_ring_state, RING_TURN_RIGHT);
  EXPECT_EQ(g_ring_selection, 2);
  int ticks = 0;
  while (g_ring_state != RING_SELECT && ticks < 100) {
    step();
    ++ticks;
  }
  EXPECT_EQ(ticks, 34) << "a third of the ring at 0.03 a tick";
  step({'X'});
  EXPECT_EQ(g_item_data.right_sword, 6);
  // The picture shows the help line and the sword's lines in white.
  int white = 0;
  for (int y = 23 * 240 / 30; y < 240; ++y)
    for (int x = 0; x < 320; ++x) white += capture_.pixel(x, y) == 0xFFFF;
  EXPECT_GT(white, 200);
}

TEST_F(MenusInGame, TheComboMenuShowsItsWindowAndRedCursorAndLeavesAfterElevenTicks) {
  step({'S'});
  EXPECT_EQ(g_game_state, GAME_COMBO_MENU);
  step();
  const std::uint16_t cursor = capture_.pixel(160, 102), window = capture_.pixel(160, 90);
  EXPECT_GT(cursor >> 11, 2 * (((cursor >> 5) & 0x3F) / 2) + 4) << "red over the cursor's row: " << std::hex << cursor;
  EXPECT_NE(window, cursor) << std::hex << window;
  step({'Z'});
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_SELECT);
  step();
  step({'X'});
  step();
  step({'X'});
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_CLOSE);
  EXPECT_EQ(steps_until_game_state(GAME_PLAY), 11);
}

TEST_F(MenusInGame, WhileRecordingCAndSOpenNothingAndThePressStartsTheRecording) {
  g_combo_record_state = COMBO_RECORD_ARMED;
  step({'C', 'S'});
  EXPECT_EQ(g_game_state, GAME_PLAY);
  EXPECT_EQ(g_combo_record_state, COMBO_RECORD_WAITING);
  step({'C'});
  step({'S'});
  EXPECT_EQ(g_game_state, GAME_PLAY);
  step({'X', 'S'});
  EXPECT_EQ(g_combo_record_state, COMBO_RECORD_RUNNING);
  EXPECT_EQ(selected_combo().inputs[1], INPUT_X);
  EXPECT_EQ(g_game_state, GAME_PLAY);
}

}  // namespace
