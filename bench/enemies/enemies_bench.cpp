// The enemies' part of a game tick on the stand-in models: three enemies thinking, one of them
// always in the middle of its scythe sweep against the hero, each posed, an animating pickup,
// and the scene's move; and a room entry's three spawns with their pickup.
#include <benchmark/benchmark.h>

#include "game/actions.h"
#include "game/actor.h"
#include "game/enemies.h"
#include "game/enemy_ai.h"
#include "game/enemy_attacks.h"
#include "game/game_objects.h"
#include "game/new_game.h"
#include "game/pickups.h"
#include "game/room_contents.h"
#include "game/rooms.h"
#include "host/scene/scene.h"
#include "platform/scene_frames.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

// The stand-in set as the current folder, the scene root and stage, a hero and two pickup frames.
class World {
 public:
  World() {
    g_scene_frame = host::create_frame(nullptr);
    g_stage_frame = host::create_frame(g_scene_frame);
    Actor& hero = g_actors[0];
    hero.frame = host::create_frame(g_stage_frame);
    hero.radius = 0.8f;
    hero.max_hp = hero.hp = 1000000;
    hero.active = 1;
    hero.frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
    for (host::Frame*& f : g_pickup_frames) f = host::create_frame(g_stage_frame);
    load_item_meshes();
  }
  ~World() {
    for (int slot = 1; slot <= 3; ++slot) remove_enemy(slot);
    clear_pickups();
    release_object_meshes();
    for (host::Frame*& f : g_pickup_frames) host::release_and_clear(f);
    host::release_and_clear(g_actors[0].frame);
    host::release_and_clear(g_stage_frame);
    host::release_and_clear(g_scene_frame);
    g_actors[0] = Actor{};
  }

 private:
  InFolder in_{test_data_set()};
  SceneTextures textures_;
};

void enemy_tick(benchmark::State& state) {
  World world;
  spawn_enemy(1, ENEMY_DEATH, 0, 0, -2);
  spawn_enemy(2, ENEMY_ZOMBIE, 4, 0, -3);
  spawn_enemy(3, ENEMY_KNIGHT2, -4, 0, 2);
  place_pickup(0, PICKUP_ITEM, ITEM_RED_HERB, 6, 0, 6);
  host::srand(1);
  for (auto _ : state) {
    Actor& sweeper = g_actors[1];
    if (sweeper.action != ACTION_ENEMY_ATTACK_2) {
      sweeper.action = ACTION_ENEMY_ATTACK_2;
      sweeper.anim_time = 100;
    }
    if (g_pickup_phases[0] == 0) g_pickup_phases[0] = 1;
    for (int slot = 1; slot <= 3; ++slot) {
      Actor& e = g_actors[slot];
      e.frame->set_rotation(e.frame, {0, 1, 0}, 0);
      enemy_think(slot);
      if (e.action >= ACTION_ENEMY_ATTACK_0) {
        action_enemy_attack_2(&e);
      } else {
        e.anim_set->set_time(e.anim_time);  // the walk's pose
        e.action = ACTION_IDLE;
      }
    }
    update_pickups();
    g_scene_frame->move(1.0);
    for (int slot = 1; slot <= 3; ++slot) {
      host::Vector p;
      g_actors[slot].frame->get_position(g_scene_frame, p);
      g_actors[slot].position = {p.x, p.y, p.z};
    }
    g_actors[0].hp = 1000000;
    g_actors[0].action = ACTION_IDLE;
  }
}
BENCHMARK(enemy_tick)->Unit(benchmark::kMicrosecond);

// Room 1: three zombies and the ice bible, then the room cleared again.
void room_entry_spawns(benchmark::State& state) {
  World world;
  for (std::int32_t cell = 0; cell < ROOM_GRID_CELLS; ++cell)
    if (g_room_grid[cell] == 1) g_room_cell = cell;
  for (auto _ : state) {
    spawn_room_contents();
    state.PauseTiming();
    for (int slot = 1; slot <= 3; ++slot) remove_enemy(slot);
    clear_pickups();
    state.ResumeTiming();
  }
}
BENCHMARK(room_entry_spawns)->Unit(benchmark::kMillisecond);

}  // namespace
