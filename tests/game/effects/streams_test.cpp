// Blade streams, the chained ignitions and the lightning, with the sounds their starts play.
#include <string>

#include "effect_fixture.h"
#include "game/enemies.h"
#include "game/resources.h"
#include "platform/geometry.h"
#include "platform/sound.h"
#include "tests/platform/sound/audio_seams.h"

namespace {

class EffectStreams : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    ASSERT_TRUE(init_sound(nullptr));
    for (int id : {SOUND_FIRE, SOUND_THUNDER})
      ASSERT_EQ(load_wave(g_sound_files[id], id), WaveLoad::LOADED);
  }
  void TearDown() override {
    release_sound();
    Effects::TearDown();
  }
  // The sounds played since the last call, by file.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    const auto calls = seams_.recorder.calls();
    for (std::size_t i = seen_; i < calls.size(); ++i)
      if (calls[i].call == host::AudioCall::SOUND_PLAYED) out.push_back(calls[i].name);
    seen_ = calls.size();
    return out;
  }
  static std::string file(int id) { return g_sound_files[id]; }

  AudioSeams seams_;
  std::size_t seen_ = 0;
};

TEST_F(EffectStreams, OneGroupIsEmittedATickOnItsOwnSword) {
  start_effect(EFFECT_BLADE_SMOKE + 1);
  tick();
  EXPECT_EQ(sounds(), std::vector<std::string>{file(SOUND_FIRE)});
  const EffectSlot& s = slot(EFFECT_BLADE_SMOKE + 1);
  host::Vector at;
  s.elements[30].frame->get_position(g_scene_frame, at);  // hand 1, puff 1 of group 0: (0, 0, 0.2) on the left sword
  EXPECT_FLOAT_EQ(at.x, -0.5f);
  EXPECT_FLOAT_EQ(at.z, -0.8f);
  EXPECT_EQ(s.elements[0].life, 0.01f);
  EXPECT_EQ(s.elements[1].life, 0);
  tick();
  EXPECT_FLOAT_EQ(s.elements[0].life, 0.06f);
  EXPECT_FLOAT_EQ(s.elements[30].life, 0.0605f);
  EXPECT_FLOAT_EQ(s.elements[60].life, 0.061f);
  EXPECT_EQ(s.elements[1].life, 0.01f);
  EXPECT_EQ(s.elements[2].life, 0);
  host::Frame* built = s.frame;
  start_effect(EFFECT_BLADE_SMOKE + 1);  // a restart parks every puff and emits group 0 again
  tick();
  EXPECT_EQ(s.frame, built);
  EXPECT_EQ(s.elements[0].life, 0.01f);
  EXPECT_EQ(s.elements[1].life, 0);
  s.elements[1].frame->get_position(s.frame, at);
  EXPECT_EQ(at.y, 100);
  start_effect(EFFECT_BLADE_LIGHT);
  start_effect(EFFECT_BLADE_BOMB);
  tick();
  EXPECT_EQ(sounds(), std::vector<std::string>{file(SOUND_FIRE)});  // the restart's; the others are silent
}

TEST_F(EffectStreams, ChainedIgnitionsLightTheirFirstAndLastElements) {
  struct Chain {
    const char* name;
    int id;
    int first_lit;      // lit after the start tick
    int last;           // the element whose burn-out ends it, lit on its last tick
    int ticks;          // its life (see the lifecycle table)
    int never_lit;      // elements from here on stay dark
    bool fire;
  };
  const Chain chains[] = {{"fire stream", EFFECT_FIRE_STREAM, 1, 19, 75, 20, true},
                          {"fire pillar", EFFECT_FIRE_PILLAR, 10, 99, 276, 100, true},
                          {"breath", EFFECT_BREATH + 3, 1, 19, 57, 21, false},
                          {"heal sparkles", EFFECT_HEAL_SPARKLES, 5, 18, 124, 20, false}};
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.name);
    start_effect(c.id);
    tick();
    EXPECT_EQ(sounds(), c.fire ? std::vector<std::string>{file(SOUND_FIRE)} : std::vector<std::string>{});
    const EffectSlot& s = slot(c.id);
    for (int i = 0; i < s.element_count; ++i) EXPECT_EQ(s.elements[i].life > 0.02f, i < c.first_lit) << i;
    for (int t = 2; t < c.ticks; ++t) tick();
    EXPECT_GT(s.elements[c.last].life, 0.5f);
    EXPECT_LE(s.elements[c.last].life, 1.0f);
    for (int i = c.never_lit; i < s.element_count; ++i) EXPECT_EQ(s.elements[i].life, 0) << i;
    tick();
    EXPECT_EQ(s.frame, nullptr);
  }
}

