// The attack buttons through the keyboard seam and poll_input: taps, charge levels, the joint
// release, the charge sound; and the combo tree's decisions.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input.h"
#include "tests/game/fights/fixtures.h"

namespace fights {
namespace {

// Drives the real input path from scripted keys: tick() sets the held keys, polls them and lets
// read_attack_buttons work on the hero's button history, hold counters, queue and pending charge.
// One call to tick() is one game tick, so the tests count time in calls. That state outlives a
// tick, and FightTest::SetUp resets it between tests.
class ButtonTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    host::set_input(&keys_);
    // Keeps a joystick out of the test, leaving the scripted keys as the input.
    g_joystick_present = 0;
  }
  void TearDown() override {
    // The seam holds the address of a member of this test object, so it must be cleared before the
    // object is destroyed.
    host::set_input(nullptr);
    FightTest::TearDown();
  }
  // One tick with exactly these keys down.
  void tick(std::vector<std::uint8_t> down) {
    // The list replaces the previous one: a key left out counts as released, and an empty list
    // releases both buttons.
    keys_.hold_only(down);
    // Polling comes first so that the button reader sees this tick's keys and not those of the
    // tick before.
    poll_input();
    read_attack_buttons(&g_actors[0]);
  }
  host::ScriptedInput keys_;
};

// X held for ticks [x_from, x_from + x_len), Z likewise (tick 1 is the first); the hero stays
// in a reaction, so the combo tree takes nothing from the queue.
struct Hold {
  const char* what;
  // A length of 0 means the button is never pressed, since the half-open range is then empty.
  int x_from, x_len, z_from, z_len;
  int tick;  // the tick that shows the outcome
  std::int32_t queue0;
  std::int32_t charge;
  std::int32_t play;
};
// googletest prints a failing parameter through this, giving the case's label instead of its raw
// bytes.
void PrintTo(const Hold& c, std::ostream* os) { *os << c.what; }

class HoldTest : public ButtonTest, public testing::WithParamInterface<Hold> {};

// Runs 130 ticks, well past the latest outcome (tick 101), and records only the first change. The
// final checks therefore also catch anything that arrives later, such as a second queue entry or a
// charge that replaces the first.
TEST_P(HoldTest, GivesATapAChargeOrThePlaybackRequestOnItsTick) {
  const Hold& c = GetParam();
  Actor& hero = g_actors[0];
  // A stunned hero starts no attack, so the queue entry or charge stays where the checks can read
  // it.
  hero.action = ACTION_STUNNED;
  int first_change = 0;
  for (int t = 1; t <= 130; ++t) {
    std::vector<std::uint8_t> down;
    if (t >= c.x_from && t < c.x_from + c.x_len) down.push_back('X');
    if (t >= c.z_from && t < c.z_from + c.z_len) down.push_back('Z');
    tick(down);
    bool changed = hero.attack_queue[0] != 0 || hero.pending_charge != 0 || g_combo_play_state != COMBO_PLAY_OFF;
    if (changed && first_change == 0) first_change = t;
  }
  EXPECT_EQ(first_change, c.tick);
  EXPECT_EQ(hero.attack_queue[0], c.queue0);
  EXPECT_EQ(hero.attack_queue[1], ATTACK_QUEUE_EMPTY) << "one release, one entry";
  EXPECT_EQ(hero.pending_charge, c.charge);
  EXPECT_EQ(g_combo_play_state, c.play);
  // Both counters must be back at zero, or the next press would start with part of a charge
  // already built up.
  EXPECT_EQ(g_hold_x_ticks, 0);
  EXPECT_EQ(g_hold_z_ticks, 0);
}

