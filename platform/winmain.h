// The game's entry: single-instance test, the window, the start-up steps and the main loop.
#pragma once

#include <cstdint>

#include "host/system/system.h"

extern host::Window* g_hwnd;   // the game window
extern void* g_hinstance;      // the program instance (nothing on this platform needs it)

// One start-up step after the window exists: it runs, and on failure the start-up
// calls release_all, shows `failure_text` and ends. Sound steps run only with sound on.
struct StartupStep {
  bool (*run)();
  const char* failure_text;
  bool needs_sound;
};

struct StartupSteps {
  const StartupStep* steps;
  int count;
};
extern StartupSteps g_startup_steps;  // the game's own list; tests may point it elsewhere

int WinMain(void* instance, void* previous_instance, char* command_line, int show_command);
bool register_window_class(host::WindowProc proc, const char* class_name, void* instance);
std::intptr_t main_window_proc(host::Window* window, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam);
