// Hit resolution on small frame fixtures: contact, latches, damage, chains, reactions, turning,
// damage numbers and the story thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/enemies.h"
#include "game/rooms.h"
#include "tests/game/fights/fixtures.h"

namespace fights {
namespace {

// Drives hit_enemies and hit_player on a hero and a few placed actors, then reads what the call
// left in the actors, the chain counters, the effect slots, the sounds and the scene. The base
// fixture puts both hero blades and a separate effect frame within reach of enemy 1, so a plain
// call lands and each test changes just the state it is about. A weapon that has landed stays
// latched until a call without contact, while an effect in contact strikes at an interval of
// calls. From PlayerHitTest on the enemy strikes and the hero's state is read.
constexpr D3DVECTOR AHEAD{0, 0, -3};  // enemy 1 stands here; its centre is 0.5 higher

class HitTest : public FightTest {
 protected:
  // The base set-up has to run first, because the blades are made under the hero's frame and the
  // effect under the scene frame.
  void SetUp() override {
    FightTest::SetUp();
    stand(1, AHEAD);
    // The enemy's centre is at {0, 0.5, -3}, so a blade at z -1.6 is 1.4 away and inside the 1.5
    // limit. Tests that leave the blades alone depend on this margin.
    right() = place_at({0, 0.5, -1.6});
    left() = place_at({0, 0.5, -1.6});
    // Hangs from the scene and is neither of the hero's weapon frames. The tests rely on that to
    // have it handled as an effect, with an interval instead of a latch and with the element taken
    // from the argument.
    effect_ = make_frame(g_scene_frame);
    place(effect_, {0, 0.5, -1.6});
  }
  // Returns the actor's own pointer by reference, so SetUp can assign the weapon frame through it
  // and later calls pass exactly the frame the actor holds.
  host::Frame*& right() { return g_actors[0].right_weapon_frame; }
  host::Frame*& left() { return g_actors[0].left_weapon_frame; }
  host::Frame* place_at(D3DVECTOR p) {
    host::Frame* f = make_frame(g_actors[0].frame);
    place(f, p);
    return f;
  }
  Actor& enemy() { return g_actors[1]; }
  // Detects a hit by the change in HP, so a landed hit that leaves the HP as it was reads as a
  // miss. A target already at 0 is such a case, and so is a full one refilled in practice mode.
  bool hits(host::Frame* f, float power = 10, std::int32_t type = HIT_FLINCH, std::int32_t element = ELEMENT_NONE) {
    int hp = enemy().hp;
    hit_enemies(f, 1, power, type, element);
    return enemy().hp != hp;
  }
  // A call that cannot make contact opens the latch of this one blade again. Nothing lands, so the
  // power of 0 and the hit type have no effect on the target.
  void latch_call(host::Frame* f) { hit_enemies(f, HIT_NO_REACH, 0, HIT_FLINCH, ELEMENT_NONE); }
  host::Frame* effect_ = nullptr;
};

// One contact case: where the blade is, the target's time, which decides the height of its centre,
// and whether a hit is expected.
struct Contact {
  const char* what;
  D3DVECTOR blade;
  float anim_time;
  bool hit;
};
// GoogleTest finds PrintTo by overload and prints the case's name in its messages instead of the
// bytes of the struct.
void PrintTo(const Contact& c, std::ostream* os) { *os << c.what; }

class ContactTest : public HitTest, public testing::WithParamInterface<Contact> {};

// Reach 1 plus radius 0.5: contact strictly inside 1.5 of the centre, which rises to 2.5 radii
// while the target's time lies strictly between 35 and 37.
TEST_P(ContactTest, NeedsTheBladeStrictlyInsideReachPlusRadius) {
  const Contact& c = GetParam();
  place(right(), c.blade);
  enemy().anim_time = c.anim_time;
  EXPECT_EQ(hits(right()), c.hit);
}

// The raised centre is at 2.5 * 0.5 = 1.25, which is 1.4 from a blade at height 1.25. With the
// centre at 0.5 the same blade is sqrt(0.75^2 + 1.4^2), about 1.59, away and misses. At time 36 a
// blade at body height misses by the same distance.
INSTANTIATE_TEST_SUITE_P(Boundary, ContactTest,
                         testing::Values(Contact{"exactly at reach", {0, 0.5, -1.5}, 1, false},
                                         Contact{"just inside", {0, 0.5, -1.5001}, 1, true},
                                         Contact{"raised centre reached", {0, 1.25, -1.6}, 36, true},
                                         Contact{"raised centre missed at 35", {0, 1.25, -1.6}, 35, false},
                                         Contact{"raised centre missed at 37", {0, 1.25, -1.6}, 37, false},
                                         Contact{"body centre at 36 out of reach", {0, 0.5, -1.6}, 36, false}));

TEST_F(HitTest, AWeaponHitsOncePerContactAndAgainAfterACallWithoutContact) {
  EXPECT_TRUE(hits(right()));
  // The blade has not moved, so contact still holds and the latch alone refuses this call and the
  // next.
  EXPECT_FALSE(hits(right()));
  EXPECT_FALSE(hits(right()));
  EXPECT_TRUE(hits(left())) << "each blade has its own latch";
  latch_call(right());
  EXPECT_TRUE(hits(right()));
  // The call without reach was made for the right blade, so the left one is still latched from its
  // own hit.
  EXPECT_FALSE(hits(left()));
}

// No call without reach is needed between hits: after a hit four calls in contact are passed over
// and the fifth lands, which gives 1, 6 and 11 in twelve calls.
TEST_F(HitTest, AnEffectInContactHitsOnEveryFifthCallAfterTheFirst) {
  std::vector<int> hit_calls;
  for (int call = 1; call <= 12; ++call)
    if (hits(effect_)) hit_calls.push_back(call);
  EXPECT_EQ(hit_calls, (std::vector<int>{1, 6, 11}));
}

TEST_F(HitTest, AnInvincibleOrLyingTargetLeavesTheLatchOpen) {
  enemy().invincible_ticks = 3;
  EXPECT_FALSE(hits(right()));
  enemy().invincible_ticks = 0;
  enemy().action = ACTION_KNOCKED_DOWN_FORWARD;
  // Past 53 this action counts as lying, while 53 itself can still be hit, so the two times on
  // either side test a strict comparison.
  enemy().anim_time = 53.5;
  EXPECT_FALSE(hits(right()));
  enemy().anim_time = 53;
  // No latch_call comes before this line. If either refused contact had closed the latch, the hit
  // would fail here.
  EXPECT_TRUE(hits(right())) << "the contact before was never latched";
}

TEST_F(HitTest, LyingDependsOnTheActionAndItsKeyframe) {
  struct Case {
    std::int32_t action;
    float time;
    bool hit;
  };
  // The rows sit close to where lying begins: a knocked down target is hit at 38 but not at 38.5,
  // a blown away one at 37 but not at 39. A stunned one is still hit at 60, so a late time alone
  // does not make a target lie.
  const Case cases[] = {
      {ACTION_KNOCKED_DOWN, 38, true},   {ACTION_KNOCKED_DOWN, 38.5, false},
      {ACTION_BLOWN_AWAY, 37, true},     {ACTION_BLOWN_AWAY, 39, false},
      {ACTION_LAUNCHED, 38.5, false},    {ACTION_KNOCKED_DOWN_FORWARD, 50, true},
      {ACTION_STUNNED, 60, true},
  };
  for (const Case& c : cases) {
    enemy().action = c.action;
    enemy().anim_time = c.time;
    // Restored for each row so that the damage of earlier rows cannot add up to a lethal hit.
    enemy().hp = 100;
    // Without this the second row would pass for the wrong reason: the first row's hit would have
    // latched the blade, and the expected miss would say nothing about lying.
    latch_call(right());
    EXPECT_EQ(hits(right()), c.hit) << c.action << " at " << c.time;
  }
}

struct DamageCase {
  const char* what;
  int frame;  // 0 right, 1 left, 2 effect
  float power;
  std::int32_t defence;
  std::int32_t element;  // the argument
  int weak;              // 1 fire, 2 thunder, 3 ice, 4 holy, 0 none
  int right_sword;
  // The fraction is dropped: 10.5 - 3 = 7.5 counts as 7. A matching weakness turns 7 into 12, 10
  // into 15 and 9 into 14, while power 2 against defence 5 gives 1 without the weakness and 4 with
  // it.
  std::int32_t damage;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class DamageTest : public HitTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, IsPowerLessDefenceWithWeaknessByTheSwordOrTheArgument) {
  const DamageCase& c = GetParam();
  g_item_data.right_sword = c.right_sword;
  enemy().defence = c.defence;
  // Indexed by the weak column. Entry 0 is a null pointer that stands for no weakness, so it has
  // to be checked before it is written through.
  std::int32_t* weak[] = {nullptr, &enemy().weak_to_fire, &enemy().weak_to_thunder, &enemy().weak_to_ice,
                          &enemy().weak_to_holy};
  if (c.weak) *weak[c.weak] = 1;
  host::Frame* frames[] = {right(), left(), effect_};
  hit_enemies(frames[c.frame], 1, c.power, HIT_FLINCH, c.element);
  // Relies on the fixture's enemy starting with 100 HP, which also keeps the table's hits from
  // being lethal.
  EXPECT_EQ(100 - enemy().hp, c.damage);
  // The target was standing, so this hit starts a new chain and the chain's total equals its
  // damage alone.
  EXPECT_EQ(g_hit_damage, c.damage);
}

// Sword 0 is holy, sword 1 (left) has no element, sword 5 is thunder.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageTest,
    testing::Values(DamageCase{"plain", 0, 10.5, 3, ELEMENT_NONE, 0, 1, 7},
                    DamageCase{"below defence still 1", 0, 2, 5, ELEMENT_NONE, 0, 1, 1},
                    DamageCase{"below defence, weak", 0, 2, 5, ELEMENT_NONE, 4, 0, 4},
                    DamageCase{"holy sword on holy weakness", 0, 10, 3, ELEMENT_FIRE, 4, 0, 12},
                    DamageCase{"the argument does not count for a sword", 0, 10, 3, ELEMENT_FIRE, 1, 0, 7},
                    DamageCase{"thunder sword on thunder weakness", 0, 10, 0, ELEMENT_NONE, 2, 5, 15},
                    DamageCase{"left sword has no element", 1, 10, 0, ELEMENT_HOLY, 4, 0, 10},
                    DamageCase{"thunder effect on thunder weakness", 2, 11, 2, ELEMENT_THUNDER, 2, 1, 14},
                    DamageCase{"fire effect on thunder weakness", 2, 11, 2, ELEMENT_FIRE, 2, 1, 9}));

TEST_F(HitTest, AChainStartsOnAStandingTargetGrowsOnAReelingOneAndStopsAtFifty) {
  // At 0.2 to the side the centre is sqrt(0.2^2 + 1.4^2), about 1.41, from the blade, so one call
  // reaches both enemies.
  stand(2, {0.2, 0, -3});
  enemy().hp = 5;
  enemy().max_hp = 5;
  g_actors[2].action = ACTION_FLINCH;
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(g_hit_count, 2) << "slot 1 starts the chain, reeling slot 2 grows it";
  EXPECT_EQ(g_hit_damage, 5 + 10) << "slot 1 counts only the 5 HP it had";
  EXPECT_EQ(g_hit_counter_request, 1);
  // One sound for each target struck. Reading the list also empties it, which the check for
  // silence further down depends on.
  EXPECT_EQ(sounds().size(), 2u);

  // Sets the chain at its cap. A reeling target must then be left untouched, even by a hit type
  // that would normally knock it down.
  g_hit_count = 50;
  g_hit_damage = 995;
  latch_call(right());
  enemy().hp = 100;
  enemy().action = ACTION_FLINCH;
  g_actors[2].hp = 100;
  // Slot 2 is standing and in reach, so its HP would drop if the call went on past slot 1.
  g_actors[2].action = ACTION_IDLE;
  hit_enemies(right(), 1, 10, HIT_KNOCK_DOWN, ELEMENT_NONE);
  EXPECT_EQ(enemy().hp, 100);
  EXPECT_EQ(enemy().action, ACTION_FLINCH);
  EXPECT_EQ(g_actors[2].hp, 100) << "the call ends at the capped target; slot 2 is not tested";
  EXPECT_TRUE(sounds().empty());

  // One below the cap the hit still counts and brings the chain to 50. The damage is still 995, so
  // adding 10 would give 1005, and the total stops at HIT_DAMAGE_MAX instead.
  g_hit_count = 49;
  g_actors[2].active = 0;
  latch_call(right());
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(g_hit_count, 50);
  EXPECT_EQ(g_hit_damage, HIT_DAMAGE_MAX);
}

TEST_F(HitTest, PracticeRefillsTheTargetAndMagicCostsTheHeroOnlyOutsideIt) {
  g_actors[0].hp = 50;
  // With 4 HP the hit of 10 is lethal, yet practice mode fills the target up to 100. It still
  // falls, and the hero pays nothing for the magic.
  enemy().hp = 4;
  g_practice_mode = 1;
  hit_enemies(effect_, 1, 10, HIT_MAGIC, ELEMENT_NONE);
  EXPECT_EQ(enemy().hp, 100);
  EXPECT_EQ(enemy().action, ACTION_KNOCKED_DOWN);
  EXPECT_EQ(enemy().anim_time, 32);
  EXPECT_EQ(g_actors[0].hp, 50);

  g_practice_mode = 0;
  // Pairs of HP before and after. Magic costs 2 but stops at 1, so 3 and 2 both end at 1; a hero
  // at 0 stays at 0 instead of being raised to that minimum.
  const std::int32_t hero_hp[][2] = {{50, 48}, {3, 1}, {2, 1}, {1, 1}, {0, 0}};
  for (const auto& c : hero_hp) {
    g_actors[0].hp = c[0];
    enemy().action = ACTION_IDLE;
    // Ends the effect's interval so that it strikes in every round. Otherwise the rounds after the
    // first would fall among the calls passed over, and the hero would pay nothing.
    enemy().effect_hit_now = 0;
    hit_enemies(effect_, 1, 1, HIT_MAGIC, ELEMENT_NONE);
    EXPECT_EQ(g_actors[0].hp, c[1]) << "from " << c[0] << ": a dead hero is not brought back";
  }
}

TEST_F(HitTest, LethalHitsKnockDownFromAnyReactionAndTheDownIsProlongedAfterwards) {
  for (std::int32_t action : {ACTION_KNOCKED_DOWN_FORWARD, ACTION_LAUNCHED, ACTION_IDLE}) {
    enemy().action = action;
    // 33 is before the lying range of these actions, so the contact counts and the lethal branch
    // is reached from each of them.
    enemy().anim_time = 33;
    enemy().hp = 5;
    latch_call(right());
    hit_enemies(right(), 1, 10, HIT_BLOW_AWAY, ELEMENT_NONE);
    EXPECT_EQ(enemy().action, ACTION_KNOCKED_DOWN) << action;
    EXPECT_EQ(enemy().anim_time, 32) << action;
    EXPECT_EQ(enemy().hp, 0);
    // A surviving idle target that is blown away gives 0.3 in the reaction table; the lethal hit
    // gives 0.5 for the same hit type.
    EXPECT_FLOAT_EQ(g_view_field, 0.5);
  }
}

// One row: the target's state before, the hit, and what it does after.
struct Reaction {
  const char* what;
  std::int32_t action;
  float time;
  std::int32_t type;
  // The hero's attack and its time change some results, such as the rise of a launch or how a held
  // target is set back. The hero's own reaction test shares this struct but does not read these
  // two columns.
  std::int32_t hero_action;
  float hero_time;
  std::int32_t after_action;
  float after_time;
  // The view field after the hit. 0.8 is the value set before the call, so a row with 0.8 expects
  // it to be left alone.
  float view;
  float rise;  // -1: not written
};
void PrintTo(const Reaction& c, std::ostream* os) { *os << c.what; }

class EnemyReactionTest : public HitTest, public testing::WithParamInterface<Reaction> {};

TEST_P(EnemyReactionTest, FollowsTheTargetsActionAndTheHitType) {
  const Reaction& c = GetParam();
  enemy().action = c.action;
  enemy().anim_time = c.time;
  enemy().position.y = 0.25;
  // This and the next two values are markers that the expected results do not produce, so a field
  // that still holds its marker was not written.
  enemy().rise_speed = -1;
  enemy().air_time = 7;
  enemy().base_height = 9;
  g_actors[0].action = c.hero_action;
  g_actors[0].anim_time = c.hero_time;
  // Also keeps the chain below 50, where a hit on a reeling target would be ignored.
  g_hit_count = 9;  // a reeling target makes it 10
  g_view_field = 0.8;
  hit_enemies(right(), 1, 10, c.type, ELEMENT_NONE);
  EXPECT_EQ(enemy().action, c.after_action);
  EXPECT_FLOAT_EQ(enemy().anim_time, c.after_time);
  EXPECT_FLOAT_EQ(g_view_field, c.view);
  if (c.rise == -1) {
    EXPECT_EQ(enemy().rise_speed, -1);
    EXPECT_EQ(enemy().base_height, 9) << "a fresh launch writes only the rise speed";
  } else {
    EXPECT_FLOAT_EQ(enemy().rise_speed, c.rise);
  }
  // A target already in the air, or one falling forward that gets launched, starts its rise afresh
  // from its present height of 0.25 with the air time back at 0. A launch from standing is left
  // out, since it does not write these two fields.
  bool lifted = c.action == ACTION_LAUNCHED || (c.action == ACTION_KNOCKED_DOWN_FORWARD && c.type == HIT_LAUNCH);
  if (lifted && c.rise != -1) {
    EXPECT_EQ(enemy().base_height, 0.25);
    EXPECT_EQ(enemy().air_time, 0);
  }
}

constexpr std::int32_t IDLE = ACTION_IDLE;
// The rows go by the state before the hit: first fresh targets, then those knocked down, falling
// forward and launched. Pairs fix the borders: a knocked down target at 34 keeps its time while
// one at 35 goes back to 33.9, and a forward fall is kept at 49 but set back from 50. During
// ACTION_MAD_GALE a juggle rises 0.08 at hero time 95 and 0.2 at 98, so 98 is outside that range.
INSTANTIATE_TEST_SUITE_P(
    Table, EnemyReactionTest,
    testing::Values(
        Reaction{"flinch", IDLE, 1, HIT_FLINCH, IDLE, 1, ACTION_FLINCH, 30, 0.7, -1},
        Reaction{"heavy", IDLE, 1, HIT_HEAVY_FLINCH, IDLE, 1, ACTION_HEAVY_FLINCH, 45, 0.7, -1},
        Reaction{"down", ACTION_RUN, 1, HIT_KNOCK_DOWN, IDLE, 1, ACTION_KNOCKED_DOWN, 32, 0.7, -1},
        Reaction{"forward", IDLE, 1, HIT_KNOCK_DOWN_FORWARD, IDLE, 1, ACTION_KNOCKED_DOWN_FORWARD, 47, 0.7, -1},
        Reaction{"blow", IDLE, 1, HIT_BLOW_AWAY, IDLE, 1, ACTION_BLOWN_AWAY, 32, 0.3, -1},
        Reaction{"blown before 38 reacts fresh", ACTION_BLOWN_AWAY, 37, HIT_FLINCH, IDLE, 1, ACTION_FLINCH, 30, 0.7, -1},
        Reaction{"launch", IDLE, 1, HIT_LAUNCH, IDLE, 1, ACTION_LAUNCHED, 32, 0.6, 2},
        Reaction{"launch by ice trouble", IDLE, 1, HIT_LAUNCH, ACTION_ICE_TROUBLE, 183, ACTION_LAUNCHED, 32, 0.6, 2.5},
        Reaction{"stun", IDLE, 1, HIT_STUN, IDLE, 1, ACTION_STUNNED, 6, 0.5, -1},
        Reaction{"stun on stunned", ACTION_STUNNED, 7, HIT_STUN, IDLE, 1, ACTION_KNOCKED_DOWN, 32, 0.5, -1},
        Reaction{"magic", IDLE, 1, HIT_MAGIC, IDLE, 1, ACTION_KNOCKED_DOWN, 32, 0.7, -1},
        Reaction{"down prolonged", ACTION_KNOCKED_DOWN, 35, HIT_LAUNCH, IDLE, 1, ACTION_KNOCKED_DOWN, 33.9, 0.8, -1},
        Reaction{"down at 34 kept", ACTION_KNOCKED_DOWN, 34, HIT_FLINCH, IDLE, 1, ACTION_KNOCKED_DOWN, 34, 0.8, -1},
        Reaction{"forward blown", ACTION_KNOCKED_DOWN_FORWARD, 48, HIT_BLOW_AWAY, IDLE, 1, ACTION_BLOWN_AWAY, 32, 0.5, -1},
        Reaction{"forward launched", ACTION_KNOCKED_DOWN_FORWARD, 48, HIT_LAUNCH, IDLE, 1, ACTION_LAUNCHED, 32, 0.6, 2},
        Reaction{"forward held", ACTION_KNOCKED_DOWN_FORWARD, 50, HIT_FLINCH, IDLE, 1, ACTION_KNOCKED_DOWN_FORWARD, 48.9, 0.7, -1},
        Reaction{"forward by mad gale", ACTION_KNOCKED_DOWN_FORWARD, 50, HIT_STUN, ACTION_MAD_GALE, 93, ACTION_KNOCKED_DOWN_FORWARD, 49.5, 0.7, -1},
        Reaction{"forward by sound speed", ACTION_KNOCKED_DOWN_FORWARD, 50, HIT_FLINCH, ACTION_SOUND_SPEED, 93, ACTION_KNOCKED_DOWN_FORWARD, 49.65, 0.7, -1},
        Reaction{"forward by last greave", ACTION_KNOCKED_DOWN_FORWARD, 50, HIT_FLINCH, ACTION_LAST_GREAVE, 93, ACTION_KNOCKED_DOWN_FORWARD, 49.65, 0.7, -1},
        Reaction{"forward at 49 kept", ACTION_KNOCKED_DOWN_FORWARD, 49, HIT_FLINCH, IDLE, 1, ACTION_KNOCKED_DOWN_FORWARD, 49, 0.8, -1},
        Reaction{"juggle blown", ACTION_LAUNCHED, 33, HIT_BLOW_AWAY, IDLE, 1, ACTION_BLOWN_AWAY, 32, 0.5, -1},
        Reaction{"juggle launched", ACTION_LAUNCHED, 33, HIT_LAUNCH, IDLE, 1, ACTION_LAUNCHED, 36.5, 0.6, 0.4},
        Reaction{"juggle", ACTION_LAUNCHED, 35, HIT_FLINCH, IDLE, 1, ACTION_LAUNCHED, 37.5, 0.7, 0.2},
        Reaction{"juggle, hero 92..98", ACTION_LAUNCHED, 35, HIT_FLINCH, ACTION_MAD_GALE, 95, ACTION_LAUNCHED, 37.5, 0.7, 0.08},
        Reaction{"juggle, hero at 98", ACTION_LAUNCHED, 35, HIT_FLINCH, ACTION_MAD_GALE, 98, ACTION_LAUNCHED, 37.5, 0.7, 0.2},
        Reaction{"juggle at 34 kept", ACTION_LAUNCHED, 34, HIT_FLINCH, IDLE, 1, ACTION_LAUNCHED, 34, 0.8, -1}));

TEST_F(HitTest, CapabilitiesDowngradeInTheirOrder) {
  struct Case {
    int knock, blow, launch, stun;
    std::int32_t type, action;
  };
  // A blow away falls back to a knock down, and to a flinch when that is refused too. A refused
  // stun becomes a forward knock down or else a heavy flinch. A refused launch flinches here
  // although blowing away is allowed, and magic knocks down even with the knock down flag at 0.
  const Case cases[] = {
      {1, 0, 1, 1, HIT_BLOW_AWAY, ACTION_KNOCKED_DOWN},
      {0, 0, 1, 1, HIT_BLOW_AWAY, ACTION_FLINCH},
      {0, 1, 0, 1, HIT_LAUNCH, ACTION_FLINCH},
      {1, 1, 1, 0, HIT_STUN, ACTION_KNOCKED_DOWN_FORWARD},
      {0, 1, 1, 0, HIT_STUN, ACTION_HEAVY_FLINCH},
      {0, 1, 1, 1, HIT_MAGIC, ACTION_KNOCKED_DOWN},
  };
  for (const Case& c : cases) {
    enemy().can_be_knocked_down = c.knock;
    enemy().can_be_blown_away = c.blow;
    enemy().can_be_launched = c.launch;
    enemy().can_be_stunned = c.stun;
    enemy().action = ACTION_IDLE;
    latch_call(right());
    // Power 1 keeps the target alive through all the rows. A lethal hit would knock it down
    // whatever its flags are.
    hit_enemies(right(), 1, 1, c.type, ELEMENT_NONE);
    EXPECT_EQ(enemy().action, c.action) << c.type;
  }
}

TEST_F(HitTest, ASwordHitTurnsHeroAndTargetToFaceEachOtherAnEffectHitDoesNot) {
  stand(1, {3, 0, 0});
  // One unit from the enemy's new centre at {3, 0.5, 0}, so the effect lands and the unchanged
  // direction is not just the result of a miss.
  place(effect_, {2, 0.5, 0});
  hit_enemies(effect_, 1, 1, HIT_FLINCH, ELEMENT_NONE);
  D3DVECTOR dir, up;
  g_actors[0].frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(dir.z, 1, 1e-6) << "not turned";

  place(right(), {2, 0.5, 0});
  hit_enemies(right(), 1, 1, HIT_FLINCH, ELEMENT_NONE);
  g_actors[0].frame->get_orientation(g_scene_frame, dir, up);
  // The target lies towards +x. With -z pointing there, the frame's z axis, which get_orientation
  // returns, points to -x.
  EXPECT_NEAR(dir.x, -1, 1e-6) << "the hero's -z looks at the target";
  g_actors[1].frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(dir.x, 1, 1e-6) << "the target's -z looks at the hero";
}

TEST_F(HitTest, TheNumberGoesToTheFirstFreeSlotAndShowsAtMostTheHpLeft) {
  // Each actor has its numbers four slots apart, starting at its own index. Taking the first of
  // enemy 1 sends the new number to the second, and its state holds the damage shown: 6, not 10.
  g_effect_slots[EFFECT_DAMAGE_NUMBER + 1].state = 12;
  enemy().hp = 6;
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(g_effect_slots[EFFECT_DAMAGE_NUMBER + 4 + 1].state, 6);
  EXPECT_EQ(g_effect_slots[EFFECT_HIT_SPARK + 1].state, EFFECT_STATE_START);

  // Fills all of this actor's slots with 3, so any number written over a busy slot would show in
  // the loop at the end.
  for (int k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k) g_effect_slots[EFFECT_DAMAGE_NUMBER + 4 * k + 1].state = 3;
  enemy().hp = 100;
  enemy().action = ACTION_IDLE;
  latch_call(right());
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(enemy().hp, 90) << "five numbers showing: the hit still counts";
  for (int k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k)
    EXPECT_EQ(g_effect_slots[EFFECT_DAMAGE_NUMBER + 4 * k + 1].state, 3);
}

TEST_F(HitTest, HitSoundsAreLeftForHeavyLeftHitsAndRightForTheRest) {
  struct Case {
    host::Frame* frame;
    std::int32_t type;
    int sound;
  };
  const Case cases[] = {{left(), HIT_HEAVY_FLINCH, SOUND_L_ATTACK}, {left(), HIT_KNOCK_DOWN_FORWARD, SOUND_L_ATTACK},
                        {left(), HIT_FLINCH, SOUND_R_ATTACK},       {right(), HIT_HEAVY_FLINCH, SOUND_R_ATTACK},
                        {effect_, HIT_KNOCK_DOWN_FORWARD, SOUND_R_ATTACK}};
  for (const Case& c : cases) {
    enemy().action = ACTION_IDLE;
    // The rows use different frames, so both blade latches and the effect's interval are opened
    // before each one.
    latch_call(right());
    latch_call(left());
    enemy().effect_hit_now = 0;
    // Throws away what was recorded so far, so the comparison below sees the sound of this one
    // hit.
    sounds();
    hit_enemies(c.frame, 1, 1, c.type, ELEMENT_NONE);
    EXPECT_EQ(sounds(), std::vector<int>{c.sound}) << c.type;
  }
}

TEST_F(HitTest, AStunByTheHolySwordRingsAndByTheIceSwordFreezes) {
  // The left hand gets the ice sword and the right keeps sword 0, the holy one, so the two hands
  // can be compared in one test.
  g_item_data.left_sword = 4;
  hit_enemies(right(), 1, 1, HIT_STUN, ELEMENT_NONE);
  EXPECT_EQ(g_effect_slots[EFFECT_STUN_RING + 1].state, EFFECT_STATE_START);
  EXPECT_EQ(g_effect_slots[EFFECT_FREEZE + 1].state, EFFECT_STATE_IDLE);
  // A stun on a stunned target knocks it down, so the target must stand again before the second
  // stun. The left blade has its own latch and needs no opening call.
  enemy().action = ACTION_IDLE;
  // Cleared by hand; the ring started by the first hit would otherwise look as if the ice sword
  // had started it.
  g_effect_slots[EFFECT_STUN_RING + 1].state = 0;
  hit_enemies(left(), 1, 1, HIT_STUN, ELEMENT_NONE);
  EXPECT_EQ(g_effect_slots[EFFECT_FREEZE + 1].state, EFFECT_STATE_START);
  EXPECT_EQ(g_effect_slots[EFFECT_STUN_RING + 1].state, EFFECT_STATE_IDLE);
  EXPECT_EQ(enemy().stun_ticks, 400);
}

TEST_F(HitTest, TheHunterBelowAQuarterIsRemovedAndNothingMoreIsDoneToItsSlot) {
  enemy().kind = ENEMY_HUNTER;
  // 26 - 1 = 25 is exactly a quarter of 100 and keeps the hunter. The later hit of 10 leaves 15
  // and removes it.
  enemy().hp = 26;
  hit_enemies(right(), 1, 1, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(enemy().active, 1) << "25 is a quarter: not below it";
  latch_call(right());
  enemy().action = ACTION_IDLE;
  // A stun would leave both an action and a ring behind, so the checks below show that neither is
  // written once the slot has been emptied.
  hit_enemies(right(), 1, 10, HIT_STUN, ELEMENT_NONE);
  EXPECT_EQ(enemy().active, 0);
  EXPECT_EQ(enemy().frame, nullptr);
  EXPECT_EQ(enemy().action, ACTION_IDLE) << "no reaction left for the next enemy of the slot";
  EXPECT_EQ(g_effect_slots[EFFECT_STUN_RING + 1].state, EFFECT_STATE_IDLE);
}

TEST_F(HitTest, TheLastEnemyOfRoomTwelveFallingIsRemovedWhileItsStoryIsOpen) {
  // g_room_cell is an index into the grid, not a room number, so the cell that holds room 12 is
  // looked up first.
  g_room_cell = static_cast<std::int32_t>(std::find(g_room_grid, g_room_grid + ROOM_GRID_CELLS, 12) - g_room_grid);
  g_room_states[12].story_flag = 0;
  // Out of the blade's reach but active, so it is never struck and still counts as an enemy in the
  // room.
  stand(2, {3, 0, 0});
  enemy().hp = 5;
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(enemy().active, 1) << "another enemy is still there";
  EXPECT_EQ(enemy().action, ACTION_KNOCKED_DOWN);

  g_actors[2].active = 0;
  g_room_states[12].story_flag = 1;
  latch_call(right());
  // The target has 0 HP and has just been knocked down, but it is not yet in the lying range, so
  // the blow still lands and the removal is tested again.
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(enemy().active, 1) << "the story has been told";

  g_room_states[12].story_flag = 0;
  latch_call(right());
  hit_enemies(right(), 1, 10, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(enemy().active, 0);
  g_room_cell = 0;
}

TEST_F(HitTest, TheKnightBelowHalfStartsItsEventOnceAndStaysAndASecondBladeStartsNoOther) {
  enemy().kind = ENEMY_KNIGHT;
  // 55 - 5 = 50 is exactly half and starts nothing. The left blade, not latched yet, then brings
  // it to 45 and starts the event.
  enemy().hp = 55;
  g_event_id = EVENT_OPENING;
  hit_enemies(right(), 1, 5, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(g_scene, SCENE_GAME) << "50 is half: not below it";
  hit_enemies(left(), 1, 5, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(g_scene, SCENE_EVENT);
  EXPECT_EQ(g_event_id, EVENT_KNIGHT_RESOLVE);
  EXPECT_EQ(enemy().active, 1);
  EXPECT_EQ(enemy().action, ACTION_FLINCH) << "the knight takes its reaction";

  // The other blade in the same tick, or a tick still owed, finds the event's scene.
  g_event_id = EVENT_OPENING;
  enemy().kind = ENEMY_HUNTER;
  latch_call(right());
  // 45 - 30 = 15 would be below the hunter's quarter. The scene is already the event's, so neither
  // the removal nor another event follows.
  hit_enemies(right(), 1, 30, HIT_FLINCH, ELEMENT_NONE);
  EXPECT_EQ(g_event_id, EVENT_OPENING);
  EXPECT_EQ(enemy().active, 1) << "not removed under the event";
}

TEST_F(HitTest, OutsideTheGameSceneNoStoryThresholdIsTested) {
  enemy().kind = ENEMY_HUNTER;
  // 30 - 10 = 20 is below the quarter of 25, so the scene alone keeps the hunter in its slot.
  enemy().hp = 30;
  g_scene = SCENE_EVENT;
  hit_enemies(right(), 1, 10, HIT_STUN, ELEMENT_NONE);
  EXPECT_EQ(enemy().action, ACTION_STUNNED) << "the hit is an ordinary one";
}

// ---- hit_player ----

class PlayerHitTest : public HitTest {
 protected:
  // Builds on the enemy that HitTest has placed and gives it three attack points. They and the
  // effect go 1.4 from {0, 1, 0}, the point one above the hero from which contact is measured.
  void SetUp() override {
    HitTest::SetUp();
    Actor& e = enemy();
    e.frame->set_orientation(g_scene_frame, {0, 0, -1}, {0, 1, 0});  // looking at the hero
    e.right_weapon_frame = make_frame(e.frame);
    e.left_weapon_frame = make_frame(e.frame);
    e.third_weapon_frame = make_frame(e.frame);
    for (host::Frame* f : {e.right_weapon_frame, e.left_weapon_frame, e.third_weapon_frame}) place(f, {0, 1, -1.4});
    place(effect_, {0, 1, -1.4});
  }
  // The attacker is passed along because it holds the latches for hits on the hero. As with hits,
  // a landed blow shows through the loss of HP.
  bool hurts(host::Frame* f, float power = 10, std::int32_t type = HIT_FLINCH) {
    int hp = g_actors[0].hp;
    hit_player(f, 1, power, type, &enemy());
    return g_actors[0].hp != hp;
  }
};

TEST_F(PlayerHitTest, TheAttackerKeepsOneWeaponLatchAndOneEffectLatch) {
  Actor& e = enemy();
  EXPECT_TRUE(hurts(e.left_weapon_frame));
  EXPECT_FALSE(hurts(e.third_weapon_frame)) << "all attack points share the latch";
  // The call uses the right weapon, yet it frees the third one below, since the enemy's weapons
  // have a single latch between them.
  hit_player(e.right_weapon_frame, HIT_NO_REACH, 0, HIT_FLINCH, &e);
  g_actors[0].action = ACTION_IDLE;
  EXPECT_TRUE(hurts(e.third_weapon_frame));
  std::vector<int> hit_calls;
  for (int call = 1; call <= 7; ++call) {
    g_actors[0].action = ACTION_IDLE;
    // The first effect call lands although the weapon latch was closed just before the loop, which
    // shows that the two are separate.
    if (hurts(effect_)) hit_calls.push_back(call);
  }
  EXPECT_EQ(hit_calls, (std::vector<int>{1, 6}));
}

TEST_F(PlayerHitTest, TheHeroIsImmuneThroughTheWholeBlowAwayAndWhileLying) {
  g_actors[0].action = ACTION_BLOWN_AWAY;
  // 32 is where a blow away begins. An enemy can still be hit at 37 of the same action, so the
  // hero's rule is the wider one.
  g_actors[0].anim_time = 32;
  EXPECT_FALSE(hurts(enemy().left_weapon_frame));
  g_actors[0].action = ACTION_LAUNCHED;
  g_actors[0].anim_time = 38.5;
  EXPECT_FALSE(hurts(enemy().left_weapon_frame));
  g_actors[0].anim_time = 38;
  // Lands without a call to open the latch, so the two refused contacts before it did not close
  // it.
  EXPECT_TRUE(hurts(enemy().left_weapon_frame));
}

TEST_F(PlayerHitTest, ContactIsMeasuredFromOneAboveTheHeroAndTheFullDamageIsShown) {
  place(enemy().left_weapon_frame, {0, 1, -1.5});
  EXPECT_FALSE(hurts(enemy().left_weapon_frame));
  place(enemy().left_weapon_frame, {0, 1, -1.49});
  g_actors[0].hp = 4;
  g_technique_step = 2;
  // 10.9 is cut to 10, more than the 4 HP left. The HP stops at 0, and the fall comes from the
  // lethal damage, as the hit type is just a flinch.
  EXPECT_TRUE(hurts(enemy().left_weapon_frame, 10.9));
  EXPECT_EQ(g_actors[0].hp, 0);
  EXPECT_EQ(g_effect_slots[EFFECT_DAMAGE_NUMBER].state, 10) << "all of it, not the 4 HP left";
  EXPECT_EQ(g_effect_slots[EFFECT_HIT_SPARK].state, EFFECT_STATE_START);
  EXPECT_EQ(g_technique_step, 0);
  EXPECT_EQ(g_actors[0].action, ACTION_KNOCKED_DOWN);
  EXPECT_EQ(g_actors[0].anim_time, 32);
  EXPECT_EQ(sounds(), std::vector<int>{SOUND_R_ATTACK});
  EXPECT_EQ(g_hit_count, 0) << "no chain for the hero";
}

TEST_F(PlayerHitTest, AnEffectTurnsBothToo) {
  stand(1, {3, 0, 0});
  // One unit from the hero's contact point at {0, 1, 0}. Unlike an effect of the hero's, this one
  // must turn both actors.
  place(effect_, {1, 1, 0});
  EXPECT_TRUE(hurts(effect_));
  D3DVECTOR dir, up;
  g_actors[0].frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(dir.x, -1, 1e-6);
  enemy().frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(dir.x, 1, 1e-6);
}

class HeroReactionTest : public PlayerHitTest, public testing::WithParamInterface<Reaction> {};

TEST_P(HeroReactionTest, FollowsTheHerosActionWithoutDowngrades) {
  const Reaction& c = GetParam();
  Actor& hero = g_actors[0];
  hero.action = c.action;
  hero.anim_time = c.time;
  hero.position.y = 0.25;
  hero.rise_speed = -1;
  // A marker: magic must leave the 5 in place although it stuns, while a plain stun writes its own
  // count.
  hero.stun_ticks = 5;
  // The frame is raised together with position.y so that both give the same height. The contact
  // point is then at 1.25, about 1.42 from the weapon and still in reach.
  hero.frame->set_position(g_scene_frame, {0, 0.25, 0});
  hit_player(enemy().left_weapon_frame, 1, 1, c.type, &enemy());
  EXPECT_EQ(hero.action, c.after_action);
  EXPECT_FLOAT_EQ(hero.anim_time, c.after_time);
  EXPECT_FLOAT_EQ(g_view_field, c.view);
  if (c.rise == -1) {
    EXPECT_EQ(hero.rise_speed, -1);
  } else {
    EXPECT_FLOAT_EQ(hero.rise_speed, c.rise);
  }
  if (c.type == HIT_STUN) {
    // A second stun ends in a knock down, so the count is cleared instead of started again.
    EXPECT_EQ(hero.stun_ticks, c.action == ACTION_STUNNED ? 0 : ENEMY_STUN_TICKS);
  }
  if (c.type == HIT_MAGIC) {
    EXPECT_EQ(hero.stun_ticks, 5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeroReactionTest,
    testing::Values(
        Reaction{"flinch", IDLE, 1, HIT_FLINCH, IDLE, 1, ACTION_FLINCH, 30, 0.7, -1},
        Reaction{"blow", IDLE, 1, HIT_BLOW_AWAY, IDLE, 1, ACTION_BLOWN_AWAY, 32, 0.3, -1},
        Reaction{"launch", ACTION_X_COMBO_1, 102, HIT_LAUNCH, IDLE, 1, ACTION_LAUNCHED, 32, 0.6, 4.5},
        Reaction{"stun", IDLE, 1, HIT_STUN, IDLE, 1, ACTION_STUNNED, 6, 0.5, -1},
        Reaction{"stun on stunned", ACTION_STUNNED, 7, HIT_STUN, IDLE, 1, ACTION_KNOCKED_DOWN, 32, 0.5, -1},
        Reaction{"magic stuns", IDLE, 1, HIT_MAGIC, IDLE, 1, ACTION_STUNNED, 30, 0.75, -1},
        Reaction{"knock down, no downgrade", IDLE, 1, HIT_KNOCK_DOWN, IDLE, 1, ACTION_KNOCKED_DOWN, 32, 0.7, -1},
        Reaction{"down prolonged", ACTION_KNOCKED_DOWN, 36, HIT_FLINCH, IDLE, 1, ACTION_KNOCKED_DOWN, 34.8, 0.8, -1},
        Reaction{"forward launched", ACTION_KNOCKED_DOWN_FORWARD, 48, HIT_LAUNCH, IDLE, 1, ACTION_LAUNCHED, 32, 0.6, 2},
        Reaction{"forward held", ACTION_KNOCKED_DOWN_FORWARD, 50, HIT_FLINCH, IDLE, 1, ACTION_KNOCKED_DOWN_FORWARD, 48.8, 0.7, -1},
        Reaction{"juggle blown", ACTION_LAUNCHED, 33, HIT_BLOW_AWAY, IDLE, 1, ACTION_BLOWN_AWAY, 32, 0.5, -1},
        Reaction{"juggle launched", ACTION_LAUNCHED, 33, HIT_LAUNCH, IDLE, 1, ACTION_LAUNCHED, 36, 0.6, 1.2},
        Reaction{"juggle", ACTION_LAUNCHED, 35, HIT_FLINCH, IDLE, 1, ACTION_LAUNCHED, 37, 0.7, 0.6}));

}  // namespace
}  // namespace fights