constexpr std::int32_t Q_X = ATTACK_QUEUE_X, Q_Z = ATTACK_QUEUE_Z, Q_NONE = ATTACK_QUEUE_EMPTY;
constexpr std::int32_t OFF = COMBO_PLAY_OFF, PLAY = COMBO_PLAY_START;
// A single release takes effect two ticks after the first tick with the key up: X held for 18
// ticks is up on tick 19 and lands on tick 21. The counter then stands at the outcome tick less
// one. Values of 20 to 40 give level 1, 41 to 60 level 2, 61 to 99 level 3, and below 20 or from
// 100 the release counts as a tap. The rows sit on both sides of these limits.
INSTANTIATE_TEST_SUITE_P(
    Single, HoldTest,
    testing::Values(Hold{"X one tick", 1, 1, 0, 0, 4, Q_X, CHARGE_NONE, OFF},
                    Hold{"X 17 ticks", 1, 17, 0, 0, 20, Q_X, CHARGE_NONE, OFF},
                    Hold{"X 18 ticks", 1, 18, 0, 0, 21, Q_NONE, CHARGE_X_1, OFF},
                    Hold{"X 38 ticks", 1, 38, 0, 0, 41, Q_NONE, CHARGE_X_1, OFF},
                    Hold{"X 39 ticks", 1, 39, 0, 0, 42, Q_NONE, CHARGE_X_2, OFF},
                    Hold{"X 58 ticks", 1, 58, 0, 0, 61, Q_NONE, CHARGE_X_2, OFF},
                    Hold{"X 59 ticks", 1, 59, 0, 0, 62, Q_NONE, CHARGE_X_3, OFF},
                    Hold{"X 97 ticks", 1, 97, 0, 0, 100, Q_NONE, CHARGE_X_3, OFF},
                    Hold{"X 98 ticks", 1, 98, 0, 0, 101, Q_X, CHARGE_NONE, OFF},
                    Hold{"Z one tick", 0, 0, 5, 1, 8, Q_Z, CHARGE_NONE, OFF},
                    Hold{"Z 18 ticks", 0, 0, 1, 18, 21, Q_NONE, CHARGE_Z_1, OFF},
                    Hold{"Z 39 ticks", 0, 0, 1, 39, 42, Q_NONE, CHARGE_Z_2, OFF},
                    Hold{"Z 59 ticks", 0, 0, 1, 59, 62, Q_NONE, CHARGE_Z_3, OFF}));

// The longer joint holds land at once on the later release, without the two-tick wait: 20 ticks
// held gives tick 21. The level limits on the counter are the same, but both buttons must reach
// 20, so X for 30 ticks with Z for 16 asks for playback. Releases two ticks apart still join. At
// three apart X lands alone on tick 33, then Z on tick 36 replaces its charge.
INSTANTIATE_TEST_SUITE_P(
    Joint, HoldTest,
    testing::Values(Hold{"both one tick", 1, 1, 1, 1, 4, Q_NONE, CHARGE_NONE, PLAY},
                    Hold{"both 19 ticks", 1, 19, 1, 19, 20, Q_NONE, CHARGE_NONE, PLAY},
                    Hold{"both 20 ticks", 1, 20, 1, 20, 21, Q_NONE, CHARGE_XZ_1, OFF},
                    Hold{"both 40 ticks", 1, 40, 1, 40, 41, Q_NONE, CHARGE_XZ_1, OFF},
                    Hold{"both 41 ticks", 1, 41, 1, 41, 42, Q_NONE, CHARGE_XZ_2, OFF},
                    Hold{"both 60 ticks", 1, 60, 1, 60, 61, Q_NONE, CHARGE_XZ_2, OFF},
                    Hold{"both 61 ticks", 1, 61, 1, 61, 62, Q_NONE, CHARGE_XZ_3, OFF},
                    Hold{"only one held long", 1, 30, 15, 16, 31, Q_NONE, CHARGE_NONE, PLAY},
                    Hold{"released two apart", 1, 30, 1, 32, 33, Q_NONE, CHARGE_XZ_1, OFF},
                    Hold{"released three apart: two charges, Z last", 1, 30, 1, 33, 33, Q_NONE, CHARGE_Z_1, OFF}));

TEST_F(ButtonTest, ThreeApartTapsQueueBothAndASeventhIsDropped) {
  Actor& hero = g_actors[0];
  hero.action = ACTION_STUNNED;
  // Presses fall on ticks 1, 5, 9 and so on, and land three ticks later. The press on tick 25
  // lands on 28 as the seventh; the one on 29 would land on 32, after the loop, so it does not
  // count. Z is second so that a queue which dropped its oldest entry would show a different
  // order.
  for (int t = 1; t <= 30; ++t) tick(t % 4 == 1 ? std::vector<std::uint8_t>{t == 5 ? std::uint8_t('Z') : std::uint8_t('X')}
                                               : std::vector<std::uint8_t>{});
  const std::int32_t expected[ATTACK_QUEUE_LENGTH] = {Q_X, Q_Z, Q_X, Q_X, Q_X, Q_X};
  EXPECT_TRUE(std::equal(expected, expected + ATTACK_QUEUE_LENGTH, hero.attack_queue)) << "seven taps, six kept";
}

