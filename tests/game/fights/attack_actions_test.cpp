// The hero's attack actions on a small fixture: an empty animation set, the blades 1.6 ahead
// of the hero and an enemy standing 2 ahead. Their ticks from start to idle, the flash, hits
// per window and per blade, chaining, and effects that are not restarted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/combo_steps.h"
#include "game/techniques.h"
#include "game/two_button_techniques.h"
#include "platform/input.h"
#include "tests/game/fights/fixtures.h"

namespace fights {
namespace {

// What one tick of an action did.
struct Tick {
  float time_before;
  // On the tick that changes the action this is the time the new action starts at, so a run that
  // ends in idle closes with 1.
  float time_after;
  std::int32_t action_after;
  int hits;          // hits on the enemy this tick
  bool flash;        // the technique flash was started
  std::vector<int> sounds;
};

class ActionTest : public FightTest {
 protected:
  // The blades end up 0.4 short of the centre of the enemy that add_enemy puts 2 ahead. The base
  // class goes first, because it makes the weapon frames placed here.
  void SetUp() override {
    FightTest::SetUp();
    Actor& hero = g_actors[0];
    anim_ = host::create_animation_set();
    hero.anim_set = anim_;
    place(hero.right_weapon_frame, {0, 0.5, -1.6});
    place(hero.left_weapon_frame, {0, 0.5, -1.6});
    g_practice_mode = 1;  // the enemy never falls
  }
  void TearDown() override {
    anim_->release();
    FightTest::TearDown();
  }
  void add_enemy() { stand(1, {0, 0, -2}); }

