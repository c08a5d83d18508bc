/*
 * Steps an actor through standing, walking, running and its reactions to hits, one handler call
 * per tick. A handler changes what comes next by writing action and anim_time, which the following
 * tick picks up through g_action_table. Flinches and the stun finish in end_reaction, downs and
 * the launch in get_up, which adds a spell of invincibility. An actor out of hit points leaves
 * action_knocked_down through hold_death instead, which counts in g_death_timers.
 */
#include "game/actions.h"

#include <algorithm>

#include "front/results_scene.h"
#include "game/attack_buttons.h"
#include "game/combo_steps.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/enemy_attacks.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "game/techniques.h"
#include "game/two_button_techniques.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/sound.h"

std::int32_t g_death_timers[ACTOR_COUNT] = {};

namespace {

constexpr std::int32_t GET_UP_INVINCIBILITY = 90;  // after every down and the launch
// The hold ends on tick 121, so the last dust starts two ticks before it.
constexpr std::int32_t DEATH_DUST_TICK = 119;

bool is_hero(const Actor* actor) { return actor->slot == 0; }
bool has_direction(const Actor* actor) { return (actor->input & INPUT_DIRECTIONS) != 0; }
bool dying(const Actor* actor) { return actor->hp < 1; }

// Poses the pose the tick before reached, then steps the time.
void advance(Actor* actor, double step) {
  // The keyframe tests after this call see the time of the next pose, not of the one set here.
  actor->anim_set->set_time(actor->anim_time);
  actor->anim_time += step;
}

// An event of keyframe k fires while k <= time <= k + width.
bool at_keyframe(const Actor* actor, double k, double width) { return k <= actor->anim_time && actor->anim_time <= k + width; }

// The position is relative to the actor's own frame, and it faces -z, so a positive distance moves
// it backwards from where it stands.
void slide_back(Actor* actor, double distance) {
  actor->frame->set_position(actor->frame, {0, 0, static_cast<float>(distance)});
}

void clear_attack_queue(Actor* actor) {
  std::fill(std::begin(actor->attack_queue), std::end(actor->attack_queue), ATTACK_QUEUE_EMPTY);
}

void clear_queue_and_charge(Actor* actor) {
  clear_attack_queue(actor);
  actor->pending_charge = CHARGE_NONE;
}

// The landing of a fall: its sound and the dust under the actor.
void land(Actor* actor) {
  // The callers' 0.2 window is wider than their steps, so it cannot be missed, but it can hold for
  // several ticks: at 0.08 a tick, 38.02, 38.10 and 38.18 all land.
  play_sound(SOUND_DOWN);
  g_effect_slots[EFFECT_DUST + actor->slot].state = EFFECT_STATE_START;
}

// The end of every reaction: back to standing, the queue and the charge emptied.
void end_reaction(Actor* actor) {
  actor->action = ACTION_IDLE;
  actor->anim_time = 1;
  // Without this, a tap or charge left from before would start an attack as soon as the actor
  // stands.
  clear_queue_and_charge(actor);
}

// The end of a down or the launch: back on its feet, untouchable for a while.
void get_up(Actor* actor) {
  actor->invincible_ticks = GET_UP_INVINCIBILITY;
  end_reaction(actor);
}

// A dead actor lies on keyframe 40; once the hold has passed, the hero's game ends and an
// enemy goes.
void hold_death(Actor* actor) {
  // Takes back the step of advance, so the caller finds the time at 40 or more again next tick and
  // the count goes on.
  actor->anim_time = 40;
  std::int32_t& timer = g_death_timers[actor->slot];
  ++timer;
  if (timer == DEATH_DUST_TICK) g_effect_slots[EFFECT_DUST + actor->slot].state = EFFECT_STATE_START;
  if (timer <= DEATH_HOLD_TICKS) return;
  // The count belongs to the slot, so the next actor to die in it must start from 0.
  timer = 0;
  clear_queue_and_charge(actor);
  if (is_hero(actor)) {
    play_music(MUSIC_GAME_OVER, MUSIC_REPEAT_ENDLESS);
    g_game_state = GAME_FADE_OUT;
  } else {
    ++g_kill_count;
    remove_enemy(actor->slot);
  }
}

}  // namespace

// Indexed by the ACTION_ values, so the order must follow that enum: action_use_item stands at
// index 46 because ACTION_USE_ITEM is 46. An entry inserted or dropped shifts all later ones.
ActionHandler g_action_table[ACTION_COUNT] = {
    action_idle, action_walk, action_run, action_flinch, action_heavy_flinch,
    action_knocked_down, action_knocked_down_forward, action_blown_away, action_launched, action_stunned,
    action_z_combo_1, action_z_combo_2, action_z_combo_3, action_x_combo_1, action_x_combo_2,
    action_x_combo_3, action_x_combo_4, action_zzx_finisher, action_xz_combo, action_xzx_finisher,
    action_circuit_error, action_mad_gale, action_ghost_dance, action_hells_spin, action_blue_impact,
    action_idual_song, action_slash_beat, action_ghost_feet, action_double_shock, action_last_tornado,
    action_cross_shock, action_enemy_attack_0, action_enemy_attack_1, action_enemy_attack_2, action_sound_speed,
    action_heart_through, action_last_greave, action_holy_wind, action_froze_seal, action_ice_trouble,
    action_jail_blaze, action_dance_blaze, action_judge_blaze, action_climb_light, action_blow_light,
    action_judge_light, action_use_item, action_thoth_hermes, action_dragon_tail, action_auto_combo,
};