TEST_F(ButtonTest, TheJointReleaseClearsBothButtonsFromTheWholeHistory) {
  Actor& hero = g_actors[0];
  hero.action = ACTION_STUNNED;
  // 25 ticks held puts the counter at 25 on the release tick, inside level 1.
  for (int t = 1; t <= 25; ++t) tick({'X', 'Z'});
  tick({});
  EXPECT_EQ(hero.pending_charge, CHARGE_XZ_1);
  EXPECT_EQ(hero.input & (INPUT_X | INPUT_Z), 0);
  // A single release is recognised from earlier ticks, so a button bit left in any history word
  // could be read as a second release of X or Z.
  for (std::int32_t word : hero.input_history) EXPECT_EQ(word & (INPUT_X | INPUT_Z), 0);
  // Cleared by hand so that a late charge would show up; the six idle ticks outlast the two-tick
  // wait of a single release.
  hero.pending_charge = CHARGE_NONE;
  for (int t = 0; t < 6; ++t) tick({});
  EXPECT_EQ(hero.pending_charge, CHARGE_NONE) << "no single release follows";
  EXPECT_EQ(hero.attack_queue[0], Q_NONE);
}

TEST_F(ButtonTest, TheChargeSoundRestartsOnEveryTickACounterIsPastTen) {
  g_actors[0].action = ACTION_STUNNED;
  std::vector<int> sounding;
  for (int t = 1; t <= 40; ++t) {
    tick(t <= 30 ? std::vector<std::uint8_t>{'X'} : std::vector<std::uint8_t>{});
    // sounds() returns what was played since its last call, so calling it once a tick ties a sound
    // to its tick.
    std::vector<int> s = sounds();
    if (std::count(s.begin(), s.end(), SOUND_CHARGE) == 1) sounding.push_back(t);
  }
  std::vector<int> expected;
  // Tick 12 is the first with a counter above ten (11). The key is up from tick 31, but the
  // counter runs on until the release is accepted on tick 33, so ticks 31 and 32 still sound.
  for (int t = 12; t <= 32; ++t) expected.push_back(t);
  EXPECT_EQ(sounding, expected) << "counter k - 1 on tick k, released on tick 33";
}

TEST_F(ButtonTest, ATapFromStandingStartsItsStepAndAPendingChargeOverridesIt) {
  Actor& hero = g_actors[0];
  hero.action = ACTION_WALK;
  tick({'Z'});
  // The key is up on the first of these ticks and the tap lands on the third. read_attack_buttons
  // also runs the combo tree, so the step starts in that same tick and marks its entry used.
  for (int t = 0; t < 3; ++t) tick({});
  EXPECT_EQ(hero.action, ACTION_Z_COMBO_1);
  EXPECT_EQ(hero.anim_time, 80);
  EXPECT_EQ(hero.attack_queue[0], ATTACK_QUEUE_USED);

  // From idle a pending charge beats a queued tap and empties the queue. Inside a combo step the
  // order is reversed, as the decision table shows.
  hero.action = ACTION_IDLE;
  hero.attack_queue[0] = ATTACK_QUEUE_X;
  hero.pending_charge = CHARGE_X_2;
  advance_combo(&hero);
  EXPECT_EQ(hero.action, ACTION_HELLS_SPIN);
  EXPECT_EQ(hero.anim_time, 170);
  EXPECT_EQ(hero.attack_queue[0], ATTACK_QUEUE_EMPTY);
  EXPECT_EQ(hero.pending_charge, CHARGE_X_2) << "left set for the chain test";
}

// ---- The combo tree ----

struct Decision {
  const char* what;
  std::int32_t action;
  // A decision needs two calls: one below the keyframe sets the latch g_combo_step_accepted, and
  // one at or past it acts on the latch. With 0 the first call is skipped, so the latch is still
  // clear and the tap is ignored.
  float before;  // a tick below the decision keyframe (0: none)
  float at;      // the tick at or past it
  // The index follows the place in the chain: the first step reads entry 1, the second entry 2.
  // Entries left out of the braces are zero.
  std::int32_t queue[4];
  std::int32_t charge;
  std::int32_t next;
  float next_time;
};
void PrintTo(const Decision& c, std::ostream* os) { *os << c.what; }

