// Effects whose frame or strip copy is missing go on without touching it.
#include "effect_fixture.h"
#include "game/effect_numbers.h"
#include "game/enemies.h"

namespace {

using EffectMends = Effects;

// What a strip whose user visual could not be made is left with: no vertex copy.
void drop_copy(EffectElement& e) {
  delete[] e.strip.vertices;
  e.strip.vertices = nullptr;
}

TEST_F(EffectMends, StripsWithoutAVertexCopyAreLeftOut) {
  for (int i = 0; i < 3; ++i) drop_copy(slot(damage_number_id(0, 0)).elements[i]);
  drop_copy(slot(EFFECT_SWORD_TRAIL).elements[0]);
  start_damage_number(0, 123);
  g_actors[0].action = 10;
  g_actors[1].kind = ENEMY_KNIGHT;  // rows 1 to 3 of the lights are its strikes
  for (int id : {EFFECT_ICE_TROUBLE, EFFECT_CLIMB_LIGHT + 2}) start_effect(id);
  tick();
  for (int id : {EFFECT_ICE_TROUBLE, EFFECT_CLIMB_LIGHT + 2})
    for (int i = 0; i < slot(id).element_count; i += 3) drop_copy(slot(id).elements[i]);
  for (int t = 0; t < 30; ++t) tick();
  g_actors[0].action = 0;
  for (int t = 0; t < 30; ++t) tick();
  finish_transient_effects();  // hides the trail
  EXPECT_EQ(slot(EFFECT_SWORD_TRAIL).elements[0].strip.vertex_count, 22);
  EXPECT_EQ(slot(EFFECT_ICE_TROUBLE).frame, nullptr);
}

TEST_F(EffectMends, AWhirlwindWhoseActorHasGoneEnds) {
  start_effect(EFFECT_WHIRLWIND + 2);
  tick();
  ASSERT_NE(slot(EFFECT_WHIRLWIND + 2).frame, nullptr);
  g_stage_frame->delete_child(g_actors[2].frame);
  host::release_and_clear(g_actors[2].frame);
  g_actors[2].active = 0;
  --baseline_;
  tick();
  EXPECT_EQ(slot(EFFECT_WHIRLWIND + 2).frame, nullptr);
  EXPECT_EQ(slot(EFFECT_WHIRLWIND + 2).state, 0);
}

}  // namespace
