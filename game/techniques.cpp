/*
 * Plays the sword techniques as timelines over an actor's anim_time. Constant tables say how fast
 * that clock runs and in which windows sounds, effects, movement and hits happen. Single-pass
 * techniques go whole to play_attack; the others advance the clock with pose_and_step, play cues
 * and swings at the new time, and then either set the clock back for another pass or finish.
 * g_technique_step carries the pass number from one call to the next, so these techniques count on
 * finding it at 0 and have to return it to 0 when they end.
 */
#include "game/techniques.h"

#include <iterator>

#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/combo_steps.h"
#include "game/effects.h"
#include "game/hits.h"

// One counter for all techniques and not one per actor, so two actors in multi-pass techniques
// would advance each other's passes. Room entry also sets it to 0.
std::int32_t g_technique_step;

namespace {

// ---- Single-pass techniques ----

constexpr Attack BLUE_IMPACT = {
    .base = 0.04,
    .cues = {flash(span(187, 187.1)), swing_sound(span(188, 188.3)), lone_effect(span(188, 188.1), EFFECT_BLUE_IMPACT)},
    .swings = {{.window = span(188, 189.2), .extra = 0.15, .move = 0.05, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(188, 189), 1, POWER_SLASH, 0.5, HIT_KNOCK_DOWN_FORWARD}}}},
    .chain = from_on(189.2),
    .own_charge = CHARGE_Z_3,
    .end = 190};

constexpr Attack IDUAL_SONG = {
    .base = 0.05,
    .steps = {{from_on(185), 0.1}},
    .cues = {flash(span(180, 180.1)), swing_sound(span(181, 181.3))},
    .swings = {{.window = span(181, 185), .extra = 0.25, .move = 0.25, .movement = STEP_IN_PART, .hand = HAND_RIGHT,
                .parts = {{span(181, 184.5), 1, POWER_SLASH, 1.5, HIT_STUN}}}},
    .chain = from_on(185),
    .own_charge = CHARGE_X_3,
    .end = 187};

// One swing with two hit windows: the movement runs on through 191 to 196, while the gap from
// 193.5 to 194 separates the strikes. The effect id with + 1 accompanies left-hand swings, here
// and in THOTH_HERMES; DRAGON_TAIL and GHOST_FEET use the plain ids with the right hand.
constexpr Attack SLASH_BEAT = {
    .base = 0.05,
    .cues = {flash(span(190, 190.1)), swing_sound(span(191, 191.3)), effect(span(190.7, 190.9), EFFECT_BLADE_BOMB + 1)},
    .swings = {{.window = span(191, 196), .extra = 0.15, .move = 0.1, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(191, 193.5), 1, POWER_SLASH, 1.5, HIT_KNOCK_DOWN_FORWARD},
                          {span(194, 195.5), 1, POWER_SLASH, 1.5, HIT_KNOCK_DOWN_FORWARD}}}},
    .chain = from_on(196),
    .own_charge = CHARGE_Z_3,
    .end = 197};

constexpr Attack HOLY_WIND = {
    .base = 0.05,
    .steps = {{from_on(185), 0.1}},
    .cues = {flash(span(180, 180.1)), swing_sound(span(181, 181.1)), lone_effect(between(183, 183.2), EFFECT_HOLY_WIND)},
    .swings = {{.window = span(181, 185), .extra = 0.2, .move = 0.1, .movement = MOVE_IN_PART, .hand = HAND_RIGHT,
                .parts = {{span(181, 184.5), 1, POWER_SLASH, 1, HIT_KNOCK_DOWN}}}},
    .chain = from_on(185),
    .own_charge = CHARGE_X_3,
    .end = 187};

// With the left sword of row 4 its stun also freezes the target.
constexpr Attack FROZE_SEAL = {
    .base = 0.04,
    .cues = {flash(span(187, 187.1)), swing_sound(span(188, 188.2))},
    .swings = {{.window = span(188, 189.2), .extra = 0.15, .move = 0.05, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(188, 189), 1, POWER_SLASH, 0.6, HIT_STUN}}}},
    .chain = from_on(189.2),
    .own_charge = CHARGE_Z_3,
    .end = 190};

