#include "game/combo_playback.h"

#include "front/combo_files.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/effects.h"
#include "game/resources.h"
#include "platform/input.h"
#include "platform/sound.h"

std::int32_t g_combo_play_state = COMBO_PLAY_OFF;
std::int32_t g_combo_play_index = 0;
std::int32_t g_combo_record_state = COMBO_RECORD_OFF;
std::int32_t g_combo_record_tick = 0;

void play_back_combo() {
  Actor& hero = g_actors[0];
  // Judged on the player's own word, before a recorded one replaces it.
  const bool interrupt = (hero.input & (INPUT_X | INPUT_Z)) != 0 ||
                         (hero.action >= ACTION_FLINCH && hero.action <= ACTION_STUNNED);
  if (g_combo_record_state != COMBO_RECORD_OFF) return;  // a request waits until the recording is over
  std::int32_t i;
  if (g_combo_play_state == COMBO_PLAY_START) {
    g_combo_play_state = COMBO_PLAY_RUNNING;
    g_effect_slots[EFFECT_CHARGE_AURA].state = EFFECT_STATE_START;
    g_effect_slots[EFFECT_BURST].state = EFFECT_STATE_START;
    i = 0;
  } else if (g_combo_play_state == COMBO_PLAY_RUNNING) {
    i = g_combo_play_index;
  } else {
    return;
  }
  const ComboRecord& combo = selected_combo();
  hero.input = combo.inputs[i];
  g_combo_play_index = ++i;
  // The end of the table is tested before the next entry is looked at.
  if (i >= COMBO_INPUT_COUNT || (combo.inputs[i] & INPUT_COMBO_END) != 0 || interrupt) {
    g_combo_play_state = COMBO_PLAY_OFF;
    g_combo_play_index = 0;
  }
}

namespace {

void finish_recording() {
  play_sound(SOUND_SELECT);
  g_combo_record_tick = 0;
  g_combo_record_state = COMBO_RECORD_OFF;
  write_combo_file();
}

// One entry more, or the end: after a silence long enough, or once the last entry is written.
void record_entry(const Actor& hero, ComboRecord& combo) {
  std::int32_t t = g_combo_record_tick;
  if (t > COMBO_SILENCE_TICKS) {
    bool silent = true;
    for (std::int32_t k = t - (COMBO_SILENCE_TICKS - 1); k <= t && silent; ++k) silent = combo.inputs[k] == 0;
    if (silent) {
      combo.inputs[t - (COMBO_SILENCE_TICKS - 1)] |= INPUT_COMBO_END;
      finish_recording();
      return;
    }
  }
  if (t >= COMBO_INPUT_COUNT - 1) {
    finish_recording();
    return;
  }
  combo.inputs[++t] = hero.input;
  g_combo_record_tick = t;
}

}  // namespace

void record_combo() {
  if (g_combo_record_state == COMBO_RECORD_OFF) return;
  Actor& hero = g_actors[0];
  hero.input &= COMBO_RECORD_INPUT_MASK;  // S, C, A, D and V do nothing while recording
  ComboRecord& combo = selected_combo();
  switch (g_combo_record_state) {
    case COMBO_RECORD_ARMED:
      g_combo_record_tick = 0;
      g_combo_record_state = COMBO_RECORD_WAITING;
      for (std::int32_t& word : combo.inputs) word = 0;
      combo.inputs[0] = combo.inputs[1] = INPUT_COMBO_END;
      break;
    case COMBO_RECORD_WAITING: {
      if (++g_combo_record_tick > COMBO_WAIT_TICKS) {
        finish_recording();
        break;
      }
      const std::int32_t pressed = hero.input & ~hero.input_history[0];
      if ((pressed & (INPUT_X | INPUT_Z)) == 0) break;
      play_sound(SOUND_SELECT);
      g_combo_record_tick = 0;
      g_combo_record_state = COMBO_RECORD_RUNNING;
      write_combo_file();  // the cleared combo is saved at once
      record_entry(hero, combo);
      break;
    }
    case COMBO_RECORD_RUNNING:
      record_entry(hero, combo);
      break;
    default:
      break;
  }
}