  // Hits are counted by the chain, so the enemy must stay reeling between them.
  // Runs the hero's action from `start` until it changes to another action or `limit` ticks
  // have passed. With `stay`, the hero is put back at the origin after each tick, so the
  // blades keep their contact.
  std::vector<Tick> run(std::int32_t action, float start, bool stay = false, int limit = 400) {
    Actor& hero = g_actors[0];
    hero.action = action;
    hero.anim_time = start;
    std::vector<Tick> ticks;
    // The result is dropped on purpose: it takes away the sounds from before the run, which would
    // otherwise count for the first tick.
    sounds();
    for (int n = 0; n < limit; ++n) {
      Tick t{hero.anim_time, 0, 0, 0, false, {}};
      // Cleared before every tick, so a started state afterwards belongs to this tick and not to
      // an earlier one.
      g_effect_slots[EFFECT_CHARGE_AURA].state = 0;
      std::int32_t count = g_hit_count;
      // The handler is looked up by the current action on every tick, just as the tests that mix
      // several actions do further down.
      g_action_table[hero.action](&hero);
      // Undoes the step the attack made. Otherwise the hero would walk into or past the enemy, and
      // the hits would depend on the distance covered.
      if (stay) hero.frame->set_position(g_scene_frame, {0, 0, 0});
      t.time_after = hero.anim_time;
      t.action_after = hero.action;
      t.hits = g_hit_count - count;
      t.flash = g_effect_slots[EFFECT_CHARGE_AURA].state == EFFECT_STATE_START;
      t.sounds = sounds();
      ticks.push_back(t);
      // Checked after the tick is stored, so the last entry shows the action that was entered. A
      // run stopped by the limit ends with the action still going.
      if (hero.action != action) break;
    }
    return ticks;
  }
  static int total_hits(const std::vector<Tick>& ticks) {
    int n = 0;
    for (const Tick& t : ticks) n += t.hits;
    return n;
  }
  host::AnimationSet* anim_ = nullptr;
};

struct Length {
  const char* what;
  std::int32_t action;
  float start;
  // Counts the tick that enters idle as well, since run stores that tick before it stops.
  int ticks;
};
// Makes googletest name a failing case by its buttons or technique rather than print the bytes of
// the struct.
void PrintTo(const Length& c, std::ostream* os) { *os << c.what; }

class LengthTest : public ActionTest, public testing::WithParamInterface<Length> {};

TEST_P(LengthTest, TakesItsTicksFromStartToIdle) {
  const Length& c = GetParam();
  std::vector<Tick> ticks = run(c.action, c.start, false, 1000);
  // back() on an empty vector is undefined, so the test has to stop here if nothing ran.
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.back().action_after, ACTION_IDLE);
  EXPECT_EQ(ticks.back().time_after, 1);
  EXPECT_EQ(static_cast<int>(ticks.size()), c.ticks);
  // The step is a global shared by the techniques, so one left above zero would be carried into
  // the next technique.
  EXPECT_EQ(g_technique_step, 0);
}

// No enemy is added, so these are the lengths of undisturbed actions. The start time alone does
// not settle the length: idual song and holy wind both start at 180 but take 53 and 49 ticks.
// Changing the size of a step or a keyframe shifts these counts.
INSTANTIATE_TEST_SUITE_P(
    Every, LengthTest,
    testing::Values(
        Length{"Z", ACTION_Z_COMBO_1, 80, 45}, Length{"Z Z", ACTION_Z_COMBO_2, 91, 51},
        Length{"Z Z Z", ACTION_Z_COMBO_3, 80, 46}, Length{"X", ACTION_X_COMBO_1, 100, 43},
        Length{"X X", ACTION_X_COMBO_2, 103, 41}, Length{"X X X", ACTION_X_COMBO_3, 106, 51},
        Length{"X X X X", ACTION_X_COMBO_4, 109, 51}, Length{"Z Z X", ACTION_ZZX_FINISHER, 130, 68},
        Length{"X Z", ACTION_XZ_COMBO, 140, 51}, Length{"X Z X", ACTION_XZX_FINISHER, 144, 51},
        Length{"circuit error", ACTION_CIRCUIT_ERROR, 80, 41}, Length{"mad gale", ACTION_MAD_GALE, 80, 69},
        Length{"ghost dance", ACTION_GHOST_DANCE, 160, 52}, Length{"hells spin", ACTION_HELLS_SPIN, 170, 68},
        Length{"blue impact", ACTION_BLUE_IMPACT, 187, 49}, Length{"idual song", ACTION_IDUAL_SONG, 180, 53},
        Length{"slash beat", ACTION_SLASH_BEAT, 190, 62}, Length{"ghost feet", ACTION_GHOST_FEET, 160, 94},
        Length{"double shock", ACTION_DOUBLE_SHOCK, 220, 47}, Length{"last tornado", ACTION_LAST_TORNADO, 205, 101},
        Length{"cross shock", ACTION_CROSS_SHOCK, 200, 57}, Length{"sound speed", ACTION_SOUND_SPEED, 80, 90},
        Length{"heart through", ACTION_HEART_THROUGH, 137, 68}, Length{"last greave", ACTION_LAST_GREAVE, 80, 104},
        Length{"holy wind", ACTION_HOLY_WIND, 180, 49}, Length{"froze seal", ACTION_FROZE_SEAL, 187, 49},
        Length{"ice trouble", ACTION_ICE_TROUBLE, 180, 57}, Length{"jail blaze", ACTION_JAIL_BLAZE, 200, 57},
        Length{"dance blaze", ACTION_DANCE_BLAZE, 160, 52}, Length{"judge blaze", ACTION_JUDGE_BLAZE, 224, 290},
        Length{"climb light", ACTION_CLIMB_LIGHT, 187, 49}, Length{"blow light", ACTION_BLOW_LIGHT, 220, 71},
        Length{"judge light", ACTION_JUDGE_LIGHT, 224, 157}, Length{"use item", ACTION_USE_ITEM, 187, 57},
        Length{"thoth hermes", ACTION_THOTH_HERMES, 190, 73}, Length{"dragon tail", ACTION_DRAGON_TAIL, 230, 66},
        Length{"auto combo", ACTION_AUTO_COMBO, 80, 298}));

// Gives tick numbers counted from 1, so {1} means the flash came on the first tick and on no
// other.
std::vector<int> flash_ticks(const std::vector<Tick>& ticks) {
  std::vector<int> out;
  for (std::size_t n = 0; n < ticks.size(); ++n)
    if (ticks[n].flash) out.push_back(static_cast<int>(n) + 1);
  return out;
}

TEST_F(ActionTest, TheFlashFiresOnTheFirstTickOnlyAndNeverWhereTheFirstStepPassesIt) {
  // 180 + 0.05 lies in 180..180.1; the next step stores 180.100006, above it.
  EXPECT_EQ(flash_ticks(run(ACTION_IDUAL_SONG, 180)), std::vector<int>{1});
  EXPECT_EQ(flash_ticks(run(ACTION_HEART_THROUGH, 137)), std::vector<int>{1}) << "the wind-up only";
  EXPECT_EQ(flash_ticks(run(ACTION_LAST_GREAVE, 80)), std::vector<int>{1});
  EXPECT_EQ(flash_ticks(run(ACTION_DANCE_BLAZE, 160)), std::vector<int>{1});
  EXPECT_TRUE(flash_ticks(run(ACTION_SOUND_SPEED, 80)).empty());
  EXPECT_TRUE(flash_ticks(run(ACTION_GHOST_FEET, 160)).empty());
  EXPECT_TRUE(flash_ticks(run(ACTION_AUTO_COMBO, 80)).empty());
  // run resets only the charge aura's slot, so a burst started by one of the runs above is still
  // marked here.
  EXPECT_EQ(g_effect_slots[EFFECT_BURST].state, EFFECT_STATE_START) << "the burst goes with the flash";
}

TEST_F(ActionTest, ABladeInContactThroughAWindowHitsOnceAndTheThrustsEachHit) {
  add_enemy();
  EXPECT_EQ(total_hits(run(ACTION_Z_COMBO_1, 80, true)), 1);
  // Starts the next run with a fresh hit chain, like the first one. The totals themselves are sums
  // of differences from tick to tick.
  g_hit_count = 0;
  EXPECT_EQ(total_hits(run(ACTION_Z_COMBO_2, 91, true)), 3) << "latch calls between the thrusts";
  g_hit_count = 0;
  EXPECT_EQ(total_hits(run(ACTION_SLASH_BEAT, 190, true)), 2) << "two hit parts in one window";
}

TEST_F(ActionTest, ReachZeroHitsOnlyWhereTheBodyItselfReachesTheBlade) {
  add_enemy();
  place(g_actors[0].left_weapon_frame, {0, 0.5, -1.2});  // 0.8 from the body centre, less each step
  // Both attacks meet the enemy at the same distance, so the different results come from their
  // reach. Drawing the left blade back from 1.6 to 1.2 ahead widened its gap to the enemy's centre
  // from 0.4 to 0.8.
  EXPECT_EQ(total_hits(run(ACTION_Z_COMBO_3, 80, true)), 0);
  EXPECT_EQ(total_hits(run(ACTION_CIRCUIT_ERROR, 80, true)), 1) << "reach 1 hits from there";
}

TEST_F(ActionTest, BothBladesHitOneEnemyInOneTick) {
  add_enemy();
  std::vector<Tick> ticks = run(ACTION_DOUBLE_SHOCK, 220, true);
  EXPECT_EQ(total_hits(ticks), 2);
  // A total of two could also come from two separate ticks, so this looks for one tick that holds
  // both hits.
  EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [](const Tick& t) { return t.hits == 2; }));
  EXPECT_EQ(g_actors[1].action, ACTION_KNOCKED_DOWN_FORWARD);
}

