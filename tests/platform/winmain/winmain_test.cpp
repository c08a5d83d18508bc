/*
 * Runs WinMain from start to exit inside the test process, with the host's message boxes, clock,
 * input and lock folder replaced by the fixture's. The start-up steps become functions that log
 * their names in g_calls, and every entry of the scene table becomes scripted_scene, which hands
 * over to the g_scene_body of the test. That body decides how a run ends: an escape key, a closed
 * window, a posted quit or a failed scene. The cursor counter and the count of open timer periods
 * then show whether release_all ran. Both are shared by the whole process, so each test has to
 * leave them as it found them.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/options.h"
#include "platform/scenes.h"
#include "platform/winmain.h"

namespace {

namespace fs = std::filesystem;

// Records each box with the cursor counter at that moment: release_all shows the
// cursor again, so the counter tells whether it ran before the box.
struct BoxWithCursor {
  std::string caption, text;
  int cursor;
};
class CursorBoxes : public host::MessageBoxBackend {
 public:
  void show(const host::BoxRecord& box) override { boxes.push_back({box.caption, box.text, host::cursor_counter()}); }
  std::vector<BoxWithCursor> boxes;
};

// These stand outside the fixture so that the free functions placed in the tables can reach them.
// SetUp empties the log and the count.
std::vector<std::string> g_calls;
std::function<bool()> g_scene_body;
int g_scene_calls = 0;
bool scripted_scene() {
  // The count covers all runs since the last SetUp. From call 1001 on, the test is marked failed
  // and a quit is posted, so a loop without an end becomes a failure, not a hang.
  if (++g_scene_calls > 1000) {  // a test that forgot to end the game
    ADD_FAILURE() << "the main loop never ended";
    host::post_quit_message(99);
  }
  return g_scene_body();
}

bool step_options() { g_calls.push_back("options"); return true; }
bool step_devices() { g_calls.push_back("devices"); return true; }
bool step_sound() { g_calls.push_back("sound"); return true; }
bool step_music() { g_calls.push_back("music"); return true; }
// It logs before it fails, so the log proves that the step was reached.
bool step_fails() { g_calls.push_back("fails"); return false; }

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time from refusing each other as
    // second instances.
    lock_dir_ = fs::temp_directory_path() / ("kq_winmain_" + std::to_string(getpid()));
    fs::create_directories(lock_dir_);
    host::set_instance_lock_dir(lock_dir_.string());
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    host::set_clock(&clock_);
    host::set_input(&input_);
    saved_steps_ = g_startup_steps;
    for (int i = 0; i < SCENE_COUNT; ++i) saved_scenes_[i] = g_scene_table[i];
    for (auto& s : g_scene_table) s = scripted_scene;
    g_calls.clear();
    g_scene_calls = 0;
    // Some tests call SetUp a second time on the same object, when the escape that ended the
    // previous run is still held down.
    input_.hold_only({});
    g_first_person = 0;
    g_sound_on = 0;
    // The baseline that tests compare with, as the counter need not be at a fixed value here.
    cursor_before_ = host::cursor_counter();
    // The last field marks the steps that run only when g_sound_on is exactly 1.
    use_steps({{step_options, "options failed", false}, {step_devices, "devices failed", false},
               {step_sound, "sound failed", true}, {step_music, "music failed", true}});
    // By default the first scene call presses ESC.
    g_scene_body = [this] {
      input_.press(host::VK_ESCAPE);
      return true;
    };
  }

  void TearDown() override {
    if (g_hwnd) host::destroy_window(g_hwnd);
    // Empties the queue, so that messages left over from one run do not reach the loop of the
    // next.
    host::Message m;
    while (host::peek_message(m)) {
    }
    g_hwnd = nullptr;
    host::unregister_class("KQ");
    // A run that ends without release_all leaves its timer period open; this closes whatever is
    // left until the host reports none.
    while (host::time_end_period(1)) {
    }
    host::release_instance_lock();
    host::set_instance_lock_dir("");
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
    host::set_clock(nullptr);
    host::set_input(nullptr);
    g_startup_steps = saved_steps_;
    for (int i = 0; i < SCENE_COUNT; ++i) g_scene_table[i] = saved_scenes_[i];
    fs::remove_all(lock_dir_);
  }

  void use_steps(std::vector<StartupStep> steps) {
    // g_startup_steps only points at the array, so the steps move into a member that lives as long
    // as the fixture.
    steps_ = std::move(steps);
    g_startup_steps = {steps_.data(), static_cast<int>(steps_.size())};
  }

  int run() { return WinMain(nullptr, nullptr, nullptr, host::SW_SHOWNORMAL); }

  fs::path lock_dir_;
  CursorBoxes boxes_;
  host::FakeClock clock_{5000};
  host::ScriptedInput input_;
  StartupSteps saved_steps_{};
  SceneStep saved_scenes_[SCENE_COUNT]{};
  std::vector<StartupStep> steps_;
  int cursor_before_ = 0;
};

TEST_F(Startup, RunsTheStepsInOrderAndSoundOnlyWhenTheOptionIsExactlyOne) {
  for (int sound : {0, 2, -1}) {
    g_sound_on = sound;
    g_calls.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"options", "devices"})) << "sound " << sound;
    // A fresh fixture between runs frees the window class, which a second run could not register
    // otherwise. SetUp also sets g_sound_on to 0, so each value is assigned after it.
    TearDown();
    SetUp();
  }
  g_sound_on = 1;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"options", "devices", "sound", "music"}));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(Startup, AFailingStepReleasesThenShowsItsBoxAndEnds) {
  // The third step must stay out of the log, which shows that the failure stops the list.
  use_steps({{step_options, "options failed", false}, {step_fails, "基礎データの作成に失敗しました。", false},
             {step_devices, "devices failed", false}});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"options", "fails"}));
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].caption, "警告");
  EXPECT_EQ(boxes_.boxes[0].text, "基礎データの作成に失敗しました。");
  EXPECT_EQ(boxes_.boxes[0].cursor, cursor_before_);  // hidden at start-up, shown again by release_all
  EXPECT_EQ(host::active_timer_periods(), 0);
}

TEST_F(Startup, TheStartUpClockAndSceneAreSetBeforeTheLoop) {
  double clock_at_first_scene = -1;
  int scene_at_first_call = -1;
  // Any scene but the title will do: the check then proves that WinMain sets the scene itself.
  g_scene = SCENE_RESULTS;
  g_scene_body = [&] {
    clock_at_first_scene = g_tick_clock;
    scene_at_first_call = g_scene;
    input_.press(host::VK_ESCAPE);
    return true;
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(scene_at_first_call, SCENE_TITLE);
  EXPECT_GE(clock_at_first_scene, 5000.0);
}

TEST_F(Startup, EscapeHidesReleasesAndEndsWithZero) {
  int calls = 0;
  g_scene_body = [&] {
    // The third call presses the key and the loop sees it before a fourth call, so the count stays
    // at 3.
    if (++calls == 3) input_.press(host::VK_ESCAPE);
    return true;
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(calls, 3);  // no scene step after the escape
  EXPECT_FALSE(host::window_visible(g_hwnd));
  EXPECT_EQ(host::cursor_counter(), cursor_before_);
  EXPECT_EQ(host::active_timer_periods(), 0);
}

TEST_F(Startup, F1TogglesTheFirstPersonCamera) {
  for (int presses : {1, 2}) {
    int calls = 0;
    g_scene_body = [&] {
      ++calls;
      // Odd calls press and even calls release, so each press is a new one. With two presses,
      // calls 1 to 4 go down, up, down, up and call 5 escapes; the camera has toggled twice and is
      // back at 0.
      if (calls <= presses * 2) {
        if (calls % 2) input_.press(host::VK_F1);
        else input_.release(host::VK_F1);
      } else {
        input_.press(host::VK_ESCAPE);
      }
      return true;
    };
    g_first_person = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(g_first_person, presses == 1 ? 1 : 0);
    TearDown();
    SetUp();
  }
}

TEST_F(Startup, AClosedWindowEndsWithZeroWithoutReleasing) {
  g_scene_body = [] {
    host::post_message(g_hwnd, host::WM_CLOSE, 0, 0);  // the desktop's close shortcut
    return true;
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(host::cursor_counter(), cursor_before_ - 1);  // release_all would have shown it
  EXPECT_EQ(host::active_timer_periods(), 1);
  g_hwnd = nullptr;  // already destroyed
  // Makes up for the hide at start-up that release_all did not undo here, so that later tests find
  // the counter unchanged.
  host::show_cursor(true);
}

TEST_F(Startup, TheQuitParameterIsTheExitCode) {
  g_scene_body = [] {
    host::post_quit_message(3);
    return true;
  };
  EXPECT_EQ(run(), 3);
  // A posted quit skips release_all as well, so the cursor is shown again by hand.
  host::show_cursor(true);
}

TEST_F(Startup, ASceneThatFailsShowsTheUnexpectedErrorBox) {
  g_scene_body = [] { return false; };
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "予期せぬエラーが発生しました");
  EXPECT_EQ(boxes_.boxes[0].caption, "警告");
  EXPECT_EQ(host::cursor_counter(), cursor_before_);
}

TEST_F(Startup, ASecondInstanceIsRefusedAndTheFirstLeftAlone) {
  const std::string path = lock_dir_.string() + "/KQ-" + std::to_string(getuid()) + ".lock";
  // An flock lock belongs to one opening of the file, so this descriptor conflicts with any other
  // opening, even within the same process.
  const int first = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].caption, "Project_KQ");
  EXPECT_EQ(boxes_.boxes[0].text, "多重起動はできません。（^^;）");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);  // still held by the first
  close(first);
}

TEST_F(Startup, WindowFailuresShowTheirBoxAloneAndTouchNothing) {
  // With the name already registered, WinMain's own registration has to fail.
  ASSERT_TRUE(register_window_class(main_window_proc, "KQ", nullptr));  // the class is taken
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "ウインドウクラスの登録に失敗しました。");
  host::unregister_class("KQ");

  // SDL cannot start a driver it does not know, so this run gets past the class, which is free
  // again, and fails at the window.
  setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
  EXPECT_EQ(run(), 0);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The box of the first run is still in the list, so the new one is at index 1.
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[1].text, "ウインドウの作成に失敗しました。");
  EXPECT_EQ(boxes_.boxes[1].caption, "警告");
  EXPECT_EQ(host::active_timer_periods(), 0);
  EXPECT_EQ(host::cursor_counter(), cursor_before_);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