// The hit opens at 183, two units after the swing begins, together with the effect. The clock
// moves 0.05 + 0.2 = 0.25 a step up to 184.5 and then only 0.05, so the end of the hit window
// passes slowly.
constexpr Attack ICE_TROUBLE = {
    .base = 0.05,
    .steps = {{from_on(185), 0.1}},
    .cues = {flash(span(180, 180.1)), swing_sound(span(181, 181.4)), lone_effect(span(183, 183.5), EFFECT_ICE_TROUBLE)},
    .swings = {{.window = span(181, 185), .extra = 0.2, .extra_limit = 184.5, .extra_after = 0, .move = 0.1,
                .movement = MOVE_IN_PART, .hand = HAND_RIGHT,
                .parts = {{span(183, 184.8), 1, POWER_SLASH, 1.5, HIT_LAUNCH}}}},
    .chain = from_on(185),
    .own_charge = CHARGE_X_3,
    .end = 187};

// Two swings instead of one with two parts, because each has its own pace and hit. Past 193.5 the
// first one's extra turns to -0.01, which slows the clock to 0.04 a step and holds the pose
// briefly before the launching second slash at 194.
constexpr Attack THOTH_HERMES = {
    .base = 0.05,
    .cues = {flash(span(190, 190.1)), swing_sound(span(191, 191.3)), effect(span(191.5, 191.7), EFFECT_BLADE_LIGHT + 1)},
    .swings = {{.window = span(191, 194), .extra = 0.15, .extra_limit = 193.5, .extra_after = -0.01, .move = 0.1,
                .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(191, 193.5), 1, POWER_SLASH, 1.5, HIT_KNOCK_DOWN_FORWARD}}},
               {.window = span(194, 196), .extra = 0.15, .move = 0.1, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(194, 195.5), 1, POWER_SLASH, 2, HIT_LAUNCH}}}},
    .chain = from_on(196),
    .own_charge = CHARGE_Z_3,
    .end = 197};

// The pace changes several times: 0.06 a step up to 231.5, then 0.04, and 0.04 + 0.1 = 0.14 during
// the swing. Past 233.8 the extra is -0.02, leaving 0.02 a step, so the last 0.2 of the swing
// lasts about ten steps. A negative extra must stay smaller in size than the base, or the clock
// would stop or run backwards.
constexpr Attack DRAGON_TAIL = {
    .base = 0.06,
    .base_limit = 231.5,
    .base_after = 0.04,
    .steps = {{above(234), 0.1}},
    .cues = {flash(span(230, 230.1)), swing_sound(span(232, 232.2)), effect(span(231.6, 231.8), EFFECT_BLADE_LIGHT)},
    .swings = {{.window = span(232, 234), .extra = 0.1, .extra_limit = 233.8, .extra_after = -0.02, .move = 0.3,
                .movement = MOVE_IN_PART, .hand = HAND_RIGHT,
                .parts = {{span(232.3, 233.8), 1, POWER_SLASH, 4, HIT_BLOW_AWAY}}}},
    .chain = above(234),
    .own_charge = CHARGE_X_3,
    .end = 235};

// ---- The launching slash of two passes (ACTION_GHOST_FEET, the end of ACTION_AUTO_COMBO) ----

constexpr int SLASH_SWINGS = 3;
// By pass: the hit window, then up to 166 a step and a move, and in the first pass a further step.
constexpr Swing LAUNCHING_SLASH[2][SLASH_SWINGS] = {
    {{.window = span(162, 165), .extra = 0.15, .move = 0.05, .hand = HAND_RIGHT,
      .parts = {{span(162, 165), 1, POWER_SLASH, 1, HIT_LAUNCH}}},
     {.window = span(165, 166), .extra = 0.05, .move = 0.1},
     {.window = span(165, 169), .extra = 0.1}},
    {{.window = span(162, 165), .extra = 0.15, .move = 0.15, .hand = HAND_RIGHT,
      .parts = {{span(162, 165), 1, POWER_SLASH, 1, HIT_LAUNCH}}},
     {.window = span(165, 166), .extra = 0.05, .move = 0.1}},
};
// Ends each of the two passes, in GHOST_FEET and in the auto combo alike: the first pass goes back
// to 160 from here, the second finishes the action.
constexpr double LAUNCHING_SLASH_END = 169;

