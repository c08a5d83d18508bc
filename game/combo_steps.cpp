/*
 * Plays one tick of a sword attack from a table row holding its timings, sounds, hits and moves.
 * The actor's anim_time is the shared clock: play_attack poses the model, advances the clock, then
 * lets cues, swings and jumps act in that order, each seeing the time the one before left. The
 * tick closes by chaining into a charged attack, by returning the actor to idle, or by leaving the
 * attack running. The action functions at the end find their row by the action's number, so the
 * rows of both tables must follow the order of the action values.
 */
#include "game/combo_steps.h"

#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/effects.h"
#include "game/hits.h"
#include "game/new_game.h"
#include "game/pickups.h"
#include "game/resources.h"
#include "game/techniques.h"
#include "host/scene/scene.h"
#include "platform/sound.h"

namespace {

// The swords come from g_item_data, whichever actor swings. POWER_SUMMED adds the slash power of
// both blades and so ignores the hand. The hand must be a single one: HAND_BOTH would count as
// left here, which is why hit_with splits it into two calls.
float hit_power(Hand hand, const HitPart& part) {
  const SwordRow& right = g_sword_table[g_item_data.right_sword];
  const SwordRow& left = g_sword_table[g_item_data.left_sword];
  const SwordRow& own = hand == HAND_RIGHT ? right : left;
  switch (part.power) {
    case POWER_THRUST: return own.thrust_power * part.factor;
    case POWER_SUMMED: return (right.slash_power + left.slash_power) * part.factor;
    case POWER_SLASH: break;
  }
  return own.slash_power * part.factor;
}

// Both hands swing the right blade first.
void hit_with(const Actor* actor, Hand hand, const HitPart& part) {
  if (hand == HAND_RIGHT || hand == HAND_BOTH)
    hit_enemies(actor->right_weapon_frame, part.reach, hit_power(HAND_RIGHT, part), part.type, part.element);
  if (hand == HAND_LEFT || hand == HAND_BOTH)
    hit_enemies(actor->left_weapon_frame, part.reach, hit_power(HAND_LEFT, part), part.type, part.element);
}

// A call that cannot hit but turns the blade's contact latch over.
void latch_call(const Actor* actor, Hand hand) {
  if (hand == HAND_RIGHT || hand == HAND_BOTH)
    hit_enemies(actor->right_weapon_frame, HIT_NO_REACH, 0, HIT_FLINCH, ELEMENT_NONE);
  if (hand == HAND_LEFT || hand == HAND_BOTH)
    hit_enemies(actor->left_weapon_frame, HIT_NO_REACH, 0, HIT_FLINCH, ELEMENT_NONE);
}

// The frame is its own reference, so the offset follows the way the actor faces, with -z as
// forward. A negative distance steps back, as the -0.01 moves between thrusts do. Only the frame
// is moved; actor->position is not written here.
void move_forward(Actor* actor, double distance) {
  actor->frame->set_position(actor->frame, {0, 0, static_cast<float>(-distance)});
}

}  // namespace

// Each end of a range is open or closed by its own flag, so two ranges can meet at one time value
// with both, one or neither of them holding it.
bool in_range(const KeyRange& range, float time) {
  bool low = range.above ? time > range.from : time >= range.from;
  bool high = range.below ? time < range.to : time <= range.to;
  return low && high;
}

void pose_and_step(Actor* actor, const Attack& attack) {
  // The pose uses the time before this tick's advance, while everything after it in the tick works
  // with the advanced time.
  actor->anim_set->set_time(actor->anim_time);
  float left = actor->anim_time;
  // The old time decides which base step applies. ACTION_Z_COMBO_2 takes 0.1 up to and including
  // 92 and 0.2 beyond it; with base_limit_below set, the limit itself already gets base_after.
  bool within = attack.base_limit_below ? left < attack.base_limit : left <= attack.base_limit;
  actor->anim_time += within ? attack.base : attack.base_after;
  // Further steps are tested against the running time, so one that applies can bring the next into
  // range or carry the time past it.
  for (const FurtherStep& step : attack.steps)
    if (in_range(step.range, actor->anim_time)) actor->anim_time += step.step;
}

