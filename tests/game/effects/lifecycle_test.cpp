// Every on-start family's life: a start builds it, its clock runs it out, the slot is destroyed
// and unbuilt again with every scene object it made gone (the sanitizer build checks each vertex
// copy is freed once); families bound to an actor refuse a start while it is inactive, build
// nothing and wait at 100 until the next start.
#include <cctype>
#include <string>

#include "effect_fixture.h"

namespace {

const int STAGE = ticks_to_pass(0, 0.05, 1.0);  // one growth stage of the ice
const int MIST = ticks_to_pass(0, 0.02, 1.0);   // the ice's last mist
const int LIGHTNING = ticks_to_pass(0, 0.01, 1.0) + 1;

// The chained ignitions and the heart through's rings light one another; their lives, from the
// float sums of their clocks: the stream's flames light on every second tick, the pillar's
// pairs every fourth, and each ends when its last flame burns out.
struct Family {
  const char* name;
  int id;
  int actor;     // the actor it belongs to
  bool refuses;  // a start with its actor inactive ends at once
  int ticks;     // updates from the start until the slot is unbuilt
};

const Family FAMILIES[] = {
    {"hit spark", EFFECT_HIT_SPARK + 2, 2, true, 60},
    {"dust", EFFECT_DUST + 1, 1, true, ticks_to_pass(0.1, 0.015, 1.0) + 1},
    {"burst", EFFECT_BURST + 3, 3, false, ticks_to_pass(0, 0.025, 1.5) + 1},
    {"blue impact", EFFECT_BLUE_IMPACT, 0, false, ticks_to_pass(0, 0.01, 1.0) + 1},
    {"heart through", EFFECT_HEART_THROUGH, 0, false, 33},
    {"holy wind", EFFECT_HOLY_WIND, 0, false, ticks_to_pass(0, 0.025, 1.0) + 1},
    {"ice trouble", EFFECT_ICE_TROUBLE, 0, false, 4 * STAGE + MIST},
    {"freeze of an actor not stunned", EFFECT_FREEZE + 1, 1, false, 4 * STAGE + MIST},
    {"ice crystal", EFFECT_ICE_CRYSTALS + 3, 3, false, 4 * STAGE + MIST},
    {"blade smoke", EFFECT_BLADE_SMOKE + 1, 0, false, 32 + ticks_to_pass(0.01, 0.0005 * 13, 1.0)},
    {"blade light", EFFECT_BLADE_LIGHT, 0, false, 32 + ticks_to_pass(0.01, 0.0005 * 13, 1.0)},
    {"blade bomb", EFFECT_BLADE_BOMB + 1, 0, false, 32 + ticks_to_pass(0.01, 0.0005 * 13, 1.0)},
    {"fire stream", EFFECT_FIRE_STREAM, 0, true, 75},
    {"enemy fire stream", EFFECT_FIRE_STREAM + 2, 2, true, 75},
    {"fire pillar", EFFECT_FIRE_PILLAR, 0, true, 276},
    {"climb light", EFFECT_CLIMB_LIGHT + 2, 2, true, LIGHTNING},
    {"blow light", EFFECT_BLOW_LIGHT, 0, true, LIGHTNING},
    {"judge light", EFFECT_JUDGE_LIGHT, 0, true, LIGHTNING},
    {"breath", EFFECT_BREATH + 1, 1, true, 57},
    {"heal sparkles", EFFECT_HEAL_SPARKLES, 0, true, 124},
    {"whirlwind", EFFECT_WHIRLWIND + 3, 3, true, ticks_to_pass(0.5, 0.005, 1.0)},
};

class EffectLifecycle : public Effects, public ::testing::WithParamInterface<Family> {};

TEST_P(EffectLifecycle, StartRunEndAndRefusal) {
  const Family f = GetParam();
  for (int i = 0; i < ACTOR_COUNT; ++i) place_actor(i, 20.0f * i, 0, 0);  // out of each other's reach
  if (f.refuses) {
    g_actors[f.actor].active = 0;
    start_effect(f.id);
    tick();
    tick();
    EXPECT_EQ(slot(f.id).state, EFFECT_STATE_DONE);
    EXPECT_EQ(slot(f.id).frame, nullptr);
    g_actors[f.actor].active = 1;
  }
  const int live = host::live_object_count();
  start_effect(f.id);
  int ticks = 0;
  do {
    tick();
    ++ticks;
  } while (slot(f.id).frame != nullptr && ticks < 1000);
  EXPECT_EQ(ticks, f.ticks);
  EXPECT_EQ(slot(f.id).state, 0);
  EXPECT_EQ(slot(f.id).elements, nullptr);
  EXPECT_EQ(host::live_object_count(), live);
}

INSTANTIATE_TEST_SUITE_P(OnStart, EffectLifecycle, ::testing::ValuesIn(FAMILIES),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