TEST_F(ActionTest, LastTornadoHitsWithBothBladesOnEachOfItsSixSpins) {
  add_enemy();
  std::vector<Tick> ticks = run(ACTION_LAST_TORNADO, 205, true);
  std::vector<int> per_spin(6, 0);
  // Each spin takes two units of time from 207 on. The cast is applied before the division: a hit
  // at 211.5 gives 4, then 4 / 2 = 2, the third spin. The index fits the six entries for hits from
  // 207 up to, but not including, 219.
  for (const Tick& t : ticks)
    if (t.hits > 0) per_spin[static_cast<int>(t.time_after - 207) / 2] += t.hits;
  EXPECT_EQ(per_spin, std::vector<int>(6, 2));
}

TEST_F(ActionTest, HellsSpinRunsItsSecondWindowInTheTickThatLeavesTheFirst) {
  add_enemy();
  std::vector<Tick> ticks = run(ACTION_HELLS_SPIN, 170, true);
  // Points into ticks, so it must not be used once ticks is assigned again further down.
  std::vector<const Tick*> hits;
  for (const Tick& t : ticks)
    if (t.hits) hits.push_back(&t);
  ASSERT_EQ(hits.size(), 2u) << "one hit in each window";
  EXPECT_EQ(g_actors[1].action, ACTION_KNOCKED_DOWN);

  // From 174.8 the base step stays in the first window, whose extra step carries the time
  // into the second: both steps and the second window's hit in one tick.
  g_actors[1].action = ACTION_IDLE;
  g_hit_count = 0;
  ticks = run(ACTION_HELLS_SPIN, 174.8, true);
  // The time moves by 0.3 in a single tick, the base step and the first window's extra step
  // together. The steps are added in float, so the comparison allows for rounding.
  EXPECT_FLOAT_EQ(ticks[0].time_after, 175.1);
  EXPECT_EQ(ticks[0].hits, 1);
  EXPECT_EQ(g_actors[1].action, ACTION_KNOCKED_DOWN);
}

