#include "game/actions.h"

#include <algorithm>

#include "game/attack_buttons.h"

std::int32_t g_death_timers[ACTOR_COUNT] = {};

// Every action but the shared ones ends at once until its handler is in the game.
ActionHandler g_action_table[ACTION_COUNT] = {
    action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end,
    action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end,
    action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end,
    action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end,
    action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end, action_end,
};

bool action_end(Actor* actor) {
  actor->action = ACTION_IDLE;
  actor->anim_time = 1;
  std::fill(std::begin(actor->attack_queue), std::end(actor->attack_queue), ATTACK_QUEUE_EMPTY);
  actor->pending_charge = CHARGE_NONE;
  return true;
}