// Nothing remembers that a cue has fired: it fires on each tick that finds the time in its range.
// A range must therefore be narrower than one tick's advance to sound once. In ACTION_Z_COMBO_1,
// base 0.06 and the swing's extra 0.46 make 0.52, more than the 0.5 from 81 to 81.5.
void play_cues(Actor* actor, const Cue* cues, int count) {
  for (int n = 0; n < count; ++n) {
    const Cue& cue = cues[n];
    if (cue.kind == CUE_NONE || !in_range(cue.range, actor->anim_time)) continue;
    switch (cue.kind) {
      case CUE_SOUND: play_sound(cue.id); break;
      case CUE_FLASH:
        start_effect(EFFECT_CHARGE_AURA);
        start_effect(EFFECT_BURST);
        break;
      case CUE_EFFECT: start_effect(cue.id); break;
      case CUE_LONE_EFFECT:
        start_effect_unless_built(cue.id);
        break;
      case CUE_ITEM: apply_pending_item(); break;
      case CUE_NONE: break;
    }
  }
}

void play_swings(Actor* actor, const Swing* swings, int count) {
  // A reference, so the extra time one swing adds counts at once for the windows of the swings
  // after it.
  float& time = actor->anim_time;
  for (int n = 0; n < count; ++n) {
    const Swing& swing = swings[n];
    if (!in_range(swing.window, time)) continue;
    if (swing.movement == STEP_IN_PART) {
      // This kind looks for its part before any extra is added. Only the first part that holds the
      // time strikes, and without one neither the clock nor the frame moves.
      const HitPart* met = nullptr;
      for (const HitPart& part : swing.parts)
        if (!met && in_range(part.range, time)) met = &part;
      if (met) {
        time += swing.extra;
        move_forward(actor, swing.move);
        hit_with(actor, swing.hand, *met);
      } else {
        latch_call(actor, swing.hand);
      }
      continue;
    }
    double extra = time > swing.extra_limit ? swing.extra_after : swing.extra;
    time += extra;
    // Extra time that would reach take_back is undone whole, not cut short, so the swing goes on
    // at the base step alone from there.
    if (time >= swing.take_back) time -= extra;
    if (swing.movement == MOVE_WHOLE) move_forward(actor, swing.move);
    bool met = false;
    // The parts are tested at the time after the extra, so the tick that enters the window can
    // already be past the start of a part. Every part that holds the time strikes, but
    // MOVE_IN_PART steps forward once however many do.
    for (const HitPart& part : swing.parts) {
      if (!in_range(part.range, time)) continue;
      if (!met && swing.movement == MOVE_IN_PART) move_forward(actor, swing.move);
      met = true;
      hit_with(actor, swing.hand, part);
    }
    // A tick in the window that strikes with no part still makes a call for the swing's hand, so
    // the blade's latch is turned over between strikes as well.
    if (!met) latch_call(actor, swing.hand);
  }
}

// Neighbouring attacks share one timeline, and a jump leads over the stretch that belongs to the
// next. ACTION_X_COMBO_1 plays from 100 to 103, where ACTION_X_COMBO_2 begins, and goes on at 116
// until its end at 118. Jumps are tested in order against the time as already changed.
void play_jumps(Actor* actor, const Attack& attack) {
  for (const Jump& jump : attack.jumps)
    if (in_range(jump.range, actor->anim_time)) actor->anim_time = jump.to;
}

bool chain_attack(Actor* actor, const Attack& attack) {
  std::int32_t charge = actor->pending_charge;
  // A pending charge equal to the attack's own does not chain, so an attack cannot restart itself
  // this way.
  if (!in_range(attack.chain, actor->anim_time) || charge <= 0 || charge == attack.own_charge) return false;
  if (attack.chain_x_only && charge >= CHARGE_Z_1 && charge <= CHARGE_Z_3) return false;
  // The step is cleared before the new attack starts, so whatever start_charged_attack does with
  // it is not wiped afterwards.
  if (attack.resets_technique_step) g_technique_step = 0;
  start_charged_attack(actor);
  return true;
}

// Emptying the queue drops the button presses still waiting in it. With clears_charge false, as in
// all the combo steps, a pending charge outlives the attack and is still there when the actor is
// idle.
void end_action(Actor* actor, bool clears_charge) {
  actor->action = ACTION_IDLE;
  actor->anim_time = 1;
  for (std::int32_t& entry : actor->attack_queue) entry = ATTACK_QUEUE_EMPTY;
  if (clears_charge) actor->pending_charge = CHARGE_NONE;
}

