// The actor record: the hero (slot 0) and the up to three enemies of the current room.
#pragma once

#include <cstdint>

#include "platform/d3d_types.h"

namespace host {
class Frame;
class MeshBuilder;
class AnimationSet;
}  // namespace host

constexpr int ACTOR_COUNT = 4;
constexpr int ATTACK_QUEUE_LENGTH = 6;
constexpr int INPUT_HISTORY_LENGTH = 4;

struct Actor {
  host::Frame* frame;                // body frame under the stage; the actor faces its own -z
  host::AnimationSet* anim_set;      // the model's animation set, posed with anim_time
  host::Frame* right_weapon_frame;   // hero: right (X) sword; enemy: hit point of attack 1
  host::Frame* left_weapon_frame;    // hero: left (Z) sword; enemy: hit point of attack 0
  host::Frame* third_weapon_frame;   // enemy: hit point of attack 2
  host::Frame* map_icon_frame;       // marker on the mini-map
  host::MeshBuilder* map_icon_mesh;
  std::int32_t input;                // button bits of this tick (hero only)
  std::int32_t input_history[INPUT_HISTORY_LENGTH];  // words of 1, 2, 3 and 4 ticks ago
  float speed;
  float radius;
  std::int32_t max_hp;
  std::int32_t hp;
  std::int32_t attack;
  std::int32_t defence;
  std::int32_t can_be_knocked_down;
  std::int32_t can_be_blown_away;
  std::int32_t can_be_launched;
  std::int32_t can_be_stunned;
  std::int32_t invincible_ticks;
  std::int32_t stun_ticks;
  D3DVECTOR position;
  D3DVECTOR previous_position;
  float gravity;
  float air_time;
  float rise_speed;
  float base_height;
  D3DVECTOR ground_point;
  std::int32_t left_hit_now;
  std::int32_t left_hit_before;
  std::int32_t right_hit_now;
  std::int32_t right_hit_before;
  std::int32_t effect_hit_now;
  std::int32_t effect_contact_ticks;
  std::int32_t attack_hit_now;
  std::int32_t attack_hit_before;
  std::int32_t attack_effect_hit_now;
  std::int32_t attack_effect_contact_ticks;
  std::int32_t attack_queue[ATTACK_QUEUE_LENGTH];
  std::int32_t pending_charge;
  float anim_time;
  std::int32_t action;
  std::int32_t kind;
  std::int32_t ai_personality;
  std::int32_t weak_to_fire;
  std::int32_t weak_to_thunder;
  std::int32_t weak_to_ice;
  std::int32_t weak_to_holy;
  std::int32_t slot;
  std::uint8_t active;
};

extern Actor g_actors[ACTOR_COUNT];