// The flash window at 160 is never met: the first step carries the time past it.
constexpr Attack GHOST_FEET = {
    .base = 0.1,
    .base_limit = 161,
    .base_limit_below = true,
    .base_after = 0.15,
    .cues = {effect(span(160.6, 160.8), EFFECT_BLADE_BOMB), swing_sound(span(162, 162.4))},
    .chain = from_on(166),
    .own_charge = CHARGE_X_3,
    .resets_technique_step = true};

// ---- ACTION_HEART_THROUGH: a wind-up pass, then the lunge from 131 ----

constexpr Cue HEART_THROUGH_WIND_UP[] = {flash(span(137, 137.1)), effect(between(137.7, 137.8), EFFECT_HEART_THROUGH)};

// Has no chain window and no end of its own: action_heart_through tests the time itself and never
// calls chain_attack.
constexpr Attack HEART_THROUGH = {
    .base = 0.05,
    .cues = {swing_sound(span(131, 131.4))},
    .swings = {{.window = span(131, 135), .extra = 0.3, .move = 0.4, .hand = HAND_RIGHT,
                .parts = {{span(131, 134.5), 1, POWER_THRUST, 1.5, HIT_BLOW_AWAY}}}}};

// ---- ACTION_SOUND_SPEED, ACTION_LAST_GREAVE: a lunge, then bursts of three thrusts ----

constexpr int BURST_SWINGS = 7;

// Wraps the array so that burst() can return it by value, which a plain array does not allow.
struct Burst {
  Swing swings[BURST_SWINGS];
};

struct BurstTechnique {
  Attack lunge;              // steps, cues, the lunge and its jump, chain and end
  Burst plain;
  Burst strong;              // its last thrust knocks down
  std::int32_t strong_from;  // g_technique_step from which the strong burst plays
  // The count is tested after a burst has played, so there is one burst more than this number.
  // SOUND_SPEED with 3 plays bursts at steps 0, 1, 2 and 3; with strong_from 2 that makes two
  // plain and two strong ones, twelve thrusts after the lunge.
  std::int32_t repeats;      // the burst repeats while g_technique_step is below this
};

constexpr Swing burst_step_back(KeyRange window) { return Swing{.window = window, .move = -0.01, .hand = HAND_LEFT}; }
constexpr Swing burst_thrust(double from, float reach, double factor, std::int32_t type) {
  return Swing{.window = span(from, from + 1), .move = 0.05, .hand = HAND_LEFT,
                .parts = {{span(from, from + 1), reach, POWER_THRUST, factor, type}}};
}
// Three thrusts at 92, 94 and 96, with the latch call and a step back between them and after.
constexpr Burst burst(float reach, double factor, double last_factor, std::int32_t last_type) {
  // The windows alternate from 91 onwards without a gap, and their number has to match
  // BURST_SWINGS. Only the third thrust takes the separate factor and hit type, which is how a
  // strong burst differs from a plain one.
  return {{burst_step_back(between(91, 92)), burst_thrust(92, reach, factor, HIT_HEAVY_FLINCH),
           burst_step_back(between(93, 94)), burst_thrust(94, reach, factor, HIT_HEAVY_FLINCH),
           burst_step_back(between(95, 96)), burst_thrust(96, reach, last_factor, last_type),
           burst_step_back(above(97))}};
}

// The first sound belongs to the lunge and the other three to the thrusts. A repeat starts at 92,
// so it sounds the thrusts again but not the lunge at 81.
constexpr Cue BURST_SOUNDS[] = {swing_sound(span(81, 81.9)), swing_sound(between(92, 92.4)),
                                swing_sound(between(94, 94.4)), swing_sound(between(96, 96.4))};

