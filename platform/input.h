// The input word: keyboard and joystick 1 read once per tick into the hero's record.
#pragma once

#include <cstdint>

#include "host/system/system.h"

enum : std::int32_t {
  INPUT_UP = 0x001,
  INPUT_DOWN = 0x002,
  INPUT_LEFT = 0x004,
  INPUT_RIGHT = 0x008,
  INPUT_X = 0x010,
  INPUT_Z = 0x020,
  INPUT_S = 0x040,
  INPUT_C = 0x080,
  INPUT_A = 0x100,
  INPUT_D = 0x200,
  INPUT_V = 0x400,
  INPUT_COMBO_END = 0x800,  // only in recorded combos: the recording ends here
};
constexpr std::int32_t INPUT_DIRECTIONS = INPUT_UP | INPUT_DOWN | INPUT_LEFT | INPUT_RIGHT;

extern host::JoystickState g_joy_info;  // last read of joystick 1
extern std::int32_t g_joystick_present;  // 1 when joystick 1 answered at start-up

bool init_joystick();  // decides once whether joystick 1 is there; always true
bool poll_input();     // shifts the history and reads this tick's word; always true
