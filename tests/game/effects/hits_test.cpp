// The effects' hit windows, through the real hit tests: an enemy within reach of the effect's
// contact point is hit only while the window lasts, one just beyond it never.
#include <set>

#include "effect_fixture.h"
#include "game/enemies.h"

namespace {

class EffectHits : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    for (int i = 0; i < ACTOR_COUNT; ++i) {
      g_actors[i].hp = g_actors[i].max_hp = 100000;
      g_actors[i].kind = ENEMY_ZOMBIE;
      g_actors[i].attack = 10;
    }
    g_actors[3].active = 0;
  }
};

struct Window {
  const char* name;
  int id;
  int window;                  // hits only in the effect's first `window` ticks
  host::Vector within, beyond;  // enemies 1 and 2, the hero at the origin facing -z
};

TEST_F(EffectHits, HitOnlyInsideTheWindowAndWithinReach) {
  const int RING = ticks_to_pass(0, 0.01, 0.9 - 1e-9);
  const Window windows[] = {
      {"blue impact", EFFECT_BLUE_IMPACT, RING, {0, 0, -2}, {1.55f, 0, -2}},
      {"holy wind", EFFECT_HOLY_WIND, ticks_to_pass(0, 0.025, 0.9 - 1e-9), {0, 0, -2}, {1.55f, 0, -2}},
      {"ice trouble", EFFECT_ICE_TROUBLE, 4 * ticks_to_pass(0, 0.05, 1.0), {0, 0, -2.5f}, {1.5f, 0, -2}},
      {"ice crystal", EFFECT_ICE_CRYSTALS + 1, 4 * ticks_to_pass(0, 0.05, 1.0), {0.5f, 0, -2.5f}, {2, 0, -2}},
      {"fire pillar", EFFECT_FIRE_PILLAR, ticks_to_pass(0.05, 0.01, 0.9 - 1e-9), {1, 0, 0}, {2.5f, 0, 0}},
      {"climb light", EFFECT_CLIMB_LIGHT, RING, {0, 0, -2}, {1.5f, 0, -1.5f}},
      {"judge light", EFFECT_JUDGE_LIGHT, RING, {4, 0, 0}, {5.6f, 0, 0}},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    place_actor(1, w.within.x, w.within.y, w.within.z);
    place_actor(2, w.beyond.x, w.beyond.y, w.beyond.z);
    g_actors[1].hp = g_actors[2].hp = 100000;
    start_effect(w.id);
    std::set<int> hit_ticks;
    for (int t = 1; t <= 300 && (t == 1 || slot(w.id).frame != nullptr); ++t) {
      const std::int32_t before = g_actors[1].hp;
      tick();
      if (g_actors[1].hp < before) hit_ticks.insert(t);
    }
    EXPECT_EQ(g_actors[2].hp, 100000);
    ASSERT_FALSE(hit_ticks.empty());
    EXPECT_LE(*hit_ticks.rbegin(), w.window);
    EXPECT_GE(hit_ticks.size(), 2u);  // continuous contact hits again
    for (int id = EFFECT_HIT_SPARK; id < EFFECT_SLOT_COUNT; ++id)
      if (id < EFFECT_CHARGE_AURA || id > EFFECT_SWORD_TRAIL + 1) destroy_effect(id);  // not the resident ones
    for (int i = 1; i < 3; ++i) g_actors[i].action = 0;
  }
}

TEST_F(EffectHits, AnEnemyBreathHitsTheHeroFromItsFifteenthPuff) {
  place_actor(1, 0, 0, 3);  // facing -z toward the hero, 3 away: puff 15 lies 1.5 beyond the slot frame
  g_actors[0].hp = 100000;
  start_effect(EFFECT_BREATH + 1);
  int hits = 0;
  for (int t = 0; t < 60 && (t == 0 || slot(EFFECT_BREATH + 1).frame != nullptr); ++t) {
    const std::int32_t before = g_actors[0].hp;
    g_actors[0].invincible_ticks = 0;
    tick();
    hits += g_actors[0].hp < before || g_actors[0].action != 0;
    g_actors[0].action = 0;
  }
  EXPECT_GT(hits, 0);
}

}  // namespace
