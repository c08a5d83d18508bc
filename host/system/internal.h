// Inside host/system only: what its files share and the other modules do not see.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace host {

std::uint8_t vk_from_scancode(SDL_Scancode sc);  // 0 for keys the game has no code for
void post_key_down(std::uint8_t vk);             // queues WM_KEYDOWN for the focused window
void pump_input();                               // lets the input backend post what it has
void post_window_event(const SDL_Event& e);      // turns SDL's window and key events into messages

}  // namespace host