bool action_idle(Actor* actor) {
  advance(actor, 0.1);
  if (has_direction(actor) && g_game_state != GAME_RING_MENU && g_game_state != GAME_COMBO_MENU)
    actor->action = ACTION_WALK;
  // Tested after the direction, so a pending item wins over walking.
  if (is_hero(actor) && g_item_data.pending_item > 0) {
    actor->anim_time = 187;
    actor->action = ACTION_USE_ITEM;
  } else if (actor->anim_time >= 5) {
    actor->anim_time = 1;  // keyframes 1 to 5 loop
  }
  return true;
}

bool action_walk(Actor* actor) {
  advance(actor, 0.13);
  if (is_hero(actor) && !has_direction(actor)) {
    actor->anim_time = 1;
    actor->action = ACTION_IDLE;
  }
  // action_idle starts the walk without touching the time, so it is lifted here to the first
  // walking keyframe.
  if (actor->anim_time < 10) actor->anim_time = 10;
  if (actor->anim_time >= 18) actor->anim_time = 12;  // keyframes 10 to 18, looping from 12
  return true;
}

bool action_run(Actor* actor) {
  advance(actor, 0.15);
  if (is_hero(actor) && !has_direction(actor)) {
    actor->anim_time = 1;
    actor->action = ACTION_IDLE;
  }
  if (actor->anim_time >= 28) actor->anim_time = 22;
  return true;
}

bool action_flinch(Actor* actor) {
  advance(actor, actor->kind == ENEMY_MINOTAUR ? 0.065 : 0.06);
  if (actor->anim_time <= 31) slide_back(actor, 0.025);
  if (actor->anim_time >= 32) end_reaction(actor);
  return true;
}

bool action_heavy_flinch(Actor* actor) {
  advance(actor, actor->kind == ENEMY_MINOTAUR ? 0.08 : 0.06);
  if (actor->anim_time >= 47) end_reaction(actor);
  return true;
}

bool action_knocked_down(Actor* actor) {
  advance(actor, dying(actor) ? 0.08 : 0.13);
  if (at_keyframe(actor, 38, 0.2)) land(actor);
  // The slide shrinks during the fall: a living actor moves (45 - 36) * 0.005 = 0.045 at keyframe
  // 36 and 0.035 at 38.
  if (actor->anim_time <= 38) slide_back(actor, (45 - actor->anim_time) * (dying(actor) ? 0.002 : 0.005));
  if (dying(actor) && actor->anim_time >= 40) {
    hold_death(actor);
  } else if (actor->anim_time >= 45) {
    get_up(actor);
  }
  return true;
}

bool action_knocked_down_forward(Actor* actor) {
  advance(actor, actor->anim_time > 52 ? 0.1 : 0.08);
  if (at_keyframe(actor, 53, 0.2)) land(actor);
  if (actor->anim_time >= 60) get_up(actor);
  return true;
}

bool action_blown_away(Actor* actor) {
  advance(actor, 0.1);
  if (at_keyframe(actor, 38, 0.2)) land(actor);
  // Fades to nothing by keyframe 40: 0.1 at 38, 0.05 at 39.
  if (actor->anim_time <= 40) slide_back(actor, (40 - actor->anim_time) * 0.05);
  if (actor->anim_time >= 45) get_up(actor);
  return true;
}

bool action_launched(Actor* actor) {
  // Taken before advance, so the step cannot switch branches within a tick.
  const bool in_flight = actor->anim_time < 38.1;  // from 38.1 on, the get-up
  advance(actor, in_flight ? 0.08 : 0.12);
  if (in_flight) {
    // The upward speed left: with rise_speed 0.5 and gravity 0.02 it is 0.3 at air_time 10 and 0
    // at 25.
    const float rising = actor->rise_speed - actor->gravity * actor->air_time;
    if (rising > 0) {
      slide_back(actor, 0.02);
      // The climb's length depends on the launch, not the animation, so the pose waits at 36 until
      // it is over.
      actor->anim_time = std::min(actor->anim_time, 36.0f);
    } else {
      if (actor->position.y > actor->ground_point.y) {
        slide_back(actor, 0.02);
        actor->anim_time = std::min(actor->anim_time, 38.0f);
      }
      if (actor->position.y <= actor->ground_point.y && rising < 0) actor->anim_time = 38.1;
    }
  }
  if (actor->anim_time >= 45) get_up(actor);
  return true;
}

bool action_stunned(Actor* actor) {
  advance(actor, 0.05);
  // Counted down before the test, so 2 lasts three ticks: 1, 0, then -1 ends the stun.
  if (--actor->stun_ticks < 0) {
    actor->stun_ticks = 0;
    end_reaction(actor);
  }
  if (actor->anim_time >= 9) actor->anim_time = 6;  // keyframes 6 to 9 loop
  return true;
}
