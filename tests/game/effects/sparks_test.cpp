/*
 * Checks where shadows, hit sparks and dust stand, how they grow, and how long sparks and dust
 * live. Sparks and dust are driven by the effect loop through tick(), while a shadow moves only
 * when update_shadow() is called. The sparks' random vectors are one shared table, so the tests
 * depend on the order of draws and of slots within a tick.
 */
#include "effect_fixture.h"
#include "game/effect_sparks.h"

namespace {

using EffectSparks = Effects;

TEST_F(EffectSparks, ShadowFollowsItsActorOnlyOnceStartedAndParksWhileInactive) {
  // Only the ground point is lowered, so the height of -0.49 below shows that the shadow follows
  // it, 0.01 above, and not the actor's position.
  g_actors[1].ground_point.y = -0.5f;
  update_shadow(1);
  EXPECT_EQ(scene_position(slot(EFFECT_SHADOW + 1).frame).y, 100);  // shadow type 0 or 2: never started
  start_effect(EFFECT_SHADOW + 1);
  update_shadow(1);
  host::Vector at = scene_position(slot(EFFECT_SHADOW + 1).frame);
  EXPECT_FLOAT_EQ(at.x, 3);
  EXPECT_FLOAT_EQ(at.y, -0.49f);
  tick();  // the loop alone leaves shadows where they are
  g_actors[1].position.x = 5;
  tick();
  EXPECT_FLOAT_EQ(scene_position(slot(EFFECT_SHADOW + 1).frame).x, 3);
  g_actors[1].active = 0;
  update_shadow(1);
  EXPECT_EQ(scene_position(slot(EFFECT_SHADOW + 1).frame).y, 100);
  EXPECT_EQ(slot(EFFECT_SHADOW + 1).state, EFFECT_STATE_START);
}

TEST_F(EffectSparks, HitSparkStandsInFrontOfItsActorAndDrawsItsVectorsInOrder) {
  g_actors[2].frame->set_orientation(g_stage_frame, {1, 0, 0}, {0, 1, 0});  // facing -x
  host::srand(3);
  std::vector<D3DVECTOR> expected(HIT_SPARK_SHINES);
  // Repeats the effect's draws from the same seed: x, y, z for one shine before the next. The
  // ranges are -1.5 to 1.48 for x and y, and -4 to 0.95 for z.
  for (D3DVECTOR& v : expected) {
    v.x = static_cast<float>((host::rand() % 150) * 0.02 - 1.5);
    v.y = static_cast<float>((host::rand() % 150) * 0.02 - 1.5);
    v.z = static_cast<float>((host::rand() % 100) * 0.05 - 4);
  }
  host::srand(3);
  start_effect(EFFECT_HIT_SPARK + 2);
  tick();
  for (int k = 0; k < HIT_SPARK_SHINES; ++k) {
    EXPECT_EQ(g_hit_spark_velocities[k].x, expected[k].x);
    EXPECT_EQ(g_hit_spark_velocities[k].z, expected[k].z);
  }
  const EffectSlot& s = slot(EFFECT_HIT_SPARK + 2);
  host::Vector at = scene_position(s.frame);
  // The actor at x 6 faces -x, so 0.3 ahead of it is 5.7.
  EXPECT_NEAR(at.x, 6 - 0.3, 1e-5);
  EXPECT_NEAR(at.y, 1.0, 1e-5);
  EXPECT_NEAR(x_scale(s.elements[0].frame), 0.0199 * 1.9801 * 10, 1e-4);  // first tick
  const float L = s.elements[0].life;
  host::Vector shine;
  // The shines follow three other elements, so shine 39 is element 42. Its place is its vector
  // times the life, not a sum of steps.
  s.elements[3 + 39].frame->get_position(s.frame, shine);
  EXPECT_FLOAT_EQ(shine.z, expected[39].z * L);
}

TEST_F(EffectSparks, TwoSparksShareTheNewestVectors) {
  start_effect(EFFECT_HIT_SPARK);
  tick();
  start_effect(EFFECT_HIT_SPARK + 1);
  // The first spark still used its own vectors in this tick; the next one moves it by the second
  // spark's.
  tick();  // the first spark runs before the second draws
  tick();
  const EffectSlot& first = slot(EFFECT_HIT_SPARK);
  const float L = first.elements[0].life;
  host::Vector shine;
  first.elements[3].frame->get_position(first.frame, shine);
  EXPECT_FLOAT_EQ(shine.x, g_hit_spark_velocities[0].x * L);
}

TEST_F(EffectSparks, DustLiesAtTheActorsFeetAndGrowsItsImpactQuad) {
  place_actor(3, 9, 1, 2);
  start_effect(EFFECT_DUST + 3);
  tick();
  const EffectSlot& s = slot(EFFECT_DUST + 3);
  host::Vector at = scene_position(s.frame);
  EXPECT_FLOAT_EQ(at.y, 1.05f);
  EXPECT_FLOAT_EQ(at.z, 2);
  // The life is 0.1 + 0.015 = 0.115 after one tick, and 1.885 is 2 - 0.115.
  EXPECT_NEAR(x_scale(s.elements[0].frame), 0.115 * 1.885 * 5, 1e-4);  // 1.08
  host::Vector impact;
  s.elements[0].frame->get_position(s.frame, impact);
  EXPECT_NEAR(impact.y, 0.01, 1e-6);
}

// How long each family of this file lives: the update that passes the limit finishes it, the
// next destroys it. A start for an inactive actor builds nothing and waits at 100.
struct Life {
  int id;
  int ticks;  // updates until the slot is unbuilt again
};
class EffectSparkLives : public Effects, public ::testing::WithParamInterface<Life> {};

TEST_P(EffectSparkLives, RunAndRefusal) {
  const Life life = GetParam();
  // Holds only while each family's first id is a multiple of four.
  const int actor = life.id % 4;
  g_actors[actor].active = 0;
  start_effect(life.id);
  tick();
  tick();
  EXPECT_EQ(slot(life.id).state, EFFECT_STATE_DONE);
  EXPECT_EQ(slot(life.id).frame, nullptr);
  g_actors[actor].active = 1;
  start_effect(life.id);
  int ticks = 0;
  // The start itself builds nothing, so the frame can be tested only after a tick; the cap of 1000
  // ends a run that never finishes.
  do {
    tick();
    ++ticks;
  } while (slot(life.id).frame != nullptr && ticks < 1000);
  EXPECT_EQ(ticks, life.ticks);
  EXPECT_EQ(slot(life.id).state, 0);
  EXPECT_EQ(slot(life.id).elements, nullptr);
}

// The dust's ticks are summed, not divided: 0.9 / 0.015 is exactly 60, so float rounding decides
// whether step 60 already exceeds the limit.
INSTANTIATE_TEST_SUITE_P(Families, EffectSparkLives,
                         ::testing::Values(Life{EFFECT_HIT_SPARK + 1, 60},
                                           Life{EFFECT_DUST, ticks_to_pass(0.1, 0.015, 1.0) + 1}));

}  // namespace
