/*
 * Turns the hero's X and Z buttons into attacks. read_attack_buttons measures holds from the input
 * history and makes each release a queued tap or a pending charge, then calls advance_combo, which
 * starts or continues a combo or hands the charge to start_charged_attack. The hold counters and
 * g_combo_step_accepted carry over between ticks, while queue and charge live in the actor. Used
 * queue entries keep their place, because a combo step looks for its tap at a fixed index.
 */
#include "game/attack_buttons.h"

#include "game/actions.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "platform/input.h"
#include "platform/sound.h"

std::int32_t g_hold_x_ticks;
std::int32_t g_hold_z_ticks;
std::int32_t g_combo_step_accepted;

namespace {

// Where a combo step goes on: at its decision keyframe, the tap in queue entry `entry` (none:
// -1) chooses the next step; a step that a tap does not continue has ACTION_IDLE there.
struct ComboStep {
  float decision;
  int entry;
  std::int32_t after_x;
  float after_x_time;
  std::int32_t after_z;
  float after_z_time;
};

// Row n belongs to action ACTION_Z_COMBO_1 + n. For the taps Z, Z, X, the first step finds Z in
// entry 1 and at keyframe 85 goes to ACTION_Z_COMBO_2 at time 91; that step finds X in entry 2 and
// at 98 goes to ACTION_ZZX_FINISHER at 130.
constexpr ComboStep COMBO_STEPS[] = {
    {85, 1, ACTION_IDLE, 0, ACTION_Z_COMBO_2, 91},              // ACTION_Z_COMBO_1
    {98, 2, ACTION_ZZX_FINISHER, 130, ACTION_Z_COMBO_3, 80},    // ACTION_Z_COMBO_2
    {90, -1, ACTION_IDLE, 0, ACTION_IDLE, 0},                   // ACTION_Z_COMBO_3
    {103, 1, ACTION_X_COMBO_2, 103, ACTION_XZ_COMBO, 140},      // ACTION_X_COMBO_1
    {106, 2, ACTION_X_COMBO_3, 106, ACTION_IDLE, 0},            // ACTION_X_COMBO_2
    {109, 3, ACTION_X_COMBO_4, 109, ACTION_IDLE, 0},            // ACTION_X_COMBO_3
    {113, -1, ACTION_IDLE, 0, ACTION_IDLE, 0},                  // ACTION_X_COMBO_4
    {135, -1, ACTION_IDLE, 0, ACTION_IDLE, 0},                  // ACTION_ZZX_FINISHER
    {144, 2, ACTION_XZX_FINISHER, 144, ACTION_IDLE, 0},         // ACTION_XZ_COMBO
    {150, -1, ACTION_IDLE, 0, ACTION_IDLE, 0},                  // ACTION_XZX_FINISHER
};
// Checks the number of rows, not their order.
static_assert(sizeof(COMBO_STEPS) / sizeof(COMBO_STEPS[0]) == ACTION_XZX_FINISHER - ACTION_Z_COMBO_1 + 1);

struct ChargedStart {
  std::int32_t action;
  float time;
};

// Indexed by charge - CHARGE_X_1. The CHARGE_X_3 row is not read, but it keeps CHARGE_Z_1 at index
// 3.
constexpr ChargedStart ONE_BUTTON_CHARGES[] = {
    {ACTION_GHOST_DANCE, 160},   // CHARGE_X_1
    {ACTION_HELLS_SPIN, 170},    // CHARGE_X_2
    {ACTION_IDLE, 0},            // CHARGE_X_3: the right sword's technique
    {ACTION_CIRCUIT_ERROR, 80},  // CHARGE_Z_1
    {ACTION_MAD_GALE, 80},       // CHARGE_Z_2
};

constexpr int MAGIC_COUNT = 3;
// The row is the charge level, the column the value of g_item_data.magic.
constexpr ChargedStart TWO_BUTTON_CHARGES[3][MAGIC_COUNT] = {
    {{ACTION_DOUBLE_SHOCK, 220}, {ACTION_JAIL_BLAZE, 200}, {ACTION_CLIMB_LIGHT, 187}},     // CHARGE_XZ_1
    {{ACTION_CROSS_SHOCK, 200}, {ACTION_DANCE_BLAZE, 160}, {ACTION_BLOW_LIGHT, 220}},      // CHARGE_XZ_2
    {{ACTION_LAST_TORNADO, 205}, {ACTION_JUDGE_BLAZE, 224}, {ACTION_JUDGE_LIGHT, 224}},    // CHARGE_XZ_3
};

// The button's bit in the word of n ticks ago (0: this tick's).
bool held(const Actor* hero, int n, std::int32_t bit) {
  return ((n == 0 ? hero->input : hero->input_history[n - 1]) & bit) != 0;
}

void count_hold(const Actor* hero, std::int32_t bit, std::int32_t& ticks) {
  // A press is seen two ticks late and its first tick counts twice, here and below. A button down
  // for 17 ticks therefore has 19 at its release, still a tap; 18 ticks give 20, a charge.
  if (held(hero, 2, bit) && !held(hero, 3, bit)) ticks += 1;
  if (ticks > 0) {
    ticks += 1;
    // Only a new press starts the counter again, so a button held on past the limit stays at 0.
    if (ticks >= HOLD_LIMIT_TICKS) ticks = 0;
    // On the release tick the button is still down three ticks ago, which keeps the count for
    // release_button.
    if (!held(hero, 2, bit) && !held(hero, 3, bit)) ticks = 0;
  }
}

// Level 1, 2 or 3 of a charge whose level-1 value is `first`.
std::int32_t charge_level(std::int32_t first, bool above_level2, bool above_level3) {
  // The highest level goes first, since a counter above 60 is also above 40.
  if (above_level3) return first + 2;
  if (above_level2) return first + 1;
  return first;
}

// A single button's release: a tap joins the queue, a longer hold becomes its charge.
void release_button(Actor* hero, std::int32_t& ticks, std::int32_t tap, std::int32_t first_charge) {
  if (ticks < TAP_MAX_TICKS) {
    // The tap takes the first empty entry, passing over used ones; with all six taken it is
    // dropped.
    for (std::int32_t& entry : hero->attack_queue) {
      if (entry == ATTACK_QUEUE_EMPTY) {
        entry = tap;
        break;
      }
    }
  } else {
    hero->pending_charge = charge_level(first_charge, ticks > CHARGE_LEVEL2_TICKS, ticks > CHARGE_LEVEL3_TICKS);
  }
  ticks = 0;
}

void start_action(Actor* actor, std::int32_t action, float time) {
  actor->action = action;
  actor->anim_time = time;
}

}  // namespace