// The flash window at 80 of ACTION_SOUND_SPEED is never met: its first steps reach 80.35.
constexpr BurstTechnique SOUND_SPEED = {
    .lunge = {.base = 0.05,
              .steps = {{from_on(80), 0.3}},
              .cues = {BURST_SOUNDS[0], BURST_SOUNDS[1], BURST_SOUNDS[2], BURST_SOUNDS[3]},
              .swings = {{.window = span(81, 85), .extra = 0.5, .move = 0.1, .hand = HAND_LEFT,
                          .parts = {{span(81, 85), 1, POWER_THRUST, 0.4, HIT_HEAVY_FLINCH}}}},
              .jumps = {{span_below(85, 90), 90}},
              .chain = from_on(98),
              .own_charge = CHARGE_Z_3,
              .chain_x_only = true,
              .end = 100,
              .resets_technique_step = true},
    .plain = burst(0, 0.25, 0.25, HIT_HEAVY_FLINCH),
    .strong = burst(0, 0.25, 0.5, HIT_KNOCK_DOWN_FORWARD),
    .strong_from = 2,
    .repeats = 3};

// Its first step reaches 80 + 0.1 + 0.14 = 80.24, which lies inside the flash window. With
// strong_from 1 and repeats 2 it plays three bursts, the last two strong.
constexpr BurstTechnique LAST_GREAVE = {
    .lunge = {.base = 0.1,
              .steps = {{from_on(80), 0.14}},
              .cues = {flash(span(80, 80.3)), BURST_SOUNDS[0], BURST_SOUNDS[1], BURST_SOUNDS[2], BURST_SOUNDS[3]},
              .swings = {{.window = span(81, 85), .extra = 0.5, .move = 0.1, .hand = HAND_LEFT,
                          .parts = {{span(81, 85), 1, POWER_THRUST, 0.25, HIT_HEAVY_FLINCH}}}},
              .jumps = {{span_below(85, 90), 90}},
              .chain = from_on(98),
              .own_charge = CHARGE_Z_3,
              .chain_x_only = true,
              .end = 100,
              .resets_technique_step = true},
    .plain = burst(1, 0.25, 0.25, HIT_HEAVY_FLINCH),
    .strong = burst(1, 0.25, 0.8, HIT_KNOCK_DOWN_FORWARD),
    .strong_from = 1,
    .repeats = 2};

// Lunge and burst swings are both offered on each call; their time windows do not overlap, so the
// clock alone selects between them.
bool play_bursts(Actor* actor, const BurstTechnique& technique) {
  const Attack& lunge = technique.lunge;
  pose_and_step(actor, lunge);
  play_cues(actor, lunge.cues, ATTACK_CUES);
  play_swings(actor, lunge.swings, ATTACK_SWINGS);
  const Burst& burst = g_technique_step >= technique.strong_from ? technique.strong : technique.plain;
  play_swings(actor, burst.swings, BURST_SWINGS);
  // Takes the time from the end of the lunge at 85 straight to 90, skipping the animation between.
  // Repeats never meet this window again because they restart at 92.
  play_jumps(actor, lunge);
  // Tested before chain_attack: chaining also opens at 98, so returning here keeps a follow-up
  // from replacing the remaining bursts.
  if (actor->anim_time >= 98 && g_technique_step < technique.repeats) {
    g_technique_step += 1;
    actor->anim_time = 92;
    return true;
  }
  if (!chain_attack(actor, lunge)) end_attack(actor, lunge);
  return true;
}

// ---- ACTION_AUTO_COMBO: thirteen swings counted by g_technique_step ----

struct AutoSwing {
  // Added to the 0.1 of AUTO_BASE on each call, so a row with 0.15 runs at 0.25 a step before its
  // swing's own extra.
  double extra_base;
  Cue sound;
  Swing swing;
  double last;  // at it the next swing starts
};

