/*
 * Steps the ice effects through their states tick by tick and reads the spikes' vertices straight
 * from the strips. A tip at y 100 means a spike out of sight, which is how the tests tell hidden
 * shards from shown ones. Slots are held by reference, so checks after a tick see its result.
 */
#include "effect_fixture.h"
#include "game/actions.h"
#include "game/effect_ice.h"

namespace {

class EffectIce : public Effects {
 protected:
  // Ticks until the slot's state is `state`.
  static void run_to(int id, int state) {
    // Gives up quietly after 200 ticks, leaving the checks that follow to notice; a slot already
    // in the state gets no tick.
    for (int t = 0; t < 200 && g_effect_slots[id].state != state; ++t) tick();
  }
};

// In the strip's own coordinates, not the scene's; the strip must still have its vertex copy.
host::Vector tip(const EffectSlot& s, int shard) {
  const D3DVERTEX& v = s.elements[shard].strip.vertices[0];
  return {v.x, v.y, v.z};
}

TEST_F(EffectIce, EachStageGrowsItsSpikeInSceneAxes) {
  g_actors[0].frame->set_orientation(g_stage_frame, {1, 0, 0}, {0, 1, 0});  // the hero's facing does not turn the ice
  start_effect(EFFECT_ICE_TROUBLE);
  tick();
  const EffectSlot& s = slot(EFFECT_ICE_TROUBLE);
  host::Vector at = scene_position(s.frame);
  EXPECT_NEAR(at.x, -2, 1e-6);  // two units ahead of the hero, who faces -x
  EXPECT_FLOAT_EQ(g_ice_trouble_origin.x, at.x);
  EXPECT_FLOAT_EQ(tip(s, 0).y, 3 * 0.05f);
  const D3DVERTEX& base = s.elements[0].strip.vertices[1];
  // The base does not start from nothing: at growth 0.05 it has (0.05 + 1) × 0.5 = 0.525 of its
  // -0.57, while the tip has a twentieth of its height 3.
  EXPECT_FLOAT_EQ(base.x, static_cast<float>((0.05f + 1.0) * 0.5 * -0.57f));
  EXPECT_FLOAT_EQ(tip(s, 5).y, 100);  // later spikes out of sight
  host::Vector dir, up;
  s.frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_FLOAT_EQ(dir.z, 1);

  struct Stage {
    int state;
    int shard;
    host::Vector tip;
  };
  const Stage stages[] = {{3, 5, {0, 2.0f, 1.5f}}, {4, 10, {-1.0f, 1.0f, -0.6f}}, {5, 15, {1.2f, 1.5f, -0.6f}}};
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.state);
    run_to(EFFECT_ICE_TROUBLE, stage.state);
    tick();
    // Shards come in groups of five: for state 3 this reads shard 9, and the last check reads
    // shard 0.
    const host::Vector t = tip(s, stage.shard + 4);
    EXPECT_EQ(std::vector<float>({t.x, t.y, t.z}), std::vector<float>({stage.tip.x, stage.tip.y, stage.tip.z}));
    EXPECT_LT(tip(s, stage.shard - 5).y, 100);  // the spike before keeps its shape
  }
  run_to(EFFECT_ICE_TROUBLE, 7);
  for (int shard = 0; shard < 20; ++shard) EXPECT_EQ(tip(s, shard).y, 100);
}

TEST_F(EffectIce, EveryThirdShardIsMirrored) {
  start_effect(EFFECT_ICE_CRYSTALS);
  tick();
  for (int shard = 0; shard < 20; ++shard) {
    SCOPED_TRACE(shard);
    EXPECT_EQ(slot(EFFECT_ICE_CRYSTALS).elements[shard].strip.vertices[1].tu, shard % 3 == 0 ? 0.01f : 0.98f);
  }
}

TEST_F(EffectIce, CrystalsStandInAnArcAndRunInLockStep) {
  for (int row = 0; row < 4; ++row) start_effect(EFFECT_ICE_CRYSTALS + row);
  tick();
  // All four rows stand around the hero at the origin, though the actors are 3 apart.
  const float xs[4] = {1.5f, 0.5f, -0.5f, -1.5f}, zs[4] = {-1, -2, -2, -1};
  for (int row = 0; row < 4; ++row) {
    const host::Vector at = scene_position(slot(EFFECT_ICE_CRYSTALS + row).frame);
    EXPECT_FLOAT_EQ(at.x, xs[row]);
    EXPECT_FLOAT_EQ(at.z, zs[row]);
    EXPECT_EQ(slot(EFFECT_ICE_CRYSTALS + row).state, 2);
  }
}

TEST_F(EffectIce, FreezeIsSizedByItsActorAndHoldsWhileItStaysStunned) {
  g_actors[2].action = ACTION_STUNNED;
  start_effect(EFFECT_FREEZE + 2);
  tick();
  const EffectSlot& s = slot(EFFECT_FREEZE + 2);
  // The actor's radius of 0.5 gives a scale of about 0.83.
  EXPECT_FLOAT_EQ(x_scale(s.frame), 0.5f * 1.6666666f);
  EXPECT_FLOAT_EQ(scene_position(s.frame).x, 6);
  run_to(EFFECT_FREEZE + 2, 6);
  for (int t = 0; t < 100; ++t) tick();
  EXPECT_EQ(s.state, 6);
  EXPECT_LT(tip(s, 19).y, 100);
  g_actors[2].action = ACTION_IDLE;
  // One tick after the stun ends the slot is already past state 7.
  tick();
  EXPECT_EQ(s.state, 8);
  EXPECT_EQ(tip(s, 19).y, 100);
  // An empty slot stops the freeze where it is; a new actor there lets it go on.
  g_actors[2].active = 0;
  const float life = s.elements[0].life;
  for (int t = 0; t < 10; ++t) tick();
  EXPECT_EQ(s.elements[0].life, life);
  g_actors[2].active = 1;
  tick();
  EXPECT_GT(s.elements[0].life, life);
}

}  // namespace
