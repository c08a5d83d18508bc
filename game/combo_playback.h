// Combo playback and recording at the level of the hero's input word: a recorded combo replaces
// the player's word tick for tick while it plays, and a recording masks the word to its six low
// bits and writes it into the selected combo. Home of both machines' states, which the button
// reading, the combo menu, the skill name and the room-exit test also use.
#pragma once

#include <cstdint>

enum : std::int32_t {
  COMBO_PLAY_OFF = 0,
  COMBO_PLAY_START = 1,    // requested by the button reading; starts in the next playback step
  COMBO_PLAY_RUNNING = 2,
};

enum : std::int32_t {
  COMBO_RECORD_OFF = 0,
  COMBO_RECORD_ARMED = 1,    // set by the combo menu
  COMBO_RECORD_WAITING = 2,  // the combo cleared, waiting for the first X or Z press
  COMBO_RECORD_RUNNING = 3,
};

constexpr std::int32_t COMBO_RECORD_INPUT_MASK = 0x3F;  // Up, Down, Left, Right, X, Z
constexpr std::int32_t COMBO_WAIT_TICKS = 600;          // a wait longer than this ends the recording
constexpr std::int32_t COMBO_SILENCE_TICKS = 120;       // this many silent entries end it too

extern std::int32_t g_combo_play_state;    // a COMBO_PLAY_ state
extern std::int32_t g_combo_play_index;    // the next entry to play
extern std::int32_t g_combo_record_state;  // a COMBO_RECORD_ state
extern std::int32_t g_combo_record_tick;   // waiting: ticks waited; running: the last entry written

void play_back_combo();  // first step of every game tick: may replace the hero's input word
void record_combo();     // second step of every game tick, in practice mode only