// Rows are reused by several steps. Row 4 repeats the opening lunge but moves 0.05 instead of 0.3,
// so the later lunges carry the hero less far.
constexpr AutoSwing AUTO_SWINGS[] = {
    // 0: the opening Z lunge
    {0.15, swing_sound(span(81, 81.5)),
     {.window = span(81, 89), .extra = 0.4, .move = 0.3, .hand = HAND_LEFT,
      .parts = {{span(81, 85), 1, POWER_THRUST, 1.5, HIT_HEAVY_FLINCH}}},
     90},
    // 1: X slash
    {0, swing_sound(span(101, 101.13)),
     {.window = span(101, 103), .extra = 0.1, .hand = HAND_RIGHT,
      .parts = {{span(102, 102.5), 1, POWER_SLASH, 1, HIT_HEAVY_FLINCH}}},
     104},
    // 2: X Z slash
    {0.15, swing_sound(span(141, 141.22)),
     {.window = span(141, 144), .move = 0.05, .hand = HAND_LEFT,
      .parts = {{span(141, 143.5), 1, POWER_SLASH, 0.8, HIT_HEAVY_FLINCH}}},
     147},
    // 3: X Z X slash
    {0, swing_sound(span(147, 147.3)),
     {.window = span(147, 150), .extra = 0.15, .move = 0.05, .hand = HAND_RIGHT,
      .parts = {{span(147, 149.5), 1, POWER_SLASH, 1.1, HIT_HEAVY_FLINCH}}},
     150},
    // 4: Z lunge
    {0.15, swing_sound(span(81, 81.5)),
     {.window = span(81, 89), .extra = 0.4, .move = 0.05, .hand = HAND_LEFT,
      .parts = {{span(81, 85), 1, POWER_THRUST, 1.5, HIT_HEAVY_FLINCH}}},
     90},
    // 5: X X slash
    {0, swing_sound(span(104, 104.13)),
     {.window = span(104, 106), .extra = 0.1, .move = 0.05, .hand = HAND_RIGHT,
      .parts = {{span(104.5, 105.5), 1, POWER_SLASH, 0.8, HIT_HEAVY_FLINCH}}},
     106},
};

struct AutoStep {
  int swing;   // row of AUTO_SWINGS
  // Kept apart from the row because the same swing has different successors: row 5 goes on to 101
  // at step 5 and to 160, the launching slash, at step 10. It must not lie beyond the next row's
  // swing window.
  double next; // start of the next swing
};
// Steps 0 to 10; steps 11 and 12 are the launching slash.
constexpr AutoStep AUTO_STEPS[] = {{0, 101}, {1, 140}, {2, 147}, {3, 80},  {4, 104}, {5, 101},
                                   {1, 140}, {2, 147}, {3, 80},  {4, 104}, {5, 160}};
// Must equal the number of rows in AUTO_STEPS, since it is also the bound that keeps
// action_auto_combo inside that table.
constexpr std::int32_t AUTO_SLASH_FIRST = 11;
constexpr std::int32_t AUTO_SLASH_LAST = 12;

constexpr Attack AUTO_BASE = {.base = 0.1};
constexpr Attack AUTO_SLASH = {.base = 0.1,
                               .cues = {effect(span(160.6, 160.8), EFFECT_BLADE_LIGHT), swing_sound(span(162, 162.4))}};

bool play_auto_slash(Actor* actor) {
  float left = actor->anim_time;
  pose_and_step(actor, AUTO_SLASH);
  // Uses the time from before the step, so the call that crosses 161 still moves by 0.1 and the
  // following ones by 0.15. From 160.95 the clock goes to 161.05 and then to 161.2.
  if (!(left < 161)) actor->anim_time += 0.05;
  play_cues(actor, AUTO_SLASH.cues, ATTACK_CUES);
  bool first = g_technique_step == AUTO_SLASH_FIRST;
  play_swings(actor, LAUNCHING_SLASH[first ? 0 : 1], SLASH_SWINGS);
  if (actor->anim_time >= LAUNCHING_SLASH_END) {
    if (first) {
      g_technique_step = AUTO_SLASH_LAST;
      // Going back to 160 replays the effect at 160.6 and the sound at 162 for the second slash.
      actor->anim_time = 160;
    } else {
      g_technique_step = 0;
      end_action(actor, true);
    }
  }
  return true;
}

}  // namespace

