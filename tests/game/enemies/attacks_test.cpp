// The enemies' attack moves, played by the three enemy attack actions until the enemy stands
// idle again: how long each takes, how far it steps, which effects it starts on which ticks, and
// the scythe's sweeping attack frame.
#include <cmath>
#include <map>
#include <vector>

#include "game/effects.h"
#include "game/enemy_attacks.h"
#include "tests/game/enemies/world_fixture.h"

namespace {

using AttacksTest = EnemyWorld;

constexpr int SLOT = 2;  // effects of the enemy's own row are its id + 2

// Each tick is noted at most once per effect, so first, last and count together describe an
// unbroken run: 14, 16 and 3 mean ticks 14, 15 and 16.
struct Started {
  int effect;  // effect slot; INVINCIBLE stands for the enemy's own invincibility
  int first, last, count;  // ticks (1 = the move's first) on which it was started
};
// Negative, so it can share the map with the effect slots, whose ids start at 0.
constexpr int INVINCIBLE = -1;

struct MoveCase {
  const char* name;
  std::int32_t kind;
  int attack;
  // Counted in calls of the attack action, including the call that returns the enemy to idle.
  int ticks;      // until the enemy stands idle again
  float forward;  // distance stepped forward
  // The list must be complete: an empty one says that the move starts nothing, and an effect
  // missing from it fails the row.
  std::vector<Started> started;
};

const int BURST = EFFECT_BURST + SLOT;
const int BLOW = EFFECT_BLOW_LIGHT + SLOT;

// Most effects belong to the enemy's own slot, but two of the knight's moves also start lights in
// rows 1, 2 and 3 at once, all on tick 35.
const MoveCase MOVES[] = {
    {"attack_swipe", ENEMY_ZOMBIE, 0, 98, 0.8f, {}},
    {"zombie_breath", ENEMY_ZOMBIE, 1, 126, 0.5f, {{BURST, 14, 16, 3}, {EFFECT_BREATH + SLOT, 49, 50, 2}}},
    {"attack_heavy_swing", ENEMY_ZOMBIE, 2, 98, 1.1f, {}},
    {"dullahan_swipe", ENEMY_DULLAHAN, 0, 81, 0.6f, {}},
    {"dullahan_lightning", ENEMY_DULLAHAN, 1, 126, 0.5f, {{BURST, 14, 16, 3}, {BLOW, 49, 50, 2}}},
    {"dullahan_double_slash", ENEMY_DULLAHAN, 2, 139, 1.1f, {}},
    {"death_swipe", ENEMY_DEATH, 0, 83, 0.7f, {}},
    {"death_lunge", ENEMY_DEATH, 1, 126, 4.0f, {}},
    {"death_scythe_sweep", ENEMY_DEATH, 2, 153, 0, {}},
    {"death2 swipe", ENEMY_DEATH2, 0, 83, 0.7f, {}},
    {"death2 lunge", ENEMY_DEATH2, 1, 126, 4.0f, {}},
    {"death2_lightning", ENEMY_DEATH2, 2, 98, 0, {{BURST, 10, 12, 3}, {BLOW, 37, 37, 1}}},
    {"knight_thunder_strike", ENEMY_KNIGHT, 0, 67, 0.7f,
     {{INVINCIBLE, 1, 24, 24},
      {EFFECT_INVINCIBLE_AURA + SLOT, 1, 24, 24},
      {BURST, 1, 1, 1},
      {EFFECT_CLIMB_LIGHT + 1, 35, 35, 1},
      {EFFECT_CLIMB_LIGHT + 2, 35, 35, 1},
      {EFFECT_CLIMB_LIGHT + 3, 35, 35, 1}}},
    {"knight_stun_thrust", ENEMY_KNIGHT, 1, 98, 4.8f, {{BURST, 1, 2, 2}}},
    {"knight_thunder_slash", ENEMY_KNIGHT, 2, 67, 0.9f,
     {{BURST, 2, 4, 3}, {EFFECT_BLOW_LIGHT + 1, 35, 35, 1}, {EFFECT_BLOW_LIGHT + 2, 35, 35, 1},
      {EFFECT_BLOW_LIGHT + 3, 35, 35, 1}}},
    {"knight2 swipe", ENEMY_KNIGHT2, 0, 98, 0.8f, {}},
    {"knight2_lunge", ENEMY_KNIGHT2, 1, 126, 4.0f, {}},
    {"knight2 heavy swing", ENEMY_KNIGHT2, 2, 98, 1.1f, {}},
    {"minotaur_blow", ENEMY_MINOTAUR, 0, 98, 0.8f, {}},
    {"minotaur_uppercut", ENEMY_MINOTAUR, 1, 126, 4.0f, {}},
    {"minotaur_stun_smash", ENEMY_MINOTAUR, 2, 98, 1.1f, {}},
    {"hunter_blow", ENEMY_HUNTER, 0, 92, 2.8f, {}},
    {"hunter_stun_thrust", ENEMY_HUNTER, 1, 92, 1.4f, {}},
    {"hunter_flurry", ENEMY_HUNTER, 2, 145, 4.2f, {}},
};

// The animation time at which each attack begins, indexed by the attack's number. The tests set it
// by hand because they start moves without going through enemy_think.
const float START_TIMES[3] = {80, 90, 100};

// Runs one tick of the attack action alone, without the AI, the hero's action or the effects, so
// whatever changes comes from the move itself.
bool play_tick(int attack) {
  Actor* enemy = &g_actors[SLOT];
  switch (attack) {
    case 0: return action_enemy_attack_0(enemy);
    case 1: return action_enemy_attack_1(enemy);
    default: return action_enemy_attack_2(enemy);
  }
}

// Each move is played with the hero out of reach, noting for every effect slot the ticks on which
// it was started, and is then compared with its row.
TEST_F(AttacksTest, EveryMoveRunsItsCourseStepsForwardAndStartsItsEffectsOnTime) {
  for (const MoveCase& c : MOVES) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(spawn_enemy(SLOT, c.kind, 0, 0, 0));
    place_hero(0, 0, 50);  // out of reach: nothing but the move's own effects start
    Actor& e = g_actors[SLOT];
    // Relies on the three attack actions having consecutive values in the order of their numbers.
    e.action = ACTION_ENEMY_ATTACK_0 + c.attack;
    e.anim_time = START_TIMES[c.attack];
    std::map<int, std::vector<int>> seen;
    int ticks = 0;
    // The longest move takes 153 ticks. The limit turns a move that never ends into a failed tick
    // count instead of a hang.
    while (e.action != ACTION_IDLE && ticks < 400) {
      // No one runs the effects here, so a started slot would stay in its start state and be noted
      // again on every later tick. Clearing it first means that a start seen after the call
      // belongs to this tick.
      for (EffectSlot& s : g_effect_slots) s.state = EFFECT_STATE_IDLE;
      // Cleared for the same reason: a value of 10 after the call shows that the move renewed the
      // invincibility on this tick, as the knight's first attack does on 24 ticks running.
      e.invincible_ticks = 0;
      ++ticks;
      EXPECT_TRUE(play_tick(c.attack));
      for (int id = 0; id < EFFECT_SLOT_COUNT; ++id)
        if (g_effect_slots[id].state == EFFECT_STATE_START) seen[id].push_back(ticks);
      if (e.invincible_ticks == 10) seen[INVINCIBLE].push_back(ticks);
    }
    EXPECT_EQ(c.ticks, ticks);
    EXPECT_EQ(1.0f, e.anim_time);
    const host::Vector p = where(SLOT);
    EXPECT_NEAR(0, p.x, 1e-5);
    // Forward is -z. The tolerance is wider than for x because the distance is the sum of many
    // small float steps.
    EXPECT_NEAR(-c.forward, p.z, 1e-4);
    for (const Started& s : c.started) {
      // Must stop the test when the effect never started: the lookup below would insert an empty
      // list, and front() of an empty vector is undefined.
      ASSERT_EQ(1u, seen.count(s.effect)) << "effect " << s.effect;
      const std::vector<int>& t = seen[s.effect];
      EXPECT_EQ(s.first, t.front()) << "effect " << s.effect;
      EXPECT_EQ(s.last, t.back()) << "effect " << s.effect;
      EXPECT_EQ(s.count, static_cast<int>(t.size())) << "effect " << s.effect;
    }
    // Every expected effect has been found by now, so equal sizes mean that the move started
    // nothing else.
    EXPECT_EQ(c.started.size(), seen.size());
    remove_enemy(SLOT);
    for (EffectSlot& s : g_effect_slots) s.state = EFFECT_STATE_IDLE;
  }
}