// Returns true only on the tick that ends the attack. The end is tested after the jumps, so a jump
// to or past it would finish the attack in the same tick.
bool end_attack(Actor* actor, const Attack& attack) {
  if (actor->anim_time < attack.end) return false;
  if (attack.resets_technique_step) g_technique_step = 0;
  end_action(actor, attack.clears_charge);
  return true;
}

bool play_attack(Actor* actor, const Attack& attack) {
  pose_and_step(actor, attack);
  play_cues(actor, attack.cues, ATTACK_CUES);
  play_swings(actor, attack.swings, ATTACK_SWINGS);
  play_jumps(actor, attack);
  // A chained attack must skip the end test: end_action would put ACTION_IDLE over the action just
  // started. The return value says nothing about an ending; it is true on every tick.
  if (!chain_attack(actor, attack)) end_attack(actor, attack);
  return true;
}

namespace {

// The combo steps, by action from ACTION_Z_COMBO_1.
constexpr Attack COMBO_STEPS[] = {
    // ACTION_Z_COMBO_1, from 80
    {.base = 0.06,
     .cues = {swing_sound(span(81, 81.5))},
     .swings = {{.window = span(81, 89), .extra = 0.46, .move = 0.1, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                 .parts = {{span(81, 83), 1, POWER_THRUST, 1, HIT_HEAVY_FLINCH}}}},
     .end = 90,
     .clears_charge = false},
    // ACTION_Z_COMBO_2, from 91: three thrusts, stepping back between them
    {.base = 0.1,
     .base_limit = 92,
     .base_after = 0.2,
     .cues = {swing_sound(between(92, 92.2)), swing_sound(between(94, 94.2)), swing_sound(between(96, 96.2))},
     .swings = {{.window = between(91, 92), .move = -0.01, .hand = HAND_LEFT},
                {.window = span(92, 93), .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(92, 93), 0, POWER_THRUST, 0.6, HIT_HEAVY_FLINCH}}},
                {.window = between(93, 94), .move = -0.01, .hand = HAND_LEFT},
                {.window = span(94, 95), .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(94, 95), 0, POWER_THRUST, 0.6, HIT_HEAVY_FLINCH}}},
                {.window = between(95, 96), .move = -0.01, .hand = HAND_LEFT},
                {.window = span(96, 97), .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(96, 97), 0, POWER_THRUST, 0.6, HIT_HEAVY_FLINCH}}},
                {.window = above(97), .move = -0.01, .hand = HAND_LEFT}},
     .end = 100,
     .clears_charge = false},
    // ACTION_Z_COMBO_3, from 80
    {.base = 0.07,
     .cues = {swing_sound(span(81, 81.5))},
     .swings = {{.window = span(81, 89), .extra = 0.4, .move = 0.2, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                 .parts = {{span(81, 85), 0, POWER_THRUST, 1.5, HIT_KNOCK_DOWN_FORWARD}}}},
     .end = 90,
     .clears_charge = false},
    // ACTION_X_COMBO_1, from 100
    {.base = 0.07,
     .steps = {{from_on(103), 0.05}},
     .cues = {swing_sound(span(101, 101.13))},
     .swings = {{.window = span(101, 103), .extra = 0.1, .move = 0.1, .hand = HAND_RIGHT,
                 .parts = {{span(102, 102.5), 1, POWER_SLASH, 1, HIT_FLINCH}}}},
     .jumps = {{span(103, 110), 116}},
     .end = 118,
     .clears_charge = false},
    // ACTION_X_COMBO_2, from 103
    {.base = 0.07,
     .cues = {swing_sound(span(104, 104.13))},
     .swings = {{.window = span(104, 106), .extra = 0.1, .move = 0.1, .hand = HAND_RIGHT,
                 .parts = {{span(104.5, 105.5), 1, POWER_SLASH, 0.8, HIT_FLINCH}}}},
     .jumps = {{span_below(106, 110), 119}},
     .end = 120,
     .clears_charge = false},
    // ACTION_X_COMBO_3, from 106
    {.base = 0.07,
     .steps = {{from_on(121), 0.05}},
     .cues = {swing_sound(span(107, 107.2))},
     .swings = {{.window = span(107, 109), .extra = 0.1, .move = 0.1, .hand = HAND_RIGHT,
                 .parts = {{span(107.8, 108.8), 1, POWER_SLASH, 0.8, HIT_FLINCH}}}},
     .jumps = {{span_below(109, 115), 121}},
     .end = 124,
     .clears_charge = false},
    // ACTION_X_COMBO_4, from 109
    {.base = 0.09,
     .cues = {swing_sound(span(110.5, 110.7))},
     .swings = {{.window = span(110.5, 113), .extra = 0.11, .move = 0.1, .hand = HAND_RIGHT,
                 .parts = {{span(110.5, 112.5), 1, POWER_SLASH, 1.3, HIT_KNOCK_DOWN}}}},
     .end = 115,
     .clears_charge = false},
    // ACTION_ZZX_FINISHER, from 130
    {.base = 0.05,
     .cues = {swing_sound(span(131, 131.4))},
     .swings = {{.window = span(131, 135), .extra = 0.3, .move = 0.2, .hand = HAND_RIGHT,
                 .parts = {{span(131, 134.5), 1, POWER_THRUST, 2, HIT_BLOW_AWAY}}}},
     .end = 137,
     .clears_charge = false},
    // ACTION_XZ_COMBO, from 140
    {.base = 0.08,
     .cues = {swing_sound(span(141, 141.22))},
     .swings = {{.window = span(141, 144), .extra = 0.15, .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(141, 143.5), 1, POWER_SLASH, 0.8, HIT_FLINCH}}}},
     .jumps = {{span_below(144, 150), 154}},
     .end = 156,
     .clears_charge = false},
    // ACTION_XZX_FINISHER, from 144
    {.base = 0.15,
     .cues = {swing_sound(span(147, 147.3))},
     .swings = {{.window = span(147, 150), .extra = 0.15, .move = 0.05, .hand = HAND_RIGHT,
                 .parts = {{span(147, 149.5), 1, POWER_SLASH, 1.1, HIT_LAUNCH}}}},
     .end = 153,
     .clears_charge = false},
};

