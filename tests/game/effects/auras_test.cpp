/*
 * Sets the hold counters, the actors and the effect slots by hand, runs the effects one tick at a
 * time, and reads the result back from the slots' states and from the position, size and colour of
 * what they show. The charge aura follows the hold counters and its own state, the boss aura the
 * knight in slot 1, while the invincibility aura and the stun rings use one slot per actor, base
 * id plus actor index. Hold counters and aura angles are globals that outlive a test, so the
 * fixture zeroes them.
 */
#include "effect_fixture.h"
#include "game/actions.h"
#include "game/attack_buttons.h"
#include "game/effect_auras.h"
#include "game/enemies.h"

namespace {

void expect_colour(const host::EmissiveMaterial& m, float red, float green, float blue) {
  EXPECT_NEAR(m.red, red, 1e-6);
  EXPECT_NEAR(m.green, green, 1e-6);
  EXPECT_NEAR(m.blue, blue, 1e-6);
}

class EffectAuras : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    g_hold_x_ticks = g_hold_z_ticks = 0;
    g_aura_angle[0] = g_aura_angle[1] = g_aura_shrinking[0] = g_aura_shrinking[1] = 0;
  }
  void TearDown() override {
    g_hold_x_ticks = g_hold_z_ticks = 0;
    Effects::TearDown();
  }
  // An aura out of use has its frame placed high up, so a height below 50 counts as shown.
  static bool shown(int id) { return scene_position(slot(id).frame).y < 50; }
};

struct AuraCase {
  const char* name;
  int hold_x, hold_z, charge_state, knight_slot, knight_active;
  bool charge_shown, boss_shown;
  float charge_life;  // element 0's life after one tick
};

TEST_F(EffectAuras, BranchByHoldCountersStateAndTheKnightsSlot) {
  // Holding shows the aura above 10 ticks and adds 0.025 a tick to the life; the flash adds 0.1.
  // State 100 wins over a held key: the tick hides the aura and sets the state to 0.
  const AuraCase cases[] = {
      {"idle", 0, 0, 0, 0, 0, false, false, 0},
      {"x held 10", 10, 0, 0, 0, 0, false, false, 0},
      {"x held 11", 11, 0, 0, 0, 0, true, false, 0.025f},
      {"z held 11", 0, 11, 0, 0, 0, true, false, 0.025f},
      {"flash", 11, 0, 1, 0, 0, true, false, 0.1f},
      {"finished", 11, 0, 100, 0, 0, false, false, 0},
      {"knight in slot 1", 0, 0, 0, 1, 1, false, true, 0},
      {"knight in slot 2", 0, 0, 0, 2, 1, false, false, 0},
      {"knight gone", 0, 0, 0, 1, 0, false, false, 0},
  };
  for (const AuraCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_hold_x_ticks = c.hold_x;
    g_hold_z_ticks = c.hold_z;
    slot(EFFECT_CHARGE_AURA).state = c.charge_state;
    slot(EFFECT_CHARGE_AURA).elements[0].life = 0;
    // The other enemies are active zombies, so only the knight's slot and active flag decide.
    for (int i = 1; i < ACTOR_COUNT; ++i) {
      g_actors[i].kind = i == c.knight_slot ? ENEMY_KNIGHT : ENEMY_ZOMBIE;
      g_actors[i].active = i == c.knight_slot ? c.knight_active : 1;
    }
    tick();
    EXPECT_EQ(shown(EFFECT_CHARGE_AURA), c.charge_shown);
    EXPECT_EQ(shown(EFFECT_BOSS_AURA), c.boss_shown);
    EXPECT_FLOAT_EQ(slot(EFFECT_CHARGE_AURA).elements[0].life, c.charge_life);
    if (c.charge_state == 100) {
      EXPECT_EQ(slot(EFFECT_CHARGE_AURA).state, 0);
    }
    EXPECT_FALSE(shown(EFFECT_CHARGE_AURA + 2));
  }
}

TEST_F(EffectAuras, TheKnightsAuraIsRedAndLarger) {
  g_actors[1].kind = ENEMY_KNIGHT;
  tick();
  const host::EmissiveMaterial red = colour_of(slot(EFFECT_BOSS_AURA).elements[2]);
  EXPECT_FLOAT_EQ(red.red, 1.0f);
  EXPECT_FLOAT_EQ(red.green, 0.6f);
  EXPECT_NEAR(x_scale(slot(EFFECT_BOSS_AURA).frame), 2.025, 1e-5);
  // The aura turns by its angle at the tick's move: 5 degrees after the first tick.
  host::Vector dir, up;
  slot(EFFECT_BOSS_AURA).frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(dir.x, std::sin(5 * 0.017453292519944444), 1e-5);
}