TEST_F(ActionTest, SwingSoundsPlayInTheirWindowsAndTheFireAndThunderOnesAreSilent) {
  // Counts ticks with a swing in them, not plays: a tick that plays the sound twice still adds
  // one.
  auto sound_ticks = [](const std::vector<Tick>& ticks) {
    int n = 0;
    for (const Tick& t : ticks) n += std::count(t.sounds.begin(), t.sounds.end(), SOUND_SWING) > 0;
    return n;
  };
  EXPECT_EQ(sound_ticks(run(ACTION_HELLS_SPIN, 170)), 4) << "two windows of two ticks";
  EXPECT_EQ(sound_ticks(run(ACTION_LAST_TORNADO, 205)), 7) << "213.02 and 213.19 both lie in the fourth";
  // Zero stands for the swing sound alone; whatever else these two techniques may play is not
  // looked at.
  EXPECT_EQ(sound_ticks(run(ACTION_DANCE_BLAZE, 160)), 0);
  EXPECT_EQ(sound_ticks(run(ACTION_JUDGE_LIGHT, 224)), 0);
}

TEST_F(ActionTest, ALoneEffectStillBuiltIsNotRestartedAndOthersAre) {
  // Stands in for an effect still on show: the tests below treat a slot as built when its frame is
  // set.
  host::Frame* built = make_frame(g_scene_frame);
  struct Case {
    std::int32_t action;
    float start;
    std::int32_t effect;
    // True for an effect that may exist only once at a time, so a built one must be left alone.
    bool lone;
  };
  const Case cases[] = {{ACTION_BLUE_IMPACT, 187, EFFECT_BLUE_IMPACT, true},
                        {ACTION_ICE_TROUBLE, 180, EFFECT_ICE_TROUBLE, true},
                        {ACTION_JUDGE_BLAZE, 224, EFFECT_FIRE_PILLAR, true},
                        {ACTION_SLASH_BEAT, 190, EFFECT_BLADE_BOMB + 1, false},
                        {ACTION_HEART_THROUGH, 137, EFFECT_HEART_THROUGH, false}};
  for (const Case& c : cases) {
    // The cast gives both entries of the list one type; a bare nullptr beside a Frame pointer
    // would not compile.
    for (host::Frame* frame : {static_cast<host::Frame*>(nullptr), built}) {
      // Emptied before the run, so a started state can come only from the action under test.
      g_effect_slots[c.effect] = EffectSlot{};
      g_effect_slots[c.effect].frame = frame;
      run(c.action, c.start);
      bool started = g_effect_slots[c.effect].state == EFFECT_STATE_START;
      // Not started in one case of four: a lone effect that is already built. A lone one that is
      // not built starts, and the others start either way.
      EXPECT_EQ(started, !frame || !c.lone) << c.action << (frame ? " built" : " not built");
    }
    // The slot only borrowed the built frame; clearing it keeps that pointer from staying in a
    // global.
    g_effect_slots[c.effect] = EffectSlot{};
  }
}

