// The message queue: what SDL and the input backend report, posted messages, quit.
#include <SDL.h>

#include <deque>

#include "host/system/internal.h"
#include "host/system/system.h"

namespace host {

namespace {

// Oldest message first: posts go to the back and peek_message takes from the front.
std::deque<Message> g_queue;

bool close_pending(Window* w) {
  for (const Message& m : g_queue)
    if (m.window == w && m.id == WM_CLOSE) return true;
  return false;
}

// Closing the last window makes SDL report both a window close and SDL_QUIT; the check folds the
// two into one WM_CLOSE while the first is still queued.
void post_close(Window* w) {
  if (w && !close_pending(w)) post_message(w, WM_CLOSE, 0, 0);
}

}  // namespace

void forget_window_messages(Window* w) {
  // Keeps a later dispatch from receiving a pointer to the destroyed window.
  std::erase_if(g_queue, [w](const Message& m) { return m.window == w; });
}

void post_message(Window* w, std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam) {
  g_queue.push_back(Message{w, id, wparam, lparam});
}

void post_quit_message(int exit_code) {
  // Carries no window, so forgetting a destroyed window's messages leaves the quit in the queue.
  g_queue.push_back(Message{nullptr, WM_QUIT, static_cast<std::uintptr_t>(exit_code), 0});
}

void post_key_down(std::uint8_t vk) {
  if (Window* w = focused_window()) post_message(w, WM_KEYDOWN, vk, 0);
}

void post_window_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      post_message(window_from_sdl_id(e.key.windowID), WM_KEYDOWN, vk_from_key(e.key.keysym.scancode, e.key.keysym.sym), 0);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) post_close(window_from_sdl_id(e.window.windowID));
      break;
    case SDL_QUIT:  // the desktop or a signal asks the program to end
      post_close(focused_window());
      break;
    default:
      break;
  }
}

bool peek_message(Message& out) {
  // Both sources are drained before the queue is tested, so input reported now can be returned by
  // this same call, after any older messages.
  pump_input();
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) post_window_event(e);
  }
  if (g_queue.empty()) return false;
  out = g_queue.front();
  g_queue.pop_front();
  return true;
}

void dispatch_message(const Message& m) { dispatch_window_message(m); }

}  // namespace host
