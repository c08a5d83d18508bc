/*
 * Feeds scripted keys and joystick states to poll_input() and checks the input word and history it
 * leaves in g_actors[0]. The fixture's tick() stands for one game tick: it sets the held keys,
 * polls once and returns the new word. Joystick tests also have to run init_joystick() after
 * plugging the stick in, because the poll depends on what was found then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/actor.h"
#include "platform/input.h"

namespace {

struct Tick {
  std::vector<std::uint8_t> keys;
  std::uint32_t joy_x, joy_y, joy_buttons;
  std::int32_t expected;
};

class InputWord : public ::testing::Test {
 protected:
  // The actors are global, so slot 0 is cleared here; a word or history left by an earlier test
  // would shift into this one's expectations.
  void SetUp() override {
    host::set_input(&input_);
    g_actors[0] = Actor{};
  }
  // The scripted input dies with the fixture, so the global pointer to it must go first.
  void TearDown() override { host::set_input(nullptr); }
  std::int32_t tick(const std::vector<std::uint8_t>& keys) {
    input_.hold_only(keys);
    poll_input();
    return g_actors[0].input;
  }
  host::ScriptedInput input_;
};

TEST_F(InputWord, KeysSetTheirBitsAndTheHistoryShiftsOncePerTick) {
  EXPECT_EQ(tick({'X'}), INPUT_X);
  EXPECT_EQ(tick({'X'}), INPUT_X);
  EXPECT_EQ(tick({'X', host::VK_LEFT}), INPUT_X | INPUT_LEFT);
  EXPECT_EQ(tick({}), 0);
  // Entry 0 is the word before the current one: after X, X, X+LEFT and nothing, the history reads
  // X+LEFT, X, X, 0.
  const Actor& hero = g_actors[0];
  EXPECT_EQ(hero.input_history[0], INPUT_X | INPUT_LEFT);
  EXPECT_EQ(hero.input_history[1], INPUT_X);
  EXPECT_EQ(hero.input_history[2], INPUT_X);
  EXPECT_EQ(hero.input_history[3], 0);
  // Newly pressed only in the first of the three ticks X was held.
  EXPECT_EQ(tick({host::VK_UP, host::VK_DOWN, host::VK_RIGHT, 'Z', 'S', 'C', 'A', 'D', 'V', host::VK_ESCAPE}),
            INPUT_UP | INPUT_DOWN | INPUT_RIGHT | INPUT_Z | INPUT_S | INPUT_C | INPUT_A | INPUT_D | INPUT_V);
}

TEST_F(InputWord, EditedHistoryEntriesShiftOnAsTheyAre) {
  tick({'Z'});
  tick({});
  g_actors[0].input_history[1] &= ~INPUT_Z;  // a reader used up the tap
  g_actors[0].input = INPUT_COMBO_END;       // combo playback replaced the word
  tick({});
  // The poll shifts whatever stands in the input field, so the replaced word arrives here, not the
  // empty one polled before it.
  EXPECT_EQ(g_actors[0].input_history[0], INPUT_COMBO_END);
  EXPECT_EQ(g_actors[0].input_history[2], 0);
}

TEST_F(InputWord, JoystickIsOredWithTheKeyboard) {
  // An axis below 10000 means left or up, one above 50000 right or down; 50001 with 0 therefore
  // gives RIGHT and UP.
  const Tick ticks[] = {
      {{}, 32767, 32767, 0, 0},
      {{}, 9999, 32767, 0, INPUT_LEFT},
      {{}, 10000, 10000, 0, 0},  // the thresholds themselves set nothing
      {{}, 50000, 50000, 0, 0},
      {{}, 50001, 0, 0, INPUT_RIGHT | INPUT_UP},
      {{}, 32767, 65535, 0, INPUT_DOWN},
      {{}, 32767, 32767, 1u << 1, INPUT_X},  // button 2
      {{}, 32767, 32767, 1u << 0, INPUT_Z},  // button 1
      {{}, 32767, 32767, (1u << 2) | (1u << 5) | (1u << 9), 0},  // buttons 3, 6 and 10 set nothing
      {{}, 32767, 32767, (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 8),
       INPUT_S | INPUT_C | INPUT_A | INPUT_D | INPUT_V},
      {{'X'}, 32767, 32767, 1u << 1, INPUT_X},  // key and button together: one bit
      {{'X'}, 32767, 32767, 0, INPUT_X},        // one of them released: still set
  };
  input_.plug_joystick({});
  init_joystick();
  ASSERT_EQ(g_joystick_present, 1);
  for (const Tick& t : ticks) {
    host::JoystickState s;
    s.x = t.joy_x;
    s.y = t.joy_y;
    s.buttons = t.joy_buttons;
    input_.plug_joystick(s);
    EXPECT_EQ(tick(t.keys), t.expected) << "x " << t.joy_x << " y " << t.joy_y << " buttons " << t.joy_buttons;
  }
}

TEST_F(InputWord, AnUnpluggedJoystickKeepsItsLastRead) {
  host::JoystickState s;
  s.x = 0;
  // The middle of the axis keeps UP and DOWN out of the expected word.
  s.y = 32767;
  s.buttons = 1u << 1;
  input_.plug_joystick(s);
  init_joystick();
  tick({});
  input_.unplug_joystick();
  EXPECT_EQ(tick({}), INPUT_LEFT | INPUT_X);
}

TEST_F(InputWord, NoJoystickAtStartUpIsNeverRead) {
  init_joystick();
  ASSERT_EQ(g_joystick_present, 0);
  // Counted after start-up, so that only reads made by the poll could change it.
  const int reads = input_.joystick_reads();
  host::JoystickState s;
  // Far left: if the poll did read the stick, LEFT would show up in the word.
  s.x = 0;
  input_.plug_joystick(s);  // plugged in later: never noticed
  EXPECT_EQ(tick({}), 0);
  EXPECT_EQ(input_.joystick_reads(), reads);
}

}  // namespace