TEST_F(ActionTest, AnItemLeftPendingByAHitIsUsedWhenTheReactionEnds) {
  Actor& hero = g_actors[0];
  hero.hp = 40;
  g_item_data.pending_item = 1;  // the green herb
  // Twenty ticks stop the action partway, before it reaches the point where the item takes effect,
  // so the hit lands on a use in progress.
  std::vector<Tick> ticks = run(ACTION_USE_ITEM, 187, false, 20);
  EXPECT_LT(ticks.back().time_after, 188.5);
  stand(1, {0, 0, -2});
  host::Frame* claw = make_frame(g_actors[1].frame);
  g_actors[1].left_weapon_frame = claw;
  place(claw, {0, 1, -0.5});
  // The hit takes the hero from 40 to 35, so the herb later brings it to 35 + 30 = 65.
  hit_player(claw, 1, 5, HIT_FLINCH, &g_actors[1]);
  EXPECT_EQ(hero.action, ACTION_FLINCH);
  EXPECT_EQ(g_item_data.pending_item, 1) << "still waiting";
  EXPECT_EQ(hero.hp, 35);

  // The flinch plays out, the idle action finds the item waiting and uses it once.
  std::vector<std::int32_t> actions;
  for (int n = 0; n < 200; ++n) {
    g_action_table[hero.action](&hero);
    // Ticks spent in the same action are merged into one entry, so the list shows the changes
    // only. A second use of the item would add entries and fail the comparison.
    if (actions.empty() || actions.back() != hero.action) actions.push_back(hero.action);
  }
  EXPECT_EQ(actions, (std::vector<std::int32_t>{ACTION_FLINCH, ACTION_IDLE, ACTION_USE_ITEM, ACTION_IDLE}));
  EXPECT_EQ(g_item_data.pending_item, 0);
  EXPECT_EQ(hero.hp, 65) << "the herb heals 30, once";
  EXPECT_EQ(g_effect_slots[EFFECT_HEAL_SPARKLES].state, EFFECT_STATE_START);
}

// ---- Chaining ----

struct Chain {
  const char* what;
  std::int32_t action;
  float start;
  // Set before the first tick. run never reads the buttons, so nothing but the action itself can
  // change it.
  std::int32_t charge;
  std::int32_t next;  // ACTION_IDLE: plays to its end
  float next_time;
  // A charge that starts the next technique is still set when that technique begins, and a combo
  // step leaves it alone. A technique that plays to its end with the charge refused clears it.
  std::int32_t charge_after;
};
void PrintTo(const Chain& c, std::ostream* os) { *os << c.what; }

class ChainTest : public ActionTest, public testing::WithParamInterface<Chain> {};

TEST_P(ChainTest, StartsAnotherPendingChargeAtTheChainKeyframe) {
  const Chain& c = GetParam();
  Actor& hero = g_actors[0];
  hero.pending_charge = c.charge;
  // CHARGE_X_3 starts whatever the right sword stands for, so these two lines decide which
  // technique a row gets.
  g_item_data.right_sword = 1;  // ghost feet
  g_item_data.left_sword = 2;   // sound speed
  std::vector<Tick> ticks = run(c.action, c.start, false, 1000);
  EXPECT_EQ(hero.action, c.next);
  EXPECT_FLOAT_EQ(hero.anim_time, c.next == ACTION_IDLE ? 1 : c.next_time);
  EXPECT_EQ(hero.pending_charge, c.charge_after);
  EXPECT_EQ(g_technique_step, 0);
}

// The same charge can be taken or refused depending on where it is met: with right sword 1,
// CHARGE_X_3 means ghost feet, so judge light goes on into it, while ghost feet itself plays to
// idle and drops the charge.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChainTest,
    testing::Values(
        Chain{"ghost dance into mad gale", ACTION_GHOST_DANCE, 160, CHARGE_Z_2, ACTION_MAD_GALE, 80, CHARGE_Z_2},
        Chain{"ghost dance not into itself", ACTION_GHOST_DANCE, 160, CHARGE_X_1, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"circuit error into hells spin", ACTION_CIRCUIT_ERROR, 80, CHARGE_X_2, ACTION_HELLS_SPIN, 170, CHARGE_X_2},
        Chain{"a right technique not into itself", ACTION_GHOST_FEET, 160, CHARGE_X_3, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"a right technique into circuit error", ACTION_GHOST_FEET, 160, CHARGE_Z_1, ACTION_CIRCUIT_ERROR, 80, CHARGE_Z_1},
        Chain{"sound speed into an X charge", ACTION_SOUND_SPEED, 80, CHARGE_X_1, ACTION_GHOST_DANCE, 160, CHARGE_X_1},
        Chain{"sound speed into a two-button charge", ACTION_SOUND_SPEED, 80, CHARGE_XZ_1, ACTION_DOUBLE_SHOCK, 220, CHARGE_XZ_1},
        Chain{"sound speed never into a Z charge", ACTION_SOUND_SPEED, 80, CHARGE_Z_1, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"last greave never into a Z charge", ACTION_LAST_GREAVE, 80, CHARGE_Z_2, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"heart through never chains", ACTION_HEART_THROUGH, 137, CHARGE_Z_1, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"auto combo never chains", ACTION_AUTO_COMBO, 80, CHARGE_Z_1, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"the item use never chains", ACTION_USE_ITEM, 187, CHARGE_X_1, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"double shock not into itself", ACTION_DOUBLE_SHOCK, 220, CHARGE_XZ_1, ACTION_IDLE, 1, CHARGE_NONE},
        Chain{"judge light into ghost feet", ACTION_JUDGE_LIGHT, 224, CHARGE_X_3, ACTION_GHOST_FEET, 160, CHARGE_X_3},
        Chain{"a combo step keeps the charge", ACTION_X_COMBO_4, 109, CHARGE_Z_1, ACTION_IDLE, 1, CHARGE_Z_1}));

