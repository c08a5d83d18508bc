// The attack buttons: X (right hand) and Z (left hand) held and released become queued taps,
// charge levels and the joint release of both; the combo tree strings taps into combo steps
// and starts the action of a pending charge.
#pragma once

#include <cstdint>

struct Actor;

// Entries of Actor::attack_queue.
enum : std::int32_t {
  ATTACK_QUEUE_EMPTY = 0,
  ATTACK_QUEUE_X = 1,
  ATTACK_QUEUE_Z = 2,
  ATTACK_QUEUE_USED = 4,
};

// Values of Actor::pending_charge.
enum : std::int32_t {
  CHARGE_NONE = 0,
  CHARGE_X_1 = 1,
  CHARGE_X_2 = 2,
  CHARGE_X_3 = 3,
  CHARGE_Z_1 = 4,
  CHARGE_Z_2 = 5,
  CHARGE_Z_3 = 6,
  CHARGE_XZ_1 = 7,
  CHARGE_XZ_2 = 8,
  CHARGE_XZ_3 = 9,
};

constexpr std::int32_t TAP_MAX_TICKS = 20;        // a release below it is a tap
constexpr std::int32_t CHARGE_LEVEL2_TICKS = 40;  // a counter above it gives level 2
constexpr std::int32_t CHARGE_LEVEL3_TICKS = 60;  // a counter above it gives level 3
constexpr std::int32_t HOLD_LIMIT_TICKS = 100;    // a counter that reaches it drops back to 0
constexpr std::int32_t CHARGE_SOUND_TICKS = 10;   // counters above it sound the charge

extern std::int32_t g_hold_x_ticks;          // hold counter of X (0: not counting)
extern std::int32_t g_hold_z_ticks;          // hold counter of Z
extern std::int32_t g_combo_step_accepted;   // 1 once the running step's continuation has come

void read_attack_buttons(Actor* hero);   // counters, queue, charges, playback request; then advance_combo
void advance_combo(Actor* hero);         // the combo tree
void start_charged_attack(Actor* actor); // empties the queue, starts pending_charge's action (kept set)
