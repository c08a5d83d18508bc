// What an enemy decides each tick: fixed rules for a far, threatening or helpless hero, else a
// draw from the decision table by difficulty, personality and distance band; then the chosen
// command turns and moves the enemy or starts one of its attacks.
#pragma once

#include <array>
#include <cstdint>

#include "game/actor.h"

enum : std::int32_t {
  AI_STAND = 0,
  AI_APPROACH = 1,
  AI_RETREAT = 2,
  AI_CIRCLE = 3,
  AI_CIRCLE_REVERSE = 4,
  AI_VEER = 5,
  AI_VEER_REVERSE = 6,
  AI_ATTACK_0 = 7,
  AI_ATTACK_1 = 8,
  AI_ATTACK_2 = 9,
  AI_GUARD = 10,
  AI_RUSH = 11,
  AI_COMMAND_COUNT = 12,
};

enum : std::int32_t {
  AI_BAND_HIT = 0,             // hit since the last decision
  AI_BAND_NEAR = 1,            // the hero at most 3 away
  AI_BAND_MIDDLE = 2,          // 3 to 5
  AI_BAND_FAR = 3,             // 5 to 7
  AI_BAND_HERO_CHARGING = 4,   // the hero holds X or Z and is nearer than 4
  AI_BAND_COUNT = 5,
};

constexpr int AI_DIFFICULTY_COUNT = 3;
constexpr int AI_PERSONALITY_COUNT = 5;  // 0 zombie, dullahan, knight2; 1 deaths; 2 minotaur; 3 hunter; 4 knight
constexpr int AI_DECISION_ROW = 20;      // entries per row; a draw takes rand() % 20
constexpr int AI_DECISION_PERIOD = 20;   // the decision timer wraps to 0 once above this
constexpr std::int32_t GET_UP_INVINCIBLE_TICKS = 90;

// By actor slot (1..3 used); zero at start-up and never reset, so a new enemy inherits them.
extern std::int32_t g_ai_decision_timer[ACTOR_COUNT];  // ticks since the last draw
extern std::int32_t g_ai_was_hit[ACTOR_COUNT];         // 1 while reeling; the next decision uses the hit band
extern std::int32_t g_ai_command[ACTOR_COUNT];         // the command run every tick until replaced

// [difficulty][personality][band][entry]: AI commands, each row ascending.
using AiDecisionRow = std::array<std::int32_t, AI_DECISION_ROW>;
using AiDecisionTable =
    std::array<std::array<std::array<AiDecisionRow, AI_BAND_COUNT>, AI_PERSONALITY_COUNT>, AI_DIFFICULTY_COUNT>;
extern const AiDecisionTable g_ai_decision_table;

using AiCommandFn = bool (*)(std::int32_t slot);
extern const AiCommandFn g_ai_command_table[AI_COMMAND_COUNT];

bool enemy_think(std::int32_t slot);  // one AI step of an active enemy (slots 1..3); true

bool ai_stand(std::int32_t slot);
bool ai_approach(std::int32_t slot);
bool ai_retreat(std::int32_t slot);
bool ai_circle(std::int32_t slot);
bool ai_circle_reverse(std::int32_t slot);
bool ai_veer(std::int32_t slot);
bool ai_veer_reverse(std::int32_t slot);
bool ai_attack_0(std::int32_t slot);
bool ai_attack_1(std::int32_t slot);
bool ai_attack_2(std::int32_t slot);
bool ai_guard(std::int32_t slot);
bool ai_rush(std::int32_t slot);