TEST_F(ActionTest, SoundSpeedChainsOnlyAfterItsFourthBurstWhoseLastThrustsKnockDown) {
  add_enemy();
  g_actors[0].pending_charge = CHARGE_X_1;
  // Thirteen entries are expected: one for the lunge and three for each of the four bursts.
  std::vector<std::int32_t> types;  // the enemy's reaction after each hit
  Actor& hero = g_actors[0];
  hero.action = ACTION_SOUND_SPEED;
  hero.anim_time = 80;
  int bursts = 0;
  for (int n = 0; n < 300 && hero.action == ACTION_SOUND_SPEED; ++n) {
    float before = hero.anim_time;
    // Put back to idle before every tick, so the reaction read afterwards comes from this tick's
    // hit and not from an earlier one.
    g_actors[1].action = ACTION_IDLE;
    // The spark slot of actor 1 shows whether it was hit: cleared here, it is set again only if
    // the tick below lands a hit.
    g_effect_slots[EFFECT_HIT_SPARK + 1].state = 0;
    action_sound_speed(&hero);
    hero.frame->set_position(g_scene_frame, {0, 0, 0});
    if (g_effect_slots[EFFECT_HIT_SPARK + 1].state) types.push_back(g_actors[1].action);
    // A repeat sends the time back to 92 from a later one. The first arrival comes from below 92
    // and is not counted, so three jumps mean four bursts.
    if (hero.anim_time == 92 && before > 92) ++bursts;
  }
  EXPECT_EQ(bursts, 3) << "three repeats: four bursts";
  EXPECT_EQ(hero.action, ACTION_GHOST_DANCE);
  const std::vector<std::int32_t> expected = {
      ACTION_HEAVY_FLINCH,                                                          // the lunge
      ACTION_HEAVY_FLINCH, ACTION_HEAVY_FLINCH, ACTION_HEAVY_FLINCH,                // burst 1
      ACTION_HEAVY_FLINCH, ACTION_HEAVY_FLINCH, ACTION_HEAVY_FLINCH,                // burst 2
      ACTION_HEAVY_FLINCH, ACTION_HEAVY_FLINCH, ACTION_KNOCKED_DOWN_FORWARD,        // burst 3
      ACTION_HEAVY_FLINCH, ACTION_HEAVY_FLINCH, ACTION_KNOCKED_DOWN_FORWARD};       // burst 4
  EXPECT_EQ(types, expected);
}

TEST_F(ActionTest, AHitOnTheHeroEndsAPassCountedTechnique) {
  stand(1, {0, 0, -2});
  Actor& hero = g_actors[0];
  // Twenty-five of the technique's 68 ticks, so the run stops at its limit with the technique
  // still going.
  run(ACTION_HEART_THROUGH, 137, false, 25);
  EXPECT_EQ(g_technique_step, 1) << "past the wind-up";
  host::Frame* claw = make_frame(g_actors[1].frame);
  place(claw, {0, 1, -0.5});
  g_actors[1].left_weapon_frame = claw;
  hit_player(claw, 1, 5, HIT_FLINCH, &g_actors[1]);
  EXPECT_EQ(hero.action, ACTION_FLINCH);
  // A technique cut short never reaches its own end, so the hit has to reset the step.
  EXPECT_EQ(g_technique_step, 0);
}

// ---- Buttons and handlers together, tick by tick ----

