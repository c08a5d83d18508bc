/*
 * Plays the enemies' attacks from data: constant move records hold the times, speeds, hit windows
 * and effects, and a single player routine interprets whichever record it is given. An action
 * handler picks a table entry from the enemy's kind and attack number, and that entry passes its
 * record to the player. All progress between ticks lives in the actor's anim_time, so one record
 * can serve several enemies at once. Each tick poses the model, raises the time, starts effects,
 * then tests for contact or breaks the contact latch. Reaching the record's end time returns the
 * actor to idle.
 */
#include "game/enemy_attacks.h"

#include <cmath>

#include "game/actions.h"
#include "game/effects.h"
#include "game/hits.h"
#include "host/scene/scene.h"

namespace {

// The swing: while t lies in [from, to] the time runs faster by `extra`, or by `late_extra` once
// t has reached `late_from` (a late_from of 0: one extra step for the whole swing).
struct Swing {
  // Both bounds are tested against the time after the base step but before any extra, so the last
  // swing tick may finish slightly past `to`: 86.98 still counts for a swing ending at 87 and
  // leaves at 87.08.
  double from, to;
  double extra;
  double late_from;
  double late_extra;
};

// A window of a swing in which the attack frame can hit: reach beyond the hero's radius (plus
// `reach_radii` times the enemy's own radius), power as a factor of the enemy's attack.
struct HitWindow {
  // An index into the move's own swings; a window is looked at only while that swing is running,
  // so a wrong index keeps it from ever hitting.
  int swing;  // the swing it belongs to
  double from, to;
  double reach;
  double reach_radii;
  double factor;
  std::int32_t hit_type;
};

// An effect started on every tick whose t lies in [from, to]; `own_row`: the id plus the enemy's slot.
struct EffectStart {
  std::int32_t effect;
  bool own_row;
  double from, to;
};

// Decides how early the latch is broken. With several windows in one swing, CLEAR_REST also breaks
// it in the gaps between them, while CLEAR_AFTER leaves those gaps without any call.
enum ClearRule {
  CLEAR_AFTER,  // the latch calls come only on the swing ticks after the last hit window
  CLEAR_REST,   // on every swing tick outside a hit window
};

constexpr int MAX_SWINGS = 2;
// HUNTER_FLURRY fills all eight windows and KNIGHT_THUNDER_STRIKE all five effects, so a longer
// list needs the matching limit raised first.
constexpr int MAX_HIT_WINDOWS = 8;
constexpr int MAX_EFFECTS = 5;

// Records are filled by position, so a new or moved field means editing every initializer below.
// The three counts bound the loops in play_attack_move and must match the lists: entries beyond a
// count are ignored. Windows of one swing must stand in ascending order, because the last one
// listed supplies the end that CLEAR_AFTER waits for.
struct AttackMove {
  int weapon;        // 0 left, 1 right, 2 third attack frame
  double base_step;
  int swing_count;
  Swing swings[MAX_SWINGS];
  int hit_count;
  HitWindow hits[MAX_HIT_WINDOWS];
  // A distance per tick, not per move, so the total depends on how many ticks qualify and changes
  // with the step sizes.
  double forward;       // the step forward
  double forward_from;  // 0: on hit ticks; else on every swing tick with t at or past it
  ClearRule clear;
  bool sweep_frame;     // on hit ticks the attack frame is first swept to |110 - t| * 0.5 - 4 in front
  double guard_until;   // while t is at most this (0: never) the enemy stays invincible
  int effect_count;
  EffectStart effects[MAX_EFFECTS];
  double end;
};

// Leaves late_from at 0, which switches the late rate off; swings that change speed are written
// out with all five values instead.
constexpr Swing swing(double from, double to, double extra) { return {from, to, extra, 0, 0}; }
constexpr HitWindow hit(double from, double to, double reach, double factor, std::int32_t type, int swing_index = 0) {
  return {swing_index, from, to, reach, 0, factor, type};
}

// The twenty moves. Times, steps and bounds are doubles, compared with and added to the 32-bit time.
const AttackMove ATTACK_SWIPE = {
    0, 0.08, 1, {swing(83, 87, 0.1)}, 1, {hit(85, 86.5, 0, 1, HIT_FLINCH)}, 0.1, 0, CLEAR_AFTER, false, 0, 0, {}, 90};
// The swing runs to 97 although the window closes at 96.5. That tail is needed: CLEAR_AFTER makes
// its latch calls only on swing ticks past the window, so a swing ending with its window would
// make none.
const AttackMove ZOMBIE_BREATH = {1,    0.06, 1, {swing(93, 97, 0.1)}, 1, {hit(95.5, 96.5, 0, 1, HIT_KNOCK_DOWN_FORWARD)},
                                  0.05, 95.5, CLEAR_AFTER, false, 0, 2,
                                  {{EFFECT_BURST, true, 90.8, 91}, {EFFECT_BREATH, true, 92.9, 93}}, 100};
const AttackMove ATTACK_HEAVY_SWING = {2,   0.08, 1, {swing(103, 107, 0.1)}, 1, {hit(104.5, 106.5, 0, 1.5, HIT_KNOCK_DOWN_FORWARD)},
                                       0.1, 0,    CLEAR_AFTER, false, 0, 0, {}, 110};
// Gains 0.22 a tick at first (0.1 base and 0.12 extra), then only 0.12 once the time has reached
// 86.5, which slows the follow-through.
const AttackMove DULLAHAN_SWIPE = {0,   0.1, 1, {{83, 87, 0.12, 86.5, 0.02}}, 1, {hit(85, 86.5, 0, 1, HIT_FLINCH)},
                                   0.1, 0,   CLEAR_REST, false, 0, 0, {}, 90};
const AttackMove DULLAHAN_LIGHTNING = {1,    0.06, 1, {swing(93, 97, 0.1)}, 1, {hit(95.5, 96.5, 0, 0.1, HIT_KNOCK_DOWN_FORWARD)},
                                       0.05, 95.5, CLEAR_AFTER, false, 0, 2,
                                       {{EFFECT_BURST, true, 90.8, 91}, {EFFECT_BLOW_LIGHT, true, 92.9, 93}}, 100};
// Two swings with a pause between: from 107 to 109 neither is active, so time gains only 0.08 a
// tick and no hit or latch call is made. Each window names its own swing, and the end at 115
// leaves room for the second.
const AttackMove DULLAHAN_DOUBLE_SLASH = {
    2,    0.08, 2, {swing(103, 107, 0.1), swing(109, 112, 0.1)}, 2,
    {hit(105, 106.5, 0.5, 0.8, HIT_FLINCH, 0), hit(109, 111.5, 0.5, 1.3, HIT_KNOCK_DOWN, 1)},
    0.05, 0,    CLEAR_REST, false, 0, 0, {}, 115};
// A late extra of 0 drops the speed to the base 0.1 from 86.5 on, yet those ticks still belong to
// the swing and keep making latch calls.
const AttackMove DEATH_SWIPE = {0,   0.1, 1, {{83, 87, 0.1, 86.5, 0}}, 1, {hit(85, 86.5, 0, 1, HIT_FLINCH)},
                                0.1, 0,   CLEAR_REST, false, 0, 0, {}, 90};
const AttackMove DEATH_LUNGE = {1,   0.06, 1, {swing(93, 97, 0.1)}, 1, {hit(95.5, 96.5, 0, 1.2, HIT_KNOCK_DOWN_FORWARD)},
                                0.4, 95.5, CLEAR_AFTER, false, 0, 0, {}, 100};
// Seven weak windows of length 1 with gaps of 1 between them. At 0.18 a tick a gap spans several
// ticks, and CLEAR_REST breaks the latch there, so contact from one window is not carried into the
// next. Widening the windows until they touch would remove those breaks.
const AttackMove DEATH_SCYTHE_SWEEP = {2,
                                       0.08,
                                       1,
                                       {swing(103, 117, 0.1)},
                                       7,
                                       {hit(103, 104, 0, 0.3, HIT_FLINCH), hit(105, 106, 0, 0.3, HIT_FLINCH),
                                        hit(107, 108, 0, 0.3, HIT_FLINCH), hit(109, 110, 0, 0.3, HIT_FLINCH),
                                        hit(111, 112, 0, 0.3, HIT_FLINCH), hit(113, 114, 0, 0.3, HIT_FLINCH),
                                        hit(115, 116, 0, 0.3, HIT_FLINCH)},
                                       0,
                                       0,
                                       CLEAR_REST,
                                       true,
                                       0,
                                       0,
                                       {},
                                       120};
const AttackMove DEATH2_LIGHTNING = {2, 0.08, 1, {swing(103, 107, 0.1)}, 1, {hit(104, 106.5, 0, 1.5, HIT_FLINCH)},
                                     0, 0,    CLEAR_REST, false, 0, 2,
                                     {{EFFECT_BURST, true, 100.8, 101}, {EFFECT_BLOW_LIGHT, true, 102.9, 103}}, 110};
// The guard and the aura both stop at 83, where the swing begins, so the two values should be
// changed together. The three climbing lights use fixed effect slots rather than the enemy's own,
// so every enemy playing this move starts the same three.
const AttackMove KNIGHT_THUNDER_STRIKE = {0,
                                          0.12,
                                          1,
                                          {swing(83, 87, 0.12)},
                                          1,
                                          {hit(85, 86.5, 1, 1.5, HIT_LAUNCH)},
                                          0.1,
                                          0,
                                          CLEAR_AFTER,
                                          false,
                                          83,
                                          5,
                                          {{EFFECT_INVINCIBLE_AURA, true, 0, 83},
                                           {EFFECT_BURST, true, 80, 80.2},
                                           {EFFECT_CLIMB_LIGHT + 1, false, 85.2, 85.5},
                                           {EFFECT_CLIMB_LIGHT + 2, false, 85.2, 85.5},
                                           {EFFECT_CLIMB_LIGHT + 3, false, 85.2, 85.5}},
                                          90};
// Forward steps begin with the window at 95.5 but go on to the end of the swing. Raised times from
// 95.5 to about 97.1 at 0.18 a tick give 8 or 9 steps of 0.6, roughly 5 units, of which only the
// first 5 or 6 fall on hit ticks.
const AttackMove KNIGHT_STUN_THRUST = {1,   0.08, 1, {swing(93, 97, 0.1)}, 1, {hit(95.5, 96.5, 1, 1.2, HIT_STUN)},
                                       0.6, 95.5, CLEAR_AFTER, false, 0, 1, {{EFFECT_BURST, true, 90, 90.2}}, 100};
const AttackMove KNIGHT_THUNDER_SLASH = {2,
                                         0.12,
                                         1,
                                         {swing(103, 107, 0.12)},
                                         1,
                                         {hit(104.5, 106.5, 1, 1, HIT_KNOCK_DOWN_FORWARD)},
                                         0.1,
                                         0,
                                         CLEAR_AFTER,
                                         false,
                                         0,
                                         4,
                                         {{EFFECT_BURST, true, 100.2, 100.5},
                                          {EFFECT_BLOW_LIGHT + 1, false, 105.2, 105.5},
                                          {EFFECT_BLOW_LIGHT + 2, false, 105.2, 105.5},
                                          {EFFECT_BLOW_LIGHT + 3, false, 105.2, 105.5}},
                                         110};
const AttackMove KNIGHT2_LUNGE = {1,   0.06, 1, {swing(93, 97, 0.1)}, 1, {hit(95.5, 96.5, 0, 1.2, HIT_KNOCK_DOWN)},
                                  0.4, 95.5, CLEAR_AFTER, false, 0, 0, {}, 100};
const AttackMove MINOTAUR_BLOW = {0,   0.08, 1, {swing(83, 87, 0.1)}, 1, {hit(85, 86.5, 1, 1, HIT_BLOW_AWAY)},
                                  0.1, 0,    CLEAR_AFTER, false, 0, 0, {}, 90};
const AttackMove MINOTAUR_UPPERCUT = {1,   0.06, 1, {swing(93, 97, 0.1)}, 1, {hit(95.5, 96.5, 1, 1.2, HIT_LAUNCH)},
                                      0.4, 95.5, CLEAR_AFTER, false, 0, 0, {}, 100};
const AttackMove MINOTAUR_STUN_SMASH = {2,   0.08, 1, {swing(103, 107, 0.1)}, 1, {hit(104.5, 106.5, 1, 1.5, HIT_STUN)},
                                        0.1, 0,    CLEAR_AFTER, false, 0, 0, {}, 110};
const AttackMove HUNTER_BLOW = {0,   0.08, 1, {swing(83, 87, 0.15)}, 1, {hit(85, 86.5, 0, 1, HIT_BLOW_AWAY)},
                                0.4, 0,    CLEAR_AFTER, false, 0, 0, {}, 90};
const AttackMove HUNTER_STUN_THRUST = {1,   0.08, 1, {swing(93, 97, 0.15)}, 1, {hit(95.5, 96.5, 0, 1.2, HIT_STUN)},
                                       0.2, 95.5, CLEAR_AFTER, false, 0, 0, {}, 100};
// Reach grows with the attacker: two of its own radii instead of a fixed distance.
constexpr HitWindow flurry(double from, double to) { return {0, from, to, 0, 2, 0.3, HIT_KNOCK_DOWN}; }
const AttackMove HUNTER_FLURRY = {2,
                                  0.08,
                                  1,
                                  {swing(103, 118, 0.1)},
                                  8,
                                  {flurry(103, 104), flurry(105, 106), flurry(107, 108), flurry(109, 110),
                                   flurry(111, 112), flurry(113, 114), flurry(115, 116), flurry(117, 117.5)},
                                  0.1,
                                  0,
                                  CLEAR_REST,
                                  false,
                                  0,
                                  0,
                                  {},
                                  120};

// Both ends are included, and the float time is widened to double for the test. Narrowing the
// bounds to float could move an effect or a hit by a tick when the time lands close to a bound.
bool within(float t, double from, double to) { return from <= t && t <= to; }

host::Frame* attack_frame(const Actor& enemy, int weapon) {
  switch (weapon) {
    case 0: return enemy.left_weapon_frame;
    case 1: return enemy.right_weapon_frame;
    default: return enemy.third_weapon_frame;
  }
}

// The position is given in the frame's own space, so the enemy moves along its current facing,
// which is -z here, whatever its place in the world.
void step_forward(Actor& enemy, double f) { enemy.frame->set_position(enemy.frame, {0, 0, static_cast<float>(-f)}); }

// One tick of a move: pose at the time the last tick left, the base step, the effects, the
// swing's extra step, the hit or latch calls on the raised time, and the end.
bool play_attack_move(Actor* enemy, const AttackMove& move) {
  // The pose uses the stored time while the windows below use the raised one, so contact is tested
  // on limbs posed one tick earlier. Raising the time first would shift every hit against the
  // animation.
  enemy->anim_set->set_time(enemy->anim_time);
  float t = enemy->anim_time;
  t += move.base_step;

  // Set back to 10 on every guarded tick rather than added to, so it cannot pile up; the last
  // value set outlives the guard.
  if (move.guard_until > 0 && t <= move.guard_until) enemy->invincible_ticks = 10;
  for (int i = 0; i < move.effect_count; ++i) {
    // Effects are tested before the swing's extra step. Every window is wider than the time gained
    // per tick around it, so none is jumped over: 85.2 to 85.5 is 0.3 wide against 0.24 a tick in
    // the knight's swing. One window can therefore match on two or more ticks and set the start
    // state again.
    const EffectStart& e = move.effects[i];
    if (within(t, e.from, e.to)) g_effect_slots[e.effect + (e.own_row ? enemy->slot : 0)].state = EFFECT_STATE_START;
  }

  bool swinging[MAX_SWINGS] = {};
  for (int s = 0; s < move.swing_count; ++s) {
    const Swing& sw = move.swings[s];
    if (!within(t, sw.from, sw.to)) continue;
    // Remembered because t is raised just below and may leave the swing's range; the hit pass must
    // still treat this tick as part of the swing.
    swinging[s] = true;
    if (sw.late_from > 0 && t >= sw.late_from)
      t += sw.late_extra;
    else
      t += sw.extra;
  }

  host::Frame* frame = attack_frame(*enemy, move.weapon);
  for (int s = 0; s < move.swing_count; ++s) {
    if (!swinging[s]) continue;
    const HitWindow* window = nullptr;
    double last_end = 0;
    for (int i = 0; i < move.hit_count; ++i) {
      const HitWindow& h = move.hits[i];
      if (h.swing != s) continue;
      last_end = h.to;
      if (window == nullptr && within(t, h.from, h.to)) window = &h;
    }
    // Movement comes before the contact test, so hit_player sees the enemy at its new place.
    if (move.forward_from > 0 && t >= move.forward_from) step_forward(*enemy, move.forward);
    if (window != nullptr) {
      // Moves the attack frame out and back along the enemy's facing: z is -0.5 at time 103, -4 at
      // 110 and -1 at 116, at height 1. It is placed relative to the enemy's frame, so it has to
      // be set again on each hit tick.
      if (move.sweep_frame)
        frame->set_position(enemy->frame, {0, 1, static_cast<float>(std::fabs(110 - t) * 0.5 - 4)});
      if (move.forward_from == 0 && move.forward > 0) step_forward(*enemy, move.forward);
      const float reach = static_cast<float>(window->reach + window->reach_radii * enemy->radius);
      hit_player(frame, reach, static_cast<float>(enemy->attack * window->factor), window->hit_type, enemy);
    } else if (move.clear == CLEAR_REST || t > last_end) {
      hit_player(frame, HIT_NO_REACH, 0, HIT_FLINCH, enemy);  // breaks the contact latch only
    }
  }

  // The overshoot is dropped: idle starts from time 1, not from t. Until then t is stored unposed,
  // for the next tick to show.
  if (t >= move.end) {
    enemy->action = ACTION_IDLE;
    enemy->anim_time = 1.0;
  } else {
    enemy->anim_time = t;
  }
  return true;
}

bool attack_swipe(Actor* enemy) { return play_attack_move(enemy, ATTACK_SWIPE); }
bool zombie_breath(Actor* enemy) { return play_attack_move(enemy, ZOMBIE_BREATH); }
bool attack_heavy_swing(Actor* enemy) { return play_attack_move(enemy, ATTACK_HEAVY_SWING); }
bool dullahan_swipe(Actor* enemy) { return play_attack_move(enemy, DULLAHAN_SWIPE); }
bool dullahan_lightning(Actor* enemy) { return play_attack_move(enemy, DULLAHAN_LIGHTNING); }
bool dullahan_double_slash(Actor* enemy) { return play_attack_move(enemy, DULLAHAN_DOUBLE_SLASH); }
bool death_swipe(Actor* enemy) { return play_attack_move(enemy, DEATH_SWIPE); }
bool death_lunge(Actor* enemy) { return play_attack_move(enemy, DEATH_LUNGE); }
bool death_scythe_sweep(Actor* enemy) { return play_attack_move(enemy, DEATH_SCYTHE_SWEEP); }
bool death2_lightning(Actor* enemy) { return play_attack_move(enemy, DEATH2_LIGHTNING); }
bool knight_thunder_strike(Actor* enemy) { return play_attack_move(enemy, KNIGHT_THUNDER_STRIKE); }
bool knight_stun_thrust(Actor* enemy) { return play_attack_move(enemy, KNIGHT_STUN_THRUST); }
bool knight_thunder_slash(Actor* enemy) { return play_attack_move(enemy, KNIGHT_THUNDER_SLASH); }
bool knight2_lunge(Actor* enemy) { return play_attack_move(enemy, KNIGHT2_LUNGE); }
bool minotaur_blow(Actor* enemy) { return play_attack_move(enemy, MINOTAUR_BLOW); }
bool minotaur_uppercut(Actor* enemy) { return play_attack_move(enemy, MINOTAUR_UPPERCUT); }
bool minotaur_stun_smash(Actor* enemy) { return play_attack_move(enemy, MINOTAUR_STUN_SMASH); }
bool hunter_blow(Actor* enemy) { return play_attack_move(enemy, HUNTER_BLOW); }
bool hunter_stun_thrust(Actor* enemy) { return play_attack_move(enemy, HUNTER_STUN_THRUST); }
bool hunter_flurry(Actor* enemy) { return play_attack_move(enemy, HUNTER_FLURRY); }

// The table is laid out in rows of three per kind: kind 1 with n = 2 gives entry 5,
// dullahan_double_slash. Only the kind is checked, so n must be 0 to 2 or the index slips into
// another kind's row. A kind out of range plays nothing and leaves the action and time as they
// were.
bool run_attack(Actor* actor, int n) {
  if (actor->kind >= 0 && actor->kind < ENEMY_KIND_COUNT)
    g_enemy_attack_table[actor->kind * ENEMY_ATTACKS_PER_KIND + n](actor);
  return true;
}

}  // namespace

// Rows must follow the numbering of the enemy kinds, and columns the attack number. Some moves are
// shared, so retuning one changes every kind that lists it: the zombie's swipe and heavy swing
// also serve knight2, and death2 differs from death only in its third attack.
const EnemyAttackFn g_enemy_attack_table[ENEMY_ATTACK_COUNT] = {
    attack_swipe,          zombie_breath,      attack_heavy_swing,    // zombie
    dullahan_swipe,        dullahan_lightning, dullahan_double_slash,  // dullahan
    death_swipe,           death_lunge,        death_scythe_sweep,    // death
    death_swipe,           death_lunge,        death2_lightning,      // death2
    knight_thunder_strike, knight_stun_thrust, knight_thunder_slash,  // knight
    attack_swipe,          knight2_lunge,      attack_heavy_swing,    // knight2
    minotaur_blow,         minotaur_uppercut,  minotaur_stun_smash,   // minotaur
    hunter_blow,           hunter_stun_thrust, hunter_flurry,         // hunter
};

bool action_enemy_attack_0(Actor* actor) { return run_attack(actor, 0); }
bool action_enemy_attack_1(Actor* actor) { return run_attack(actor, 1); }
bool action_enemy_attack_2(Actor* actor) { return run_attack(actor, 2); }