TEST_F(EffectAuras, FlashEndsAtFiveWithTheChargeStillHeldOrNot) {
  for (int hold : {10, 9}) {
    SCOPED_TRACE(hold);
    // A hold of 10 ticks does not show the aura by itself, but it decides the life left when the
    // flash ends: 0 from 10 on, 1 below.
    g_hold_x_ticks = hold;
    slot(EFFECT_CHARGE_AURA).state = EFFECT_STATE_START;
    slot(EFFECT_CHARGE_AURA).elements[0].life = 0;
    const int ticks = ticks_to_pass(0, 0.1, 5.0);
    for (int t = 1; t < ticks; ++t) tick();
    EXPECT_EQ(slot(EFFECT_CHARGE_AURA).state, EFFECT_STATE_START);
    tick();
    EXPECT_EQ(slot(EFFECT_CHARGE_AURA).state, 0);
    EXPECT_EQ(slot(EFFECT_CHARGE_AURA).elements[0].life, hold >= 10 ? 0.0f : 1.0f);
    EXPECT_TRUE(shown(EFFECT_CHARGE_AURA));  // drawn this tick with that life
  }
}

TEST_F(EffectAuras, InvincibilityAuraShowsUntilToldToFadeThenGoesWithItsAngle) {
  start_effect(EFFECT_INVINCIBLE_AURA + 1);
  tick();
  tick();
  const EffectSlot& s = slot(EFFECT_INVINCIBLE_AURA + 1);
  ASSERT_NE(s.frame, nullptr);
  EXPECT_EQ(s.state, EFFECT_STATE_RUNNING);
  EXPECT_NEAR(x_scale(s.frame), 4.4 * 0.5, 1e-5);
  EXPECT_NEAR(scene_position(s.frame).y, 0.5, 1e-6);
  EXPECT_EQ(g_invincible_aura_angle[1], 8);
  slot(EFFECT_INVINCIBLE_AURA + 1).state = 3;
  // The first fading tick takes life 0.05 at once, and the size falls from 2.2 to 3 * 0.05 + 1.6 =
  // 1.75.
  tick();
  EXPECT_EQ(s.state, 4);
  EXPECT_NEAR(x_scale(s.frame), 3 * 0.05 + 3.2 * 0.5, 1e-5);
  expect_colour(colour_of(s.elements[3]), 0.55, 0.55, 0.95);
  // Starts at 1 for the fading tick already run; the frame goes one tick after the life has passed
  // 1.
  int ticks = 1;
  while (s.frame != nullptr && ticks < 100) {
    tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, ticks_to_pass(0, 0.05, 1.0) + 1);
  EXPECT_EQ(g_invincible_aura_angle[1], 0);
}

TEST_F(EffectAuras, StunRingFadesInTheTickItsActorRecoversAndRingsShareOneAngle) {
  for (int i : {1, 2}) {
    g_actors[i].action = ACTION_STUNNED;
    g_actors[i].stun_ticks = 50;
    start_effect(EFFECT_STUN_RING + i);
  }
  g_stun_ring_angle = 0;
  // Each turn of a ring adds 4 to the shared angle: two rings give 8, and in the next tick ring 1
  // turns twice and ring 2 once, 8 + 12 = 20.
  tick();
  EXPECT_EQ(g_stun_ring_angle, 8);
  g_actors[1].stun_ticks = 1;
  tick();
  const EffectSlot& s = slot(EFFECT_STUN_RING + 1);
  EXPECT_EQ(s.state, 4);
  EXPECT_FLOAT_EQ(s.elements[0].life, 0.05f);
  EXPECT_NEAR(x_scale(s.frame), 3 * 0.05 + 3.2 * 0.5, 1e-5);
  expect_colour(colour_of(s.elements[2]), 0.94, 0.94, 0.95);
  EXPECT_EQ(slot(EFFECT_STUN_RING + 2).state, EFFECT_STATE_RUNNING);
  EXPECT_EQ(g_stun_ring_angle, 20);  // ring 1 turns twice in its recovering tick
}

}  // namespace
