// Inside host/system only: what its files share and the other modules do not see.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace host {

// The virtual-key code of a key at position `sc` that types `key` in the active layout: letters
// by the layout, digits, arrows, ESC, F1 and the rest by position; 0 for keys with no code.
std::uint8_t vk_from_key(SDL_Scancode sc, SDL_Keycode key);
void post_key_down(std::uint8_t vk);             // queues WM_KEYDOWN for the focused window
void pump_input();                               // lets the input backend post what it has
void post_window_event(const SDL_Event& e);      // turns SDL's window and key events into messages

struct Window;
struct Message;
Window* focused_window();                        // the window keys go to; nullptr when none
Window* window_from_sdl_id(Uint32 id);           // the game window behind an SDL window id
void dispatch_window_message(const Message& m);  // calls the procedure of a live window
void forget_window_messages(Window* w);          // drops the queued messages of a destroyed window
SDL_Window* box_owner();                         // the shown game window a box stays above; else nullptr

}  // namespace host