TEST_F(EffectStreams, TheFirePillarKeepsTheHeroInvincibleWhileItsFirstFlameIsYoung) {
  start_effect(EFFECT_FIRE_PILLAR);
  const int window = ticks_to_pass(0.05, 0.01, 0.9 - 1e-9);  // first flame below 0.9
  for (int t = 1; t < window; ++t) {
    g_actors[0].invincible_ticks = 0;
    tick();
    ASSERT_EQ(g_actors[0].invincible_ticks, 1) << t;
  }
  g_actors[0].invincible_ticks = 0;
  tick();
  tick();
  EXPECT_EQ(g_actors[0].invincible_ticks, 0);
}

TEST_F(EffectStreams, StartsRefusedForAnInactiveActorPlayNothing) {
  g_actors[2].active = 0;
  for (int id : {EFFECT_FIRE_STREAM + 2, EFFECT_CLIMB_LIGHT + 2, EFFECT_BLOW_LIGHT + 2}) start_effect(id);
  tick();
  EXPECT_TRUE(sounds().empty());
  start_effect(EFFECT_JUDGE_LIGHT);
  tick();
  EXPECT_EQ(sounds(), std::vector<std::string>{file(SOUND_THUNDER)});
}

// Rule K: rows 1 to 3 of the climb and blow lights are the knight's strikes while an active
// knight holds enemy slot 1: allowed with their own slot empty, placed before the knight, red.
TEST_F(EffectStreams, KnightStrikesByRowAndSlotOccupancy) {
  struct Case {
    const char* name;
    int id, row;
    bool knight, row_active;
    bool refused;
    host::Vector at;  // the slot frame in the scene after the start tick
    bool red;
  };
  // Actor i stands at (3 i, 0, 0) facing -z.
  const Case cases[] = {
      {"hero's own climb light", EFFECT_CLIMB_LIGHT, 0, true, true, false, {0, 0.3f, -1.5f}, false},
      {"strike on row 1", EFFECT_CLIMB_LIGHT + 1, 1, true, true, false, {4, 0.3f, -1}, true},
      {"strike on an empty row 2", EFFECT_CLIMB_LIGHT + 2, 2, true, false, false, {3, 0.3f, -2}, true},
      {"blow strike on row 3", EFFECT_BLOW_LIGHT + 3, 3, true, false, false, {2, 0.3f, -0.55f}, true},
      {"enemy's own light", EFFECT_BLOW_LIGHT + 2, 2, false, true, false, {6, 0.3f, -1.55f}, false},
      {"no knight, empty row", EFFECT_CLIMB_LIGHT + 2, 2, false, false, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_actors[1].kind = c.knight ? ENEMY_KNIGHT : ENEMY_ZOMBIE;
    g_actors[c.row].active = c.row_active ? 1 : 0;
    if (c.row != 1) g_actors[1].active = 1;
    start_effect(c.id);
    tick();
    const EffectSlot& s = slot(c.id);
    EXPECT_EQ(sounds().size(), c.refused ? 0u : 1u);
    if (c.refused) {
      EXPECT_EQ(s.frame, nullptr);
      EXPECT_EQ(s.state, EFFECT_STATE_DONE);
    } else {
      const host::Vector at = scene_position(s.frame);
      EXPECT_NEAR(at.x, c.at.x, 1e-5);
      EXPECT_NEAR(at.y, c.at.y, 1e-5);
      EXPECT_NEAR(at.z, c.at.z, 1e-5);
      EXPECT_FLOAT_EQ(colour_of(s.elements[0]).red, static_cast<float>((c.red ? 1 : 0.8) - 0.01f));
      destroy_effect(c.id);
    }
    g_actors[c.row].active = 1;
  }
}

TEST_F(EffectStreams, RibbonsWritheBetweenFixedEndsAndTurnBlueWhenTheKnightFalls) {
  g_actors[1].kind = ENEMY_KNIGHT;
  start_effect(EFFECT_CLIMB_LIGHT + 3);
  for (int t = 0; t < 30; ++t) tick();
  const EffectSlot& s = slot(EFFECT_CLIMB_LIGHT + 3);
  const D3DVERTEX* v = s.elements[4].strip.vertices;
  for (int k : {0, 1, 20, 21}) {
    EXPECT_EQ(v[k].x, g_ribbon_corners[k].x) << k;
    EXPECT_EQ(v[k].y, g_ribbon_corners[k].y) << k;
  }
  EXPECT_NE(v[10].x, g_ribbon_corners[10].x);
  host::Vector foot, quad;
  s.elements[4].frame->get_position(g_scene_frame, foot);
  s.elements[14].frame->get_position(g_scene_frame, quad);
  EXPECT_NEAR(quad.x, foot.x, 1e-5);  // the light quad stands at its ribbon's foot
  g_actors[1].active = 0;
  tick();
  const host::EmissiveMaterial blue = colour_of(s.elements[0]);
  EXPECT_LT(blue.red, blue.blue);
}

}  // namespace
