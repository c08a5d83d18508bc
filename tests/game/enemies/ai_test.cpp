// The enemy's decision each tick, on a real enemy and hero frame with the scene's real move:
// the fixed rules, the distance bands, the decision timer, the commands' turns and steps, the
// practice override, and exactly one random draw per decision.
#include <cmath>

#include "game/attack_buttons.h"
#include "tests/game/enemies/world_fixture.h"

namespace {

using AiTest = EnemyWorld;

// Lies outside 0 to 19, so it can't be mistaken for a draw's value modulo 20.
constexpr int NO_DRAW = -1;

// One row holds the whole state before a single tick and what must stand after it. The rows fill
// the fields by position, so a new or moved field means changing every row in CASES.
struct ThinkCase {
  const char* name;
  std::int32_t kind;
  // With the hero at the origin the distance is simply |z|. A negative z puts the hero behind the
  // enemy's back, as in the row at -2.
  float enemy_z;              // the enemy stands at (0, 0, z) facing -z, toward the hero's side
  // A sideways offset tests the attack cone: at z = 2, a hero_x of 0.79 is about 21.6 degrees off
  // the front and still attacked, while 0.8, about 21.8 degrees, is only turned to.
  float hero_x, hero_z;
  std::int32_t hero_action;
  float hero_time;
  std::int32_t hero_invincible;
  // Copied to g_hold_x_ticks. The rows with 5 here count as a charging hero, which replaces the
  // distance bands only while he is nearer than 4.
  std::int32_t hold_x;
  std::int32_t practice;
  std::int32_t enemy_action;  // before the tick
  float enemy_time;
  // A timer of 0 asks for a new draw. A was_hit of 1 asks for one whatever the timer says, which
  // is why the rows after a hit start with the timer at 9.
  std::int32_t was_hit, timer, command;  // the slot's AI state before the tick
  int draw;                   // the draw's value modulo 20, or NO_DRAW when none may be made
  // After the tick:
  std::int32_t want_command, want_action;
  // Compared exactly: a command that starts an action sets a fixed start time (10 for a walk from
  // idle, 22 for a run from idle, 80 and 90 for attacks 0 and 1), and an enemy already walking
  // keeps its own time.
  float want_time;
  // The enemy faces -z, so a step forward is negative (-0.01) and backing off is positive at half
  // that size (0.005).
  float want_dz;              // the body's step along the scene's z
  // In the rows that circle, the turn in degrees equals the distance: 3 at 3 away, and -5 at 5
  // away for the reverse circle.
  float want_turn;            // degrees the front turned toward +x
  // A walking or standing command adds one, so a draw at 0 leaves 1, and 20 wraps to 0. The attack
  // and guard commands leave 0, so the next free tick draws again. A reeling or attacking enemy
  // keeps its timer unchanged.
  std::int32_t want_timer;
  std::int32_t want_invincible;
};

// Zombie rows on easy at draw 14: hit 7, near 3, middle 4, far 2, charging 7; at draw 3: hit 2.
const ThinkCase CASES[] = {
    {"beyond 12 it stands", ENEMY_ZOMBIE, 12.5f, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_WALK, 12, 0, 0, AI_CIRCLE, NO_DRAW,
     AI_STAND, ACTION_IDLE, 12, 0, 0, 1, 0},
    {"at 12 it rushes from idle at 22", ENEMY_ZOMBIE, 12, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 3, 0, 4, AI_STAND,
     NO_DRAW, AI_RUSH, ACTION_RUN, 22, -0.01f, 0, 5, 0},
    {"a rush from a walk keeps the walk's time", ENEMY_ZOMBIE, 9, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_WALK, 15, 0, 0,
     AI_STAND, NO_DRAW, AI_RUSH, ACTION_RUN, 15, -0.01f, 0, 1, 0},
    {"a hero down makes it back off at half speed facing it", ENEMY_ZOMBIE, 5, 1, 0, ACTION_KNOCKED_DOWN, 33, 0, 0, 0,
     ACTION_IDLE, 2, 0, 0, AI_STAND, NO_DRAW, AI_RETREAT, ACTION_WALK, 10, 0.005f, 1, 1, 0},
    {"a hero getting up backs it off whatever its action", ENEMY_ZOMBIE, 5, 0, 0, ACTION_Z_COMBO_1, 38.5f, 0, 0, 0,
     ACTION_IDLE, 2, 0, 0, AI_STAND, NO_DRAW, AI_RETREAT, ACTION_WALK, 10, 0.005f, 0, 1, 0},
    {"an invincible hero backs it off", ENEMY_ZOMBIE, 5, 0, 0, ACTION_IDLE, 1, 30, 0, 0, ACTION_IDLE, 2, 0, 0, AI_STAND,
     NO_DRAW, AI_RETREAT, ACTION_WALK, 10, 0.005f, 0, 1, 0},
    {"a hero rising in a launch is watched", ENEMY_ZOMBIE, 5, 0, 0, ACTION_LAUNCHED, 37, 0, 0, 0, ACTION_WALK, 11, 0, 0,
     AI_CIRCLE, NO_DRAW, AI_STAND, ACTION_IDLE, 11, 0, 0, 1, 0},
    {"a launched hero from 37.2 is fought", ENEMY_ZOMBIE, 5, 0, 0, ACTION_LAUNCHED, 37.2f, 0, 0, 0, ACTION_IDLE, 2, 0, 0,
     AI_STAND, 14, AI_CIRCLE_REVERSE, ACTION_WALK, 10, -0.01f, -5, 1, 0},
    {"3 away is near", ENEMY_ZOMBIE, 3, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 0, AI_STAND, 14, AI_CIRCLE,
     ACTION_WALK, 10, -0.01f, 3, 1, 0},
    {"5 away is the middle band", ENEMY_ZOMBIE, 5, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 0, AI_STAND, 14,
     AI_CIRCLE_REVERSE, ACTION_WALK, 10, -0.01f, -5, 1, 0},
    {"7 away is far", ENEMY_ZOMBIE, 7, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 0, AI_STAND, 14, AI_RETREAT,
     ACTION_WALK, 10, 0.005f, 0, 1, 0},
    {"distance 0 is the hit band", ENEMY_ZOMBIE, 0, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 0, AI_STAND, 14,
     AI_ATTACK_0, ACTION_IDLE, 2, 0, 0, 0, 0},
    {"a charging hero nearer than 4 draws the charging band", ENEMY_ZOMBIE, 3.9f, 0, 0, ACTION_IDLE, 1, 0, 5, 0,
     ACTION_IDLE, 2, 0, 0, AI_STAND, 14, AI_ATTACK_0, ACTION_ENEMY_ATTACK_0, 80, 0, 0, 0, 0},
    {"a charging hero at 4 leaves the distance bands", ENEMY_ZOMBIE, 4, 0, 0, ACTION_IDLE, 1, 0, 5, 0, ACTION_IDLE, 2, 0,
     0, AI_STAND, 14, AI_CIRCLE_REVERSE, ACTION_WALK, 10, -0.01f, -4, 1, 0},
    {"after a hit it draws from the hit band at once", ENEMY_ZOMBIE, 2, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 1,
     9, AI_STAND, 3, AI_RETREAT, ACTION_WALK, 10, 0.005f, 0, 1, 0},
    {"the minotaur on hard guards after a hit", ENEMY_MINOTAUR, 2, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 1, 9,
     AI_STAND, 14, AI_GUARD, ACTION_IDLE, 2, 0, 0, 0, 90},
    {"between draws the command is kept", ENEMY_ZOMBIE, 5, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 5, AI_VEER,
     NO_DRAW, AI_VEER, ACTION_WALK, 10, -0.01f, -0.5f, 6, 0},
    {"the timer wraps after 20", ENEMY_ZOMBIE, 5, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_WALK, 12, 0, 20, AI_VEER_REVERSE,
     NO_DRAW, AI_VEER_REVERSE, ACTION_WALK, 12, -0.01f, 0.5f, 0, 0},
    {"a hero in the cone is attacked", ENEMY_ZOMBIE, 2, 0.79f, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 5,
     AI_ATTACK_1, NO_DRAW, AI_ATTACK_1, ACTION_ENEMY_ATTACK_1, 90, 0, 0, 0, 0},
    {"a hero beside the cone is only turned to", ENEMY_ZOMBIE, 2, 0.8f, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 5,
     AI_ATTACK_2, NO_DRAW, AI_ATTACK_2, ACTION_IDLE, 2, 0, 8, 0, 0},
    {"a hero behind is not attacked", ENEMY_ZOMBIE, -2, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_IDLE, 2, 0, 5, AI_ATTACK_0,
     NO_DRAW, AI_ATTACK_0, ACTION_IDLE, 2, 0, 0, 0, 0},
    {"practice: the far band approaches, and the draw is still made", ENEMY_ZOMBIE, 6, 0, 0, ACTION_IDLE, 1, 0, 0, 1,
     ACTION_IDLE, 2, 0, 0, AI_STAND, 14, AI_APPROACH, ACTION_WALK, 10, -0.01f, 0, 1, 0},
    {"practice: the middle band stands", ENEMY_ZOMBIE, 4, 0, 0, ACTION_IDLE, 1, 0, 0, 1, ACTION_WALK, 12, 0, 0, AI_STAND,
     17, AI_STAND, ACTION_IDLE, 12, 0, 0, 1, 0},
    {"practice: beyond 12 it approaches", ENEMY_ZOMBIE, 12.5f, 0, 0, ACTION_IDLE, 1, 0, 0, 1, ACTION_IDLE, 2, 0, 0,
     AI_STAND, NO_DRAW, AI_APPROACH, ACTION_WALK, 10, -0.01f, 0, 1, 0},
    {"practice: a hero down 2.5 away is approached", ENEMY_ZOMBIE, 2.5f, 0, 0, ACTION_KNOCKED_DOWN, 33, 0, 0, 1,
     ACTION_IDLE, 2, 0, 0, AI_STAND, NO_DRAW, AI_APPROACH, ACTION_WALK, 10, -0.01f, 0, 1, 0},
    {"practice: a hero down 1.5 away is watched", ENEMY_ZOMBIE, 1.5f, 0, 0, ACTION_KNOCKED_DOWN, 33, 0, 0, 1,
     ACTION_IDLE, 2, 0, 0, AI_STAND, NO_DRAW, AI_STAND, ACTION_IDLE, 2, 0, 0, 1, 0},
    {"a reeling enemy only notes the hit", ENEMY_ZOMBIE, 3, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_FLINCH, 31, 0, 4,
     AI_CIRCLE, NO_DRAW, AI_CIRCLE, ACTION_FLINCH, 31, 0, 0, 4, 0},
    {"an attacking enemy is left to its move", ENEMY_ZOMBIE, 3, 0, 0, ACTION_IDLE, 1, 0, 0, 0, ACTION_ENEMY_ATTACK_0, 85,
     0, 4, AI_ATTACK_0, NO_DRAW, AI_ATTACK_0, ACTION_ENEMY_ATTACK_0, 85, 0, 0, 4, 0},
};

// Each row is set up from nothing, run for one enemy_think and one end_tick, and then compared
// field by field. Slot 1 is the enemy and slot 0 the hero.
TEST_F(AiTest, EachTickDecidesByTheRulesAndTheBandsAndRunsTheCommand) {
  for (const ThinkCase& c : CASES) {
    SCOPED_TRACE(c.name);
    g_difficulty = c.kind == ENEMY_MINOTAUR ? DIFFICULTY_HARD : DIFFICULTY_EASY;
    g_practice_mode = c.practice;
    g_hold_x_ticks = c.hold_x;
    ASSERT_TRUE(spawn_enemy(1, c.kind, 0, 0, c.enemy_z));
    Actor& e = g_actors[1];
    e.action = c.enemy_action;
    e.anim_time = c.enemy_time;
    // The AI state is written after the spawn, so that enemy_think reads the row's values whatever
    // spawn_enemy puts there.
    g_ai_was_hit[1] = c.was_hit;
    g_ai_decision_timer[1] = c.timer;
    g_ai_command[1] = c.command;
    place_hero(c.hero_x, 0, c.hero_z);
    Actor& hero = g_actors[0];
    hero.action = c.hero_action;
    hero.anim_time = c.hero_time;
    hero.invincible_ticks = c.hero_invincible;
    // seed_drawing gives a seed whose first draw has the wanted value modulo 20. A row that makes
    // no draw can take any fixed seed, here 99.
    const std::uint32_t seed = c.draw == NO_DRAW ? 99 : seed_drawing(c.draw);
    host::srand(seed);

    EXPECT_TRUE(enemy_think(1));
    end_tick();

    // Exactly the draws the case makes: the sequence goes on right after them.
    const int after = host::rand();
    // Replays the same seed, skips the one value the row may use and compares the next. A tick
    // that drew once too often, or not at all, would leave the two sequences out of step.
    host::srand(seed);
    if (c.draw != NO_DRAW) host::rand();
    EXPECT_EQ(host::rand(), after);
    EXPECT_EQ(c.want_command, g_ai_command[1]);
    EXPECT_EQ(c.want_action, e.action);
    EXPECT_EQ(c.want_time, e.anim_time);
    EXPECT_EQ(c.want_timer, g_ai_decision_timer[1]);
    EXPECT_EQ(c.want_invincible, e.invincible_ticks);
    const host::Vector p = where(1);
    EXPECT_NEAR(0, p.x, 1e-6);
    EXPECT_NEAR(c.enemy_z + c.want_dz, p.z, 1e-6);
    const host::Vector f = facing(1);
    // The angle is 0 when the front points along -z and grows toward +x, so the signs match
    // want_turn.
    EXPECT_NEAR(c.want_turn, std::atan2(f.x, -f.z) * 180 / 3.14159265358979, 1e-3);
    // Only an enemy that entered the tick reeling ends it with the flag set. The rows that start
    // with the flag at 1 are idle, and the draw it forces uses it up.
    EXPECT_EQ(c.enemy_action >= ACTION_FLINCH && c.enemy_action <= ACTION_STUNNED ? 1 : 0, g_ai_was_hit[1]);
    remove_enemy(1);
    g_hold_x_ticks = 0;
  }
}

// Over a run of ticks of two enemies the game's random sequence moves on by exactly one value
// per decision drawn, in story and practice mode alike: nothing else in the AI draws.
TEST_F(AiTest, ARunOfTicksDrawsOnceForEachDecision) {
  for (std::int32_t practice : {0, 1}) {
    SCOPED_TRACE(practice);
    g_practice_mode = practice;
    ASSERT_TRUE(spawn_enemy(1, ENEMY_ZOMBIE, 1, 0, 5));
    ASSERT_TRUE(spawn_enemy(2, ENEMY_DEATH, -2, 0, -3.5f));
    host::srand(2024);
    int draws = 0;
    for (int tick = 0; tick < 90; ++tick) {
      if (tick == 30) g_ai_was_hit[2] = 1;  // a hit forces a draw out of turn
      for (int slot = 1; slot <= 2; ++slot) {
        // The state is read before enemy_think, which changes both the timer and the hit flag.
        // Counting after the call would miss the very ticks that drew.
        const Actor& e = g_actors[slot];
        const float dx = g_actors[0].position.x - e.position.x;
        const float dz = g_actors[0].position.z - e.position.z;
        // Farther than 7 the fixed rules could choose a command without a draw, and the count
        // below would no longer match. The test therefore stops as soon as an enemy strays.
        ASSERT_LE(std::sqrt(dx * dx + dz * dz), 7);  // every tick takes the band path
        // States the drawing rule on its own terms: an enemy that is neither reeling nor attacking
        // draws when its timer is at 0 or it was just hit.
        if (e.action < ACTION_FLINCH && (g_ai_decision_timer[slot] == 0 || g_ai_was_hit[slot] == 1)) ++draws;
        enemy_think(slot);
      }
      end_tick();
      // Nothing plays the attack actions here, so an enemy that began one would stay in it and
      // never decide again. Setting it idle by hand keeps the decisions coming.
      for (int slot = 1; slot <= 2; ++slot)
        if (g_actors[slot].action >= ACTION_FLINCH) g_actors[slot].action = ACTION_IDLE;  // the move is over
    }
    // A kept command is drawn anew after 21 ticks, as the timer runs from 0 to 20, which gives
    // about five draws per enemy in 90 ticks. The floor of 8 makes sure the comparison below has
    // something to prove.
    EXPECT_GE(draws, 8);
    const int next = host::rand();
    host::srand(2024);
    // Skips as many values as decisions were counted. The next value agrees with the game's only
    // if nothing else took one.
    for (int i = 0; i < draws; ++i) host::rand();
    EXPECT_EQ(host::rand(), next);
    remove_enemy(1);
    remove_enemy(2);
  }
}

}  // namespace
