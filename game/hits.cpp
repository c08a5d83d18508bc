/*
 * Decides whether a weapon or an effect touches its victim and what the touch does. hit_enemies
 * tests one frame against the enemy slots, hit_player one attacker's frame against the hero. Both
 * shift the contact memory, test distance and protection, filter repeated contact, then apply
 * damage and choose a reaction. Since each call shifts that memory, a frame has to be tested on
 * consecutive ticks, misses included, for the filter to work. A reaction is mainly an action, an
 * animation time and a narrowed g_view_field, which game_step eases back.
 */
#include "game/hits.h"

#include <algorithm>
#include <cmath>

#include "front/event_scene.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "game/techniques.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"
#include "platform/sound.h"

// Hits in the current chain, shared by all enemies: it grows while the struck enemy is still
// reeling and restarts at 1 otherwise.
std::int32_t g_hit_count;
std::int32_t g_hit_damage;
std::int32_t g_hit_counter_request;

namespace {

enum FrameKind { FRAME_RIGHT, FRAME_LEFT, FRAME_EFFECT };

// The reaction a hit type starts on a target that is neither down nor in the air.
struct FreshReaction {
  std::int32_t action;
  float time;
  float view;
};

// Indexed directly by hit type, so the rows must keep the order of the HIT_ values and a type must
// be below HIT_TYPE_COUNT.
constexpr FreshReaction ENEMY_REACTIONS[HIT_TYPE_COUNT] = {
    {ACTION_FLINCH, 30, 0.7},
    {ACTION_HEAVY_FLINCH, 45, 0.7},
    {ACTION_KNOCKED_DOWN, 32, 0.7},
    {ACTION_KNOCKED_DOWN_FORWARD, 47, 0.7},
    {ACTION_BLOWN_AWAY, 32, 0.3},
    {ACTION_LAUNCHED, 32, 0.6},
    {ACTION_STUNNED, 6, 0.5},
    {ACTION_KNOCKED_DOWN, 32, 0.7},
};

// Differs from the enemy table in the last row only: the hero is stunned where an enemy is knocked
// down.
constexpr FreshReaction HERO_REACTIONS[HIT_TYPE_COUNT] = {
    {ACTION_FLINCH, 30, 0.7},
    {ACTION_HEAVY_FLINCH, 45, 0.7},
    {ACTION_KNOCKED_DOWN, 32, 0.7},
    {ACTION_KNOCKED_DOWN_FORWARD, 47, 0.7},
    {ACTION_BLOWN_AWAY, 32, 0.3},
    {ACTION_LAUNCHED, 32, 0.6},
    {ACTION_STUNNED, 6, 0.5},
    {ACTION_STUNNED, 30, 0.75},
};

constexpr std::int32_t ENEMY_STUN_LENGTH = 400;  // an enemy's stun from the hero's HIT_STUN
constexpr std::int32_t HERO_MAGIC_COST = 2;
constexpr std::int32_t DARK_ENVOY_ROOM = 12;

// Distance from the frame's place in the scene to a centre raised `lift` above `position`.
float distance_to(host::Frame* frame, const D3DVECTOR& position, float lift) {
  D3DVECTOR at{};
  frame->get_position(g_scene_frame, at);
  float dx = at.x - position.x;
  float dy = at.y - (position.y + lift);
  float dz = at.z - position.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Lying on the ground, out of reach of any hit.
bool lies(const Actor& actor) {
  switch (actor.action) {
    case ACTION_KNOCKED_DOWN:
    case ACTION_BLOWN_AWAY:
    case ACTION_LAUNCHED:
      return actor.anim_time > 38;
    case ACTION_KNOCKED_DOWN_FORWARD:
      return actor.anim_time > 53;
    default:
      return false;
  }
}

// Relies on the order of the ACTION_ constants: any action numbered between these two counts as
// reeling and extends a hit chain.
bool is_reeling(std::int32_t action) { return action >= ACTION_FLINCH && action <= ACTION_STUNNED; }

// Turns the hero to face `other` and `other` to face the hero.
void face_each_other(Actor& hero, Actor& other) {
  // The vector points from the other actor to the hero, so the models face along negative z. The
  // other actor's turn is given relative to the hero's frame and therefore has to come second.
  hero.frame->set_orientation(g_scene_frame,
                              {hero.position.x - other.position.x, 0, hero.position.z - other.position.z},
                              {0, 1, 0});
  other.frame->set_orientation(hero.frame, {0, 0, -1}, {0, 1, 0});
}

bool is_weak_to(const Actor& target, std::int32_t element) {
  switch (element) {
    case ELEMENT_FIRE: return target.weak_to_fire == 1;
    case ELEMENT_THUNDER: return target.weak_to_thunder == 1;
    case ELEMENT_ICE: return target.weak_to_ice == 1;
    case ELEMENT_HOLY: return target.weak_to_holy == 1;
    default: return false;
  }
}

// The story's hit-point thresholds. True when the target's slot was taken by remove_enemy, so
// nothing more is done to it. Only a hit in the game scene can start an event: once one event
// has switched the scene, no second one may start over its objects.
bool run_story_triggers(std::int32_t i) {
  Actor& target = g_actors[i];
  if (g_scene != SCENE_GAME) return false;
  if (target.hp < target.max_hp / 4 && target.kind == ENEMY_HUNTER) {
    remove_enemy(i);
    start_event(EVENT_HUNTER_RETREAT);
    return true;
  }
  if (target.hp <= 0 && g_room_grid[g_room_cell] == DARK_ENVOY_ROOM && g_room_states[DARK_ENVOY_ROOM].story_flag == 0) {
    bool others = false;
    for (int j = ENEMY_SLOT_FIRST; j <= ENEMY_SLOT_LAST; ++j) others = others || (j != i && g_actors[j].active);
    if (!others) {
      remove_enemy(i);
      start_event(EVENT_DARK_ENVOY);
      return true;
    }
  }
  // The knight keeps its slot, so the result stays false and the hit's normal reaction still
  // follows.
  if (target.hp < target.max_hp / 2 && target.kind == ENEMY_KNIGHT) start_event(EVENT_KNIGHT_RESOLVE);
  return false;
}

std::int32_t downgrade(const Actor& target, std::int32_t type) {
  if (!target.can_be_blown_away && type == HIT_BLOW_AWAY) type = HIT_KNOCK_DOWN;
  if (!target.can_be_launched && type == HIT_LAUNCH) type = HIT_KNOCK_DOWN;
  if (!target.can_be_stunned && type == HIT_STUN) type = HIT_KNOCK_DOWN_FORWARD;
  // Tested last because the lines above can produce either knock-down: a target that can be
  // neither blown away nor knocked down turns a blow-away into a flinch.
  if (!target.can_be_knocked_down) {
    if (type == HIT_KNOCK_DOWN) type = HIT_FLINCH;
    if (type == HIT_KNOCK_DOWN_FORWARD) type = HIT_HEAVY_FLINCH;
  }
  return type;
}

void lift_off(Actor& target, float rise_speed) {
  target.base_height = target.position.y;
  target.air_time = 0;
  target.rise_speed = rise_speed;
}

void start_reaction(Actor& target, std::int32_t action, float time, float view) {
  target.action = action;
  target.anim_time = time;
  g_view_field = view;
}

// A target down on its front or in the air: a blow-away hit throws it, a launch from the ground
// lifts it (`launch` false: the caller handles the launch). True when the hit was taken here.
bool throw_or_launch(Actor& target, std::int32_t type, bool launch) {
  if (type == HIT_BLOW_AWAY) {
    start_reaction(target, ACTION_BLOWN_AWAY, 32, 0.5);
    return true;
  }
  if (launch && type == HIT_LAUNCH) {
    start_reaction(target, ACTION_LAUNCHED, 32, 0.6);
    lift_off(target, 2);
    return true;
  }
  return false;
}

// The fresh reaction of the hit type. A stun on a target already stunned knocks it down
// instead: false then, and nothing more is done to it.
bool react_fresh(Actor& target, const FreshReaction& fresh, std::int32_t type) {
  g_view_field = fresh.view;
  if (type == HIT_STUN && target.action == ACTION_STUNNED) {
    target.action = ACTION_KNOCKED_DOWN;
    target.anim_time = 32;
    target.stun_ticks = 0;
    return false;
  }
  target.action = fresh.action;
  target.anim_time = fresh.time;
  return true;
}

// A hit that leaves no hit points knocks the target down for good.
void fall_if_spent(Actor& target) {
  if (target.hp > 0) return;
  target.hp = 0;
  start_reaction(target, ACTION_KNOCKED_DOWN, 32, 0.5);
}

void react_as_enemy(Actor& target, const Actor& hero, std::int32_t type, FrameKind kind) {
  switch (target.action) {
    case ACTION_KNOCKED_DOWN:
      // Setting the time back, for example from 36 to 34.9, delays the moment it passes 38, so
      // repeated hits keep the target within reach.
      if (target.anim_time > 34) target.anim_time -= 1.1;
      return;
    case ACTION_KNOCKED_DOWN_FORWARD:
      if (throw_or_launch(target, type, true)) return;
      if (target.anim_time > 49) {
        g_view_field = 0.7;
        if (hero.action == ACTION_MAD_GALE) {
          target.anim_time -= 0.5;
        } else if (hero.action == ACTION_SOUND_SPEED || hero.action == ACTION_LAST_GREAVE) {
          target.anim_time -= 0.35;
        } else {
          target.anim_time -= 1.1;
        }
      }
      return;
    case ACTION_LAUNCHED:
      if (throw_or_launch(target, type, false)) return;
      if (type == HIT_LAUNCH) {
        target.anim_time = 36.5;
        // The lift shrinks as the chain grows: at 10 hits (50 - 10) * 0.01 gives 0.4, at 30 hits
        // 0.2, against 2 for a forward-falling target.
        lift_off(target, (50 - g_hit_count) * 0.01);
        g_view_field = 0.6;
      } else if (target.anim_time > 34) {
        target.anim_time = 37.5;
        g_view_field = 0.7;
        bool slow = hero.anim_time > 92 && hero.anim_time < 98;
        // At 10 hits this gives 0.2, or 0.08 while the hero's own animation time is between 92 and
        // 98.
        lift_off(target, (50 - g_hit_count) * (slow ? 0.002 : 0.005));
      }
      return;
    default:
      break;
  }
  if (!react_fresh(target, ENEMY_REACTIONS[type], type)) return;
  if (type == HIT_LAUNCH) target.rise_speed = hero.action == ACTION_ICE_TROUBLE ? 2.5 : 2;
  if (type == HIT_STUN) {
    target.stun_ticks = ENEMY_STUN_LENGTH;
    if (kind == FRAME_RIGHT && g_item_data.right_sword == 0) start_effect(EFFECT_STUN_RING + target.slot);
    if (kind == FRAME_LEFT && g_item_data.left_sword == 4) start_effect(EFFECT_FREEZE + target.slot);
  }
}

// Mirrors react_as_enemy, but the lifts are fixed instead of depending on the hit count, and the
// setback is the same for every attack.
void react_as_hero(Actor& hero, std::int32_t type) {
  switch (hero.action) {
    case ACTION_KNOCKED_DOWN:
      if (hero.anim_time > 34) hero.anim_time -= 1.2;
      return;
    case ACTION_KNOCKED_DOWN_FORWARD:
      if (throw_or_launch(hero, type, true)) return;
      if (hero.anim_time > 49) {
        g_view_field = 0.7;
        hero.anim_time -= 1.2;
      }
      return;
    case ACTION_LAUNCHED:
      if (throw_or_launch(hero, type, false)) return;
      if (type == HIT_LAUNCH) {
        hero.anim_time = 36;
        lift_off(hero, 1.2);
        g_view_field = 0.6;
      } else if (hero.anim_time > 34) {
        hero.anim_time = 37;
        lift_off(hero, 0.6);
        g_view_field = 0.7;
      }
      return;
    default:
      break;
  }
  if (!react_fresh(hero, HERO_REACTIONS[type], type)) return;
  if (type == HIT_LAUNCH) hero.rise_speed = 4.5;
  if (type == HIT_STUN) hero.stun_ticks = ENEMY_STUN_TICKS;
}

}  // namespace

bool hit_enemies(host::Frame* frame, float reach, float power, std::int32_t hit_type, std::int32_t element) {
  Actor& hero = g_actors[0];
  // Any frame other than the hero's two weapon frames counts as an effect. The kind picks the
  // contact memory and where the element comes from.
  FrameKind kind = frame == hero.right_weapon_frame  ? FRAME_RIGHT
                   : frame == hero.left_weapon_frame ? FRAME_LEFT
                                                     : FRAME_EFFECT;
  for (std::int32_t i = ENEMY_SLOT_FIRST; i <= ENEMY_SLOT_LAST; ++i) {
    Actor& target = g_actors[i];
    if (!target.active) continue;
    if (kind == FRAME_RIGHT) {
      // Runs for targets out of reach too. A blade touching on calls 1 to 3 hits on call 1 only; a
      // miss on call 4 clears the flag, and call 5 can hit again.
      target.right_hit_before = target.right_hit_now;
      target.right_hit_now = 0;
    } else if (kind == FRAME_LEFT) {
      target.left_hit_before = target.left_hit_now;
      target.left_hit_now = 0;
    } else {
      // Counts consecutive calls in contact. The first has 0 and hits; later ones are ignored
      // until the count reaches EFFECT_REHIT_TICKS, when the effect hits again and the count
      // returns to 0. The count belongs to the target, not to the effect frame.
      target.effect_contact_ticks = target.effect_hit_now ? target.effect_contact_ticks + 1 : 0;
      target.effect_hit_now = 0;
    }

    float lift = target.radius;
    // Between 35 and 37 the tested centre sits higher: with a radius of 2 it is 5 above the
    // position instead of 2.
    if (target.anim_time > 35 && target.anim_time < 37) lift = 2.5 * target.radius;
    if (!(distance_to(frame, target.position, lift) < reach + target.radius)) continue;
    // No contact is recorded for a protected target, so a weapon still touching it can hit as soon
    // as the protection ends.
    if (target.invincible_ticks != 0 || lies(target)) continue;

    std::int32_t weapon_element = ELEMENT_NONE;
    if (kind == FRAME_RIGHT) {
      target.right_hit_now = 1;
      if (target.right_hit_before > 0) continue;
      weapon_element = g_sword_table[g_item_data.right_sword].element;
    } else if (kind == FRAME_LEFT) {
      target.left_hit_now = 1;
      if (target.left_hit_before > 0) continue;
      weapon_element = g_sword_table[g_item_data.left_sword].element;
    } else {
      target.effect_hit_now = 1;
      if (target.effect_contact_ticks >= 1 && target.effect_contact_ticks < EFFECT_REHIT_TICKS) continue;
      if (target.effect_contact_ticks >= EFFECT_REHIT_TICKS) target.effect_contact_ticks = 0;
      weapon_element = element;
    }
    if (kind != FRAME_EFFECT) face_each_other(hero, target);

    float p = power;
    // Raising the power to defence + 1 keeps the damage at 1 or more. Power 20 against defence 10
    // gives 10, or 20 on a weakness, because the factor applies before the defence is taken off.
    if (p < target.defence + 1) p = target.defence + 1;
    auto damage = is_weak_to(target, weapon_element) ? static_cast<std::int32_t>(1.5 * p - target.defence)
                                                     : static_cast<std::int32_t>(p - target.defence);
    damage = std::max(damage, 1);
    // Limited to the hit points left: 30 damage on a target with 12 counts and shows as 12.
    std::int32_t dealt = std::min(damage, target.hp);

    // Has to be read before fall_if_spent and the reaction change the action. At HIT_COUNT_MAX the
    // whole call ends, so neither this target nor later slots take damage.
    if (is_reeling(target.action)) {
      if (g_hit_count >= HIT_COUNT_MAX) return true;
      g_hit_count += 1;
      g_hit_damage = std::min(g_hit_damage + dealt, HIT_DAMAGE_MAX);
    } else {
      g_hit_count = 1;
      g_hit_damage = std::min(dealt, HIT_DAMAGE_MAX);
      g_hit_counter_request = 1;
    }

    bool heavy = hit_type == HIT_HEAVY_FLINCH || hit_type == HIT_KNOCK_DOWN_FORWARD;
    play_sound(kind == FRAME_LEFT && heavy ? SOUND_L_ATTACK : SOUND_R_ATTACK);
    start_damage_number(i, dealt);
    start_effect(EFFECT_HIT_SPARK + i);

    // A living hero pays for magic but is left at least 1; a hero already at 0 stays dead.
    if (hit_type == HIT_MAGIC && g_practice_mode != 1 && hero.hp > 1)
      hero.hp = std::max(hero.hp - HERO_MAGIC_COST, 1);

    target.hp -= damage;
    fall_if_spent(target);
    // In practice a spent target still falls, but its hit points are refilled before the story
    // thresholds are tested, so those are not met.
    if (g_practice_mode == 1) target.hp = target.max_hp;

    if (run_story_triggers(i)) continue;
    react_as_enemy(target, hero, downgrade(target, hit_type), kind);
  }
  return true;
}

bool hit_player(host::Frame* frame, float reach, float power, std::int32_t hit_type, Actor* attacker) {
  Actor& hero = g_actors[0];
  bool weapon = frame == attacker->right_weapon_frame || frame == attacker->left_weapon_frame ||
                frame == attacker->third_weapon_frame;
  if (weapon) {
    // One pair of flags on the attacker serves all three of its weapon frames; repeated contact is
    // filtered as in hit_enemies.
    attacker->attack_hit_before = attacker->attack_hit_now;
    attacker->attack_hit_now = 0;
  } else {
    attacker->attack_effect_contact_ticks =
        attacker->attack_effect_hit_now ? attacker->attack_effect_contact_ticks + 1 : 0;
    attacker->attack_effect_hit_now = 0;
  }

  if (!(distance_to(frame, hero.position, 1.0) < reach + hero.radius)) return true;
  // A blown-away hero is out of reach for the whole action, while an enemy in it can be hit until
  // lies holds.
  if (hero.invincible_ticks != 0 || hero.action == ACTION_BLOWN_AWAY || lies(hero)) return true;

  if (weapon) {
    attacker->attack_hit_now = 1;
    if (attacker->attack_hit_before > 0) return true;
  } else {
    attacker->attack_effect_hit_now = 1;
    std::int32_t& ticks = attacker->attack_effect_contact_ticks;
    if (ticks >= 1 && ticks < EFFECT_REHIT_TICKS) return true;
    if (ticks >= EFFECT_REHIT_TICKS) ticks = 0;
  }
  face_each_other(hero, *attacker);
  play_sound(SOUND_R_ATTACK);
  g_technique_step = 0;

  float p = power;
  if (p < hero.defence + 1) p = hero.defence + 1;
  auto damage = static_cast<std::int32_t>(p - hero.defence);
  // Shows the full damage even when it exceeds the hero's remaining hit points, unlike the number
  // over an enemy.
  start_damage_number(0, damage);
  start_effect(EFFECT_HIT_SPARK);

  hero.hp -= damage;
  fall_if_spent(hero);
  react_as_hero(hero, hit_type);
  return true;
}
