// The enemies' attack moves: three per kind, twenty distinct moves for the twenty-four entries,
// each played one tick at a time from its start time to its end, and the three actions that run
// an enemy's attack 0, 1 or 2.
#pragma once

#include <cstdint>

#include "game/actor.h"
#include "game/enemies.h"

constexpr int ENEMY_ATTACKS_PER_KIND = 3;
constexpr int ENEMY_ATTACK_COUNT = ENEMY_KIND_COUNT * ENEMY_ATTACKS_PER_KIND;

// Plays one tick of a move on the enemy: pose, step, effects, swing, hits, end. Always true.
using EnemyAttackFn = bool (*)(Actor* enemy);
extern const EnemyAttackFn g_enemy_attack_table[ENEMY_ATTACK_COUNT];  // kind * 3 + attack

// The action handlers of ACTION_ENEMY_ATTACK_0..2: the entry kind * 3 + n of the table. True.
bool action_enemy_attack_0(Actor* actor);
bool action_enemy_attack_1(Actor* actor);
bool action_enemy_attack_2(Actor* actor);