void read_attack_buttons(Actor* hero) {
  count_hold(hero, INPUT_X, g_hold_x_ticks);
  count_hold(hero, INPUT_Z, g_hold_z_ticks);

  // Must come before the single releases. The buttons may come up two ticks apart, and then the
  // first one's own release falls due on this same tick; the return below stops it.
  if (!held(hero, 0, INPUT_X) && !held(hero, 0, INPUT_Z) && held(hero, 3, INPUT_X) && held(hero, 3, INPUT_Z)) {
    hero->input &= ~(INPUT_X | INPUT_Z);
    // Wipes the press from the history, or later ticks would find single releases in it.
    for (std::int32_t& word : hero->input_history) word &= ~(INPUT_X | INPUT_Z);
    if (g_hold_x_ticks < TAP_MAX_TICKS || g_hold_z_ticks < TAP_MAX_TICKS) {
      // Both buttons tapped together play the selected combo.
      if (g_combo_play_state == COMBO_PLAY_OFF) g_combo_play_state = COMBO_PLAY_START;
    } else {
      // The shorter hold decides: counters of 45 and 70 are both above 40 but not both above 60,
      // which gives CHARGE_XZ_2.
      hero->pending_charge =
          charge_level(CHARGE_XZ_1, g_hold_x_ticks > CHARGE_LEVEL2_TICKS && g_hold_z_ticks > CHARGE_LEVEL2_TICKS,
                       g_hold_x_ticks > CHARGE_LEVEL3_TICKS && g_hold_z_ticks > CHARGE_LEVEL3_TICKS);
    }
    g_hold_x_ticks = 0;
    g_hold_z_ticks = 0;
    advance_combo(hero);
    return;
  }

  if (!held(hero, 2, INPUT_X) && held(hero, 3, INPUT_X)) release_button(hero, g_hold_x_ticks, ATTACK_QUEUE_X, CHARGE_X_1);
  if (!held(hero, 2, INPUT_Z) && held(hero, 3, INPUT_Z)) release_button(hero, g_hold_z_ticks, ATTACK_QUEUE_Z, CHARGE_Z_1);
  // A Z release has set its counter to 0 already, so only X can sound then.
  if (g_hold_x_ticks > CHARGE_SOUND_TICKS || g_hold_z_ticks > CHARGE_SOUND_TICKS) play_sound(SOUND_CHARGE);
  advance_combo(hero);
}