// The charged attacks, by action from ACTION_CIRCUIT_ERROR.
constexpr Attack CHARGED_ATTACKS[] = {
    // ACTION_CIRCUIT_ERROR, from 80
    {.base = 0.07,
     .cues = {swing_sound(span(81, 81.5))},
     .swings = {{.window = span(81, 89), .extra = 0.42, .move = 0.4, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                 .parts = {{span(81, 85), 1, POWER_THRUST, 1.5, HIT_KNOCK_DOWN_FORWARD}}}},
     .chain = from_on(89),
     .own_charge = CHARGE_Z_1,
     .end = 90},
    // ACTION_MAD_GALE, from 80: a lunge, then three thrusts stepping back between them
    {.base = 0.18,
     .cues = {swing_sound(span(81, 81.5)), swing_sound(between(92, 92.2)), swing_sound(between(94, 94.2)),
              swing_sound(between(96, 96.2))},
     .swings = {{.window = span(81, 85), .extra = 0.4, .move = 0.1, .hand = HAND_LEFT,
                 .parts = {{span(81, 85), 1, POWER_THRUST, 0.5, HIT_HEAVY_FLINCH}}},
                {.window = between(91, 92), .move = -0.01, .hand = HAND_LEFT},
                {.window = span(92, 93), .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(92, 93), 1, POWER_THRUST, 0.5, HIT_HEAVY_FLINCH}}},
                {.window = between(93, 94), .move = -0.01, .hand = HAND_LEFT},
                {.window = span(94, 95), .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(94, 95), 1, POWER_THRUST, 0.5, HIT_HEAVY_FLINCH}}},
                {.window = between(95, 96), .move = -0.01, .hand = HAND_LEFT},
                {.window = span(96, 97), .move = 0.05, .hand = HAND_LEFT,
                 .parts = {{span(96, 97), 1, POWER_THRUST, 1, HIT_KNOCK_DOWN_FORWARD}}},
                {.window = above(97), .move = -0.01, .hand = HAND_LEFT}},
     .jumps = {{span_below(85, 90), 90}},
     .chain = from_on(98),
     .own_charge = CHARGE_Z_2,
     .end = 100,
     .resets_technique_step = true},
    // ACTION_GHOST_DANCE, from 160
    {.base = 0.1,
     .base_limit = 161,
     .base_limit_below = true,
     .base_after = 0.15,
     .cues = {swing_sound(span(162, 162.4))},
     .swings = {{.window = span(162, 165), .extra = 0.15, .move = 0.15, .hand = HAND_RIGHT,
                 .parts = {{span(162, 164.5), 1, POWER_SLASH, 1.2, HIT_LAUNCH}}},
                {.window = span(165, 166), .extra = 0.05, .move = 0.1}},
     .chain = from_on(166),
     .own_charge = CHARGE_X_1,
     .end = 169},
    // ACTION_HELLS_SPIN, from 170: two touching windows
    {.base = 0.1,
     .cues = {swing_sound(span(173, 173.3)), swing_sound(span(175, 175.3))},
     .swings = {{.window = span(173, 175), .extra = 0.15, .move = 0.3, .hand = HAND_RIGHT,
                 .parts = {{span(173, 174.5), 1, POWER_SLASH, 1.1, HIT_FLINCH}}},
                {.window = span(175, 178), .extra = 0.05, .move = 0.1, .hand = HAND_RIGHT,
                 .parts = {{span(175, 177.5), 1, POWER_SLASH, 1.4, HIT_KNOCK_DOWN}}}},
     .chain = from_on(178.5),
     .own_charge = CHARGE_X_2,
     .end = 179},
};