class ComboRunTest : public ActionTest {
 protected:
  // The scripted keys become the only input. Whether a joystick is plugged into the machine must
  // not change the result.
  void SetUp() override {
    ActionTest::SetUp();
    host::set_input(&keys_);
    g_joystick_present = 0;
  }
  void TearDown() override {
    // The input still points at this object's keys_, so it is taken out before the fixture goes
    // away.
    host::set_input(nullptr);
    ActionTest::TearDown();
  }
  // Plays a key script: taps of one tick at the given ticks; returns the actions in the order
  // the hero entered them, until it stands again.
  std::vector<std::int32_t> play(const std::vector<std::pair<int, std::uint8_t>>& taps, int ticks = 400) {
    Actor& hero = g_actors[0];
    std::vector<std::int32_t> actions;
    for (int t = 1; t <= ticks; ++t) {
      std::vector<std::uint8_t> down;
      for (const auto& [at, key] : taps)
        if (at == t) down.push_back(key);
      // Replaces the whole set of held keys, so a key goes down on its tick and is up again on the
      // next, which makes each entry a tap.
      keys_.hold_only(down);
      poll_input();
      // Read before the handler runs, so a tap can start an attack from idle, or join the queue,
      // within its own tick.
      read_attack_buttons(&hero);
      // Idle is left out, and an action is noted once for as long as it lasts. One that a handler
      // switches to is picked up on the next tick.
      if (hero.action != ACTION_IDLE && (actions.empty() || actions.back() != hero.action)) actions.push_back(hero.action);
      if (hero.action != ACTION_IDLE) g_action_table[hero.action](&hero);
      // An idle hero ends the play only once more than three ticks have passed since the last tap,
      // so later taps are not cut off. This needs at least one tap, with the latest at the end of
      // the list.
      if (hero.action == ACTION_IDLE && !actions.empty() && t > taps.back().first + 3) break;
    }
    return actions;
  }
  host::ScriptedInput keys_;
};

TEST_F(ComboRunTest, TapsStringTheFourChains) {
  // The first X step decides on tick 29, so the taps on ticks 9, 17 and 25 all fall within it and
  // have to wait in the queue for their turn.
  EXPECT_EQ(play({{1, 'X'}, {9, 'X'}, {17, 'X'}, {25, 'X'}}),
            (std::vector<std::int32_t>{ACTION_X_COMBO_1, ACTION_X_COMBO_2, ACTION_X_COMBO_3, ACTION_X_COMBO_4}));
  // Each play returns with the hero idle again, so the next script starts from a standing hero in
  // the same test.
  EXPECT_EQ(play({{1, 'X'}, {9, 'Z'}, {17, 'X'}}),
            (std::vector<std::int32_t>{ACTION_X_COMBO_1, ACTION_XZ_COMBO, ACTION_XZX_FINISHER}));
  EXPECT_EQ(play({{1, 'Z'}, {9, 'Z'}, {17, 'Z'}}),
            (std::vector<std::int32_t>{ACTION_Z_COMBO_1, ACTION_Z_COMBO_2, ACTION_Z_COMBO_3}));
  EXPECT_EQ(play({{1, 'Z'}, {9, 'Z'}, {17, 'X'}}),
            (std::vector<std::int32_t>{ACTION_Z_COMBO_1, ACTION_Z_COMBO_2, ACTION_ZZX_FINISHER}));
}

TEST_F(ComboRunTest, ATapAfterTheDecisionIsLostWithTheQueue) {
  // X's time leaves 103 for 116 on tick 29: a tap pressed on tick 26 is seen before, one
  // pressed on tick 27 after.
  EXPECT_EQ(play({{1, 'X'}, {26, 'X'}}), (std::vector<std::int32_t>{ACTION_X_COMBO_1, ACTION_X_COMBO_2}));
  EXPECT_EQ(play({{1, 'X'}, {27, 'X'}}), std::vector<std::int32_t>{ACTION_X_COMBO_1});
  // The late tap must not stay queued, or it would come out with the hero's next attack.
  EXPECT_EQ(g_actors[0].attack_queue[1], ATTACK_QUEUE_EMPTY);
  EXPECT_EQ(play({{1, 'Z'}, {9, 'X'}}), std::vector<std::int32_t>{ACTION_Z_COMBO_1}) << "X does not follow Z";
}

}  // namespace
}  // namespace fights
