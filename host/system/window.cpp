// The game window on SDL, its class registry and the cursor and IME switches.
#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/system/internal.h"
#include "host/system/system.h"

namespace host {

// Keeps the window classes and live windows, and calls a window's procedure for its messages. A
// class must be registered before create_window can make a window of it; show_window then brings
// it up and destroy_window ends it. g_windows owns the windows while callers hold bare pointers,
// so a pointer handed in is looked up there before it is followed. SDL video is started when a
// window needs it and stopped when the last one goes.
struct Window {
  std::string class_name;
  WindowProc proc = nullptr;
  SDL_Window* sdl = nullptr;
  bool visible = false;
};

namespace {
std::map<std::string, WindowProc> g_classes;
std::vector<std::unique_ptr<Window>> g_windows;
int g_cursor_counter = 0;
}  // namespace

bool register_class(const WindowClass& wc) {
  // A taken name is refused, so a registered class keeps its procedure until it is unregistered.
  if (wc.name.empty() || !wc.proc || g_classes.count(wc.name)) return false;
  g_classes[wc.name] = wc.proc;
  return true;
}

void unregister_class(const char* name) { g_classes.erase(name); }

Window* create_window(const char* class_name, const char* title, int width, int height) {
  const auto cls = g_classes.find(class_name);
  if (cls == g_classes.end()) return nullptr;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_Window* sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                     SDL_WINDOW_HIDDEN);
  if (!sdl) return nullptr;
  auto w = std::make_unique<Window>();
  w->class_name = class_name;
  // The procedure is copied, so the window still works after its class is unregistered.
  w->proc = cls->second;
  w->sdl = sdl;
  g_windows.push_back(std::move(w));
  return g_windows.back().get();
}

// Compares addresses without following w, so null or a window already freed gives nullptr.
Window* find_live_window(Window* w) {
  for (auto& live : g_windows)
    if (live.get() == w) return w;
  return nullptr;
}

Window* focused_window() { return g_windows.empty() ? nullptr : g_windows.front().get(); }

Window* window_from_sdl_id(Uint32 id) {
  for (auto& w : g_windows)
    if (SDL_GetWindowID(w->sdl) == id) return w.get();
  // An id that matches no window falls back to the first one, or to nullptr when there is none.
  return focused_window();
}

void destroy_window(Window* w) {
  if (!find_live_window(w)) return;
  w->proc(w, WM_DESTROY, 0, 0);
  // This comes after the procedure has run, so messages it posted to this window go too and none
  // keeps the pointer freed below.
  forget_window_messages(w);
  SDL_DestroyWindow(w->sdl);
  g_windows.erase(std::find_if(g_windows.begin(), g_windows.end(), [w](auto& p) { return p.get() == w; }));
  if (g_windows.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void show_window(Window* w, ShowCommand cmd) {
  if (!find_live_window(w)) return;
  if (cmd == SW_HIDE) {
    SDL_HideWindow(w->sdl);
    w->visible = false;
    return;
  }
  // The game owns the whole screen: desktop full screen, the picture scaled to fit.
  SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(w->sdl);
  SDL_RaiseWindow(w->sdl);
  w->visible = true;
}

void update_window(Window*) {}  // nothing is painted outside the game's own present

bool window_visible(Window* w) { return find_live_window(w) && w->visible; }

void enable_ime(Window* w, bool on) {
  if (!find_live_window(w)) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

int show_cursor(bool show) {
  // The cursor shows while the counter is 0 or more: two hides from 0 give -2, and it takes two
  // shows to bring it back. The count moves even when video is not running.
  g_cursor_counter += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_cursor_counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return g_cursor_counter;
}

int cursor_counter() { return g_cursor_counter; }

SDL_Window* sdl_window(Window* w) { return find_live_window(w) ? w->sdl : nullptr; }

std::intptr_t def_window_proc(Window* w, std::uint32_t id, std::uintptr_t, std::intptr_t) {
  if (id == WM_CLOSE) destroy_window(w);
  return 0;
}

void dispatch_window_message(const Message& m) {
  // Messages with no window, or for one destroyed since they were queued, are dropped here.
  if (Window* w = find_live_window(m.window)) w->proc(w, m.id, m.wparam, m.lparam);
}

}  // namespace host
