// Stands in for the desktop services the game was written against: its one window and
// message queue, the keyboard table, joystick 1, the millisecond timer, message boxes
// and the C runtime's random generator. Built on SDL2; every input and output that a
// test must control (clock, keys, joystick, boxes) goes through a backend chosen at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace host {

// ---- Millisecond timer -------------------------------------------------------------

// The clock behind time_get_time and sleep_ms.
struct ClockBackend {
  virtual ~ClockBackend() = default;
  virtual std::uint32_t now_ms() = 0;          // milliseconds, wrapping at 2^32
  virtual void sleep_ms(std::uint32_t ms) = 0;  // yield the thread for about ms
};

std::uint32_t time_get_time();                 // unsigned milliseconds since an arbitrary start
void sleep_ms(std::uint32_t ms);               // Sleep(ms)
bool time_begin_period(std::uint32_t ms);      // timer resolution request; true on success
bool time_end_period(std::uint32_t ms);        // ends a request; false when none is active
int active_timer_periods();                    // requests begun and not yet ended

// A clock for tests: it starts at `start`, moves only when told, by 1 ms on every
// sleep_ms(1) (ms on sleep_ms(ms)), and by 1 ms on a read that follows another read
// with no sleep between, so a busy-wait on the clock always gets out.
class FakeClock : public ClockBackend {
 public:
  explicit FakeClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t now_ms() override;
  void sleep_ms(std::uint32_t ms) override;
  void advance(std::uint32_t ms) { now_ += ms; }
  std::uint32_t peek() const { return now_; }  // the time, without counting as a read
 private:
  std::uint32_t now_;
  bool read_since_sleep_ = false;
};

void set_clock(ClockBackend* clock);  // nullptr restores the real clock

// ---- Keyboard and joystick ----------------------------------------------------------

// Virtual-key codes of the keys the game reads; letters use their capital ASCII code.
enum : std::uint8_t {
  VK_ESCAPE = 0x1B,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F1 = 0x70,
};
constexpr std::uint8_t KEY_DOWN_BIT = 0x80;  // high bit of a keyboard-table entry

// One read of joystick 1: axes in 0..65535 (centre about 32767), buttons as bits,
// bit 0 = button 1 ... bit 8 = button 9.
struct JoystickState {
  std::uint32_t x = 0, y = 0, z = 0, r = 0, u = 0, v = 0;
  std::uint32_t buttons = 0;
};

struct InputBackend {
  virtual ~InputBackend() = default;
  virtual void keyboard_state(std::uint8_t table[256]) = 0;  // 256 entries, KEY_DOWN_BIT while down
  virtual bool read_joystick(JoystickState& out) = 0;        // false: no joystick answered; out untouched
  virtual void pump() {}                                     // called by peek_message before it looks
};

void get_keyboard_state(std::uint8_t table[256]);  // GetKeyboardState
bool read_joystick(JoystickState& out);            // joyGetPosEx(JOYSTICKID1); false leaves out as it was

// Keys and joystick for tests and scripted runs. Pressing a key through press() also
// posts its key-down message to the window, as the desktop does.
class ScriptedInput : public InputBackend {
 public:
  void keyboard_state(std::uint8_t table[256]) override;
  bool read_joystick(JoystickState& out) override;
  void press(std::uint8_t vk);   // key down (posts the key-down message when it was up)
  void release(std::uint8_t vk);
  void hold_only(const std::vector<std::uint8_t>& keys);  // exactly these keys down
  void plug_joystick(const JoystickState& s) { joystick_ = s; joystick_present_ = true; }
  void unplug_joystick() { joystick_present_ = false; }
  int joystick_reads() const { return joystick_reads_; }
 private:
  std::uint8_t keys_[256] = {};
  JoystickState joystick_;
  bool joystick_present_ = false;
  int joystick_reads_ = 0;
};

void set_input(InputBackend* input);  // nullptr restores the SDL keyboard and joystick

// ---- Message boxes ------------------------------------------------------------------

enum : unsigned {
  MB_OK = 0x0,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_TOPMOST = 0x40000,
};

struct BoxRecord {
  std::string caption;
  std::string text;
  unsigned flags;
};

struct MessageBoxBackend {
  virtual ~MessageBoxBackend() = default;
  virtual void show(const BoxRecord& box) = 0;  // blocks until the user closes it, or not at all
};

// Shows a box (caption and text in UTF-8). Every box is also written to stderr as
// "caption: text", whatever backend shows it.
void message_box(const char* text, const char* caption, unsigned flags);

// Records boxes without blocking; tests read `boxes`.
class BoxRecorder : public MessageBoxBackend {
 public:
  void show(const BoxRecord& box) override { boxes.push_back(box); }
  std::vector<BoxRecord> boxes;
};

void set_message_boxes(MessageBoxBackend* boxes);  // nullptr restores SDL's boxes
void set_box_echo(bool on);                       // stderr echo of every box, on by default

// ---- Window and message queue -------------------------------------------------------

struct Window;  // the one game window (opaque)

enum : std::uint32_t {
  WM_DESTROY = 0x0002,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_KEYDOWN = 0x0100,
};
enum ShowCommand { SW_HIDE = 0, SW_SHOWNORMAL = 1 };

struct Message {
  Window* window = nullptr;
  std::uint32_t id = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

using WindowProc = std::intptr_t (*)(Window*, std::uint32_t, std::uintptr_t, std::intptr_t);

struct WindowClass {
  std::string name;
  WindowProc proc = nullptr;
};

// Single-instance test: true when another live process holds the instance lock of
// `class_name`. When none does, this process takes the lock and keeps it for its life.
bool find_window(const char* class_name);
void set_instance_lock_dir(const std::string& dir);  // where the locks live (default: runtime dir)
void release_instance_lock();                       // gives the lock up (tests)

bool register_class(const WindowClass& wc);  // false when the name is taken or empty
void unregister_class(const char* name);
// The window, not yet shown; nullptr when the class is unknown or SDL cannot make one.
Window* create_window(const char* class_name, const char* title, int width, int height);
void destroy_window(Window* w);  // sends WM_DESTROY to the window's procedure, then frees it
void show_window(Window* w, ShowCommand cmd);  // shown full screen on the desktop, or hidden
void update_window(Window* w);
bool window_visible(Window* w);
void enable_ime(Window* w, bool on);           // text input on or off
int show_cursor(bool show);                    // ShowCursor: returns the display counter
int cursor_counter();

bool peek_message(Message& out);   // PeekMessage(PM_REMOVE): never waits
void dispatch_message(const Message& m);  // calls the window's procedure
void post_message(Window* w, std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);
void post_quit_message(int exit_code);  // queues WM_QUIT with wparam = exit_code
// Default handling: WM_CLOSE destroys the window (so WM_DESTROY follows); the rest is ignored.
std::intptr_t def_window_proc(Window* w, std::uint32_t id, std::uintptr_t wparam, std::intptr_t lparam);

// For the other host modules: the SDL window behind the game window (nullptr when none).
::SDL_Window* sdl_window(Window* w);

// ---- C runtime random generator ----------------------------------------------------

constexpr int RAND_MAX_VALUE = 32767;
void srand(std::uint32_t seed);
void fix_random_seed(std::uint32_t seed);  // scripted runs: every later srand seeds with this instead
int rand();  // seed = seed * 214013 + 2531011; result bits 16..30

}  // namespace host
