/*
 * Plays the nine two-button techniques and the item use from constant tables, one per action,
 * which the action functions hand to play_attack along with the actor. A table is laid out on the
 * animation's key times: how far time steps per tick, when cues fire, when a swing moves and hits,
 * when a follow-up may chain, and where it ends. The techniques form three sets of three, with
 * own_charge running from CHARGE_XZ_1 to CHARGE_XZ_3 in each. Since time moves in discrete steps,
 * a cue window must be wider than the step taken there, or a tick can jump over it.
 */
#include "game/two_button_techniques.h"

#include "game/attack_buttons.h"
#include "game/combo_steps.h"
#include "game/effects.h"
#include "game/hits.h"

namespace {

// Inside the swing, time advances 0.07 + 0.06 = 0.13 a tick, so the 0.2 wide sound window cannot
// be skipped. The hit stops at 223 while the movement runs on to 223.5, where chaining opens.
constexpr Attack DOUBLE_SHOCK = {
    .base = 0.07,
    .cues = {flash(span(220, 220.1)), swing_sound(span(222, 222.2))},
    .swings = {{.window = span(222, 223.5), .extra = 0.06, .move = 0.1, .movement = MOVE_IN_PART, .hand = HAND_BOTH,
                .parts = {{span(222, 223), 1.5, POWER_SUMMED, 1, HIT_KNOCK_DOWN_FORWARD}}}},
    .chain = from_on(223.5),
    .own_charge = CHARGE_XZ_1,
    .end = 224};

constexpr Attack CROSS_SHOCK = {
    .base = 0.05,
    .steps = {{from_on(203), 0.05}},
    .cues = {flash(span(200, 200.1)), swing_sound(span(201, 201.2))},
    .swings = {{.window = span(201, 203), .extra = 0.07, .move = 0.3, .movement = MOVE_IN_PART, .hand = HAND_BOTH,
                .parts = {{span(201, 202.5), 1, POWER_SUMMED, 1, HIT_BLOW_AWAY}}}},
    .chain = from_on(203),
    .own_charge = CHARGE_XZ_2,
    .end = 205};

// Six spins, each hitting with both blades, each blade with its own sword.
constexpr HitPart spin(KeyRange range) { return {range, 0.5, POWER_SLASH, 0.7, HIT_LAUNCH}; }
// Each spin's hit window is paired with a sound cue that opens at the same key, from 207 to 217 in
// twos; shift both together. The gaps between the windows keep the spins apart as separate hits.
// At 0.09 + 0.08 = 0.17 a tick, the 0.2 wide cues are still met.
constexpr Attack LAST_TORNADO = {
    .base = 0.09,
    .steps = {{from_on(218.5), -0.03}},
    .cues = {flash(span(205, 205.1)), swing_sound(between(207, 207.2)), swing_sound(between(209, 209.2)),
             swing_sound(between(211, 211.2)), swing_sound(between(213, 213.2)), swing_sound(between(215, 215.2)),
             swing_sound(between(217, 217.2))},
    .swings = {{.window = span(207, 218), .extra = 0.08, .hand = HAND_BOTH,
                .parts = {spin(between(207, 208)), spin(between(209, 210)), spin(between(211, 212)),
                          spin(between(213, 214)), spin(between(215, 216)), spin(between(217, 217.5))}}},
    .chain = from_on(218.5),
    .own_charge = CHARGE_XZ_3,
    .end = 219};

// Two smokes start in the same window, the second taking the id right after EFFECT_BLADE_SMOKE, so
// those two ids must stay adjacent.
constexpr Attack JAIL_BLAZE = {
    .base = 0.05,
    .steps = {{from_on(203), 0.05}},
    .cues = {flash(span(200, 200.1)), effect(span(200.8, 201), EFFECT_BLADE_SMOKE),
             effect(span(200.8, 201), EFFECT_BLADE_SMOKE + 1)},
    .swings = {{.window = span(201, 203), .extra = 0.07, .move = 0.1, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(201, 202.5), 1, POWER_SUMMED, 1, HIT_BLOW_AWAY, ELEMENT_FIRE}}}},
    .chain = from_on(203),
    .own_charge = CHARGE_XZ_1,
    .end = 205};