// No bounds are checked. The action must lie from ACTION_Z_COMBO_1 to ACTION_XZX_FINISHER, and a
// row added or moved without the matching action value would make the later actions play the wrong
// attack.
bool play_step(Actor* actor, std::int32_t action) { return play_attack(actor, COMBO_STEPS[action - ACTION_Z_COMBO_1]); }
bool play_charged(Actor* actor, std::int32_t action) {
  // The same lookup, counted from ACTION_CIRCUIT_ERROR; its last row belongs to ACTION_HELLS_SPIN.
  return play_attack(actor, CHARGED_ATTACKS[action - ACTION_CIRCUIT_ERROR]);
}

}  // namespace

bool action_z_combo_1(Actor* actor) { return play_step(actor, ACTION_Z_COMBO_1); }
// Each thrust has factor 0.6, so three that land once each add up to 1.8 times the left sword's
// thrust power.
bool action_z_combo_2(Actor* actor) { return play_step(actor, ACTION_Z_COMBO_2); }
bool action_z_combo_3(Actor* actor) { return play_step(actor, ACTION_Z_COMBO_3); }
bool action_x_combo_1(Actor* actor) { return play_step(actor, ACTION_X_COMBO_1); }
bool action_x_combo_2(Actor* actor) { return play_step(actor, ACTION_X_COMBO_2); }
bool action_x_combo_3(Actor* actor) { return play_step(actor, ACTION_X_COMBO_3); }
bool action_x_combo_4(Actor* actor) { return play_step(actor, ACTION_X_COMBO_4); }
// The hand and the kind of power are independent: this right-hand blow takes twice the right
// sword's thrust power, not its slash power.
bool action_zzx_finisher(Actor* actor) { return play_step(actor, ACTION_ZZX_FINISHER); }
// The jump from 144 to 154 leads over the stretch from 144 to 153 that action_xzx_finisher plays.
bool action_xz_combo(Actor* actor) { return play_step(actor, ACTION_XZ_COMBO); }
// The wind-up from 144 to the swing at 147 takes about 20 ticks at 0.15 each.
bool action_xzx_finisher(Actor* actor) { return play_step(actor, ACTION_XZX_FINISHER); }
// Chaining opens at 89 and the attack ends at 90, so at 0.07 a tick another charge has about 14
// ticks to take over.
bool action_circuit_error(Actor* actor) { return play_charged(actor, ACTION_CIRCUIT_ERROR); }
// The lunge and the thrusts have factors 0.5, 0.5, 0.5 and 1, or 2.5 times the thrust power if
// each lands once. Between them the clock jumps from 85 to 90.
bool action_mad_gale(Actor* actor) { return play_charged(actor, ACTION_MAD_GALE); }
// From 160 the clock takes 0.1 a tick while below 161, then 0.15. The second swing, from 165 to
// 166, lists no parts and serves to carry the actor on.
bool action_ghost_dance(Actor* actor) { return play_charged(actor, ACTION_GHOST_DANCE); }
// Where the windows touch, one tick can run both swings: at 174.9, an extra of 0.15 gives 175.05,
// past the first part, and the second swing takes over from there at once.
bool action_hells_spin(Actor* actor) { return play_charged(actor, ACTION_HELLS_SPIN); }
