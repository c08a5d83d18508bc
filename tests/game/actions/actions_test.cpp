// The ten actions the hero and the enemies share: their loops and how the reactions end, the
// slides back, the landings, the launch's flight, the stun's length, the walk and the item use
// of a standing hero, and the death hold of the hero and of an enemy.
#include <gtest/gtest.h>

#include <vector>

#include "front/results_scene.h"
#include "game/actions.h"
#include "game/attack_buttons.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "platform/input.h"
#include "tests/game/game_world.h"

namespace {

// The game's objects with a zombie in slot 1, both standing at the origin in play.
class Actions : public GameWorld {
 protected:
  // The action, time and invincibility set below replace whatever creating and spawning left, so
  // each test starts from the same standing pose and not from a spawn state.
  void SetUp() override {
    GameWorld::SetUp();
    start_devices(320, 240);
    g_animation_frame_counter = 0;
    g_item_data = ItemData{};
    ASSERT_TRUE(create_game_objects());
    ASSERT_TRUE(spawn_enemy(1, ENEMY_ZOMBIE, 0, 0, 0));
    g_game_state = GAME_PLAY;
    for (Actor* a : {&hero(), &enemy()}) {
      a->input = 0;
      a->action = ACTION_IDLE;
      a->anim_time = 1;
      a->invincible_ticks = 0;
    }
    g_effect_slots[EFFECT_DUST].state = g_effect_slots[EFFECT_DUST + 1].state = EFFECT_STATE_IDLE;
  }
  void TearDown() override {
    g_game_state = GAME_PLAY;
    g_item_data = ItemData{};
    GameWorld::TearDown();
  }
  static Actor& hero() { return g_actors[0]; }
  static Actor& enemy() { return g_actors[1]; }
  // Fills the attack queue and the pending charge with values that are not empty, so a later check
  // for ATTACK_QUEUE_EMPTY and CHARGE_NONE shows that the action itself cleared them.
  static void start(Actor& a, std::int32_t action, float time) {
    a.action = action;
    a.anim_time = time;
    for (std::int32_t& q : a.attack_queue) q = ATTACK_QUEUE_X;
    a.pending_charge = 3;
  }
  // One tick of the action the actor has now: the handler is looked up on each call, so once a
  // handler has changed the action the next call goes to the new one.
  static bool run(Actor& a) { return g_action_table[a.action](&a); }
  // How far the actor has moved back along its own +z since `from`.
  static float moved_back(const Actor& a, const host::Vector& from) {
    host::Vector now;
    a.frame->get_position(g_scene_frame, now);
    return now.z - from.z;
  }
  static host::Vector where(const Actor& a) {
    host::Vector v;
    a.frame->get_position(g_scene_frame, v);
    return v;
  }
};

TEST_F(Actions, EachReactionEndsAtItsLastKeyframeBackOnItsFeet) {
  struct Case {
    const char* name;
    std::int32_t action, kind;
    float start, end;
    double step;
    bool invincible;  // the downs and the launch
  };
  const Case cases[] = {
      {"flinch", ACTION_FLINCH, ENEMY_ZOMBIE, 30, 32, 0.06, false},
      {"a minotaur's flinch", ACTION_FLINCH, ENEMY_MINOTAUR, 30, 32, 0.065, false},
      {"heavy flinch", ACTION_HEAVY_FLINCH, ENEMY_ZOMBIE, 45, 47, 0.06, false},
      {"a minotaur's heavy flinch", ACTION_HEAVY_FLINCH, ENEMY_MINOTAUR, 45, 47, 0.08, false},
      {"knocked down", ACTION_KNOCKED_DOWN, ENEMY_ZOMBIE, 32, 45, 0.13, true},
      {"knocked down forward", ACTION_KNOCKED_DOWN_FORWARD, ENEMY_ZOMBIE, 47, 60, 0.1, true},
      {"blown away", ACTION_BLOWN_AWAY, ENEMY_ZOMBIE, 32, 45, 0.1, true},
      {"launched, lying at rest", ACTION_LAUNCHED, ENEMY_ZOMBIE, 32, 45, 0.12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor& a = enemy();
    a.kind = c.kind;
    // Full health keeps the downs on their way to the get-up; with none left they would hold on
    // keyframe 40 as a death.
    a.hp = a.max_hp;
    // On the ground with no rise speed and no air time, the launch is past its flight and steps by
    // 0.12 to keyframe 45; in flight it would be held at 36 or 38.
    a.rise_speed = a.air_time = 0;
    a.position.y = a.ground_point.y = 0;
    start(a, c.action, c.start);
    float last = c.start;
    int calls = 0;
    while (a.action == c.action && calls < 1000) {
      // The ending call sets the time back to 1, so the time before each call is kept to see how
      // far the reaction got.
      last = a.anim_time;
      EXPECT_TRUE(run(a));
      ++calls;
    }
    EXPECT_EQ(a.action, ACTION_IDLE);
    EXPECT_EQ(a.anim_time, 1.0f);
    // Together the two bounds pin the step and the end: the zombie's flinch goes from 30 by 0.06
    // to about 31.98 in 33 calls, and the 34th, which would give 32.04, ends it.
    EXPECT_LT(last, c.end);
    EXPECT_GE(static_cast<float>(last + c.step), c.end) << "the first step to reach the end keyframe ends it";
    for (std::int32_t q : a.attack_queue) EXPECT_EQ(q, ATTACK_QUEUE_EMPTY);
    EXPECT_EQ(a.pending_charge, CHARGE_NONE);
    EXPECT_EQ(a.invincible_ticks, c.invincible ? 90 : 0);
    // Cleared so that the next case's 90 has to come from its own reaction.
    a.invincible_ticks = 0;
  }
}

TEST_F(Actions, FlinchesAndFallsSlideTheActorBackwardsWhileTheyLast) {
  struct Case {
    const char* name;
    std::int32_t action;
    float start;
    float limit;  // the slide lasts while the time is at most this
    double (*distance)(float time);
  };
  const Case cases[] = {
      {"flinch", ACTION_FLINCH, 30, 31, [](float) { return 0.025; }},
      {"knocked down", ACTION_KNOCKED_DOWN, 32, 38, [](float t) { return (45 - t) * 0.005; }},
      {"blown away", ACTION_BLOWN_AWAY, 32, 40, [](float t) { return (40 - t) * 0.05; }},
      {"heavy flinch: none", ACTION_HEAVY_FLINCH, 45, 0, nullptr},
      {"knocked down forward: none", ACTION_KNOCKED_DOWN_FORWARD, 47, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor& a = enemy();
    a.hp = a.max_hp;
    a.frame->set_position(g_scene_frame, {0, 0, 0});
    a.frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
    const host::Vector from = where(a);
    start(a, c.action, c.start);
    double expected = 0;
    while (a.action == c.action) {
      run(a);
      // The action is checked as well as the time because the ending call sets the time to 1,
      // which is below the limit of each sliding case and would add a slide that never happened.
      // For the flinch the times 30.06 to 30.96 count, 16 steps of 0.025, 0.4 in all.
      if (c.distance && a.action == c.action && a.anim_time <= c.limit) expected += c.distance(a.anim_time);
    }
    EXPECT_NEAR(moved_back(a, from), expected, 1e-4);
    EXPECT_EQ(where(a).x, from.x);
  }
}

TEST_F(Actions, ALandingStartsTheDustOnceAtItsKeyframe) {
  for (const auto& [action, start_time] : {std::pair{ACTION_KNOCKED_DOWN, 32.0f},
                                           std::pair{ACTION_KNOCKED_DOWN_FORWARD, 47.0f},
                                           std::pair{ACTION_BLOWN_AWAY, 32.0f}}) {
    SCOPED_TRACE(action);
    Actor& a = enemy();
    a.hp = a.max_hp;
    start(a, action, start_time);
    std::vector<float> dust_at;
    while (a.action == action) {
      // Put back to idle before each call, so a start state afterwards belongs to that call and
      // the time stored is the one it happened at.
      g_effect_slots[EFFECT_DUST + 1].state = EFFECT_STATE_IDLE;
      run(a);
      if (g_effect_slots[EFFECT_DUST + 1].state == EFFECT_STATE_START) dust_at.push_back(a.anim_time);
    }
    ASSERT_FALSE(dust_at.empty());
    const float key = action == ACTION_KNOCKED_DOWN_FORWARD ? 53 : 38;
    // The three falls step by 0.13 or 0.1, less than the window of 0.2, so no fall can step over
    // it.
    for (float t : dust_at) {
      EXPECT_GE(t, key);
      EXPECT_LE(t, key + 0.2f);
    }
    EXPECT_EQ(g_effect_slots[EFFECT_DUST].state, EFFECT_STATE_IDLE) << "only the actor's own dust";
    a.invincible_ticks = 0;
  }
}

TEST_F(Actions, ALaunchedActorRisesFallsAndGetsUpWhenItLands) {
  Actor& a = enemy();
  start(a, ACTION_LAUNCHED, 35.9f);
  // Under constant gravity the top of the flight comes at 2 / 1.5, about 1.33, so an air time of
  // 0.5 is on the way up and one of 2 on the way down. The height and the air time are set by hand
  // at each stage.
  a.rise_speed = 2;
  a.gravity = 1.5f;
  a.air_time = 0.5f;  // still rising
  a.position.y = 3;
  a.ground_point.y = 0;
  for (int i = 0; i < 5; ++i) run(a);
  EXPECT_EQ(a.anim_time, 36.0f) << "held while rising";
  a.air_time = 2;  // falling, still above the ground
  for (int i = 0; i < 40; ++i) run(a);
  EXPECT_EQ(a.anim_time, 38.0f) << "held while falling";
  a.position.y = 0;  // landed, the flight not yet ended
  run(a);
  EXPECT_EQ(a.anim_time, 38.1f);
  a.air_time = a.rise_speed = 0;  // the vertical motion ends the flight
  run(a);
  EXPECT_EQ(a.anim_time, static_cast<float>(38.1f + 0.08)) << "38.1 as a float lies below 38.1: one more flight step";
  const float before = a.anim_time;
  run(a);
  EXPECT_EQ(a.anim_time, static_cast<float>(before + 0.12)) << "the get-up's own step";
}

TEST_F(Actions, AStunOfFourHundredTicksLastsFourHundredAndOneCalls) {
  Actor& a = enemy();
  start(a, ACTION_STUNNED, 6);
  // The first 400 calls leave the actor stunned and the next one ends it, hence 401.
  a.stun_ticks = 400;
  int calls = 0;
  while (a.action == ACTION_STUNNED && calls < 1000) {
    run(a);
    ++calls;
    // The ending call is left out, as its time belongs to the action that follows.
    if (a.action == ACTION_STUNNED) {
      EXPECT_GE(a.anim_time, 6.0f);
      EXPECT_LT(a.anim_time, 9.0f);
    }
  }
  EXPECT_EQ(calls, 401);
  EXPECT_EQ(a.stun_ticks, 0);
  EXPECT_EQ(a.pending_charge, CHARGE_NONE);
}

TEST_F(Actions, AStandingHeroWalksOnADirectionUnlessAMenuIsOpenAndUsesAPendingItemFirst) {
  struct Case {
    const char* name;
    int slot;
    std::int32_t input, state, pending_item;
    std::int32_t action;
    float time;  // after one call from keyframe 1
  };
  // The expected times show which branch ran: the idle step of 0.1 is taken even in the call that
  // turns to the walk, while the item use jumps to keyframe 187. An input and an item stay set in
  // the rows where they must be ignored.
  const Case cases[] = {
      {"no key: stands", 0, 0, GAME_PLAY, 0, ACTION_IDLE, 1.1f},
      {"a direction: walks", 0, INPUT_LEFT, GAME_PLAY, 0, ACTION_WALK, 1.1f},
      {"the ring open: stands", 0, INPUT_LEFT, GAME_RING_MENU, 0, ACTION_IDLE, 1.1f},
      {"the combo menu open: stands", 0, INPUT_UP, GAME_COMBO_MENU, 0, ACTION_IDLE, 1.1f},
      {"a pending item wins over the walk", 0, INPUT_UP, GAME_PLAY, 2, ACTION_USE_ITEM, 187},
      {"an enemy has no item to use", 1, 0, GAME_PLAY, 2, ACTION_IDLE, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor& a = g_actors[c.slot];
    a.action = ACTION_IDLE;
    a.anim_time = 1;
    a.input = c.input;
    g_game_state = c.state;
    g_item_data.pending_item = c.pending_item;
    run(a);
    EXPECT_EQ(a.action, c.action);
    EXPECT_EQ(a.anim_time, c.time);
  }
  g_item_data.pending_item = 0;
  g_game_state = GAME_PLAY;
  Actor& h = hero();
  // 4.95 plus the step of 0.1 passes keyframe 5, so a single call shows the wrap.
  start(h, ACTION_IDLE, 4.95f);
  h.input = 0;
  run(h);
  EXPECT_EQ(h.anim_time, 1.0f) << "keyframes 1 to 5 loop";
}

TEST_F(Actions, TheHeroStopsWalkingOrRunningWithoutADirectionAnEnemyKeepsGoing) {
  struct Case {
    const char* name;
    int slot;
    std::int32_t action, input;
    float time;
    std::int32_t want_action;
    float want_time;
  };
  // The loop rows start just below the end, at 17.9 and 27.9, so that one call wraps them. The
  // enemy rows round the double sum to a float once, since a literal such as 15.13f could differ
  // in the last bit.
  const Case cases[] = {
      {"the hero's walk ends on keyframe 10 once", 0, ACTION_WALK, 0, 15, ACTION_IDLE, 10},
      {"a walk below its loop starts it", 0, ACTION_WALK, INPUT_UP, 2, ACTION_WALK, 10},
      {"the walk loops from 12", 0, ACTION_WALK, INPUT_UP, 17.9f, ACTION_WALK, 12},
      {"the hero's run ends at time 1", 0, ACTION_RUN, 0, 25, ACTION_IDLE, 1},
      {"the run loops from 22", 0, ACTION_RUN, INPUT_DOWN, 27.9f, ACTION_RUN, 22},
      {"an enemy walks on", 1, ACTION_WALK, 0, 15, ACTION_WALK, static_cast<float>(15.0f + 0.13)},
      {"an enemy runs on", 1, ACTION_RUN, 0, 25, ACTION_RUN, static_cast<float>(25.0f + 0.15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor& a = g_actors[c.slot];
    start(a, c.action, c.time);
    a.input = c.input;
    run(a);
    EXPECT_EQ(a.action, c.want_action);
    EXPECT_EQ(a.anim_time, c.want_time);
  }
}

TEST_F(Actions, ADyingEnemyLiesOnKeyframeFortyForAHundredAndTwentyOneTicksAndGoes) {
  Actor& a = enemy();
  // No health is all that sets this apart from an ordinary knock-down, which gets up at keyframe
  // 45.
  a.hp = 0;
  start(a, ACTION_KNOCKED_DOWN, 32);
  const std::int32_t kills = g_kill_count;
  int at_forty = 0;
  std::vector<int> dust_ticks;
  while (a.active && at_forty < 1000) {
    g_effect_slots[EFFECT_DUST + 1].state = EFFECT_STATE_IDLE;
    run(a);
    // The call that removes the enemy is not counted, so 120 counted ticks and that call make the
    // 121.
    if (a.active && a.anim_time == 40.0f) ++at_forty;
    // The landing's dust at keyframe 38 comes before the count starts and is left out; what
    // remains is the dust of the 119th tick, two calls before the removal.
    if (at_forty > 0 && g_effect_slots[EFFECT_DUST + 1].state == EFFECT_STATE_START) dust_ticks.push_back(at_forty);
  }
  EXPECT_EQ(a.active, 0) << "removed";
  EXPECT_EQ(at_forty, 120) << "the 121st tick on keyframe 40 removes it";
  EXPECT_EQ(dust_ticks, std::vector<int>{119});
  EXPECT_EQ(g_kill_count, kills + 1);
  EXPECT_EQ(g_death_timers[1], 0);
}

TEST_F(Actions, TheHerosDeathStartsTheFadeOutOnceAndKeepsTheHero) {
  Actor& h = hero();
  h.hp = 0;
  // One step from 39.95 reaches keyframe 40, so the first call is already the first tick of the
  // hold.
  start(h, ACTION_KNOCKED_DOWN, 39.95f);
  int ticks = 0;
  while (g_game_state == GAME_PLAY && ticks < 1000) {
    run(h);
    ++ticks;
  }
  EXPECT_EQ(ticks, 121) << "121 ticks on keyframe 40, the first of them the one that reached it";
  EXPECT_EQ(g_game_state, GAME_FADE_OUT);
  EXPECT_EQ(h.active, 1);
  EXPECT_EQ(h.anim_time, 40.0f);
  EXPECT_EQ(g_death_timers[0], 0);
  for (std::int32_t q : h.attack_queue) EXPECT_EQ(q, ATTACK_QUEUE_EMPTY);
  h.hp = 100;
}

}  // namespace
