/*
 * Checks how device enumeration fills a DeviceChoice, and what init_direct3d leaves behind when
 * device creation succeeds or fails. The callback test works on plain structs, while the fixture
 * gives each of its tests a window and sends boxes and presented frames to recorders. The last
 * test runs WinMain itself in a temporary directory and undoes the same process-wide hooks by
 * hand. Hooks, offered devices and globals such as g_d3d_device outlive a test, so they have to be
 * put back before the next one runs.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/options.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"
#include "platform/winmain.h"

namespace {

namespace fs = std::filesystem;

struct DepthCase {
  std::uint32_t color_model, depths;
  std::int32_t found_before;
  std::int32_t expected_depth, expected_found;
};

TEST(EnumDeviceCallback, TakesTheFirstHardwareDeviceAndPrefersTheSmallestDepth) {
  const DepthCase cases[] = {
      {1, host::DEPTH_16 | host::DEPTH_24 | host::DEPTH_32, 0, 16, 1},
      {1, host::DEPTH_24 | host::DEPTH_32, 0, 24, 1},
      {1, host::DEPTH_32, 0, 32, 1},
      {1, 0, 0, 16, 1},                 // no depth listed: the reset's 16 stays
      {0, host::DEPTH_32, 0, 16, 0},    // a software device is passed over
      {1, host::DEPTH_32, 1, 16, 1},    // one was taken already
  };
  for (const DepthCase& c : cases) {
    // 16 is the depth before enumeration. With DEPTH_24 | DEPTH_32 it becomes 24, the smaller of
    // the two, while a passed-over device leaves it at 16.
    DeviceChoice choice{c.found_before, 16, c.found_before ? 7u : 0u};
    host::DeviceInfo device{host::DeviceId::Mmx, "d", "n", {c.color_model, c.depths}, {}};
    // True is expected in all six cases, even for a passed-over device, so the outcome can only be
    // read from the choice.
    EXPECT_TRUE(enum_device_callback(device, choice));
    EXPECT_EQ(choice.zbuffer_depth, c.expected_depth) << c.color_model << " " << c.depths;
    EXPECT_EQ(choice.found, c.expected_found);
  }
}

class D3dDevices : public ::testing::Test {
 protected:
  static std::intptr_t proc(host::Window* w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return host::def_window_proc(w, m, wp, lp);
  }
  void SetUp() override {
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    host::set_present_backend(&capture_);
    host::register_class({"D3D_TEST", proc});
    window_ = host::create_window("D3D_TEST", "t", 640, 480);
    g_screen_width = 320;
    g_screen_height = 240;
  }
  void TearDown() override {
    // The devices go first, while the window and the capture backend they were set up with still
    // exist.
    release_all();
    // Tests pass the address of a local vector, so the pointer must not stay set for the next
    // enumeration.
    host::set_offered_devices(nullptr);
    host::destroy_window(window_);
    host::unregister_class("D3D_TEST");
    host::set_present_backend(nullptr);
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
  }
  host::BoxRecorder boxes_;
  host::FrameCapture capture_;
  host::Window* window_ = nullptr;
};

TEST_F(D3dDevices, TheSoftwareDeviceDrawsIntoTheBackBufferWithAZBuffer) {
  ASSERT_TRUE(init_direct3d(window_));
  EXPECT_EQ(g_device_choice.found, 0);
  EXPECT_EQ(g_device_choice.zbuffer_depth, 16);
  ASSERT_NE(g_d3d_device, nullptr);
  ASSERT_NE(g_zbuffer, nullptr);
  EXPECT_EQ(host::surface_kind(g_zbuffer), host::SurfaceKind::Z_BUFFER);
  ASSERT_NE(g_rm_device, nullptr);
  EXPECT_EQ(g_rm_device->get_width(), 320);
  EXPECT_EQ(g_rm_device->get_height(), 240);

  // The scene graph needs the devices from init_direct3d, so it is built second, and release_all
  // then has to clear both layers.
  ASSERT_TRUE(init_scene_graph());
  ASSERT_NE(g_viewport, nullptr);
  ASSERT_NE(g_camera_frame, nullptr);
  release_all();
  EXPECT_EQ(g_d3d_device, nullptr);
  EXPECT_EQ(g_rm_device, nullptr);
  EXPECT_EQ(g_viewport, nullptr);
  EXPECT_EQ(g_scene_frame, nullptr);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(D3dDevices, AHardwareDeviceThatCannotBeMadeIsNotReplacedByASoftwareOne) {
  // The first entry has no hardware colour model and is passed over. The second is taken with
  // depth 24, and when it cannot be created the start fails instead of going back to the first.
  const std::vector<host::DeviceInfo> offered = {
      {host::DeviceId::Rgb, "software", "RGB", {}, {1, host::DEPTH_16}},
      {host::DeviceId::Mmx, "hardware", "HAL", {1, host::DEPTH_24 | host::DEPTH_32}, {}},
  };
  host::set_offered_devices(&offered);
  EXPECT_FALSE(init_direct3d(window_));
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].caption, "error");
  EXPECT_EQ(boxes_.boxes[0].text, "Direct3Dの初期化に失敗しました。");
  EXPECT_EQ(g_d3d_device, nullptr);
  EXPECT_EQ(g_ddraw, nullptr);  // released before the box
}

TEST(StartUp, AFailingDeviceStepShowsItsOwnBoxThenTheStartUpsBox) {
  const fs::path dir = fs::temp_directory_path() / ("kq_d3d_startup_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  host::BoxRecorder boxes;
  host::FrameCapture capture;
  host::set_message_boxes(&boxes);
  host::set_box_echo(false);
  host::set_present_backend(&capture);
  host::set_instance_lock_dir(dir.string());
  const std::vector<host::DeviceInfo> offered = {{host::DeviceId::Mmx, "hardware", "HAL", {1, host::DEPTH_16}, {}}};
  host::set_offered_devices(&offered);

  // WinMain returns 0 although the start failed, so the two recorded boxes are the evidence of the
  // failure.
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, host::SW_SHOWNORMAL), 0);

  host::set_offered_devices(nullptr);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, "error");
  EXPECT_EQ(boxes.boxes[0].text, "Direct3Dの初期化に失敗しました。");
  EXPECT_EQ(boxes.boxes[1].caption, "警告");
  EXPECT_EQ(boxes.boxes[1].text, "Direct3Dの初期化に失敗しました。");
  host::destroy_window(g_hwnd);
  // Messages left in the queue would reach later tests in this process, so it is drained once the
  // window is gone.
  host::Message m;
  while (host::peek_message(m)) {
  }
  host::unregister_class("KQ");
  host::release_instance_lock();
  host::set_instance_lock_dir("");
  host::set_present_backend(nullptr);
  host::set_message_boxes(nullptr);
  host::set_box_echo(true);
  // Step out of the temporary directory before deleting it, since some systems refuse to remove a
  // process's working directory.
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
