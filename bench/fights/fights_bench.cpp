// The hero's share of a game tick at its heaviest: the stand-in hero of the data set in the
// last tornado, both blades hitting three enemies in contact on every spin, with the attack
// buttons read first as the tick reads them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/two_button_techniques.h"
#include "host/display/display.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "platform/scene_frames.h"

namespace {

void BM_HeroTornadoTick(benchmark::State& state) {
  build_sword_table();
  // The object files' textures are read by the game's picture reader, in the display's format.
  g_ddraw = host::create_display(host::FORMAT_565);
  host::Surface* probe = host::create_surface(1, 1, host::FORMAT_565, host::SurfaceKind::PRIMARY);
  check_pixel_format(probe);
  host::release_surface(probe);
  install_object_texture_loader();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KQ_DATA_SET);
  g_scene_frame = host::create_frame(nullptr);
  g_stage_frame = host::create_frame(g_scene_frame);
  for (Actor& a : g_actors) a = Actor{};
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 1;
  g_animation_frame_counter = 0;  // the hero is the first model named, on every run
  const bool made = create_hero();
  std::filesystem::current_path(previous);
  if (!made) {
    state.SkipWithError("the stand-in hero did not load");
    return;
  }
  Actor& hero = g_actors[0];
  hero.right_weapon_frame->set_position(g_right_hand_frame, {0, 0, -1});
  hero.left_weapon_frame->set_position(g_left_hand_frame, {0, 0, -1});
  const D3DVECTOR places[] = {{0, 0, -1.6}, {0.6, 0, -1.5}, {-0.6, 0, -1.5}};
  host::Frame* enemy_frames[3];
  for (int i = 1; i <= 3; ++i) {
    Actor& e = g_actors[i];
    e.frame = enemy_frames[i - 1] = host::create_frame(g_stage_frame);
    e.position = places[i - 1];
    e.frame->set_position(g_scene_frame, e.position);
    e.radius = 0.8;
    e.max_hp = e.hp = 1000000;
    e.slot = i;
    e.active = 1;
    e.can_be_knocked_down = e.can_be_blown_away = e.can_be_launched = e.can_be_stunned = 1;
  }
  g_practice_mode = 1;
  for (auto _ : state) {
    if (hero.action != ACTION_LAST_TORNADO) {
      hero.action = ACTION_LAST_TORNADO;
      hero.anim_time = 205;
    }
    read_attack_buttons(&hero);
    action_last_tornado(&hero);
    hero.frame->set_position(g_scene_frame, {0, 0, 0});
    for (int i = 1; i <= 3; ++i) g_actors[i].action = ACTION_IDLE;
  }
  release_ring_and_hand_frames();
  release_hero();
  for (host::Frame* f : enemy_frames) f->release();
  g_stage_frame->release();
  g_scene_frame->release();
  g_stage_frame = g_scene_frame = nullptr;
  host::set_texture_loader({});
  host::release_display(g_ddraw);
  g_ddraw = nullptr;
}
BENCHMARK(BM_HeroTornadoTick);

}  // namespace