// One move against a standing hero: how often it lands, what it costs him in all and how he
// reacts.
struct HitCase {
  const char* name;
  std::int32_t kind;
  int attack;
  float hero_ahead;  // the hero stands this far in front of the enemy
  int hits;
  // The total over all hits, written as a sum or product where there are several: the double slash
  // takes 8 and then 14, the scythe 3 four times.
  int hp_lost;
  std::int32_t hero_action;  // the hero's reaction to the last hit
};

const HitCase HITS[] = {
    {"attack_swipe", ENEMY_ZOMBIE, 0, 1.5f, 1, 5, ACTION_FLINCH},
    {"zombie_breath", ENEMY_ZOMBIE, 1, 1.5f, 1, 5, ACTION_KNOCKED_DOWN_FORWARD},
    {"attack_heavy_swing", ENEMY_ZOMBIE, 2, 1.5f, 1, 7, ACTION_KNOCKED_DOWN_FORWARD},
    {"dullahan_swipe", ENEMY_DULLAHAN, 0, 1.5f, 1, 11, ACTION_FLINCH},
    {"dullahan_lightning: a tenth of the attack", ENEMY_DULLAHAN, 1, 1.5f, 1, 1, ACTION_KNOCKED_DOWN_FORWARD},
    {"dullahan_double_slash: two windows", ENEMY_DULLAHAN, 2, 1.5f, 2, 8 + 14, ACTION_KNOCKED_DOWN},
    {"death_swipe", ENEMY_DEATH, 0, 1.5f, 1, 10, ACTION_FLINCH},
    {"death_lunge", ENEMY_DEATH, 1, 1.5f, 1, 12, ACTION_KNOCKED_DOWN_FORWARD},
    {"death_scythe_sweep", ENEMY_DEATH, 2, 2, 4, 4 * 3, ACTION_FLINCH},
    {"death2_lightning", ENEMY_DEATH2, 2, 1.5f, 1, 10, ACTION_FLINCH},
    {"knight_thunder_strike", ENEMY_KNIGHT, 0, 1, 1, 30, ACTION_LAUNCHED},
    {"knight_stun_thrust", ENEMY_KNIGHT, 1, 1, 1, 24, ACTION_STUNNED},
    {"knight_thunder_slash", ENEMY_KNIGHT, 2, 1, 1, 20, ACTION_KNOCKED_DOWN_FORWARD},
    {"knight2 swipe", ENEMY_KNIGHT2, 0, 1.5f, 1, 8, ACTION_FLINCH},
    {"knight2_lunge", ENEMY_KNIGHT2, 1, 1.5f, 1, 9, ACTION_KNOCKED_DOWN},
    {"knight2 heavy swing", ENEMY_KNIGHT2, 2, 1.5f, 1, 12, ACTION_KNOCKED_DOWN_FORWARD},
    {"minotaur_blow", ENEMY_MINOTAUR, 0, 2, 1, 18, ACTION_BLOWN_AWAY},
    {"minotaur_uppercut", ENEMY_MINOTAUR, 1, 2, 1, 21, ACTION_LAUNCHED},
    {"minotaur_stun_smash", ENEMY_MINOTAUR, 2, 2, 1, 27, ACTION_STUNNED},
    {"hunter_blow", ENEMY_HUNTER, 0, 1.5f, 1, 10, ACTION_BLOWN_AWAY},
    {"hunter_stun_thrust", ENEMY_HUNTER, 1, 1.5f, 1, 12, ACTION_STUNNED},
    {"hunter_flurry: twice the radius, eight windows", ENEMY_HUNTER, 2, 2.1f, 8, 8 * 3, ACTION_KNOCKED_DOWN},
};

