/*
 * Starts the game, runs it and ends it. WinMain refuses a second instance, makes the window, runs
 * the start-up table and enters the main loop, which handles waiting window messages before it
 * calls the current scene's step. The game ends by WM_QUIT or by a step that returns false. The
 * start-up steps read g_hwnd, so it is set before they run.
 */
#include "platform/winmain.h"

#include <ctime>

#include "front/text_overlay.h"
#include "game/options.h"
#include "game/resources.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/scenes.h"
#include "platform/sound.h"

host::Window* g_hwnd = nullptr;
void* g_hinstance = nullptr;

namespace {

constexpr const char* WINDOW_CLASS = "KQ";
constexpr const char* WARNING_CAPTION = "警告";

// StartupStep takes functions without arguments, so these wrappers fetch the window when they are
// called.
bool init_direct3d_on_game_window() { return init_direct3d(g_hwnd); }
bool init_sound_on_game_window() { return init_sound(g_hwnd); }
bool init_music_step() { return init_music() != 0; }

// The start-up steps from the options on, in their order.
constexpr StartupStep GAME_STARTUP_STEPS[] = {
    {read_options, "オプションデータの読み込みに失敗しました。", false},
    {init_direct3d_on_game_window, "Direct3Dの初期化に失敗しました。", false},
    {init_scene_graph, "基礎データの作成に失敗しました。", false},
    {init_sound_on_game_window, "DirectSoundの初期化に失敗しました。", true},
    {init_music_step, "DirectMusicの初期化に失敗しました。", true},
    {load_all_sounds, "waveの読みこみに失敗しました。", true},
    {load_all_music, "midiの読みこみに失敗しました。", true},
};

void warn(const char* text) { host::message_box(text, WARNING_CAPTION, host::MB_TOPMOST); }

bool run_startup_steps() {
  for (int i = 0; i < g_startup_steps.count; ++i) {
    const StartupStep& step = g_startup_steps.steps[i];
    // The option is looked at again for each step, so the value in force after read_options, the
    // first step, decides about the sound steps.
    if (!step.run || (step.needs_sound && g_sound_on != 1)) continue;
    if (step.run()) continue;
    // Releasing first means the devices are not held while the box waits for the user.
    release_all();
    warn(step.failure_text);
    return false;
  }
  return true;
}

int run_main_loop() {
  for (;;) {
    host::Message msg;
    if (host::peek_message(msg)) {
      if (msg.id == host::WM_QUIT) return static_cast<int>(msg.wparam);
      host::dispatch_message(msg);
      // Goes back for the next message, so a scene step runs when the queue is empty.
      continue;
    }
    if (g_scene_table[g_scene]()) {
      host::sleep_ms(1);
      continue;
    }
    warn("予期せぬエラーが発生しました");
    release_all();
    return 0;
  }
}

}  // namespace

StartupSteps g_startup_steps = {GAME_STARTUP_STEPS, static_cast<int>(std::size(GAME_STARTUP_STEPS))};

bool register_window_class(host::WindowProc proc, const char* class_name, void*) {
  return host::register_class(host::WindowClass{class_name, proc});
}

std::intptr_t main_window_proc(host::Window* window, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam) {
  switch (message) {
    case host::WM_DESTROY:
      host::post_quit_message(0);  // the window is gone: end without release_all
      return 0;
    case host::WM_KEYDOWN:
      if (wparam == host::VK_ESCAPE) {
        host::show_window(g_hwnd, host::SW_HIDE);
        // The loop takes the WM_QUIT posted below before it calls another scene step, so no step
        // runs on the released devices.
        release_all();
        host::post_message(window, host::WM_QUIT, 0, 0);
      } else if (wparam == host::VK_F1) {
        g_first_person = g_first_person == 1 ? 0 : 1;
      }
      return 0;
    default:
      return host::def_window_proc(window, message, wparam, lparam);
  }
}

int WinMain(void* instance, void*, char*, int show_command) {
  // The running game is recognised by its window class, so the class name must stay the same for
  // this test to work.
  if (host::find_window(WINDOW_CLASS)) {
    host::message_box("多重起動はできません。（^^;）", "Project_KQ", host::MB_OK);
    return 0;
  }
  if (!register_window_class(main_window_proc, WINDOW_CLASS, instance)) {
    warn("ウインドウクラスの登録に失敗しました。");
    return 0;
  }
  host::Window* window = host::create_window(WINDOW_CLASS, "Lets Play Game!", 640, 480);
  if (!window) {
    warn("ウインドウの作成に失敗しました。");
    return 0;
  }

  // Asks for a timer resolution of 1 ms, without which the main loop's sleep_ms(1) could last much
  // longer.
  host::time_begin_period(1);
  host::enable_ime(window, false);
  g_hwnd = window;
  g_hinstance = instance;
  // Any show command but 0 opens a normal window, even a request to start minimised.
  host::show_window(window, show_command == 0 ? host::SW_HIDE : host::SW_SHOWNORMAL);
  host::update_window(window);
  host::show_cursor(false);
  init_joystick();
  host::srand(static_cast<std::uint32_t>(std::time(nullptr)));

  if (!run_startup_steps()) return 0;
  create_game_font();

  g_scene = SCENE_TITLE;
  // Logic time starts now; left at 0.0, the clock would lag by the timer's whole current value.
  g_tick_clock = static_cast<double>(host::time_get_time());
  return run_main_loop();
}
