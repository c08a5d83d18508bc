/*
 * Streams puffs of light off a sword and lets them fade where they were left. The three kinds
 * share one update, driven by a constant row of numbers, with one slot per hand. Starting a slot
 * zeroes the puffs' lives; after that each tick walks the groups in order, ages those already out
 * and emits the first one still at life 0. The last group to be emitted is also the last to fade,
 * so its end is the end of the stream.
 */
#include "game/effect_blade_streams.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"
#include "platform/sound.h"

namespace {

constexpr int GROUPS = 30;  // group g: elements g, g + 30, g + 60
constexpr int PUFFS_PER_GROUP = 3;

struct StreamMember {
  std::int32_t base;
  EffectBuild build;
  std::int32_t sound;      // played at each start; -1: none
  float red, green, blue;  // the puff's colour at life 0
  host::Vector offsets[2][PUFFS_PER_GROUP];  // by hand, in the sword frame's space
};

constexpr EffectBuild stream_build(const D3DVERTEX* quad, std::int32_t texture) {
  return {GROUPS * PUFFS_PER_GROUP, GROUPS * PUFFS_PER_GROUP, {quad, 4, texture}, {}, BLEND_ADD, 1, 1, 1, 1, 0,
          &g_scene_frame, &g_scene_frame, false, nullptr};
}

const StreamMember BLADE_SMOKE = {EFFECT_BLADE_SMOKE, stream_build(g_quad_half_070, TEXTURE_SMOKE), SOUND_FIRE,
                                  1.0f, 0.8f, 0.5f,
                                  {{{0, 0, 0.2f}, {-0.15f, -0.15f, -0.4f}, {0.15f, 0.15f, -0.4f}},
                                   {{0, 0, -0.2f}, {0, 0, 0.2f}, {0, 0, 0.8f}}}};
const StreamMember BLADE_LIGHT = {EFFECT_BLADE_LIGHT, stream_build(g_quad_half_100, TEXTURE_LIGHT), -1,
                                  1.0f, 0.95f, 0.8f,
                                  {{{0, 0, 0.3f}, {-0.15f, -0.15f, -0.3f}, {0.15f, 0.15f, -0.5f}},
                                   {{0, 0, -0.2f}, {0, 0, 0.2f}, {0, 0, 0.8f}}}};
const StreamMember BLADE_BOMB = {EFFECT_BLADE_BOMB, stream_build(g_quad_half_070, TEXTURE_BOMB), -1,
                                 0.7f, 0.7f, 0.9f,
                                 {{{0, 0, 0.3f}, {-0.15f, -0.15f, -0.2f}, {0.15f, 0.15f, -0.2f}},
                                  {{0, 0, 0.2f}, {-0.15f, -0.15f, -0.2f}, {0.15f, 0.15f, -0.2f}}}};

// Group 2 owns elements 2, 32 and 62. Puff 0 is the group's clock: the other two age slightly
// faster, so they are spent no later than it is.
EffectElement& puff(EffectSlot& slot, int group, int j) { return slot.elements[group + GROUPS * j]; }

void park_puff(const EffectSlot& slot, EffectElement& e) { e.frame->set_position(slot.frame, vec(0, 100, 0)); }

// One tick of the stream: one new group emitted, the groups before it aged.
void run_stream(EffectSlot& slot, const StreamMember& m, std::int32_t hand) {
  const Actor& hero = g_actors[0];
  host::Frame* sword = hand == 0 ? hero.right_weapon_frame : hero.left_weapon_frame;
  for (int g = 0; g < GROUPS; ++g) {
    // A spent group is parked and set back to 1.0, then still aged below, so it comes through here
    // again on each later tick without its life growing further.
    if (puff(slot, g, 0).life > 1.0) {
      for (int j = 0; j < PUFFS_PER_GROUP; ++j) {
        puff(slot, g, j).life = 1.0;
        park_puff(slot, puff(slot, g, j));
      }
      if (g == GROUPS - 1) {
        slot.state = EFFECT_STATE_DONE;
        return;
      }
    } else if (puff(slot, g, 0).life == 0) {
      for (int j = 0; j < PUFFS_PER_GROUP; ++j) {
        // Life 0 means not yet emitted, so an emitted puff has to start above it.
        puff(slot, g, j).life = 0.01;
        // The sword's frame is used only at this moment. The puff stays a child of the slot frame
        // and does not follow the blade afterwards.
        puff(slot, g, j).frame->set_position(sword, m.offsets[hand][j]);
      }
      return;
    }
    for (int j = 0; j < PUFFS_PER_GROUP; ++j) {
      EffectElement& e = puff(slot, g, j);
      // Later groups age more slowly: group 0 gains 0.05 a tick and lasts 20 ticks, group 29 gains
      // 0.0065 and lasts about 153.
      e.life = static_cast<float>(e.life + 0.0005 * (100 - 3 * g + j));
      set_emissive(e, m.red - e.life, m.green - e.life, m.blue - e.life);
      // The rise, at most 0.02475 a tick, is along the puff's own up axis as the last turn to the
      // camera left it.
      e.frame->set_position(e.frame, vec(0, 0.00025 * (host::rand() % 100), 0));
      face_camera(e.frame);
    }
  }
}

void update_stream(const StreamMember& m, std::int32_t hand) {
  const std::int32_t id = m.base + hand;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_START) {
    if (!build_effect(id, m.build)) {
      slot.state = EFFECT_STATE_DONE;
    } else {
      if (m.sound >= 0) play_sound(m.sound);
      slot.state = EFFECT_STATE_RUNNING;
      // A slot still built from an earlier start is kept by build_effect with its old lives, so
      // they are cleared here.
      for (int i = 0; i < slot.element_count; ++i) {
        slot.elements[i].life = 0;
        park_puff(slot, slot.elements[i]);
      }
    }
  }
  if (slot.state == EFFECT_STATE_RUNNING) {
    run_stream(slot, m, hand);
    return;
  }
  // A failed build is cleaned up in the same call, a finished stream one tick after its last group
  // is spent.
  if (slot.state == EFFECT_STATE_DONE) destroy_effect(id);
}

}  // namespace

bool build_blade_smoke(std::int32_t hand) { return build_effect(EFFECT_BLADE_SMOKE + hand, BLADE_SMOKE.build); }
bool build_blade_light(std::int32_t hand) { return build_effect(EFFECT_BLADE_LIGHT + hand, BLADE_LIGHT.build); }
bool build_blade_bomb(std::int32_t hand) { return build_effect(EFFECT_BLADE_BOMB + hand, BLADE_BOMB.build); }
void update_blade_smoke(std::int32_t hand) { update_stream(BLADE_SMOKE, hand); }
void update_blade_light(std::int32_t hand) { update_stream(BLADE_LIGHT, hand); }
void update_blade_bomb(std::int32_t hand) { update_stream(BLADE_BOMB, hand); }
