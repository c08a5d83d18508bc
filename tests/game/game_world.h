// What the game scene's tests share: the 3D devices on a back buffer of the asked size with the
// scene's frames and viewport, set up as the start-up does, in the stand-in data set's folder,
// with message boxes recorded and presented pictures captured; and everything released again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "game/options.h"
#include "host/display/display.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"
#include "tests/tools/make_data/data_set_fixture.h"

class GameWorld : public testing::Test {
 protected:
  void SetUp() override {
    host::set_present_backend(&capture_);
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    in_.emplace(test_data_set());
  }
  void TearDown() override {
    release_all();
    EXPECT_EQ(host::live_object_count(), 0) << "release_all leaves no scene object alive";
    in_.reset();
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
    host::set_present_backend(nullptr);
    g_screen_width = g_screen_height = 0;
  }
  // The display and 3D devices at w × h and the scene graph, as the start-up makes them.
  void start_devices(int w, int h) {
    g_screen_width = w;
    g_screen_height = h;
    ASSERT_TRUE(init_direct3d(nullptr));
    ASSERT_TRUE(init_scene_graph());
  }
  std::uint16_t back_pixel(int x, int y) const { return host::surface_pixels(g_back_buffer).row(y)[x]; }

  host::FrameCapture capture_;  // the pictures presented
  host::BoxRecorder boxes_;
  std::optional<InFolder> in_;
};