// Against a hero in reach each hit window hits once per contact with the move's power and type.
TEST_F(AttacksTest, EveryMoveHitsAHeroInReachOncePerWindow) {
  // The hero's own action is never played here, so he stays where he was placed and each later
  // window of a move finds him in the same spot.
  for (const HitCase& c : HITS) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(spawn_enemy(SLOT, c.kind, 0, 0, 0));
    Actor& hero = g_actors[0];
    place_hero(0, 0, -c.hero_ahead);
    // Far more than the 30 that the costliest move takes, so no row brings the hero's hp near zero
    // and the reaction checked is the hit's own.
    hero.max_hp = hero.hp = 10000;
    // The row before left him in his reaction to its last hit, so he has to be set standing again.
    hero.action = ACTION_IDLE;
    Actor& e = g_actors[SLOT];
    e.action = ACTION_ENEMY_ATTACK_0 + c.attack;
    e.anim_time = START_TIMES[c.attack];
    int hits = 0;
    int hp = hero.hp;
    while (e.action != ACTION_IDLE) {
      play_tick(c.attack);
      // Counts ticks on which the hp fell. Two hits on one tick would count once here, but the hp
      // total below would still give them away.
      if (hero.hp < hp) ++hits;
      hp = hero.hp;
    }
    EXPECT_EQ(c.hits, hits);
    EXPECT_EQ(c.hp_lost, 10000 - hero.hp);
    EXPECT_EQ(c.hero_action, hero.action);
    remove_enemy(SLOT);
    for (EffectSlot& s : g_effect_slots) s.state = EFFECT_STATE_IDLE;
  }
}