// The second swing lists no hit parts: from 165 to 166 it only adds time and movement, and
// chaining waits until it is over.
constexpr Attack DANCE_BLAZE = {
    .base = 0.1,
    .base_limit = 161,
    .base_limit_below = true,
    .base_after = 0.15,
    .cues = {flash(between(160, 160.2)), effect(span(161.2, 161.4), EFFECT_BLADE_SMOKE),
             lone_effect(span(162.2, 162.5), EFFECT_FIRE_STREAM)},
    .swings = {{.window = span(162, 165), .extra = 0.15, .move = 0.15, .hand = HAND_RIGHT,
                .parts = {{span(162, 164.5), 1, POWER_SUMMED, 1, HIT_LAUNCH, ELEMENT_FIRE}}},
               {.window = span(165, 166), .extra = 0.05, .move = 0.1}},
    .chain = from_on(166),
    .own_charge = CHARGE_XZ_2,
    .end = 169};

// The pose is held while the pillar burns: the time goes back almost as far as it steps.
constexpr Attack JUDGE_BLAZE = {
    .base = 0.05,
    .steps = {{from_on(229), 0.05}},
    .cues = {flash(span(224, 224.1)), lone_effect(span(226.5, 226.6), EFFECT_FIRE_PILLAR)},
    .swings = {{.window = span(227, 228), .extra = -0.045}},
    .chain = from_on(229),
    .own_charge = CHARGE_XZ_3,
    .end = 230};

// The swing steps 0.04 + 0.15 = 0.19 a tick, barely less than the 0.2 wide effect window; a larger
// extra could make the light fail to appear.
constexpr Attack CLIMB_LIGHT = {
    .base = 0.04,
    .cues = {flash(span(187, 187.1)), lone_effect(span(188.5, 188.7), EFFECT_CLIMB_LIGHT)},
    .swings = {{.window = span(188, 189.2), .extra = 0.15, .move = 0.05, .movement = MOVE_IN_PART, .hand = HAND_LEFT,
                .parts = {{span(188, 189), 1, POWER_SLASH, 0.5, HIT_STUN}}}},
    .chain = from_on(189.2),
    .own_charge = CHARGE_XZ_1,
    .end = 190};

// The hit closes at 222.5, before take_back at 222.7, and chaining opens at 223.2, just after the
// swing window ends.
constexpr Attack BLOW_LIGHT = {
    .base = 0.04,
    .cues = {flash(span(220, 220.1)), lone_effect(span(222.3, 222.5), EFFECT_BLOW_LIGHT)},
    .swings = {{.window = span(221, 223), .extra = 0.1, .take_back = 222.7, .move = 0.1, .movement = MOVE_IN_PART,
                .hand = HAND_LEFT, .parts = {{span(221, 222.5), 1, POWER_SUMMED, 1, HIT_KNOCK_DOWN_FORWARD}}}},
    .chain = from_on(223.2),
    .own_charge = CHARGE_XZ_2,
    .end = 224};

// The same hold as JUDGE_BLAZE but shorter: time nets 0.05 - 0.035 = 0.015 a tick, so keys 227 to
// 228 last about 67 ticks against about 200 there.
constexpr Attack JUDGE_LIGHT = {
    .base = 0.05,
    .steps = {{from_on(229), 0.05}},
    .cues = {flash(span(224, 224.1)), lone_effect(span(226.5, 226.6), EFFECT_JUDGE_LIGHT)},
    .swings = {{.window = span(227, 228), .extra = -0.035}},
    .chain = from_on(229),
    .own_charge = CHARGE_XZ_3,
    .end = 230};

// The pending item is applied once: applying clears it, so a second tick in the window finds none.
constexpr Attack USE_ITEM = {
    .base = 0.04,
    .cues = {flash(span(187, 187.1)), {span(188.5, 188.7), CUE_ITEM}},
    .swings = {{.window = span(188, 188.9), .extra = 0.15}},
    .end = 190};

}  // namespace

bool action_double_shock(Actor* actor) { return play_attack(actor, DOUBLE_SHOCK); }
bool action_last_tornado(Actor* actor) { return play_attack(actor, LAST_TORNADO); }
bool action_cross_shock(Actor* actor) { return play_attack(actor, CROSS_SHOCK); }
bool action_jail_blaze(Actor* actor) { return play_attack(actor, JAIL_BLAZE); }
bool action_dance_blaze(Actor* actor) { return play_attack(actor, DANCE_BLAZE); }
bool action_judge_blaze(Actor* actor) { return play_attack(actor, JUDGE_BLAZE); }
bool action_climb_light(Actor* actor) { return play_attack(actor, CLIMB_LIGHT); }
bool action_blow_light(Actor* actor) { return play_attack(actor, BLOW_LIGHT); }
bool action_judge_light(Actor* actor) { return play_attack(actor, JUDGE_LIGHT); }
// Unlike the techniques, its table sets neither a chain window nor an own charge, and its swing
// carries no hit parts.
bool action_use_item(Actor* actor) { return play_attack(actor, USE_ITEM); }
