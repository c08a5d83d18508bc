#include "effect_fixture.h"
#include "game/effect_techniques.h"

namespace {

using EffectTechniques = Effects;

// The hero turned to face +x (his -z), so every effect placed "ahead" lies toward -x... of his own axes.
void face_hero_along_x() { g_actors[0].frame->set_orientation(g_stage_frame, {-1, 0, 0}, {0, 1, 0}); }

TEST_F(EffectTechniques, BlueImpactFliesAheadAndSpinsFaster) {
  face_hero_along_x();
  g_blue_impact_angle = 0;
  start_effect(EFFECT_BLUE_IMPACT);
  tick();
  const EffectSlot& s = slot(EFFECT_BLUE_IMPACT);
  host::Vector at = scene_position(s.frame);
  EXPECT_NEAR(at.x, 0.05, 1e-6);
  EXPECT_NEAR(at.y, 0.5, 1e-6);  // the hero's radius
  for (int t = 2; t <= 50; ++t) tick();
  EXPECT_NEAR(scene_position(s.frame).x, 2.5, 1e-4);
  EXPECT_EQ(g_blue_impact_angle, 200);
  // Not rebuilt: the ring has turned by 4 + 8 + ... + 200 degrees, not by 200.
  host::Vector dir, up;
  s.elements[0].frame->get_orientation(s.frame, dir, up);
  const double turned = 4.0 * 50 * 51 / 2 * 0.017453292519944444;
  EXPECT_NEAR(up.x, std::sin(turned), 1e-3);
}

TEST_F(EffectTechniques, HeartThroughLaunchesItsRingsOneAfterAnotherAndRestarts) {
  start_effect(EFFECT_HEART_THROUGH);
  tick();
  const EffectSlot& s = slot(EFFECT_HEART_THROUGH);
  EXPECT_FLOAT_EQ(s.elements[0].life, 0.1f);
  EXPECT_EQ(s.elements[1].life, 0);
  for (int t = 2; t <= 4; ++t) tick();
  EXPECT_GT(s.elements[1].life, 0.05f);  // launched once ring 0 reached 0.2, and advanced at once
  EXPECT_EQ(s.elements[2].life, 0);
  host::Vector ring;
  s.elements[1].frame->get_position(s.frame, ring);
  EXPECT_FLOAT_EQ(ring.z, -1);
  EXPECT_FLOAT_EQ(ring.y, 0.5f);
  host::Frame* built = s.frame;
  start_effect(EFFECT_HEART_THROUGH);
  tick();
  EXPECT_EQ(s.frame, built);
  EXPECT_FLOAT_EQ(s.elements[0].life, 0.1f);
  EXPECT_EQ(s.elements[1].life, 0);
}

TEST_F(EffectTechniques, HolyWindColumnTravelsAndItsStreaksStayUpright) {
  face_hero_along_x();
  start_effect(EFFECT_HOLY_WIND);
  tick();
  const EffectSlot& s = slot(EFFECT_HOLY_WIND);
  EXPECT_NEAR(scene_position(s.frame).x, 0.1, 1e-6);
  for (int i : {0, 9}) {
    host::Matrix m;
    s.elements[i].frame->get_world_transform(m);
    // Billboarded toward the camera above, then stretched along the column's own axes: the
    // vertical part of the quad's up axis grows by 6 + 0.05 i, its horizontal part by 0.8 only.
    const double tall = 6 + 0.05 * i, up_y = m.m[1][1] / tall;
    const double across = std::sqrt(m.m[1][0] * m.m[1][0] + m.m[1][2] * m.m[1][2]);
    EXPECT_LT(up_y, 0.999);
    EXPECT_NEAR(across, 0.8 * std::sqrt(1 - up_y * up_y), 1e-4);
  }
  host::Vector last;
  s.elements[9].frame->get_position(s.frame, last);
  EXPECT_FLOAT_EQ(last.z, -2.25f);
}

TEST_F(EffectTechniques, BurstsGatherAtTheActorAndShareTheNewestVectors) {
  start_effect(EFFECT_BURST + 1);
  tick();
  const EffectSlot& s = slot(EFFECT_BURST + 1);
  host::Vector at = scene_position(s.frame);
  EXPECT_FLOAT_EQ(at.x, 3);
  EXPECT_FLOAT_EQ(at.y, 1);
  const D3DVECTOR v = g_burst_velocities[7];
  host::Vector quad;
  s.elements[7].frame->get_position(s.frame, quad);
  EXPECT_FLOAT_EQ(quad.x, (1 - 0.025f) * v.x);
  for (int t = 2; t <= 40; ++t) tick();  // L = 1: all at the centre
  s.elements[7].frame->get_position(s.frame, quad);
  EXPECT_NEAR(quad.x, 0, 1e-4);
  start_effect(EFFECT_BURST + 2);
  tick();
  tick();
  const float L = s.elements[0].life;
  s.elements[7].frame->get_position(s.frame, quad);
  EXPECT_FLOAT_EQ(quad.z, (1 - L) * g_burst_velocities[7].z);
  EXPECT_NE(g_burst_velocities[7].z, v.z);
}

}  // namespace
