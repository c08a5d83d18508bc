// The game scene on the fake clock: how many ticks a step runs and whether it draws, the state
// machine with its fades and the room change, what each state lets run, the hit zoom, the
// invincibility countdown, the shadow copies and the mini-map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "front/combo_menu.h"
#include "game/actions.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "game/rooms.h"
#include "platform/fps_meter.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "tests/game/game_world.h"

namespace {

// Puts the fake clock a chosen distance ahead of g_tick_clock, calls game_scene for one step, and
// reads the outcome from the program's globals and the captured pictures. The later tests call
// single parts of a tick directly, such as the invincibility countdown, the physics step or the
// shadow update. Nearly all the state under test is global, so the fixture sets a known start
// before each test and puts back the idle handler and the input and clock hooks afterwards. A test
// that needs exactly one tick pairs owe(TICK_MS - 1) with a single game_scene call.
constexpr std::uint32_t START_MS = 50000;

// Which state each call of the hero's handler saw.
std::vector<std::int32_t> g_handler_states;
// Goes into the action table in place of the idle handler, so each entry in g_handler_states marks
// one run of the world. The state is recorded as it stands during the call, which tells a run at
// the room entry from one on the last tick of the fade.
bool counting_handler(Actor*) {
  g_handler_states.push_back(g_game_state);
  return true;
}

// The game's objects on the fake clock and scripted keys, the hero standing in play.
class GameScene : public GameWorld {
 protected:
  // Input is hooked up before the devices start, and g_tick_clock is set last, level with the fake
  // clock's start, so a test begins with no ticks owed. The idle handler is saved here because
  // tests may overwrite its table entry.
  void SetUp() override {
    GameWorld::SetUp();
    host::set_input(&keys_);
    start_devices(320, 240);
    host::set_clock(&clock_);
    g_animation_frame_counter = 0;
    g_item_data = ItemData{};
    ASSERT_TRUE(create_game_objects());
    g_scene = SCENE_GAME;
    g_game_state = GAME_PLAY;
    g_practice_mode = 0;
    g_fade_state = 0;
    g_view_field = 0;
    Actor& hero = g_actors[0];
    hero.action = ACTION_IDLE;
    hero.anim_time = 1;
    hero.hp = hero.max_hp = 100;
    hero.invincible_ticks = 0;
    saved_idle_ = g_action_table[ACTION_IDLE];
    g_handler_states.clear();
    g_tick_clock = START_MS;
  }
  // The base class releases the devices while the fake keys and clock are still hooked up. The
  // hooks are cleared after that because both fakes are members of the fixture and are destroyed
  // with it.
  void TearDown() override {
    g_action_table[ACTION_IDLE] = saved_idle_;
    g_scene = SCENE_TITLE;
    g_game_state = GAME_PLAY;
    g_practice_mode = 0;
    g_fps_measuring = 0;
    GameWorld::TearDown();
    host::set_input(nullptr);
    host::set_clock(nullptr);
  }
  // The clock at the first whole millisecond at least `ms` past g_tick_clock (a negative `ms`
  // puts g_tick_clock ahead instead), with a sleep just behind it, so that the next read is exact.
  void owe(double ms) {
    if (ms < 0) {
      g_tick_clock = clock_.peek() - ms;
    } else {
      // The fake clock holds whole milliseconds while g_tick_clock gathers fractions, so the
      // target is rounded up. With TICK_MS - 1 asked for, the lead is below TICK_MS, and the
      // step's second read adds 1 ms. The total is then at least one tick and less than one tick
      // plus 1 ms, so exactly one tick runs.
      clock_.advance(static_cast<std::uint32_t>(std::ceil(g_tick_clock + ms)) - clock_.peek());
    }
    clock_.sleep_ms(0);
  }
  // A count of ticks: every tick in play counts the hero's invincibility down once.
  void count_ticks() {
    // The count starts far above the number of ticks any case runs, so it can't reach zero and
    // stop counting. After the one-second stall it stands at 99940, which ticks_counted turns into
    // 60.
    g_actors[0].invincible_ticks = 100000;
    g_effect_slots[EFFECT_INVINCIBLE_AURA].state = EFFECT_STATE_IDLE;
  }
  int ticks_counted() const { return 100000 - g_actors[0].invincible_ticks; }