class DecisionTest : public FightTest, public testing::WithParamInterface<Decision> {};

TEST_P(DecisionTest, IsTakenAtTheStepsKeyframeFromItsQueueEntry) {
  const Decision& c = GetParam();
  Actor& hero = g_actors[0];
  std::copy(c.queue, c.queue + 4, hero.attack_queue);
  hero.pending_charge = c.charge;
  hero.action = c.action;
  if (c.before > 0) {
    hero.anim_time = c.before;
    advance_combo(&hero);
    EXPECT_EQ(hero.action, c.action) << "nothing before the keyframe";
  }
  hero.anim_time = c.at;
  advance_combo(&hero);
  EXPECT_EQ(hero.action, c.next);
  // A step that does not continue must keep its own time, so next_time is not read in those rows
  // and stands at 0. A step that does continue jumps to its start time: "X X X" decides at 106.1
  // and goes to 106.
  EXPECT_FLOAT_EQ(hero.anim_time, c.next == c.action ? c.at : c.next_time);
}

constexpr std::int32_t U = ATTACK_QUEUE_USED;
// The two times bracket the keyframe closely: at 102.9 the first X step does nothing, at 103 it
// moves on. In "the wrong entry" the X waits in entry 2 while the step looks at entry 1, so
// nothing follows.
INSTANTIATE_TEST_SUITE_P(
    Chains, DecisionTest,
    testing::Values(
        Decision{"X X", ACTION_X_COMBO_1, 102.9, 103, {U, Q_X}, 0, ACTION_X_COMBO_2, 103},
        Decision{"X X X", ACTION_X_COMBO_2, 105, 106.1, {U, U, Q_X}, 0, ACTION_X_COMBO_3, 106},
        Decision{"X X X X", ACTION_X_COMBO_3, 108, 109, {U, U, U, Q_X}, 0, ACTION_X_COMBO_4, 109},
        Decision{"X Z", ACTION_X_COMBO_1, 102, 103.2, {U, Q_Z}, 0, ACTION_XZ_COMBO, 140},
        Decision{"X Z X", ACTION_XZ_COMBO, 143, 144, {U, U, Q_X}, 0, ACTION_XZX_FINISHER, 144},
        Decision{"Z Z", ACTION_Z_COMBO_1, 84, 85, {U, Q_Z}, 0, ACTION_Z_COMBO_2, 91},
        Decision{"Z Z Z", ACTION_Z_COMBO_2, 97, 98, {U, U, Q_Z}, 0, ACTION_Z_COMBO_3, 80},
        Decision{"Z Z X", ACTION_Z_COMBO_2, 97, 98, {U, U, Q_X}, 0, ACTION_ZZX_FINISHER, 130},
        Decision{"a tap goes before a charge", ACTION_X_COMBO_1, 102, 103, {U, Q_X}, CHARGE_Z_1, ACTION_X_COMBO_2, 103},
        Decision{"a charge alone", ACTION_X_COMBO_4, 112, 113, {U, U, U, U}, CHARGE_Z_2, ACTION_MAD_GALE, 80},
        Decision{"X after Z does not continue", ACTION_Z_COMBO_1, 84, 85, {U, Q_X}, 0, ACTION_Z_COMBO_1, 0},
        Decision{"Z after X X does not continue", ACTION_X_COMBO_2, 105, 106, {U, U, Q_Z}, 0, ACTION_X_COMBO_2, 0},
        Decision{"a tap seen after the keyframe", ACTION_Z_COMBO_1, 0, 85.1, {U, Q_Z}, 0, ACTION_Z_COMBO_1, 0},
        Decision{"the wrong entry", ACTION_X_COMBO_1, 102, 103, {U, Q_NONE, Q_X}, 0, ACTION_X_COMBO_1, 0}));

