// Keyboard table and joystick 1: SDL's state by default, scripted state in tests.
#include <SDL.h>

#include <cstring>

#include "host/system/internal.h"
#include "host/system/system.h"

namespace host {

std::uint8_t vk_from_key(SDL_Scancode sc, SDL_Keycode key) {
  // A letter key is named by the letter it types in the active layout; a letter position
  // that types no letter there has no code.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>('A' + (key - SDLK_a));
  // Reached when the key types no letter a to z. On a French layout the Q position types "a" and
  // has already returned 'A', while the M position types a comma and ends here with 0.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 0;
  // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own case below. Digits go by
  // position, whatever character the layout puts there.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<std::uint8_t>('1' + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<std::uint8_t>(VK_F1 + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_RETURN: return 0x0D;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    // Left and right share one code, so its keyboard-table entry is set while either is held.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 0x12;
    default: return 0;
  }
}

namespace {

// Joystick 1 is opened on the first read; SDL reports axes as -32768..32767.
class SdlInput : public InputBackend {
 public:
  void keyboard_state(std::uint8_t table[256]) override {
    // Cleared first because the loop only ever sets entries; without a key array from SDL, every
    // key reads as up.
    std::memset(table, 0, 256);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return;
    for (int sc = 0; sc < count; ++sc) {
      if (!keys[sc]) continue;
      const auto code = static_cast<SDL_Scancode>(sc);
      // Uses the same translation as key-down messages, so the table and the queue name a key
      // alike.
      const std::uint8_t vk = vk_from_key(code, SDL_GetKeyFromScancode(code));
      // 0 means the key has no code, so entry 0 is never set.
      if (vk) table[vk] = KEY_DOWN_BIT;
    }
  }

  bool read_joystick(JoystickState& out) override {
    // A failed attempt leaves joystick_ null, so the next read tries again. Every failure returns
    // before the first write to `out`, which keeps the promise that false leaves it untouched.
    if (!joystick_) {
      if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
      if (SDL_NumJoysticks() < 1) return false;
      joystick_ = SDL_JoystickOpen(0);
      if (!joystick_) return false;
    }
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick_)) return false;
    const int axes = SDL_JoystickNumAxes(joystick_);
    std::uint32_t* fields[] = {&out.x, &out.y, &out.z, &out.r, &out.u, &out.v};
    // Shifts SDL's signed range to 0..65535: -32768 becomes 0, 0 becomes 32768 and 32767 becomes
    // 65535. An axis the stick lacks reads 32767, about the centre.
    for (int a = 0; a < 6; ++a)
      *fields[a] = a < axes ? static_cast<std::uint32_t>(SDL_JoystickGetAxis(joystick_, a) + 32768) : 32767u;
    out.buttons = 0;
    const int buttons = SDL_JoystickNumButtons(joystick_);
    // The limit of 32 keeps the shift inside the button word; further buttons are left out.
    for (int b = 0; b < buttons && b < 32; ++b)
      if (SDL_JoystickGetButton(joystick_, b)) out.buttons |= 1u << b;
    return true;
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

SdlInput g_sdl_input;
InputBackend* g_input = &g_sdl_input;

}  // namespace

void set_input(InputBackend* input) { g_input = input ? input : &g_sdl_input; }
void get_keyboard_state(std::uint8_t table[256]) { g_input->keyboard_state(table); }
bool read_joystick(JoystickState& out) { return g_input->read_joystick(out); }
void pump_input() { g_input->pump(); }

void ScriptedInput::keyboard_state(std::uint8_t table[256]) { std::memcpy(table, keys_, 256); }

bool ScriptedInput::read_joystick(JoystickState& out) {
  // Counts every read, including those that find no joystick.
  ++joystick_reads_;
  if (!joystick_present_) return false;
  out = joystick_;
  return true;
}

void ScriptedInput::press(std::uint8_t vk) {
  // Must look at the old state before the next line sets it: pressing a key that is already down
  // posts no second message.
  if (!(keys_[vk] & KEY_DOWN_BIT)) post_key_down(vk);
  keys_[vk] = KEY_DOWN_BIT;
}

void ScriptedInput::release(std::uint8_t vk) { keys_[vk] = 0; }

void ScriptedInput::hold_only(const std::vector<std::uint8_t>& keys) {
  // Marking keys first makes duplicates harmless and has changes applied in ascending code order,
  // not list order. Keys that stay held post nothing, since press sees them down.
  bool wanted[256] = {};
  for (std::uint8_t vk : keys) wanted[vk] = true;
  for (int vk = 0; vk < 256; ++vk) {
    if (wanted[vk]) press(static_cast<std::uint8_t>(vk));
    else release(static_cast<std::uint8_t>(vk));
  }
}

}  // namespace host