  host::FakeClock clock_{START_MS};
  host::ScriptedInput keys_;
  ActionHandler saved_idle_ = nullptr;
};

TEST_F(GameScene, AStepRunsTheTicksTheClockOwesAndThenDrawsOnce) {
  struct Case {
    const char* name;
    double owed;        // the clock's lead over g_tick_clock before the step
    int ticks, frames;  // frames and meter calls alike
  };
  const Case cases[] = {
      {"a step's own read makes 15 ms owe 16, under a tick", 15, 0, 0},
      {"16 ms owe 17: one tick", 16, 1, 1},
      {"a one-second stall: 60 ticks back to back, one picture", 1000, 60, 1},
      {"the timer behind the clock: reset, no tick", -500, 0, 0},
  };
  keys_.hold_only({'F'});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    count_ticks();
    owe(c.owed);
    const double clock_before = g_tick_clock;
    const double reading = clock_.peek();
    const int frames_before = capture_.frames();
    // The meter is put into the same fresh state for every case, so g_fps_frames after the step
    // holds this step's calls alone.
    g_fps_measuring = 1;
    g_fps_frames = 0;
    g_fps_second_start = clock_.peek();
    EXPECT_TRUE(game_scene());
    EXPECT_EQ(ticks_counted(), c.ticks);
    EXPECT_EQ(capture_.frames() - frames_before, c.frames);
    EXPECT_EQ(g_fps_frames, c.frames);
    if (c.owed < 0) {
      // With the timer 500 ms ahead of the clock the step drops the old value instead of waiting
      // for the clock to catch up. The 1 ms left in the backlog is under a tick, so nothing runs
      // and nothing is drawn.
      EXPECT_EQ(g_tick_clock, reading + 1) << "a fresh read of the timer";
      EXPECT_EQ(g_tick_backlog, 1.0);
    } else {
      // The sum is built by repeated addition because the comparison is exact: ticks * TICK_MS
      // could round differently in the last bits from sixty separate additions. The backlog below
      // is worked out the same way.
      double expected = clock_before;
      for (int t = 0; t < c.ticks; ++t) expected += TICK_MS;
      EXPECT_EQ(g_tick_clock, expected);
      double backlog = reading + 1 - clock_before;  // the step's second read
      for (int t = 0; t < c.ticks; ++t) backlog -= TICK_MS;
      EXPECT_EQ(g_tick_backlog, backlog);
    }
  }
}

TEST_F(GameScene, ARoomChangeFadesOutEntersOnceAndFadesInRunningTheWorldTwice) {
  g_action_table[ACTION_IDLE] = counting_handler;
  g_game_state = GAME_FADE_OUT;
  std::vector<int> fade_out_levels;
  int ticks = 0;
  // The limit of 200 ticks ends the loop if the state never changes, so a broken fade fails the
  // count below instead of hanging the run.
  while (g_game_state == GAME_FADE_OUT && ticks < 200) {
    owe(TICK_MS - 1);  // exactly one tick per step
    game_scene();
    ++ticks;
  }
  // The level falls by 4 a tick from 255: 63 ticks leave 3, the 64th is held at 0, and the 65th
  // finds the fade finished and enters the room. The world stands still until that tick, whose
  // handler call already sees GAME_FADE_IN.
  EXPECT_EQ(ticks, 65);
  EXPECT_EQ(g_handler_states, std::vector<std::int32_t>{GAME_FADE_IN}) << "the hero's handler once, at the entry";
  EXPECT_EQ(g_fade_level, 0);
  const std::vector<std::uint16_t>& bottom = capture_.last_frame();
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(std::count(bottom.begin(), bottom.end(), 0), static_cast<std::ptrdiff_t>(bottom.size()))
      << "the picture at the fade's bottom is black, HUD and all";
  for (ticks = 0; g_game_state == GAME_FADE_IN && ticks < 200; ++ticks) {
    owe(TICK_MS - 1);
    game_scene();
  }
  EXPECT_EQ(ticks, 65);
  // The list still holds the entry's call from the fade-out, so the fade-in itself adds two. The
  // first comes at the midpoint, still in GAME_FADE_IN, and the second on the 65th tick, when the
  // state is already GAME_PLAY.
  EXPECT_EQ(g_handler_states, (std::vector<std::int32_t>{GAME_FADE_IN, GAME_FADE_IN, GAME_PLAY}))
      << "the world runs at the midpoint and on the last tick only";
  EXPECT_EQ(g_scene, SCENE_GAME);
}

