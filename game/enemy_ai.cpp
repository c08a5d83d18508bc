/*
 * Decides what an enemy does and carries it out. enemy_think measures the distance to the hero,
 * lets certain situations force a command, and otherwise draws one at random from a table row
 * chosen by difficulty, personality and band. The command is stored and called through
 * g_ai_command_table, and the ai_ functions then set the action, turn the frame and step it.
 * Attacks and the guard reset the decision timer, so the next draw comes early; other commands
 * repeat until the timer wraps.
 */
#include "game/enemy_ai.h"

#include <array>
#include <cmath>

#include "game/actions.h"
#include "game/attack_buttons.h"
#include "game/game_scene.h"
#include "game/options.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/geometry.h"

// 0 asks for a new draw; any other value keeps the stored command.
std::int32_t g_ai_decision_timer[ACTOR_COUNT] = {};
// Set while the enemy reacts to a hit and cleared by the first decision after it, which uses the
// hit band.
std::int32_t g_ai_was_hit[ACTOR_COUNT] = {};
// Carries the command from one think to the next, forced ones included.
std::int32_t g_ai_command[ACTOR_COUNT] = {};

namespace {

// A row written as runs of (command, count), entry 0 first; the counts add up to 20.
struct Run {
  std::int32_t command;
  int count;
};
using RowRuns = std::array<Run, 8>;  // unused runs have count 0

// [difficulty][personality][band] as runs.
constexpr RowRuns DECISION_RUNS[AI_DIFFICULTY_COUNT][AI_PERSONALITY_COUNT][AI_BAND_COUNT] = {
    {
        {{{{2, 10}, {7, 5}, {9, 5}}},
         {{{0, 10}, {2, 4}, {3, 1}, {4, 1}, {7, 2}, {9, 2}}},
         {{{0, 5}, {1, 5}, {2, 2}, {3, 2}, {4, 2}, {7, 1}, {8, 1}, {9, 2}}},
         {{{0, 2}, {1, 10}, {2, 3}, {5, 1}, {6, 1}, {8, 3}}},
         {{{2, 10}, {7, 5}, {9, 5}}}},
        {{{{2, 10}, {7, 5}, {9, 5}}},
         {{{0, 5}, {2, 8}, {3, 2}, {4, 2}, {7, 3}}},
         {{{0, 6}, {2, 4}, {3, 3}, {4, 3}, {8, 2}, {9, 2}}},
         {{{0, 2}, {1, 6}, {2, 2}, {5, 3}, {6, 3}, {8, 2}, {9, 2}}},
         {{{2, 10}, {7, 5}, {9, 5}}}},
        {{{{2, 5}, {8, 5}, {10, 10}}},
         {{{0, 10}, {2, 4}, {7, 2}, {8, 2}, {9, 2}}},
         {{{0, 5}, {1, 5}, {2, 2}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
         {{{0, 2}, {1, 10}, {2, 2}, {5, 1}, {6, 1}, {8, 4}}},
         {{{2, 8}, {7, 4}, {8, 4}, {9, 4}}}},
        {{{{2, 5}, {7, 5}, {9, 5}, {10, 5}}},
         {{{0, 8}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {8, 3}, {9, 1}}},
         {{{0, 5}, {1, 5}, {2, 2}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
         {{{0, 2}, {1, 10}, {2, 2}, {5, 1}, {6, 1}, {8, 2}, {9, 2}}},
         {{{2, 8}, {7, 4}, {8, 4}, {9, 4}}}},
        {{{{2, 5}, {7, 5}, {10, 10}}},
         {{{0, 10}, {2, 4}, {7, 2}, {9, 4}}},
         {{{0, 5}, {1, 4}, {2, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 3}, {9, 2}}},
         {{{0, 2}, {1, 9}, {2, 2}, {5, 1}, {6, 1}, {8, 5}}},
         {{{2, 8}, {7, 4}, {9, 8}}}},
    },
    {
        {{{{2, 10}, {7, 5}, {9, 5}}},
         {{{0, 8}, {2, 3}, {3, 2}, {4, 2}, {7, 3}, {9, 2}}},
         {{{0, 5}, {1, 4}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {8, 1}, {9, 2}}},
         {{{0, 2}, {1, 10}, {2, 3}, {5, 1}, {6, 1}, {8, 3}}},
         {{{2, 10}, {7, 5}, {9, 5}}}},
        {{{{2, 10}, {7, 5}, {9, 5}}},
         {{{0, 5}, {2, 6}, {3, 3}, {4, 3}, {7, 3}}},
         {{{0, 6}, {2, 2}, {3, 3}, {4, 3}, {8, 3}, {9, 3}}},
         {{{0, 2}, {1, 5}, {2, 2}, {5, 3}, {6, 3}, {8, 3}, {9, 2}}},
         {{{2, 10}, {7, 5}, {9, 5}}}},
        {{{{2, 5}, {8, 5}, {10, 10}}},
         {{{0, 9}, {2, 4}, {7, 2}, {8, 3}, {9, 2}}},
         {{{0, 5}, {1, 4}, {2, 4}, {7, 2}, {8, 3}, {9, 2}}},
         {{{0, 2}, {1, 10}, {2, 2}, {5, 1}, {6, 1}, {8, 4}}},
         {{{2, 8}, {7, 4}, {8, 4}, {9, 4}}}},
        {{{{2, 5}, {7, 5}, {9, 5}, {10, 5}}},
         {{{0, 7}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {8, 3}, {9, 2}}},
         {{{0, 5}, {1, 4}, {2, 2}, {3, 1}, {4, 1}, {7, 2}, {8, 3}, {9, 2}}},
         {{{0, 2}, {1, 9}, {2, 2}, {5, 1}, {6, 1}, {8, 2}, {9, 3}}},
         {{{2, 8}, {7, 4}, {8, 4}, {9, 4}}}},
        {{{{2, 5}, {7, 5}, {10, 10}}},
         {{{0, 9}, {2, 4}, {7, 3}, {9, 4}}},
         {{{0, 5}, {1, 4}, {2, 2}, {5, 1}, {6, 1}, {7, 1}, {8, 4}, {9, 2}}},
         {{{0, 2}, {1, 7}, {2, 2}, {5, 1}, {6, 1}, {8, 7}}},
         {{{2, 8}, {7, 4}, {9, 8}}}},
    },
    {
        {{{{2, 10}, {7, 5}, {9, 5}}},
         {{{0, 8}, {2, 2}, {3, 2}, {4, 2}, {7, 3}, {9, 3}}},
         {{{0, 5}, {1, 3}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {8, 2}, {9, 2}}},
         {{{0, 2}, {1, 10}, {2, 2}, {5, 1}, {6, 1}, {8, 2}, {9, 2}}},
         {{{2, 10}, {7, 5}, {9, 5}}}},
        {{{{2, 10}, {7, 5}, {9, 5}}},
         {{{0, 2}, {2, 6}, {3, 4}, {4, 4}, {7, 4}}},
         {{{0, 4}, {2, 2}, {3, 4}, {4, 4}, {8, 3}, {9, 3}}},
         {{{0, 2}, {1, 4}, {2, 2}, {5, 3}, {6, 3}, {8, 3}, {9, 3}}},
         {{{2, 10}, {7, 5}, {9, 5}}}},
        {{{{8, 10}, {10, 10}}},
         {{{0, 9}, {2, 3}, {7, 2}, {8, 4}, {9, 2}}},
         {{{0, 5}, {1, 4}, {2, 3}, {7, 2}, {8, 4}, {9, 2}}},
         {{{0, 2}, {1, 8}, {2, 2}, {5, 1}, {6, 1}, {8, 3}, {9, 3}}},
         {{{2, 5}, {7, 5}, {8, 5}, {9, 5}}}},
        {{{{7, 10}, {10, 10}}},
         {{{0, 5}, {2, 2}, {3, 3}, {4, 3}, {7, 2}, {8, 3}, {9, 2}}},
         {{{0, 7}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {8, 3}, {9, 2}}},
         {{{0, 2}, {1, 8}, {2, 2}, {5, 1}, {6, 1}, {8, 3}, {9, 3}}},
         {{{2, 5}, {7, 5}, {8, 5}, {9, 5}}}},
        {{{{7, 10}, {10, 10}}},
         {{{0, 9}, {2, 2}, {7, 5}, {9, 4}}},
         {{{0, 5}, {1, 4}, {2, 2}, {7, 2}, {8, 3}, {9, 4}}},
         {{{0, 2}, {1, 7}, {5, 1}, {6, 1}, {8, 7}, {9, 2}}},
         {{{2, 5}, {7, 5}, {9, 10}}}},
    },
};

// Each row of runs expanded into its twenty entries, once, at compile time; a row whose runs do
// not fill exactly twenty entries in ascending order does not compile.
constexpr AiDecisionTable expand_decision_runs() {
  // Example: the runs {2, 10}, {7, 5}, {9, 5} fill entries 0 to 9 with 2, 10 to 14 with 7 and 15
  // to 19 with 9, so a draw retreats half the time and makes each of the two attacks a quarter of
  // the time.
  AiDecisionTable table{};
  for (int d = 0; d < AI_DIFFICULTY_COUNT; ++d)
    for (int p = 0; p < AI_PERSONALITY_COUNT; ++p)
      for (int b = 0; b < AI_BAND_COUNT; ++b) {
        int n = 0;
        for (const Run& run : DECISION_RUNS[d][p][b])
          for (int k = 0; k < run.count; ++k) {
            // A throw reached during constant evaluation is a compile error, which is how a wrong
            // row is caught.
            if (n >= AI_DECISION_ROW) throw "a row of more than 20 entries";
            if (n > 0 && table[d][p][b][n - 1] > run.command) throw "a row out of ascending order";
            table[d][p][b][n++] = run.command;
          }
        if (n != AI_DECISION_ROW) throw "a row of fewer than 20 entries";
      }
  return table;
}
// constexpr forces the expansion, and with it the row checks, to happen at compile time.
constexpr AiDecisionTable EXPANDED_DECISIONS = expand_decision_runs();

// The hero's position in the enemy frame's own space.
host::Vector hero_seen_from(const Actor& enemy) {
  // In this space negative z is ahead of the enemy and x is the hero's offset to the side, which
  // the commands use to steer.
  host::Vector v;
  g_actors[0].frame->get_position(enemy.frame, v);
  return v;
}

// A turn about the frame's own y axis, applied by this tick's scene move and cleared next tick.
void turn(Actor& enemy, double degrees) {
  enemy.frame->set_rotation(enemy.frame, {0, 1, 0}, static_cast<float>(degrees * DEGREES_TO_RADIANS));
}

// Relative to the frame itself, so the step follows the enemy's heading whatever its place in the
// scene.
void step(Actor& enemy, double dz) { enemy.frame->set_position(enemy.frame, {0, 0, static_cast<float>(dz)}); }

void forward(Actor& enemy) { step(enemy, -enemy.speed); }

void walk(Actor& enemy) {
  // Only a start from idle sets the clip's time; doing it on each think would hold the walk at its
  // first pose.
  if (enemy.action == ACTION_IDLE) enemy.anim_time = 10;
  enemy.action = ACTION_WALK;
}

// An attack when the hero stands in front within the cone, else only a quick turn toward it.
bool attack(std::int32_t slot, std::int32_t action, float start) {
  Actor& enemy = g_actors[slot];
  const host::Vector v = hero_seen_from(enemy);
  // The area is a strip 1.6 wide ahead of the enemy, with no limit on depth here. At x = 1 the
  // attack is not made and the enemy turns by -10 degrees instead.
  if (v.z < 0 && -0.8 < v.x && v.x < 0.8) {
    enemy.action = action;
    enemy.anim_time = start;
  } else {
    turn(enemy, -10.0 * v.x);
  }
  // Reset whether or not the attack was made, so an enemy that only turned draws again and may
  // choose something else.
  g_ai_decision_timer[slot] = 0;
  return true;
}

}  // namespace

const AiDecisionTable g_ai_decision_table = EXPANDED_DECISIONS;

// Indexed by the command numbers in the runs, so the order must not change. Entry 11, ai_rush,
// appears in no run and comes only from the distance rule.
const AiCommandFn g_ai_command_table[AI_COMMAND_COUNT] = {
    ai_stand, ai_approach, ai_retreat,  ai_circle,   ai_circle_reverse, ai_veer,
    ai_veer_reverse, ai_attack_0, ai_attack_1, ai_attack_2, ai_guard, ai_rush,
};

bool enemy_think(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  const Actor& hero = g_actors[0];
  const std::int32_t a = enemy.action;
  // The hit is remembered here because the next line leaves before any decision; the flag waits
  // until the enemy can act again.
  if (a >= ACTION_FLINCH && a <= ACTION_STUNNED) g_ai_was_hit[slot] = 1;
  if (a >= ACTION_FLINCH) return true;

  // Only the horizontal distance counts; height is left out.
  const float dx = hero.position.x - enemy.position.x;
  const float dz = hero.position.z - enemy.position.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  const std::int32_t h = hero.action;
  const float t = hero.anim_time;
  // Holds the distance until a band is chosen, then the band's number, which serves as the table
  // index.
  float v = d;
  std::int32_t command = g_ai_command[slot];
  // The first case that fits wins: beyond 12 the enemy stands, from there down to 7 it rushes.
  // Forced commands are stored but leave the timer counting, so when the last branch is reached
  // again with a nonzero timer, the forced command goes on until the next draw.
  if (d > 12) {
    command = AI_STAND;
  } else if (d > 7) {
    command = AI_RUSH;
  } else if (h == ACTION_KNOCKED_DOWN || h == ACTION_KNOCKED_DOWN_FORWARD || h == ACTION_BLOWN_AWAY ||
             (38 < t && t < 45) || hero.invincible_ticks > 0) {
    command = AI_RETREAT;
  } else if (h == ACTION_LAUNCHED && t < 37.2) {
    command = AI_STAND;
  } else {
    // A recent hit outranks a charging hero, and both outrank distance. Only the hit forces a draw
    // at once; the other bands matter when the timer is already 0.
    if (g_ai_was_hit[slot] == 1) {
      g_ai_decision_timer[slot] = 0;
      g_ai_was_hit[slot] = 0;
      v = AI_BAND_HIT;
    } else if ((g_hold_z_ticks > 0 || g_hold_x_ticks > 0) && d < 4) {
      v = AI_BAND_HERO_CHARGING;
    } else if (d > 5) {
      v = AI_BAND_FAR;
    } else if (d > 3) {
      v = AI_BAND_MIDDLE;
    } else if (d > 0) {
      v = AI_BAND_NEAR;
    }
    if (g_ai_decision_timer[slot] == 0)
      command = g_ai_decision_table[g_difficulty][enemy.ai_personality][static_cast<int>(v)][host::rand() % AI_DECISION_ROW];
  }
  // A drawn command lasts AI_DECISION_PERIOD + 1 thinks, for timer values 0 to AI_DECISION_PERIOD.
  // The count has to come before the call below, or it would undo the reset that attacks and the
  // guard make.
  g_ai_decision_timer[slot] += 1;
  if (g_ai_decision_timer[slot] > AI_DECISION_PERIOD) g_ai_decision_timer[slot] = 0;
  // Practice enemies only come near and stand.
  if (g_practice_mode == 1) command = v > 2 ? AI_APPROACH : AI_STAND;
  g_ai_command[slot] = command;
  g_ai_command_table[command](slot);
  return true;
}

bool ai_stand(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  enemy.action = ACTION_IDLE;
  // The turn is proportional to the sideways offset: -6 degrees at x = 3, shrinking to nothing as
  // the hero comes into line.
  turn(enemy, -2.0 * hero_seen_from(enemy).x);
  return true;
}

bool ai_approach(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  walk(enemy);
  turn(enemy, -2.0 * hero_seen_from(enemy).x);
  forward(enemy);
  return true;
}

bool ai_retreat(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  walk(enemy);
  turn(enemy, -1.0 * hero_seen_from(enemy).x);
  // Positive z is backwards: the enemy backs off at half speed while still turning toward the
  // hero.
  step(enemy, 0.5 * enemy.speed);
  return true;
}

bool ai_circle(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  walk(enemy);
  // Steers by z instead of x: a hero 4 ahead gives -4 degrees, and the turn fades out once the
  // hero is level at the side, so the enemy passes round instead of closing in.
  turn(enemy, 1.0 * hero_seen_from(enemy).z);
  forward(enemy);
  return true;
}

bool ai_circle_reverse(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  walk(enemy);
  turn(enemy, -1.0 * hero_seen_from(enemy).z);
  forward(enemy);
  return true;
}

bool ai_veer(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  walk(enemy);
  // A fixed half degree that ignores where the hero is, so the path is a wide arc; a full circle
  // would take 720 thinks.
  turn(enemy, 0.5);
  forward(enemy);
  return true;
}

bool ai_veer_reverse(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  walk(enemy);
  turn(enemy, -0.5);
  forward(enemy);
  return true;
}

// The three attacks share one aiming rule and differ in their action and in the animation time
// they start from.
bool ai_attack_0(std::int32_t slot) { return attack(slot, ACTION_ENEMY_ATTACK_0, 80); }
bool ai_attack_1(std::int32_t slot) { return attack(slot, ACTION_ENEMY_ATTACK_1, 90); }
bool ai_attack_2(std::int32_t slot) { return attack(slot, ACTION_ENEMY_ATTACK_2, 100); }

bool ai_guard(std::int32_t slot) {
  // The action is left as it was, with no turn or step; the guard consists of the invincible ticks
  // alone.
  g_actors[slot].invincible_ticks = GET_UP_INVINCIBLE_TICKS;
  g_ai_decision_timer[slot] = 0;
  return true;
}

bool ai_rush(std::int32_t slot) {
  Actor& enemy = g_actors[slot];
  // As in walk, the clip is set only when leaving idle. The steps are as long as in ai_approach;
  // what differs is the action and a turn twice as strong.
  if (enemy.action == ACTION_IDLE) enemy.anim_time = 22;
  enemy.action = ACTION_RUN;
  turn(enemy, -4.0 * hero_seen_from(enemy).x);
  forward(enemy);
  return true;
}
