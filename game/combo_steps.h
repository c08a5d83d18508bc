// The hero's combo steps (X and Z taps strung by the combo tree) and the four charged
// attacks of a one-button charge of level 1 or 2; and the swing tables every attack action of
// the hero is written in, with the routine that plays one tick of them.
#pragma once

#include <cstdint>

#include "game/resources.h"

struct Actor;

bool action_z_combo_1(Actor* actor);
bool action_z_combo_2(Actor* actor);
bool action_z_combo_3(Actor* actor);
bool action_x_combo_1(Actor* actor);
bool action_x_combo_2(Actor* actor);
bool action_x_combo_3(Actor* actor);
bool action_x_combo_4(Actor* actor);
bool action_zzx_finisher(Actor* actor);
bool action_xz_combo(Actor* actor);
bool action_xzx_finisher(Actor* actor);
bool action_circuit_error(Actor* actor);
bool action_mad_gale(Actor* actor);
bool action_ghost_dance(Actor* actor);
bool action_hells_spin(Actor* actor);

// ---- Swing tables ----
// Times are keyframes of the hero's animation set. Bounds and steps are double constants: the
// time is a float, each step is added to it on its own and each bound is compared with it
// widened, as the game always did.

constexpr double FOREVER = 1e9;

// A stretch of keyframes; both ends included unless `above` or `below` says otherwise. The
// default stretch holds no time at all.
struct KeyRange {
  double from = 1;
  double to = 0;
  bool above = false;  // from is excluded
  bool below = false;  // to is excluded
};
constexpr KeyRange span(double from, double to) { return {from, to}; }
constexpr KeyRange span_below(double from, double to) { return {from, to, false, true}; }
constexpr KeyRange between(double from, double to) { return {from, to, true, true}; }
constexpr KeyRange from_on(double from) { return {from, FOREVER}; }
constexpr KeyRange above(double from) { return {from, FOREVER, true}; }
bool in_range(const KeyRange& range, float time);

enum Hand : std::uint8_t { HAND_NONE, HAND_RIGHT, HAND_LEFT, HAND_BOTH };

// Where a hit's power comes from: the swinging hand's sword, or both swords' slash summed.
enum PowerSource : std::uint8_t { POWER_SLASH, POWER_THRUST, POWER_SUMMED };

struct HitPart {
  KeyRange range = {};
  float reach = 1;
  PowerSource power = POWER_SLASH;
  double factor = 1;
  std::int32_t type = 0;
  std::int32_t element = 0;
};

// How a swing window moves the hero.
enum Movement : std::uint8_t {
  MOVE_WHOLE,    // forward on every tick of the window
  MOVE_IN_PART,  // forward on the ticks a hit part is met
  STEP_IN_PART,  // the extra step and the move only on ticks whose time, before the extra step,
                 // lies in a hit part; the hit follows on that time
};

constexpr int SWING_PARTS = 6;

// A swing window: tested with the time as it stands, it adds its extra step, moves the hero and
// tests its hit parts with the time after the extra step. Outside every part (or with no part)
// the swinging hand gets the latch call, so the next contact can hit again.
struct Swing {
  KeyRange window = {};
  double extra = 0;
  double extra_limit = FOREVER;  // above it the extra step is extra_after instead
  double extra_after = 0;
  double take_back = FOREVER;    // from this time on the extra step is taken back at once
  double move = 0;               // forward per tick; negative steps back
  Movement movement = MOVE_WHOLE;
  Hand hand = HAND_NONE;         // HAND_NONE: no hit calls at all
  HitPart parts[SWING_PARTS] = {};
};

enum CueKind : std::uint8_t {
  CUE_NONE,
  CUE_SOUND,         // play_sound(id)
  CUE_FLASH,         // the technique flash: the charge aura and the hero's burst
  CUE_EFFECT,        // start effect id, restarting it when it runs
  CUE_LONE_EFFECT,   // start effect id only while its slot has no frame
  CUE_ITEM,          // apply the pending item
};

struct Cue {
  KeyRange range = {};
  CueKind kind = CUE_NONE;
  std::int32_t id = 0;
};

constexpr Cue swing_sound(KeyRange range) { return {range, CUE_SOUND, SOUND_SWING}; }
constexpr Cue flash(KeyRange range) { return {range, CUE_FLASH}; }
constexpr Cue effect(KeyRange range, std::int32_t id) { return {range, CUE_EFFECT, id}; }
constexpr Cue lone_effect(KeyRange range, std::int32_t id) { return {range, CUE_LONE_EFFECT, id}; }

struct Jump {
  KeyRange range = {};
  double to = 0;
};

struct FurtherStep {
  KeyRange range = {};  // tested with the time after the base step
  double step = 0;
};

constexpr int ATTACK_STEPS = 2;
constexpr int ATTACK_CUES = 8;
constexpr int ATTACK_SWINGS = 8;
constexpr int ATTACK_JUMPS = 2;

// One attack action as a table. A tick: pose, the base step (`base` while the time the last
// tick left is within `base_limit`, else `base_after`), the further steps, the cues, the swings
// in order, the jumps, the chain test, the end.
struct Attack {
  double base = 0;
  double base_limit = FOREVER;
  bool base_limit_below = false;  // the limit itself takes base_after
  double base_after = 0;
  FurtherStep steps[ATTACK_STEPS] = {};
  Cue cues[ATTACK_CUES] = {};
  Swing swings[ATTACK_SWINGS] = {};
  Jump jumps[ATTACK_JUMPS] = {};
  KeyRange chain = {};                // every tick in it tests the pending charge
  std::int32_t own_charge = 0;     // the charge that started the action: never chained into
  bool chain_x_only = false;       // only X and two-button charges chain
  double end = FOREVER;
  bool clears_charge = true;       // the end empties pending_charge too (combo steps: no)
  bool resets_technique_step = false;  // chain and end set g_technique_step to 0
};

// The phases of a tick, for the handlers that add passes between them.
void pose_and_step(Actor* actor, const Attack& attack);  // SetTime, base step, further steps
void play_cues(Actor* actor, const Cue* cues, int count);
void play_swings(Actor* actor, const Swing* swings, int count);
void play_jumps(Actor* actor, const Attack& attack);
bool chain_attack(Actor* actor, const Attack& attack);   // true: another charge's action started
bool end_attack(Actor* actor, const Attack& attack);     // true: the action ended
void end_action(Actor* actor, bool clears_charge);       // idle at 1, queue (and charge) emptied
// One whole tick of a table action; always true.
bool play_attack(Actor* actor, const Attack& attack);