TEST_F(GameScene, TheTicksOwedBeforeTheEntryTicksResetStillRun) {
  g_game_state = GAME_FADE_OUT;
  // A non-zero g_fade_state marks a fade under way, so it goes on from level 4 instead of starting
  // again at 255. That puts the room entry on the second of the five ticks, with three still to
  // run.
  g_fade_state = 1;
  g_fade_level = 4;  // two more calls: 0, then black reached
  owe(5 * TICK_MS);
  const double reading = clock_.peek();
  game_scene();
  EXPECT_EQ(g_game_state, GAME_FADE_IN);
  // The step reads the timer twice and the entry once more; the entry's own tick and the three
  // after it each add their tick to the clock set then.
  double expected = reading + 2;
  for (int t = 0; t < 4; ++t) expected += TICK_MS;
  EXPECT_EQ(g_tick_clock, expected);
  // The backlog is measured from the old g_tick_clock, START_MS, and the entry's reset doesn't
  // touch it. If the entry cleared it as well, the three ticks after it would be lost.
  double backlog = reading + 1 - START_MS;
  for (int t = 0; t < 5; ++t) backlog -= TICK_MS;
  EXPECT_EQ(g_tick_backlog, backlog) << "five ticks were owed and five ran";
}

TEST_F(GameScene, TheEndOfAFadeOutLeadsToGameOverOrTheTitleOrTheNextRoom) {
  struct Case {
    std::int32_t hp, practice;
    std::int32_t scene, state;
  };
  // The hero's death is looked at before practice mode: with hp 0 the result is the game-over
  // scene in both rows. The state moves on to GAME_FADE_IN only when play continues in the next
  // room.
  const Case cases[] = {
      {0, 0, SCENE_GAME_OVER, GAME_FADE_OUT},
      {0, 1, SCENE_GAME_OVER, GAME_FADE_OUT},
      {1, 1, SCENE_TITLE, GAME_FADE_OUT},
      {1, 0, SCENE_GAME, GAME_FADE_IN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hp " << c.hp << " practice " << c.practice);
    g_scene = SCENE_GAME;
    g_game_state = GAME_FADE_OUT;
    g_fade_state = 1;
    g_fade_level = 0;
    g_actors[0].hp = c.hp;
    g_practice_mode = c.practice;
    // Zero is far from the fake clock's 50000 or more, so any reset shows as a change. game_tick
    // is called without the step around it, and the step is what adds TICK_MS, so an ordinary tick
    // leaves the value alone.
    g_tick_clock = 0;
    const double clock_before = g_tick_clock;
    EXPECT_TRUE(game_tick());
    EXPECT_EQ(g_scene, c.scene);
    EXPECT_EQ(g_game_state, c.state);
    EXPECT_EQ(g_tick_clock != clock_before, c.state == GAME_FADE_IN) << "only a room entry resets the clock";
  }
}

TEST_F(GameScene, TheRingAndTheComboMenuOpenOnlyForAStandingHeroAndEndTheTick) {
  struct Case {
    const char* name;
    std::int32_t action, practice;
    std::vector<std::uint8_t> keys;
    std::int32_t state;
    bool world_ran;
  };
  const Case cases[] = {
      {"C opens the ring", ACTION_IDLE, 0, {'C'}, GAME_RING_MENU, false},
      {"C and S together: the ring", ACTION_IDLE, 1, {'C', 'S'}, GAME_RING_MENU, false},
      {"S in practice: the combo menu", ACTION_IDLE, 1, {'S'}, GAME_COMBO_MENU, false},
      {"S outside practice: nothing", ACTION_IDLE, 0, {'S'}, GAME_PLAY, true},
      {"C while walking: nothing", ACTION_WALK, 0, {'C'}, GAME_PLAY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_game_state = GAME_PLAY;
    g_practice_mode = c.practice;
    // A stale page is set before each case, so the check below proves that opening the combo menu
    // goes back to its main page.
    g_combo_menu_page = 3;
    g_actors[0].action = c.action;
    keys_.hold_only(c.keys);
    count_ticks();
    owe(TICK_MS - 1);
    game_scene();
    EXPECT_EQ(g_game_state, c.state);
    // A tick that opens a menu returns before the world runs, so the hero's invincibility is not
    // counted down. A key that opens nothing leaves an ordinary tick, which counts one.
    EXPECT_EQ(ticks_counted() == 1, c.world_ran);
    if (c.state == GAME_COMBO_MENU) {
      EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_MAIN);
    }
  }
  keys_.hold_only({});
}

TEST_F(GameScene, TheFieldEasesBackFromAHitAndAtRestTheViewportKeepsPointEightTwoFive) {
  EXPECT_FLOAT_EQ(g_viewport->get_field(), 0.5f) << "the viewport's own field until the first tick";
  owe(TICK_MS - 1);
  game_scene();
  EXPECT_EQ(g_view_field, 0.025f);
  EXPECT_EQ(g_viewport->get_field(), 0.025f);
  // The field grows by 0.025 a tick, so the way from 0 to 0.8 takes about 32 ticks, and 60 are
  // enough to come to rest.
  for (int t = 0; t < 60; ++t) {
    owe(TICK_MS - 1);
    game_scene();
  }
  // Written as a float sum, not as 0.825f, because the comparisons are exact and the two could
  // differ in the last bit. At rest g_view_field may hold either value, while the viewport must
  // show the sum on each tick.
  const float rest = 0.8f + 0.025f;
  EXPECT_TRUE(g_view_field == 0.8f || g_view_field == rest);
  for (int t = 0; t < 2; ++t) {
    owe(TICK_MS - 1);
    game_scene();
    EXPECT_TRUE(g_view_field == 0.8f || g_view_field == rest);
    EXPECT_EQ(g_viewport->get_field(), rest);
  }
  g_view_field = 0.3f;  // a hit
  owe(TICK_MS - 1);
  game_scene();
  EXPECT_EQ(g_viewport->get_field(), 0.3f + 0.025f);
}

TEST_F(GameScene, InvincibilityRestartsTheAuraOnItsFirstTwoTicksAndFadesItAtZero) {
  Actor& hero = g_actors[0];
  EffectSlot& aura = g_effect_slots[EFFECT_INVINCIBLE_AURA];
  hero.invincible_ticks = 90;
  std::vector<int> restarts;
  for (int tick = 1; tick <= 90; ++tick) {
    // The state is set back to running before every call, so a start seen afterwards was made by
    // that very call. It happens as the count goes from 90 to 89 and from 89 to 88.
    aura.state = EFFECT_STATE_RUNNING;
    count_down_invincibility(0);
    if (aura.state == EFFECT_STATE_START) restarts.push_back(tick);
    if (tick == 90) {
      EXPECT_EQ(aura.state, 3) << "its fading stage";
    }
  }
  EXPECT_EQ(restarts, (std::vector<int>{1, 2}));
  EXPECT_EQ(hero.invincible_ticks, 0);
  // A further call at zero must leave the count at zero: it never goes negative.
  count_down_invincibility(0);
  EXPECT_EQ(hero.invincible_ticks, 0);
  hero.invincible_ticks = 1;
  aura.state = EFFECT_STATE_IDLE;
  count_down_invincibility(0);
  EXPECT_EQ(aura.state, EFFECT_STATE_IDLE) << "an aura that is not showing stays so";
  g_actors[2].invincible_ticks = 5;
  count_down_invincibility(2);
  EXPECT_EQ(g_actors[2].invincible_ticks, 5) << "an inactive slot keeps its count";
  g_actors[2].invincible_ticks = 0;
}

TEST_F(GameScene, TheMiniMapHangsInTheViewAndCarriesTheHeroIconAtItsScale) {
  Actor& hero = g_actors[0];
  // The icon's place is the hero's place times 0.015: x 10 gives 0.15 and z -20 gives -0.3. Frame
  // and position are set to the same point so that they agree.
  hero.frame->set_position(g_scene_frame, {10, 0, -20});
  hero.position = {10, 0, -20};
  hero.frame->set_rotation(hero.frame, {0, 1, 0}, 0.5f);
  place_mini_map();
  host::Vector at;
  ASSERT_TRUE(g_mini_map_frame->get_position(g_camera_frame, at));
  EXPECT_NEAR(at.x, 0.65f, 1e-5);
  EXPECT_NEAR(at.y, -0.5f, 1e-5);
  EXPECT_NEAR(at.z, 1.4f, 1e-5);
  ASSERT_TRUE(hero.map_icon_frame->get_position(g_mini_map_frame, at));
  EXPECT_NEAR(at.x, 0.15f, 1e-5);
  EXPECT_NEAR(at.z, -0.3f, 1e-5);
  host::Vector dir_before, up;
  hero.frame->get_orientation(g_scene_frame, dir_before, up);
  // Moving the scene by one unit applies any rotation still set on its frames. Had place_mini_map
  // left the 0.5 radians about the y axis in place, the hero's direction would change here.
  g_scene_frame->move(1.0f);
  host::Vector dir_after;
  hero.frame->get_orientation(g_scene_frame, dir_after, up);
  EXPECT_EQ(dir_after.x, dir_before.x) << "the turn of the tick before is cleared";
  EXPECT_EQ(dir_after.z, dir_before.z);
}

TEST_F(GameScene, ThePhysicsStepReadsBackWhereTheHandlersMovedTheFrames) {
  Actor& hero = g_actors[0];
  hero.position = hero.previous_position = {0, 0, 0};
  hero.frame->set_position(g_scene_frame, {0, 0, 0});
  // The first call lets the collision settle the hero, so its result, not the origin, is the start
  // that the second call must keep as previous_position.
  update_physics();
  const D3DVECTOR start = hero.position;
  hero.frame->set_position(hero.frame, {0, 0, -0.5f});  // a handler's step forward
  update_physics();
  EXPECT_EQ(hero.previous_position.z, start.z);
  EXPECT_NE(hero.position.z, start.z);
  host::Vector at;
  hero.frame->get_position(g_scene_frame, at);
  EXPECT_EQ(hero.position.z, at.z) << "the frame is placed where the collision left the position";
}

TEST_F(GameScene, ShadowCopiesLieFlatUnderTheirActorsOnlyWithTheirOption) {
  // The shadow copies are made together with the game's objects, so those built by SetUp without
  // the option have to go, and the option must be set before they are created again.
  release_all();
  g_shadow_type = SHADOW_MODEL;
  start_devices(320, 240);
  g_animation_frame_counter = 0;
  ASSERT_TRUE(create_game_objects());
  Actor& hero = g_actors[0];
  hero.position = {3, 1, 4};
  hero.ground_point = {3, 0.5f, 4};
  hero.anim_time = 12;
  update_shadow_models();
  host::Vector at;
  ASSERT_TRUE(g_shadow_models[0].frame->get_position(g_scene_frame, at));
  EXPECT_EQ(at.x, 3.0f);
  // The height comes from the ground point, 0.5, and not from the actor's own y of 1, so a jumping
  // actor's shadow stays on the floor. The 0.01 is added in double and then rounded to float, as
  // the exact comparison requires.
  EXPECT_EQ(at.y, static_cast<float>(0.5f + 0.01));
  EXPECT_EQ(at.z, 4.0f);
  const host::Matrix& m = g_shadow_models[0].frame->get_transform();
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[c][1], 0.0f) << "flattened: no height left in any axis";

  g_actors[2].active = 1;  // an enemy whose shadow copy could not be made is left out
  update_shadow_models();
  g_actors[2].active = 0;

  // With another shadow type the update must leave the frame alone, so x stays at 3 although the
  // hero has moved to 7.
  g_shadow_type = SHADOW_BLOB;
  hero.position = {7, 1, 7};
  update_shadow_models();
  ASSERT_TRUE(g_shadow_models[0].frame->get_position(g_scene_frame, at));
  EXPECT_EQ(at.x, 3.0f) << "posed only with the option";
  g_shadow_type = SHADOW_MODEL;
  release_all();
  g_shadow_type = SHADOW_NONE;
}

}  // namespace
