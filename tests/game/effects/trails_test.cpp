#include "effect_fixture.h"
#include "game/game_objects.h"
#include "game/hits.h"
#include "game/new_game.h"

namespace {

class EffectTrails : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    g_item_data = {};
    for (SwordRow& row : g_sword_table) row = {};
  }
  static const D3DVERTEX* ribbon(int hand) { return slot(EFFECT_SWORD_TRAIL + hand).elements[0].strip.vertices; }
};

TEST_F(EffectTrails, TintAndFadeByElement) {
  struct Row {
    std::int32_t element;
    float start[3];
    float fade_base[3];  // the fade colour at L = 0
  };
  const Row rows[] = {
      {ELEMENT_NONE, {1, 1, 1}, {0.6f, 0.6f, 1}},       {ELEMENT_FIRE, {1, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}},
      {ELEMENT_THUNDER, {1, 0.9f, 0.6f}, {0.6f, 0.9f, 0.6f}}, {ELEMENT_ICE, {0.6f, 0.6f, 1}, {0.6f, 0.6f, 1}},
      {ELEMENT_HOLY, {0.6f, 1, 0.8f}, {0.6f, 0.6f, 0.8f}},  {9, {1, 1, 1}, {0.6f, 0.6f, 1}},
  };
  g_item_data.left_sword = 3;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.element);
    g_sword_table[3].element = r.element;
    g_actors[0].action = 10;
    tick();
    tick();
    const host::EmissiveMaterial start = colour_of(slot(EFFECT_SWORD_TRAIL + 1).elements[0]);
    EXPECT_EQ(std::vector<float>({start.red, start.green, start.blue}),
              std::vector<float>(r.start, r.start + 3));
    g_actors[0].action = 0;
    tick();  // fading from the next tick on
    tick();
    const host::EmissiveMaterial fade = colour_of(slot(EFFECT_SWORD_TRAIL + 1).elements[0]);
    EXPECT_FLOAT_EQ(fade.red, r.fade_base[0] - 0.05f);
    EXPECT_FLOAT_EQ(fade.green, r.fade_base[1] - 0.05f);
    EXPECT_FLOAT_EQ(fade.blue, r.fade_base[2] - 0.05f);
    for (int t = 0; t < 25; ++t) tick();
    EXPECT_EQ(slot(EFFECT_SWORD_TRAIL + 1).state, 0);
  }
}

TEST_F(EffectTrails, HistoryShiftsAPairATickAndTheHeadFollowsTheCurve) {
  g_actors[0].action = 12;
  tick();  // 0 -> 1
  tick();  // collapsed onto the blade
  const D3DVERTEX* v = ribbon(0);
  for (int i = 0; i < 22; i += 2) EXPECT_FLOAT_EQ(v[i].z, -1.4f);  // the blade point, 0.4 beyond the sword frame
  for (int i = 1; i < 22; i += 2) EXPECT_FLOAT_EQ(v[i].x, 0.5f);   // the right hand
  // One tick from a known history: every pair moves one back, the new blade point comes in at
  // pair 0 and the blade side up to vertex 8 is laid on the curve P (0), Q (4), R (8).
  D3DVERTEX* w = slot(EFFECT_SWORD_TRAIL).elements[0].strip.vertices;
  for (int k = 0; k < 22; ++k) w[k].x = static_cast<float>(100 + k);
  tick();
  const double P = 0.5, Q = 102, R = 106;
  EXPECT_FLOAT_EQ(v[0].x, 0.5f);
  EXPECT_FLOAT_EQ(v[20].x, 118);
  EXPECT_FLOAT_EQ(v[21].x, 119);  // the hand side is not smoothed
  EXPECT_FLOAT_EQ(v[3].x, 101);
  EXPECT_FLOAT_EQ(v[8].x, 106);
  EXPECT_FLOAT_EQ(v[2].x, static_cast<float>(0.421875 * P + 0.5625 * Q + 0.015625 * R));
  EXPECT_FLOAT_EQ(v[4].x, static_cast<float>(0.125 * P + 0.75 * Q + 0.125 * R));
  EXPECT_FLOAT_EQ(v[6].x, static_cast<float>(0.015625 * P + 0.5625 * Q + 0.421875 * R));
}

TEST_F(EffectTrails, FinishedTrailHidesAndStartsAgainOnTheNextAttack) {
  g_actors[0].action = 10;
  tick();
  tick();
  finish_transient_effects();
  for (int i = 0; i < 22; ++i) EXPECT_EQ(ribbon(1)[i].y, 100);
  EXPECT_EQ(slot(EFFECT_SWORD_TRAIL + 1).state, 0);
  tick();
  tick();
  EXPECT_EQ(slot(EFFECT_SWORD_TRAIL + 1).state, EFFECT_STATE_RUNNING);
  EXPECT_FLOAT_EQ(ribbon(1)[1].x, -0.5f);
}

}  // namespace