TEST_F(FightTest, TheLatchOutlivesAStepThatEndsOnItsKeyframe) {
  Actor& hero = g_actors[0];
  hero.action = ACTION_Z_COMBO_3;
  // Below this step's keyframe, with a charge waiting, the call sets the latch but leaves the
  // decision for a later tick.
  hero.anim_time = 89;
  hero.pending_charge = CHARGE_X_1;
  advance_combo(&hero);
  EXPECT_EQ(g_combo_step_accepted, 1);
  // The step ends at its keyframe before the tree sees it there; the latch stays set, so the
  // next step decides on its first tick past its keyframe, even for a tap that came that tick.
  hero.pending_charge = CHARGE_NONE;
  hero.action = ACTION_X_COMBO_1;
  hero.anim_time = 103.05;
  hero.attack_queue[0] = U;
  hero.attack_queue[1] = Q_X;
  advance_combo(&hero);
  EXPECT_EQ(hero.action, ACTION_X_COMBO_2);
  // Taking the decision uses up the latch, so the new step has to earn its own.
  EXPECT_EQ(g_combo_step_accepted, 0);
  EXPECT_EQ(hero.attack_queue[1], U);
}

struct ChargeStart {
  std::int32_t charge;
  std::int32_t magic;
  // The right sword picks the level 3 X attack (2 or 6 in the table) and the left sword the level
  // 3 Z attack (5 or 3).
  int right_sword, left_sword;
  std::int32_t action;
  float time;
};

TEST_F(FightTest, EachChargeStartsItsActionBySwordRowAndMagicBook) {
  const ChargeStart cases[] = {
      {CHARGE_X_1, 0, 0, 1, ACTION_GHOST_DANCE, 160},     {CHARGE_X_2, 0, 0, 1, ACTION_HELLS_SPIN, 170},
      {CHARGE_X_3, 0, 2, 1, ACTION_HEART_THROUGH, 137},   {CHARGE_X_3, 0, 6, 1, ACTION_AUTO_COMBO, 80},
      {CHARGE_Z_1, 0, 0, 1, ACTION_CIRCUIT_ERROR, 80},    {CHARGE_Z_2, 0, 0, 1, ACTION_MAD_GALE, 80},
      {CHARGE_Z_3, 0, 0, 5, ACTION_THOTH_HERMES, 190},    {CHARGE_Z_3, 0, 0, 3, ACTION_LAST_GREAVE, 80},
      {CHARGE_XZ_1, MAGIC_DUAL, 0, 1, ACTION_DOUBLE_SHOCK, 220},
      {CHARGE_XZ_2, MAGIC_DUAL, 0, 1, ACTION_CROSS_SHOCK, 200},
      {CHARGE_XZ_3, MAGIC_DUAL, 0, 1, ACTION_LAST_TORNADO, 205},
      {CHARGE_XZ_1, MAGIC_FIRE, 0, 1, ACTION_JAIL_BLAZE, 200},
      {CHARGE_XZ_2, MAGIC_FIRE, 0, 1, ACTION_DANCE_BLAZE, 160},
      {CHARGE_XZ_3, MAGIC_FIRE, 0, 1, ACTION_JUDGE_BLAZE, 224},
      {CHARGE_XZ_1, MAGIC_THUNDER, 0, 1, ACTION_CLIMB_LIGHT, 187},
      {CHARGE_XZ_2, MAGIC_THUNDER, 0, 1, ACTION_BLOW_LIGHT, 220},
      {CHARGE_XZ_3, MAGIC_THUNDER, 0, 1, ACTION_JUDGE_LIGHT, 224},
      {CHARGE_XZ_3, 3, 0, 1, ACTION_STUNNED, 7},
      {CHARGE_XZ_1, -1, 0, 1, ACTION_STUNNED, 7},
  };
  // The cases share one hero, so action, time, queue entry, charge and equipment are set again on
  // each pass.
  for (const ChargeStart& c : cases) {
    Actor& hero = g_actors[0];
    hero.action = ACTION_STUNNED;
    hero.anim_time = 7;
    // An entry in the middle shows that the emptying reaches beyond the front of the queue.
    hero.attack_queue[2] = ATTACK_QUEUE_X;
    hero.pending_charge = c.charge;
    g_item_data.magic = c.magic;
    g_item_data.right_sword = c.right_sword;
    g_item_data.left_sword = c.left_sword;
    start_charged_attack(&hero);
    EXPECT_EQ(hero.action, c.action) << c.charge << " " << c.magic;
    EXPECT_EQ(hero.anim_time, c.time) << c.charge << " " << c.magic;
    EXPECT_EQ(hero.attack_queue[2], ATTACK_QUEUE_EMPTY) << "emptied even when nothing starts";
    EXPECT_EQ(hero.pending_charge, c.charge);
  }
}

}  // namespace
}  // namespace fights