bool action_blue_impact(Actor* actor) { return play_attack(actor, BLUE_IMPACT); }
bool action_idual_song(Actor* actor) { return play_attack(actor, IDUAL_SONG); }
bool action_slash_beat(Actor* actor) { return play_attack(actor, SLASH_BEAT); }
bool action_holy_wind(Actor* actor) { return play_attack(actor, HOLY_WIND); }
bool action_froze_seal(Actor* actor) { return play_attack(actor, FROZE_SEAL); }
bool action_ice_trouble(Actor* actor) { return play_attack(actor, ICE_TROUBLE); }
bool action_thoth_hermes(Actor* actor) { return play_attack(actor, THOTH_HERMES); }
bool action_dragon_tail(Actor* actor) { return play_attack(actor, DRAGON_TAIL); }

// Runs the launching slash twice, with the step choosing the row of LAUNCHING_SLASH. Chaining is
// tried before the end test and opens at 166 in either pass, so a follow-up after the first slash
// skips the second.
bool action_ghost_feet(Actor* actor) {
  pose_and_step(actor, GHOST_FEET);
  play_cues(actor, GHOST_FEET.cues, ATTACK_CUES);
  play_swings(actor, LAUNCHING_SLASH[g_technique_step == 0 ? 0 : 1], SLASH_SWINGS);
  if (chain_attack(actor, GHOST_FEET)) return true;
  if (actor->anim_time >= LAUNCHING_SLASH_END) {
    if (g_technique_step == 0) {
      g_technique_step = 1;
      actor->anim_time = 160;
    } else {
      g_technique_step = 0;
      end_action(actor, true);
    }
  }
  return true;
}

bool action_heart_through(Actor* actor) {
  pose_and_step(actor, HEART_THROUGH);
  if (g_technique_step == 0) {
    play_cues(actor, HEART_THROUGH_WIND_UP, std::size(HEART_THROUGH_WIND_UP));
    // The wind-up lies later in the animation than the lunge, so the clock is set back from 138 to
    // 131. Returning at once leaves the lunge's sound and swing to the next call.
    if (actor->anim_time >= 138) {
      g_technique_step = 1;
      actor->anim_time = 131;
      return true;
    }
  }
  play_cues(actor, HEART_THROUGH.cues, ATTACK_CUES);
  play_swings(actor, HEART_THROUGH.swings, ATTACK_SWINGS);
  // The step test matters because the wind-up passes 137 as well; without it the action would end
  // before the lunge.
  if (g_technique_step == 1 && actor->anim_time >= 137) {
    g_technique_step = 0;
    end_action(actor, true);
  }
  return true;
}

bool action_sound_speed(Actor* actor) { return play_bursts(actor, SOUND_SPEED); }
bool action_last_greave(Actor* actor) { return play_bursts(actor, LAST_GREAVE); }

bool action_auto_combo(Actor* actor) {
  // Has to precede the table lookup: steps 11 and 12 have no row in AUTO_STEPS.
  if (g_technique_step >= AUTO_SLASH_FIRST) return play_auto_slash(actor);
  const AutoStep& step = AUTO_STEPS[g_technique_step];
  const AutoSwing& swing = AUTO_SWINGS[step.swing];
  pose_and_step(actor, AUTO_BASE);
  // Comes before the cues and the swing so that their windows are tested against the full step.
  actor->anim_time += swing.extra_base;
  play_cues(actor, &swing.sound, 1);
  play_swings(actor, &swing.swing, 1);
  // The new time is assigned and not added, which drops any overshoot and starts each swing at the
  // same point. Step 0, for example, ends at 90 and continues as step 1 at 101. No chain is tried
  // here, so the combo runs on by itself through the launching slash.
  if (actor->anim_time >= swing.last) {
    g_technique_step += 1;
    actor->anim_time = step.next;
  }
  return true;
}