void advance_combo(Actor* hero) {
  std::int32_t* queue = hero->attack_queue;
  if (hero->action == ACTION_IDLE || hero->action == ACTION_WALK || hero->action == ACTION_RUN) {
    if (queue[0] == ATTACK_QUEUE_X) {
      start_action(hero, ACTION_X_COMBO_1, 100);
      queue[0] = ATTACK_QUEUE_USED;
    }
    if (queue[0] == ATTACK_QUEUE_Z) {
      start_action(hero, ACTION_Z_COMBO_1, 80);
      queue[0] = ATTACK_QUEUE_USED;
    }
    // A charge replaces the combo step that a tap may have started just above.
    if (hero->pending_charge > 0) start_charged_attack(hero);
    return;
  }
  if (hero->action < ACTION_Z_COMBO_1 || hero->action > ACTION_XZX_FINISHER) return;

  const ComboStep& step = COMBO_STEPS[hero->action - ACTION_Z_COMBO_1];
  std::int32_t tap = step.entry < 0 ? ATTACK_QUEUE_EMPTY : queue[step.entry];
  bool continues = (tap == ATTACK_QUEUE_X && step.after_x != ACTION_IDLE) ||
                   (tap == ATTACK_QUEUE_Z && step.after_z != ACTION_IDLE);
  // A tap or charge counts only if it is there before the decision keyframe; one that comes later
  // finds the flag unset.
  if (hero->anim_time < step.decision) {
    if (continues || hero->pending_charge > 0) g_combo_step_accepted = 1;
    return;
  }
  if (g_combo_step_accepted != 1) return;
  // Cleared before moving on, so the next step needs an input of its own.
  g_combo_step_accepted = 0;
  // A tap goes before a charge, which stays pending for the next step to take.
  if (continues) {
    if (tap == ATTACK_QUEUE_X) {
      start_action(hero, step.after_x, step.after_x_time);
    } else {
      start_action(hero, step.after_z, step.after_z_time);
    }
    // Marked used, not empty, or the next tap would land here instead of in the entry the next
    // step reads.
    queue[step.entry] = ATTACK_QUEUE_USED;
  } else if (hero->pending_charge > 0) {
    start_charged_attack(hero);
  }
}

void start_charged_attack(Actor* actor) {
  for (std::int32_t& entry : actor->attack_queue) entry = ATTACK_QUEUE_EMPTY;
  std::int32_t charge = actor->pending_charge;
  if (charge == CHARGE_X_3) {
    const SwordRow& row = g_sword_table[g_item_data.right_sword];
    start_action(actor, row.right_special, row.right_special_time);
  } else if (charge == CHARGE_Z_3) {
    const SwordRow& row = g_sword_table[g_item_data.left_sword];
    start_action(actor, row.left_special, row.left_special_time);
  } else if (charge >= CHARGE_X_1 && charge <= CHARGE_Z_2) {
    const ChargedStart& start = ONE_BUTTON_CHARGES[charge - CHARGE_X_1];
    start_action(actor, start.action, start.time);
  } else if (charge >= CHARGE_XZ_1 && charge <= CHARGE_XZ_3) {
    std::int32_t magic = g_item_data.magic;
    // Without a matching column nothing starts and the current action runs on, though the queue is
    // already empty.
    if (magic < MAGIC_DUAL || magic > MAGIC_THUNDER) return;
    const ChargedStart& start = TWO_BUTTON_CHARGES[charge - CHARGE_XZ_1][magic];
    start_action(actor, start.action, start.time);
  }
}
