#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/system/internal.h"
#include "host/system/system.h"

namespace {

TEST(Random, MatchesTheOriginalRuntimeSequence) {
  host::srand(1);
  // These values fit the generator state = state * 214013 + 2531011 that returns bits 16 to 30 of
  // the state. Seed 1 gives state 2745024, and 2745024 / 65536 rounds down to 41.
  const std::vector<int> expected = {41, 18467, 6334, 26500, 19169};
  std::vector<int> got;
  for (size_t i = 0; i < expected.size(); ++i) got.push_back(host::rand());
  EXPECT_EQ(got, expected);
  host::srand(1);
  EXPECT_EQ(host::rand(), 41);  // reseeding restarts the sequence
}

TEST(FakeClock, MovesOnSleepsAndOnBusyWaitsOnly) {
  host::FakeClock clock(100);
  host::set_clock(&clock);
  EXPECT_EQ(host::time_get_time(), 100u);
  host::sleep_ms(1);
  EXPECT_EQ(host::time_get_time(), 101u);  // one read after a sleep: no drift
  host::sleep_ms(1);
  std::uint32_t start = host::time_get_time();
  // A read that follows another read with no sleep between moves the clock one millisecond. The
  // differences therefore run 1, 2, ... 16, each counted, and the seventeenth read gives 17 and
  // ends the loop uncounted.
  int reads = 0;
  while (host::time_get_time() - start < 17) ++reads;  // a picture scene's frame wait
  EXPECT_EQ(reads, 16);
  host::set_clock(nullptr);
}

TEST(FakeClock, WrapsLikeTheSystemTimer) {
  host::FakeClock clock(0xFFFFFFFFu);
  host::set_clock(&clock);
  const std::uint32_t before = host::time_get_time();
  host::sleep_ms(2);
  // The clock passes from 0xFFFFFFFF to 1, and unsigned subtraction modulo 2^32 still yields 2.
  // Comparing the two times directly would put the later one first.
  EXPECT_EQ(host::time_get_time() - before, 2u);
  host::set_clock(nullptr);
}

TEST(TimerPeriod, EndsOnlyWhatWasBegun) {
  // The count is shared by the whole process, so the test first makes sure that no period is
  // already open.
  ASSERT_EQ(host::active_timer_periods(), 0);
  EXPECT_TRUE(host::time_begin_period(1));
  EXPECT_TRUE(host::time_end_period(1));
  EXPECT_FALSE(host::time_end_period(1));
  EXPECT_EQ(host::active_timer_periods(), 0);
}

TEST(MessageBoxes, AreRecordedWithoutBlocking) {
  host::BoxRecorder recorder;
  host::set_message_boxes(&recorder);
  host::message_box("多重起動はできません。（^^;）", "Project_KQ", host::MB_OK);
  host::message_box("text", "", host::MB_TOPMOST);
  host::set_message_boxes(nullptr);
  ASSERT_EQ(recorder.boxes.size(), 2u);
  EXPECT_EQ(recorder.boxes[0].caption, "Project_KQ");
  EXPECT_EQ(recorder.boxes[0].text, "多重起動はできません。（^^;）");
  EXPECT_EQ(recorder.boxes[1].flags, host::MB_TOPMOST);
}

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time from sharing lock files.
    dir_ = std::filesystem::temp_directory_path() / ("kq_lock_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    host::set_instance_lock_dir(dir_.string());
  }
  void TearDown() override {
    // The lock is let go while its directory still exists and is still the configured one.
    host::release_instance_lock();
    host::set_instance_lock_dir("");
    std::filesystem::remove_all(dir_);
  }
  // Holds the lock the way another running game would (its own open file).
  int hold_as_other_instance(const char* class_name) {
    // This must spell the same path as the code under test, class name, user id and ending
    // included, or the two would lock different files and never meet.
    const std::string path = dir_.string() + "/" + class_name + "-" + std::to_string(getuid()) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    // flock ties the lock to the open file description, so a second open conflicts even within one
    // process. LOCK_NB turns a conflict into a failure instead of a hang. The caller closes the
    // descriptor, which drops the lock.
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  }
  std::filesystem::path dir_;
};

TEST_F(InstanceLock, FirstStartTakesTheLockAndASecondFindsIt) {
  // A false result also leaves this process holding the lock, so it must be released below before
  // the helper can take it.
  EXPECT_FALSE(host::find_window("KQ"));
  EXPECT_FALSE(host::find_window("KQ"));  // the running instance does not find itself
  host::release_instance_lock();
  const int other = hold_as_other_instance("KQ");
  EXPECT_TRUE(host::find_window("KQ"));
  EXPECT_FALSE(host::find_window("OTHER"));  // locks are per class name
  close(other);
}

struct Recorded {
  std::vector<std::uint32_t> messages;
} g_seen;

