// Spawning and removing enemies: each kind's parameters on each difficulty, the body placed and
// facing, and nothing left behind by removals, respawns or failed loads.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "game/effects.h"
#include "game/game_objects.h"
#include "tests/game/enemies/world_fixture.h"

namespace {

namespace fs = std::filesystem;

using SpawnTest = EnemyWorld;

// What one kind must look like right after spawning. Hit points are the only values that depend on
// the difficulty; the rest must come out the same on all three.
struct KindRow {
  std::int32_t kind;
  // Normal is one and a half times easy and hard is twice easy in each row: the zombie has 110,
  // 165 and 220.
  int hp_easy, hp_normal, hp_hard;
  float speed, radius;
  int attack, defence;
  int knock_down, blow_away, launch, stun;
  int personality;
  int fire, thunder, ice, holy;
  // Where the left, right and third weapon frames sit along the body's z axis. The body faces -z,
  // so -1.5 is ahead of it, and the hunter's 0 puts its third frame level with the body.
  float attack_z[3];
};

// The rows are filled by position, and neighbouring fields share a type. Swapping two fields of
// KindRow would still compile but move values into the wrong column.
const KindRow KINDS[] = {
    {ENEMY_ZOMBIE, 110, 165, 220, 0.01f, 0.8f, 5, 3, 1, 1, 1, 1, 0, 1, 0, 0, 1, {-1.5f, -1.5f, -1.5f}},
    {ENEMY_DULLAHAN, 140, 210, 280, 0.05f, 0.8f, 11, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, {-1.5f, -1.5f, -1.5f}},
    {ENEMY_DEATH, 120, 180, 240, 0.09f, 0.8f, 10, 2, 1, 1, 1, 1, 1, 1, 0, 0, 1, {-1.5f, -1.5f, -1.5f}},
    {ENEMY_DEATH2, 100, 150, 200, 0.09f, 0.8f, 7, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, {-1.5f, -1.5f, -1.5f}},
    {ENEMY_KNIGHT, 1000, 1500, 2000, 0.06f, 0.8f, 20, 7, 1, 1, 1, 0, 4, 0, 0, 0, 0, {-1, -1, -1}},
    {ENEMY_KNIGHT2, 120, 180, 240, 0.05f, 0.8f, 8, 4, 1, 1, 1, 1, 0, 0, 1, 0, 0, {-1.5f, -1.5f, -1.5f}},
    {ENEMY_MINOTAUR, 500, 750, 1000, 0.04f, 1.5f, 18, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, {-2, -2, -2}},
    {ENEMY_HUNTER, 600, 900, 1200, 0.07f, 0.8f, 10, 5, 1, 1, 1, 1, 3, 0, 0, 0, 0, {-1.5f, -1.5f, 0}},
};

TEST_F(SpawnTest, EveryKindStandsWithItsRowOnEveryDifficulty) {
  for (const KindRow& row : KINDS) {
    for (std::int32_t difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
      SCOPED_TRACE(testing::Message() << "kind " << row.kind << " difficulty " << difficulty);
      // Set before the spawn, because the hit points are fixed when the enemy is made.
      g_difficulty = difficulty;
      // Slot 2 is never emptied by the test itself: each pass relies on spawn_enemy removing the
      // enemy of the pass before. The assertion stops the test before it follows the frames of an
      // enemy that was not built.
      ASSERT_TRUE(spawn_enemy(2, row.kind, 3, 1.5f, -4));
      const Actor& e = g_actors[2];
      const int hp = difficulty == DIFFICULTY_EASY ? row.hp_easy : difficulty == DIFFICULTY_NORMAL ? row.hp_normal : row.hp_hard;
      EXPECT_EQ(hp, e.max_hp);
      EXPECT_EQ(hp, e.hp);
      EXPECT_EQ(row.speed, e.speed);
      EXPECT_EQ(row.radius, e.radius);
      EXPECT_EQ(row.attack, e.attack);
      EXPECT_EQ(row.defence, e.defence);
      EXPECT_EQ(row.knock_down, e.can_be_knocked_down);
      EXPECT_EQ(row.blow_away, e.can_be_blown_away);
      EXPECT_EQ(row.launch, e.can_be_launched);
      EXPECT_EQ(row.stun, e.can_be_stunned);
      EXPECT_EQ(row.personality, e.ai_personality);
      EXPECT_EQ(row.fire, e.weak_to_fire);
      EXPECT_EQ(row.thunder, e.weak_to_thunder);
      EXPECT_EQ(row.ice, e.weak_to_ice);
      EXPECT_EQ(row.holy, e.weak_to_holy);
      EXPECT_EQ(row.kind, e.kind);
      host::Frame* frames[3] = {e.left_weapon_frame, e.right_weapon_frame, e.third_weapon_frame};
      for (int n = 0; n < 3; ++n) {
        ASSERT_NE(nullptr, frames[n]);
        EXPECT_EQ(e.frame, frames[n]->get_parent());
        host::Vector p;
        // Asked relative to the body, so the place the enemy was spawned at, (3, 1.5, -4), does
        // not enter into the result.
        frames[n]->get_position(e.frame, p);
        EXPECT_EQ(0, p.x);
        EXPECT_EQ(1, p.y);
        EXPECT_EQ(row.attack_z[n], p.z);
      }
      EXPECT_EQ(1, e.active);
      EXPECT_EQ(2, e.slot);
      EXPECT_EQ(ACTION_IDLE, e.action);
      EXPECT_EQ(0, e.anim_time);
    }
  }
}

TEST_F(SpawnTest, TheBodyStandsWhereAskedFacingMinusZOfTheSceneAndFallsFromThere) {
  // Left over from an earlier fall. Without these values the zeros expected below would hold even
  // if the spawn never reset them.
  g_actors[1].air_time = 3;
  g_actors[1].rise_speed = 2;
  const std::int32_t first_name = g_animation_frame_counter;
  ASSERT_TRUE(spawn_enemy(1, ENEMY_DEATH, 5.2f, 2.4f, 1.9f));
  const Actor& e = g_actors[1];
  // Every frame of the model and the three attack frames are named on from the counter, the body last.
  EXPECT_EQ("AnimationFrame " + std::to_string(g_animation_frame_counter - 1), e.frame->name());
  // The three attack frames and the body account for four names, so more than four means that
  // frames of the model were named as well.
  EXPECT_GT(g_animation_frame_counter - first_name, 4);
  EXPECT_EQ(g_stage_frame, e.frame->get_parent());
  EXPECT_EQ(5.2f, e.position.x);
  EXPECT_EQ(2.4f, e.position.y);
  EXPECT_EQ(1.9f, e.position.z);
  // With both positions equal, the new enemy does not seem to have moved from wherever the slot's
  // last one stood.
  EXPECT_EQ(e.position.x, e.previous_position.x);
  EXPECT_EQ(e.position.z, e.previous_position.z);
  EXPECT_EQ(2.4f, e.base_height);
  EXPECT_EQ(2.4f, e.ground_point.y);
  EXPECT_EQ(0, e.air_time);
  EXPECT_EQ(0, e.rise_speed);
  const host::Vector f = facing(1);
  EXPECT_NEAR(0, f.x, 1e-6);
  EXPECT_NEAR(-1, f.z, 1e-6);
  ASSERT_NE(nullptr, e.map_icon_frame);
  EXPECT_EQ(g_stage_frame, e.map_icon_frame->get_parent());
  ASSERT_EQ(1u, e.map_icon_frame->visuals().size());
  EXPECT_EQ(e.map_icon_mesh, e.map_icon_frame->visuals()[0]);
  EXPECT_GT(e.map_icon_mesh->get_face_count(), 0);
}

TEST_F(SpawnTest, RespawnsAndRemovalsLeaveNoObjectBehindWithEveryShadowOption) {
  // Counted after the fixture has built its scene and hero, so it is the level each removal must
  // return to, not zero.
  const int empty = host::live_object_count();
  for (std::int32_t shadow : {SHADOW_NONE, SHADOW_BLOB, SHADOW_MODEL}) {
    SCOPED_TRACE(shadow);
    g_shadow_type = shadow;
    // Put back to idle on every pass, so that a started shadow can only come from the spawn that
    // follows.
    g_effect_slots[EFFECT_SHADOW + 1].state = EFFECT_STATE_IDLE;
    ASSERT_TRUE(spawn_enemy(1, ENEMY_ZOMBIE, 0, 0, -5));
    // Measured inside the loop, because a model shadow brings a frame and an animation set of its
    // own that the other options do not have.
    const int one = host::live_object_count();
    EXPECT_EQ(shadow == SHADOW_BLOB ? EFFECT_STATE_START : EFFECT_STATE_IDLE, g_effect_slots[EFFECT_SHADOW + 1].state);
    EXPECT_EQ(shadow == SHADOW_MODEL, g_shadow_models[1].frame != nullptr);
    EXPECT_EQ(shadow == SHADOW_MODEL, g_shadow_models[1].anim_set != nullptr);
    ASSERT_TRUE(spawn_enemy(1, ENEMY_MINOTAUR, 0, 0, -5));  // the zombie goes first
    EXPECT_EQ(ENEMY_MINOTAUR, g_actors[1].kind);
    // Back to a zombie, so the count can be compared with the first one; a leak from either
    // replacement would raise it.
    ASSERT_TRUE(spawn_enemy(1, ENEMY_ZOMBIE, 0, 0, -5));
    EXPECT_EQ(one, host::live_object_count());
    g_actors[1].invincible_ticks = 40;
    remove_enemy(1);
    EXPECT_EQ(empty, host::live_object_count());
    EXPECT_EQ(nullptr, g_shadow_models[1].frame);
    EXPECT_EQ(0, g_actors[1].active);
    EXPECT_EQ(0, g_actors[1].invincible_ticks);
    EXPECT_EQ(nullptr, g_actors[1].frame);
    EXPECT_EQ(nullptr, g_actors[1].anim_set);
    EXPECT_EQ(nullptr, g_actors[1].left_weapon_frame);
    EXPECT_EQ(nullptr, g_actors[1].map_icon_mesh);
    remove_enemy(1);  // a second removal finds the slot empty
    EXPECT_EQ(empty, host::live_object_count());
  }
}

TEST_F(SpawnTest, ANewEnemyStartsWithNoDeathHoldButInheritsItsSlotsAi) {
  g_death_timers[3] = 57;  // a new game cut the last enemy's death hold short
  g_ai_decision_timer[3] = 7;
  g_ai_command[3] = AI_CIRCLE;
  ASSERT_TRUE(spawn_enemy(3, ENEMY_KNIGHT2, 0, 0, -5));
  EXPECT_EQ(0, g_death_timers[3]);
  // The spawn clears the death hold but not the AI's timer and command, so the new enemy carries
  // on with what its slot had. Resetting them in spawn_enemy would fail here.
  EXPECT_EQ(7, g_ai_decision_timer[3]);
  EXPECT_EQ(AI_CIRCLE, g_ai_command[3]);
}

TEST_F(SpawnTest, SlotsAndKindsOutsideTheirRangesAreRefused) {
  const int empty = host::live_object_count();
  EXPECT_FALSE(spawn_enemy(0, ENEMY_ZOMBIE, 0, 0, 0));  // the hero's slot
  EXPECT_FALSE(spawn_enemy(4, ENEMY_ZOMBIE, 0, 0, 0));
  EXPECT_FALSE(spawn_enemy(1, ENEMY_KIND_COUNT, 0, 0, 0));
  EXPECT_FALSE(spawn_enemy(1, -1, 0, 0, 0));
  remove_enemy(0);
  // remove_enemy refuses slot 0 too; otherwise it would take away the hero the fixture still has
  // to release.
  EXPECT_EQ(1, g_actors[0].active);
  EXPECT_EQ(empty, host::live_object_count());
}

// A copy of the data set's characters with some files spoilt, as the current folder.
class SpoiltModels {
 public:
  // The process id keeps test programs that run at once in separate folders, and a leftover from a
  // run with the same id is deleted first. The folder is entered last, once the files are in
  // place.
  SpoiltModels() : root_(fs::temp_directory_path() / ("kq_enemies_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "obj");
    fs::copy(test_data_set() / "obj", root_ / "obj", fs::copy_options::recursive);
    if (fs::exists(test_data_set() / "pic")) fs::copy(test_data_set() / "pic", root_ / "pic", fs::copy_options::recursive);
    in_.emplace(root_);
  }
  // Gives up the InFolder before deleting the folder it stands for. Left to the compiler, in_
  // would be destroyed only after this body, with the folder already gone.
  ~SpoiltModels() {
    in_.reset();
    fs::remove_all(root_);
  }
  // Cuts a file to half its size, so that it can still be opened but ends early. A wrong path
  // throws here, at file_size.
  void truncate(const char* path) {
    const auto size = fs::file_size(root_ / path);
    fs::resize_file(root_ / path, size / 2);
  }
  // A path that does not exist is no error for fs::remove, so the name has to match the data set
  // exactly.
  void remove(const char* path) { fs::remove(root_ / path); }

 private:
  fs::path root_;
  // Optional so that it can begin after the copying and end before the deletion.
  std::optional<InFolder> in_;
};

TEST_F(SpawnTest, ABadModelOrIconLeavesTheSlotEmptyWithNothingLeaked) {
  SpoiltModels set;
  set.truncate("obj/chr/Zombie");
  set.remove("obj/chr/Dullahan");
  const int empty = host::live_object_count();
  // The two ways a model can fail: the zombie's file is there but cut short, the dullahan's is
  // missing altogether.
  EXPECT_FALSE(spawn_enemy(1, ENEMY_ZOMBIE, 0, 0, -5));
  EXPECT_FALSE(spawn_enemy(2, ENEMY_DULLAHAN, 0, 0, -5));
  for (int slot : {1, 2}) {
    EXPECT_EQ(0, g_actors[slot].active);
    EXPECT_EQ(nullptr, g_actors[slot].frame);
    EXPECT_EQ(nullptr, g_actors[slot].anim_set);
  }
  EXPECT_EQ(empty, host::live_object_count());
  // The size is unsigned, so a stage without even the hero would wrap round to a huge number and
  // fail as well.
  EXPECT_EQ(0u, g_stage_frame->children().size() - 1);  // only the hero is left on the stage

  // A standing enemy is removed first even when its replacement cannot be built.
  ASSERT_TRUE(spawn_enemy(3, ENEMY_DEATH, 0, 0, -5));
  // Removed only now, because the spawn above still needs it. The model file is intact, so this
  // failure comes from the icon and everything else already built has to be undone.
  set.remove("obj/chr/Icon_enemy");
  EXPECT_FALSE(spawn_enemy(3, ENEMY_DEATH, 0, 0, -5));
  EXPECT_EQ(0, g_actors[3].active);
  EXPECT_EQ(nullptr, g_actors[3].map_icon_frame);
  EXPECT_EQ(nullptr, g_actors[3].map_icon_mesh);
  EXPECT_EQ(empty, host::live_object_count());
  remove_enemy(3);
  EXPECT_EQ(empty, host::live_object_count());
}

}  // namespace
