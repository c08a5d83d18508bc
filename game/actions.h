// What an actor does from tick to tick: its action, an index into g_action_table, whose handler
// the game tick runs once per tick for every active actor. Actions 0 to 9 are shared by the hero
// and the enemies (standing, walking, running and the reactions to hits).
#pragma once

#include <cstdint>

#include "game/actor.h"

enum : std::int32_t {
  ACTION_IDLE = 0,
  ACTION_WALK = 1,
  ACTION_RUN = 2,
  ACTION_FLINCH = 3,
  ACTION_HEAVY_FLINCH = 4,
  ACTION_KNOCKED_DOWN = 5,
  ACTION_KNOCKED_DOWN_FORWARD = 6,
  ACTION_BLOWN_AWAY = 7,
  ACTION_LAUNCHED = 8,
  ACTION_STUNNED = 9,
  ACTION_Z_COMBO_1 = 10,
  ACTION_Z_COMBO_2 = 11,
  ACTION_Z_COMBO_3 = 12,
  ACTION_X_COMBO_1 = 13,
  ACTION_X_COMBO_2 = 14,
  ACTION_X_COMBO_3 = 15,
  ACTION_X_COMBO_4 = 16,
  ACTION_ZZX_FINISHER = 17,
  ACTION_XZ_COMBO = 18,
  ACTION_XZX_FINISHER = 19,
  ACTION_CIRCUIT_ERROR = 20,
  ACTION_MAD_GALE = 21,
  ACTION_GHOST_DANCE = 22,
  ACTION_HELLS_SPIN = 23,
  ACTION_BLUE_IMPACT = 24,
  ACTION_IDUAL_SONG = 25,
  ACTION_SLASH_BEAT = 26,
  ACTION_GHOST_FEET = 27,
  ACTION_DOUBLE_SHOCK = 28,
  ACTION_LAST_TORNADO = 29,
  ACTION_CROSS_SHOCK = 30,
  ACTION_ENEMY_ATTACK_0 = 31,
  ACTION_ENEMY_ATTACK_1 = 32,
  ACTION_ENEMY_ATTACK_2 = 33,
  ACTION_SOUND_SPEED = 34,
  ACTION_HEART_THROUGH = 35,
  ACTION_LAST_GREAVE = 36,
  ACTION_HOLY_WIND = 37,
  ACTION_FROZE_SEAL = 38,
  ACTION_ICE_TROUBLE = 39,
  ACTION_JAIL_BLAZE = 40,
  ACTION_DANCE_BLAZE = 41,
  ACTION_JUDGE_BLAZE = 42,
  ACTION_CLIMB_LIGHT = 43,
  ACTION_BLOW_LIGHT = 44,
  ACTION_JUDGE_LIGHT = 45,
  ACTION_USE_ITEM = 46,
  ACTION_THOTH_HERMES = 47,
  ACTION_DRAGON_TAIL = 48,
  ACTION_AUTO_COMBO = 49,
  ACTION_COUNT = 50,
};

// Every handler works alike: pose the animation set at the time the previous tick left, advance
// the time by the action's step, test keyframe windows, move the actor in its own frame, and at
// the end keyframe hand the actor back to ACTION_IDLE at time 1 with its attack queue emptied.
// Always true.
using ActionHandler = bool (*)(Actor* actor);
extern ActionHandler g_action_table[ACTION_COUNT];

constexpr std::int32_t DEATH_HOLD_TICKS = 120;  // ticks a dead actor lies before it goes
extern std::int32_t g_death_timers[ACTOR_COUNT];  // ticks each actor has lain dead

bool action_idle(Actor* actor);
bool action_walk(Actor* actor);
bool action_run(Actor* actor);
bool action_flinch(Actor* actor);
bool action_heavy_flinch(Actor* actor);
bool action_knocked_down(Actor* actor);
bool action_knocked_down_forward(Actor* actor);
bool action_blown_away(Actor* actor);
bool action_launched(Actor* actor);
bool action_stunned(Actor* actor);
