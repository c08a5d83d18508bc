// What the enemy tests share: the stand-in data set as the current folder, a scene root with
// its stage, and a hero standing on a bare frame at the origin facing -z; everything they made
// is taken down again and the globals they touch start from zero.
#pragma once

#include <gtest/gtest.h>

#include "game/actions.h"
#include "game/actor.h"
#include "game/enemies.h"
#include "game/enemy_ai.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/pickups.h"
#include "game/rooms.h"
#include "game/options.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/scene_frames.h"
#include "tests/tools/make_data/data_set_fixture.h"

class EnemyWorld : public testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    objects_before_ = host::live_object_count();
    g_scene_frame = host::create_frame(nullptr);
    g_stage_frame = host::create_frame(g_scene_frame);
    Actor& hero = g_actors[0];
    hero.frame = host::create_frame(g_stage_frame);
    hero.radius = 0.8f;
    hero.max_hp = hero.hp = 100;
    hero.active = 1;
    place_hero(0, 0, 0);
  }

  void TearDown() override {
    for (int slot = ENEMY_SLOT_FIRST; slot <= ENEMY_SLOT_LAST; ++slot) remove_enemy(slot);
    g_stage_frame->delete_child(g_actors[0].frame);
    host::release_and_clear(g_actors[0].frame);
    g_scene_frame->delete_child(g_stage_frame);
    host::release_and_clear(g_stage_frame);
    host::release_and_clear(g_scene_frame);
    EXPECT_EQ(objects_before_, host::live_object_count());
    reset_globals();
  }

  static void reset_globals() {
    for (Actor& a : g_actors) a = Actor{};
    for (int s = 0; s < ACTOR_COUNT; ++s) {
      g_ai_decision_timer[s] = g_ai_was_hit[s] = g_ai_command[s] = 0;
      g_death_timers[s] = 0;
    }
    g_difficulty = DIFFICULTY_EASY;
    g_shadow_type = SHADOW_NONE;
    g_practice_mode = 0;
  }

  // The hero at (x, y, z) in the scene, facing -z, with its position read back as the physics does.
  static void place_hero(float x, float y, float z) {
    Actor& hero = g_actors[0];
    hero.frame->set_position(g_scene_frame, {x, y, z});
    hero.frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
    hero.position = {x, y, z};
  }

  // The enemy's body frame in the scene: where it stands and which way it faces (-z of its frame).
  static host::Vector where(int slot) {
    host::Vector p;
    g_actors[slot].frame->get_position(g_scene_frame, p);
    return p;
  }
  static host::Vector facing(int slot) {
    host::Vector dir, up;
    g_actors[slot].frame->get_orientation(g_scene_frame, dir, up);
    return {-dir.x, -dir.y, -dir.z};
  }

  // The scene step's end of a tick: every turn set in it applied once, and the physics' read-back.
  static void end_tick() {
    g_scene_frame->move(1.0);
    for (int slot = 1; slot <= 3; ++slot) {
      Actor& a = g_actors[slot];
      if (!a.active) continue;
      host::Vector p;
      a.frame->get_position(g_scene_frame, p);
      a.previous_position = a.position;
      a.position = {p.x, p.y, p.z};
      a.frame->set_rotation(a.frame, {0, 1, 0}, 0);
    }
  }

  // A seed whose first draw modulo 20 is r.
  static std::uint32_t seed_drawing(int r) {
    for (std::uint32_t seed = 1;; ++seed) {
      host::srand(seed);
      if (host::rand() % 20 == r) return seed;
    }
  }

  InFolder in_{test_data_set()};
  SceneTextures textures_;
  int objects_before_ = 0;
};

// The world with the two pickup frames and the sword, magic and item meshes, the sword table's
// lengths, and the room records cleared.
class PickupWorld : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    for (host::Frame*& f : g_pickup_frames) f = host::create_frame(g_stage_frame);
    ASSERT_TRUE(load_sword_meshes());
    ASSERT_TRUE(load_magic_meshes());
    ASSERT_TRUE(load_item_meshes());
    const float lengths[SWORD_TABLE_ROWS] = {1.0f, 1.0f, 1.0f, 0.7f, 1.0f, 1.5f, 1.5f, 1.7f};
    for (int i = 0; i < SWORD_TABLE_ROWS; ++i) g_sword_table[i].length = lengths[i];
    reset_pickups();
    for (RoomState& r : g_room_states) r = RoomState{};
    g_item_data = ItemData{};
  }
  void TearDown() override {
    clear_pickups();
    reset_pickups();
    release_object_meshes();
    for (host::Frame*& f : g_pickup_frames) {
      g_stage_frame->delete_child(f);
      host::release_and_clear(f);
    }
    for (SwordRow& row : g_sword_table) row = SwordRow{};
    for (RoomState& r : g_room_states) r = RoomState{};
    g_item_data = ItemData{};
    g_room_cell = 0;
    EnemyWorld::TearDown();
  }

  // The cell of a room of the grid.
  static std::int32_t cell_of(int room) {
    for (std::int32_t cell = 0; cell < ROOM_GRID_CELLS; ++cell)
      if (g_room_grid[cell] == room) return cell;
    ADD_FAILURE() << "no room " << room;
    return 0;
  }

  static host::Vector pickup_at(int slot) {
    host::Vector p;
    g_pickup_frames[slot]->get_position(g_scene_frame, p);
    return p;
  }
};
