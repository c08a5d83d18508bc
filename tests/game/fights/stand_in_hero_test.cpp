// The stand-in hero of the data set, created as the game creates it, swings every attack at an
// enemy standing 1.6 ahead: each hit part must reach it in the pose the hit test sees, the one
// the previous tick left, with every sword in either hand.
#include <gtest/gtest.h>

#include <optional>

#include "front/item_ring.h"
#include "game/game_objects.h"
#include "tests/game/fights/fixtures.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace fights {
namespace {

class StandInHeroTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    folder_.emplace(test_data_set());
    textures_.emplace();
    g_animation_frame_counter = 0;  // the hero is the first model named
    g_actors[0] = Actor{};
    ASSERT_TRUE(create_hero());
    Actor& enemy = stand(1, {0, 0, -1.6});
    enemy.radius = 0.8;
    enemy.max_hp = enemy.hp = 1000000;
    g_practice_mode = 1;
  }
  void TearDown() override {
    release_ring_and_hand_frames();
    release_hero();
    textures_.reset();
    folder_.reset();
    FightTest::TearDown();
  }
  std::optional<InFolder> folder_;
  std::optional<SceneTextures> textures_;
};

struct Swings {
  const char* what;
  std::int32_t action;
  float start;
  int hits;  // hit parts, a part of both blades counting twice
};

constexpr Swings EVERY_ATTACK[] = {
    {"Z", ACTION_Z_COMBO_1, 80, 1},          {"Z Z", ACTION_Z_COMBO_2, 91, 3},
    {"Z Z Z", ACTION_Z_COMBO_3, 80, 1},      {"X", ACTION_X_COMBO_1, 100, 1},
    {"X X", ACTION_X_COMBO_2, 103, 1},       {"X X X", ACTION_X_COMBO_3, 106, 1},
    {"X X X X", ACTION_X_COMBO_4, 109, 1},   {"Z Z X", ACTION_ZZX_FINISHER, 130, 1},
    {"X Z", ACTION_XZ_COMBO, 140, 1},        {"X Z X", ACTION_XZX_FINISHER, 144, 1},
    {"circuit error", ACTION_CIRCUIT_ERROR, 80, 1}, {"mad gale", ACTION_MAD_GALE, 80, 4},
    {"ghost dance", ACTION_GHOST_DANCE, 160, 1}, {"hells spin", ACTION_HELLS_SPIN, 170, 2},
    {"blue impact", ACTION_BLUE_IMPACT, 187, 1}, {"idual song", ACTION_IDUAL_SONG, 180, 1},
    {"slash beat", ACTION_SLASH_BEAT, 190, 2}, {"ghost feet", ACTION_GHOST_FEET, 160, 2},
    {"double shock", ACTION_DOUBLE_SHOCK, 220, 2}, {"last tornado", ACTION_LAST_TORNADO, 205, 12},
    {"cross shock", ACTION_CROSS_SHOCK, 200, 2}, {"sound speed", ACTION_SOUND_SPEED, 80, 13},
    {"heart through", ACTION_HEART_THROUGH, 137, 1}, {"last greave", ACTION_LAST_GREAVE, 80, 10},
    {"holy wind", ACTION_HOLY_WIND, 180, 1},   {"froze seal", ACTION_FROZE_SEAL, 187, 1},
    {"ice trouble", ACTION_ICE_TROUBLE, 180, 1}, {"jail blaze", ACTION_JAIL_BLAZE, 200, 1},
    {"dance blaze", ACTION_DANCE_BLAZE, 160, 1}, {"climb light", ACTION_CLIMB_LIGHT, 187, 1},
    {"blow light", ACTION_BLOW_LIGHT, 220, 1}, {"thoth hermes", ACTION_THOTH_HERMES, 190, 2},
    {"dragon tail", ACTION_DRAGON_TAIL, 230, 1}, {"auto combo", ACTION_AUTO_COMBO, 80, 13},
};

// One tick's hits: the damage numbers written on the enemy.
int numbers_shown() {
  int n = 0;
  for (int k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k) {
    EffectSlot& number = g_effect_slots[EFFECT_DAMAGE_NUMBER + 4 * k + 1];
    n += number.state != 0;
    number.state = 0;
  }
  return n;
}

TEST_F(StandInHeroTest, EveryHitPartReachesAnEnemyAheadWithEverySword) {
  Actor& hero = g_actors[0];
  Actor& enemy = g_actors[1];
  for (int sword = 0; sword < SWORD_TABLE_ROWS; ++sword) {
    // Every sword in the right hand and, one turn later, in the left.
    equip_sword(0, sword);
    equip_sword(1, (sword + 1) % SWORD_TABLE_ROWS);
    for (const Swings& attack : EVERY_ATTACK) {
      hero.action = attack.action;
      hero.anim_time = attack.start;
      int hits = 0;
      for (int n = 0; n < 1000 && hero.action == attack.action; ++n) {
        enemy.action = ACTION_IDLE;  // always a fresh target, never lying or raised
        enemy.anim_time = 1;
        g_action_table[hero.action](&hero);
        hero.frame->set_position(g_scene_frame, {0, 0, 0});  // separation keeps the distance
        hits += numbers_shown();
      }
      // A blade that leaves the body and meets it again within one part hits twice, as in the
      // game; a part that never meets it shows as a hit too few.
      EXPECT_GE(hits, attack.hits) << attack.what << " with swords " << sword << " and " << (sword + 1) % SWORD_TABLE_ROWS;
    }
  }
}

}  // namespace
}  // namespace fights