// Logs the message before acting on it, so the log shows the order of entry even when default
// handling of WM_CLOSE calls back in with WM_DESTROY. The 7 comes back as the wparam of WM_QUIT.
std::intptr_t recording_proc(host::Window* w, std::uint32_t id, std::uintptr_t wp, std::intptr_t lp) {
  g_seen.messages.push_back(id);
  if (id == host::WM_DESTROY) host::post_quit_message(7);
  return host::def_window_proc(w, id, wp, lp);
}

TEST(WindowMessages, KeysCloseAndQuitArriveInOrder) {
  ASSERT_TRUE(host::register_class({"TEST", recording_proc}));
  EXPECT_FALSE(host::register_class({"TEST", recording_proc}));
  host::Window* w = host::create_window("TEST", "t", 640, 480);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(host::create_window("NONE", "t", 640, 480), nullptr);
  EXPECT_EQ(host::box_owner(), nullptr);  // a box before the window shows has no owner
  host::show_window(w, host::SW_SHOWNORMAL);
  EXPECT_TRUE(host::window_visible(w));
  EXPECT_EQ(host::box_owner(), host::sdl_window(w));  // over the full-screen game, a box is its transient

  host::ScriptedInput input;
  host::set_input(&input);
  input.press(host::VK_F1);
  input.press(host::VK_F1);  // held, not pressed again: no second message
  host::post_message(w, host::WM_CLOSE, 0, 0);

  host::Message m;
  std::vector<std::uint32_t> taken;
  while (host::peek_message(m)) {
    taken.push_back(m.id);
    if (m.id == host::WM_KEYDOWN) {
      EXPECT_EQ(m.wparam, host::VK_F1);
    }
    if (m.id == host::WM_QUIT) {
      EXPECT_EQ(m.wparam, 7u);
      break;
    }
    host::dispatch_message(m);
  }
  // WM_DESTROY goes straight to the procedure and is missing from the queue's list; WM_QUIT is
  // missing from the procedure's list because the loop breaks before dispatching it.
  EXPECT_EQ(taken, (std::vector<std::uint32_t>{host::WM_KEYDOWN, host::WM_CLOSE, host::WM_QUIT}));
  EXPECT_EQ(g_seen.messages, (std::vector<std::uint32_t>{host::WM_KEYDOWN, host::WM_CLOSE, host::WM_DESTROY}));
  EXPECT_FALSE(host::window_visible(w));  // destroyed by the default close handling
  EXPECT_EQ(host::box_owner(), nullptr);
  host::set_input(nullptr);
  host::unregister_class("TEST");
}

// Positions and the keys they type on US, French (AZERTY) and German (QWERTZ) layouts.
TEST(Keyboard, LettersFollowTheLayoutAndTheOtherKeysTheirPosition) {
  const struct {
    const char* what;
    SDL_Scancode position;
    SDL_Keycode typed;
    // The expected code, 0 for none. Scancode M typing a comma gives 0 rather than 'M', while
    // scancode 1 typing an ampersand still gives '1'.
    std::uint8_t vk;
  } cases[] = {
      {"US X", SDL_SCANCODE_X, SDLK_x, 'X'},
      {"AZERTY: the key left of S types A", SDL_SCANCODE_Q, SDLK_a, 'A'},
      {"AZERTY: the key above it types Z", SDL_SCANCODE_W, SDLK_z, 'Z'},
      {"AZERTY: the US A position types Q", SDL_SCANCODE_A, SDLK_q, 'Q'},
      {"AZERTY: M sits right of L", SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},
      {"AZERTY: the US M position types a comma", SDL_SCANCODE_M, SDLK_COMMA, 0},
      {"AZERTY: the digit row types symbols and stays digits", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
      {"AZERTY 0 types a-grave", SDL_SCANCODE_0, 0xE0, '0'},
      {"QWERTZ: the US Y position types Z", SDL_SCANCODE_Y, SDLK_z, 'Z'},
      {"QWERTZ: the US Z position types Y", SDL_SCANCODE_Z, SDLK_y, 'Y'},
      {"arrows by position", SDL_SCANCODE_LEFT, SDLK_LEFT, host::VK_LEFT},
      {"ESC", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, host::VK_ESCAPE},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, host::VK_F1},
      {"a key the game has no code for", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(host::vk_from_key(c.position, c.typed), c.vk) << c.what;
}

TEST(Keyboard, ScriptedTableHasTheHighBitWhileDown) {
  host::ScriptedInput input;
  host::set_input(&input);
  input.hold_only({'X', host::VK_UP});
  // Left uninitialised, so the zero expected for 'Z' depends on released keys being written too.
  std::uint8_t table[256];
  host::get_keyboard_state(table);
  EXPECT_EQ(table['X'], host::KEY_DOWN_BIT);
  EXPECT_EQ(table[host::VK_UP], host::KEY_DOWN_BIT);
  EXPECT_EQ(table['Z'], 0);
  input.hold_only({});
  host::get_keyboard_state(table);
  EXPECT_EQ(table['X'], 0);
  host::set_input(nullptr);
}

}  // namespace
