// What the game scene's tests share: the 3D devices on a back buffer of the asked size with the
// scene's frames and viewport, set up as the start-up does, in a copy of the stand-in data set,
// with message boxes recorded and presented pictures captured; and everything released again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/options.h"
#include "host/display/display.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"
#include "tests/tools/make_data/data_set_fixture.h"

// A copy of the stand-in set that a test may change: its folders are links to the set's, but
// the folders the game writes into are its own copies, so that a test never writes the shared
// set; a file is taken away by turning the folders on its path into folders of links first.
class LinkedSet {
 public:
  LinkedSet() : root_(std::filesystem::temp_directory_path() / ("kq_game_set_" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const fs::directory_entry& e : fs::directory_iterator(fs::absolute(test_data_set()))) {
      const std::string name = e.path().filename().string();
      if (name == "dat" || name == "combo") fs::copy(e.path(), root_ / name, fs::copy_options::recursive);
      else fs::create_directory_symlink(e.path(), root_ / name);
    }
  }
  ~LinkedSet() { std::filesystem::remove_all(root_); }
  LinkedSet(const LinkedSet&) = delete;
  LinkedSet& operator=(const LinkedSet&) = delete;
  const std::filesystem::path& root() const { return root_; }
  void remove(const std::filesystem::path& file) const {
    namespace fs = std::filesystem;
    fs::path at = root_;
    for (const fs::path& part : file.parent_path()) {
      at /= part;
      if (!fs::is_symlink(at)) continue;
      const fs::path target = fs::read_symlink(at);
      fs::remove(at);
      fs::create_directory(at);
      for (const fs::directory_entry& e : fs::directory_iterator(target))
        fs::create_symlink(e.path(), at / e.path().filename());
    }
    fs::remove(root_ / file);
  }

 private:
  std::filesystem::path root_;
};

class GameWorld : public testing::Test {
 protected:
  void SetUp() override {
    host::set_present_backend(&capture_);
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    set_.emplace();
    in_.emplace(set_->root());
  }
  void TearDown() override {
    release_all();
    EXPECT_EQ(host::live_object_count(), 0) << "release_all leaves no scene object alive";
    in_.reset();
    set_.reset();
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
  std::optional<LinkedSet> set_;
  std::optional<InFolder> in_;
};
