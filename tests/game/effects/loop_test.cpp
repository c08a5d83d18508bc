#include "effect_fixture.h"
#include "game/actions.h"
#include "game/attack_buttons.h"
#include "game/effect_auras.h"
#include "game/effect_numbers.h"
#include "game/effect_sparks.h"

namespace {

using EffectLoop = Effects;

TEST_F(EffectLoop, ResidentEffectsAreBuiltParkedAndOnlyReleasedAtTheEnd) {
  EXPECT_GT(host::live_object_count(), baseline_);
  for (int id : {EFFECT_SHADOW, EFFECT_SHADOW + 3, EFFECT_CHARGE_AURA, EFFECT_CHARGE_AURA + 3, EFFECT_DAMAGE_NUMBER,
                 EFFECT_DAMAGE_NUMBER + 19, EFFECT_SWORD_TRAIL + 1}) {
    SCOPED_TRACE(id);
    ASSERT_NE(slot(id).frame, nullptr);
    EXPECT_EQ(slot(id).state, 0);
    EXPECT_EQ(scene_position(slot(id).frame).y, 100);
  }
  tick();
  EXPECT_NE(slot(EFFECT_SHADOW).frame, nullptr);
  release_effects();
  EXPECT_EQ(host::live_object_count(), baseline_);
  for (const EffectSlot& s : g_effect_slots) {
    EXPECT_EQ(s.frame, nullptr);
    EXPECT_EQ(s.elements, nullptr);
  }
}

TEST_F(EffectLoop, DestroyingAFramelessSlotLeavesItsState) {
  slot(EFFECT_HIT_SPARK).state = EFFECT_STATE_DONE;
  destroy_effect(EFFECT_HIT_SPARK);
  EXPECT_EQ(slot(EFFECT_HIT_SPARK).state, EFFECT_STATE_DONE);
}

// A stage flattened to nothing cannot be a reference for the stun ring's parking: that build
// fails, leaves nothing behind (element array included) and the ring ends at once.
TEST_F(EffectLoop, AFailedBuildFreesAllItMade) {
  g_actors[2].action = ACTION_STUNNED;
  g_actors[2].stun_ticks = 50;
  const host::Matrix stage = g_stage_frame->get_transform();
  g_stage_frame->add_scale(host::COMBINE_REPLACE, 0, 0, 0);
  const int live = host::live_object_count();
  start_effect(EFFECT_STUN_RING + 2);
  tick();
  EXPECT_EQ(slot(EFFECT_STUN_RING + 2).frame, nullptr);
  EXPECT_EQ(slot(EFFECT_STUN_RING + 2).elements, nullptr);
  EXPECT_EQ(slot(EFFECT_STUN_RING + 2).state, EFFECT_STATE_DONE);
  EXPECT_EQ(host::live_object_count(), live);
  g_stage_frame->add_transform(host::COMBINE_REPLACE, stage);
  start_effect(EFFECT_STUN_RING + 2);
  tick();
  EXPECT_NE(slot(EFFECT_STUN_RING + 2).frame, nullptr);
}

TEST_F(EffectLoop, StartersAndTheBuiltCheck) {
  start_effect(EFFECT_HIT_SPARK);
  tick();
  ASSERT_NE(slot(EFFECT_HIT_SPARK).frame, nullptr);
  for (int i = 0; i < 5; ++i) tick();
  const float age = slot(EFFECT_HIT_SPARK).elements[0].life;
  start_effect_unless_built(EFFECT_HIT_SPARK);
  EXPECT_EQ(slot(EFFECT_HIT_SPARK).state, EFFECT_STATE_RUNNING);
  EXPECT_GT(age, 0.1f);
  host::Frame* built = slot(EFFECT_HIT_SPARK).frame;
  start_effect(EFFECT_HIT_SPARK);
  tick();
  EXPECT_EQ(slot(EFFECT_HIT_SPARK).frame, built);  // the same visuals, from the start again
  EXPECT_LT(slot(EFFECT_HIT_SPARK).elements[0].life, age);
  start_effect_unless_built(EFFECT_DUST);
  EXPECT_EQ(slot(EFFECT_DUST).state, EFFECT_STATE_START);
}

// Actor by actor: actor 0's dust draws its sixty values before actor 1's spark draws its own.
TEST_F(EffectLoop, EffectsStartedInOneTickDrawInLoopOrder) {
  host::srand(11);
  std::vector<int> draws(180);
  for (int& d : draws) d = host::rand();
  host::srand(11);
  start_effect(EFFECT_HIT_SPARK + 1);
  start_effect(EFFECT_DUST);
  tick();
  EXPECT_FLOAT_EQ(g_dust_velocities[0][0].x, static_cast<float>((draws[0] % 200) * 0.01 - 1));
  EXPECT_FLOAT_EQ(g_dust_velocities[0][19].z, static_cast<float>((draws[59] % 200) * 0.01 - 1));
  EXPECT_FLOAT_EQ(g_hit_spark_velocities[0].x, static_cast<float>((draws[60] % 150) * 0.02 - 1.5));
  EXPECT_FLOAT_EQ(g_hit_spark_velocities[39].z, static_cast<float>((draws[179] % 100) * 0.05 - 4));
}

TEST_F(EffectLoop, TwoRunsWithOneSeedGiveTheSameTransforms) {
  auto run = [] {
    host::srand(7);
    start_effect(EFFECT_HIT_SPARK + 1);
    start_effect(EFFECT_DUST + 2);
    for (int i = 0; i < 10; ++i) tick();
    std::vector<float> out;
    for (int id : {EFFECT_HIT_SPARK + 1, EFFECT_DUST + 2})
      for (int e = 0; e < slot(id).element_count; ++e) {
        host::Matrix m;
        slot(id).elements[e].frame->get_world_transform(m);
        for (auto& row : m.m) out.insert(out.end(), row, row + 4);
      }
    destroy_effect(EFFECT_HIT_SPARK + 1);
    destroy_effect(EFFECT_DUST + 2);
    return out;
  };
  const std::vector<float> first = run();
  EXPECT_EQ(first, run());
}

// Before a room changes: the shadows and numbers go on, the auras and trails go idle, every
// running on-start effect is destroyed in the same call; an unbuilt slot stays at 100. A stun
// ring whose enemy has gone stands still outside the loop: finishing destroys it too.
TEST_F(EffectLoop, FinishingTheTransientEffects) {
  start_effect(EFFECT_SHADOW);
  start_damage_number(1, 30);
  g_hold_x_ticks = 11;
  start_effect(EFFECT_HIT_SPARK + 1);
  g_actors[2].active = 0;
  start_effect(EFFECT_DUST + 2);
  g_actors[3].action = ACTION_STUNNED;
  g_actors[3].stun_ticks = 100;
  start_effect(EFFECT_STUN_RING + 3);
  start_effect(EFFECT_INVINCIBLE_AURA + 3);
  update_shadow(0);
  tick();
  tick();
  g_actors[3].active = 0;  // the stunned enemy is removed: its ring and aura stand still
  tick();
  ASSERT_NE(slot(EFFECT_STUN_RING + 3).frame, nullptr);
  ASSERT_EQ(slot(EFFECT_DUST + 2).state, EFFECT_STATE_DONE);
  ASSERT_LT(scene_position(slot(EFFECT_CHARGE_AURA).frame).y, 50);
  g_invincible_aura_angle[3] = 12;

  finish_transient_effects();
  g_hold_x_ticks = 0;
  EXPECT_EQ(slot(EFFECT_SHADOW).state, EFFECT_STATE_START);
  EXPECT_EQ(slot(damage_number_id(1, 0)).state, 30);
  EXPECT_EQ(slot(EFFECT_CHARGE_AURA).state, 0);
  EXPECT_EQ(scene_position(slot(EFFECT_CHARGE_AURA).frame).y, 100);
  EXPECT_EQ(slot(EFFECT_SWORD_TRAIL).state, 0);
  EXPECT_EQ(slot(EFFECT_HIT_SPARK + 1).frame, nullptr);
  EXPECT_EQ(slot(EFFECT_HIT_SPARK + 1).state, 0);
  EXPECT_EQ(slot(EFFECT_DUST + 2).frame, nullptr);
  EXPECT_EQ(slot(EFFECT_DUST + 2).state, EFFECT_STATE_DONE);
  for (int id : {EFFECT_STUN_RING + 3, EFFECT_INVINCIBLE_AURA + 3}) {
    EXPECT_EQ(slot(id).frame, nullptr);
    EXPECT_EQ(slot(id).state, 0);
  }
  EXPECT_EQ(g_invincible_aura_angle[3], 0);
}

}  // namespace
