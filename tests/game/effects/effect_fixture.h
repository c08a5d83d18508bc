// The 3D devices on a 320 × 240 back buffer in the stand-in data set's folder, the scene's frames, and four actors standing apart
// under the stage, all active; the hero's hands at his sides, each sword frame a unit ahead of
// its hand, as equipping places it. Every effect built in a test is released at its end, and the
// scene objects alive then must be those alive before. The resident effects are built, as the
// game builds them with its objects.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actor.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/options.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"
#include "tests/game/game_world.h"

class Effects : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    start_devices(320, 240);
    for (EffectSlot& slot : g_effect_slots) slot = {};
    for (int i = 0; i < ACTOR_COUNT; ++i) {
      g_actors[i] = {};
      g_actors[i].slot = i;
      g_actors[i].radius = 0.5f;
      g_actors[i].frame = host::create_frame(g_stage_frame);
      place_actor(i, 3.0f * i, 0, 0);
      g_actors[i].active = 1;
    }
    Actor& hero = g_actors[0];
    g_right_hand_frame = host::create_frame(hero.frame);
    g_left_hand_frame = host::create_frame(hero.frame);
    g_right_hand_frame->set_position(hero.frame, {0.5f, 1, 0});
    g_left_hand_frame->set_position(hero.frame, {-0.5f, 1, 0});
    hero.right_weapon_frame = host::create_frame(g_right_hand_frame);
    hero.left_weapon_frame = host::create_frame(g_left_hand_frame);
    hero.right_weapon_frame->set_position(g_right_hand_frame, {0, 0, -1});
    hero.left_weapon_frame->set_position(g_left_hand_frame, {0, 0, -1});
    g_camera_frame->set_position(g_scene_frame, {0, 3, -8});
    host::srand(1);
    baseline_ = host::live_object_count();
    ASSERT_TRUE(create_resident_effects());
  }

  void TearDown() override {
    release_effects();
    EXPECT_EQ(baseline_, host::live_object_count());
    Actor& hero = g_actors[0];
    host::release_and_clear(hero.right_weapon_frame);
    host::release_and_clear(hero.left_weapon_frame);
    hero.frame->delete_child(g_right_hand_frame);
    hero.frame->delete_child(g_left_hand_frame);
    host::release_and_clear(g_right_hand_frame);
    host::release_and_clear(g_left_hand_frame);
    for (Actor& a : g_actors) {
      if (a.frame != nullptr) g_stage_frame->delete_child(a.frame);
      host::release_and_clear(a.frame);
      a = {};
    }
    GameWorld::TearDown();
  }

  static void place_actor(int i, float x, float y, float z) {
    g_actors[i].position = {x, y, z};
    g_actors[i].ground_point = {x, y, z};
    g_actors[i].frame->set_position(g_stage_frame, {x, y, z});
  }

  // One game tick of the effects: the loop, then the root's move, as the tick ends.
  static void tick() {
    update_effects();
    g_scene_frame->move(1.0f);
  }

  static host::Vector scene_position(const host::Frame* frame) {
    host::Vector v;
    frame->get_position(g_scene_frame, v);
    return v;
  }

  static EffectSlot& slot(int id) { return g_effect_slots[id]; }

  int baseline_ = 0;
};

// Ticks until a clock that starts at `start` and grows by `step` a tick, summed in a float as
// the effects keep it, first exceeds `limit`.
inline int ticks_to_pass(double start, double step, double limit) {
  float clock = static_cast<float>(start);
  int ticks = 0;
  while (!(clock > limit)) {
    clock = static_cast<float>(clock + step);
    ++ticks;
  }
  return ticks;
}

// Scale of a frame along its own x axis in the scene.
inline float x_scale(const host::Frame* frame) {
  host::Matrix m;
  frame->get_world_transform(m);
  return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
}

// The emissive colour an element's strip is drawn with now.
inline host::EmissiveMaterial colour_of(const EffectElement& e) {
  host::EmissiveMaterial m;
  EXPECT_TRUE(g_d3d_device->get_material(e.material, m));
  return m;
}