// Follows the frame of the scythe through a whole move, then starts a second one to show that the
// frame is not put back in between.
TEST_F(AttacksTest, TheScythesFrameSweepsOutAndStaysWhereTheLastHitLeftIt) {
  ASSERT_TRUE(spawn_enemy(SLOT, ENEMY_DEATH, 0, 0, 0));
  Actor& e = g_actors[SLOT];
  e.action = ACTION_ENEMY_ATTACK_2;
  e.anim_time = 100;
  float nearest = 0;
  while (e.action != ACTION_IDLE) {
    action_enemy_attack_2(&e);
    host::Vector p;
    // Measured relative to the enemy's own frame, so the result doesn't depend on where the enemy
    // stands. Its front is -z here too, so the minimum is the farthest reach.
    e.third_weapon_frame->get_position(e.frame, p);
    nearest = std::min(nearest, p.z);
  }
  host::Vector p;
  e.third_weapon_frame->get_position(e.frame, p);
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(1, p.y);
  EXPECT_FLOAT_EQ(-1.0399551f, p.z);  // |110 - t| * 0.5 - 4 on the last hit tick, t = 115.92
  EXPECT_NEAR(-3.99f, nearest, 1e-3);  // nearly 4 in front as t passes 110
  // The next sweep starts from there.
  e.action = ACTION_ENEMY_ATTACK_2;
  e.anim_time = 100;
  action_enemy_attack_2(&e);
  e.third_weapon_frame->get_position(e.frame, p);
  // The first tick of a move comes before its hit ticks and leaves the frame alone, so it still
  // holds the last value of the sweep before.
  EXPECT_FLOAT_EQ(-1.0399551f, p.z);
}

// Goes through the whole chain of an interrupted attack: the AI starts it, a hit breaks it off,
// the AI notes the hit while the enemy reels, and the next decision starts the same attack again.
TEST_F(AttacksTest, AMoveCutShortByAHitStartsAgainFromItsStart) {
  ASSERT_TRUE(spawn_enemy(SLOT, ENEMY_ZOMBIE, 0, 0, 0));
  Actor& e = g_actors[SLOT];
  place_hero(0, 0, -2);  // in front, in the cone
  // A timer other than 0 keeps the command set on the next line, so this call attacks without a
  // draw.
  g_ai_decision_timer[SLOT] = 3;
  g_ai_command[SLOT] = AI_ATTACK_0;
  enemy_think(SLOT);
  ASSERT_EQ(ACTION_ENEMY_ATTACK_0, e.action);
  for (int i = 0; i < 45; ++i) action_enemy_attack_0(&e);
  EXPECT_GT(e.anim_time, 83);  // in the swing
  e.action = ACTION_FLINCH;    // as a hit on it does
  e.anim_time = 30;
  // While the enemy reels, this call only raises the hit flag. Without it the decision below would
  // not be drawn from the hit band.
  enemy_think(SLOT);
  EXPECT_EQ(1, g_ai_was_hit[SLOT]);
  e.action = ACTION_IDLE;  // the flinch is over
  e.anim_time = 1;
  host::srand(seed_drawing(12));  // the hit band's draw: attack 0 again
  enemy_think(SLOT);
  EXPECT_EQ(0, g_ai_was_hit[SLOT]);
  EXPECT_EQ(ACTION_ENEMY_ATTACK_0, e.action);
  // Back at the start time of attack 0, not at the point past 83 where the first swing was cut
  // off.
  EXPECT_EQ(80, e.anim_time);
  int ticks = 0;
  while (e.action != ACTION_IDLE) {
    action_enemy_attack_0(&e);
    ++ticks;
  }
  // The full length that MOVES gives for this attack. Progress left over from the broken swing
  // would make it shorter.
  EXPECT_EQ(98, ticks);
}

}  // namespace
