#include "platform/input.h"

#include "game/actor.h"

host::JoystickState g_joy_info;
std::int32_t g_joystick_present = 0;

namespace {

// Bit i of the input word and the key that sets it.
constexpr std::uint8_t INPUT_KEYS[11] = {
    host::VK_UP, host::VK_DOWN, host::VK_LEFT, host::VK_RIGHT, 'X', 'Z', 'S', 'C', 'A', 'D', 'V',
};

// Joystick buttons (1-based, as the system numbers them) and the bit each sets.
struct JoyButton {
  int button;
  std::int32_t bit;
};
constexpr JoyButton JOY_BUTTONS[] = {
    {2, INPUT_X}, {1, INPUT_Z}, {4, INPUT_S}, {5, INPUT_C}, {7, INPUT_A}, {8, INPUT_D}, {9, INPUT_V},
};

std::int32_t joystick_bits(const host::JoystickState& joy) {
  std::int32_t bits = 0;
  if (joy.y < 10000) bits |= INPUT_UP;
  if (joy.y > 50000) bits |= INPUT_DOWN;
  if (joy.x < 10000) bits |= INPUT_LEFT;
  if (joy.x > 50000) bits |= INPUT_RIGHT;
  for (const JoyButton& b : JOY_BUTTONS)
    if (joy.buttons & (1u << (b.button - 1))) bits |= b.bit;
  return bits;
}

}  // namespace

bool init_joystick() {
  g_joy_info = host::JoystickState{};
  g_joystick_present = host::read_joystick(g_joy_info) ? 1 : 0;
  return true;
}

bool poll_input() {
  Actor& hero = g_actors[0];
  for (int i = INPUT_HISTORY_LENGTH - 1; i > 0; --i) hero.input_history[i] = hero.input_history[i - 1];
  hero.input_history[0] = hero.input;
  hero.input = 0;

  std::uint8_t keys[256];
  host::get_keyboard_state(keys);
  for (int bit = 0; bit < 11; ++bit)
    if (keys[INPUT_KEYS[bit]] & host::KEY_DOWN_BIT) hero.input |= 1 << bit;

  if (g_joystick_present == 0) return true;
  host::read_joystick(g_joy_info);  // a failed read keeps the last values, as the original did
  hero.input |= joystick_bits(g_joy_info);
  return true;
}
