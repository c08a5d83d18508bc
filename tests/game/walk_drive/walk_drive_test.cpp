// Walking the world from outside: tools/drive runs the real game on the stand-in data set (its
// files linked, 320 x 240, blob shadows and light maps) from the title's story item into the
// game, walks the hero across the room's north edge into room 2 and steers and looks around
// there, and ends with ESC.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;
using drive_runs::run;
using drive_runs::traced;

class WalkDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_walk_drive_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    drive_runs::make_game_folder(dir_ / "game", "screen=0\nsound=1\nshadowtype=1\nlightmap=1\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string drive(const std::string& keys, int until_ms) {
    std::ofstream(dir_ / "keys") << keys;
    return run(std::string(DRIVE_PATH) + " --trace --keys " + (dir_ / "keys").string() + " --until-ms " +
               std::to_string(until_ms) + " " + (dir_ / "game").string() + " 2>/dev/null");
  }
  fs::path dir_;
};

// The story starts at about 13 s with the opening, which X held through its fade-in skips; its
// end enters room 2. There the hero walks toward the camera, runs on, in first person and back,
// with the camera held and orbited; ESC ends the game.
TEST_F(WalkDrive, TheHeroWalksIntoRoomTwoAndLooksAroundThere) {
  const std::string out = drive(
      "8000 X\n8100 -\n"
      "13300 X\n15500 -\n"
      "16000 DOWN\n22000 -\n"
      "23000 UP\n23500 UP,A\n24500 UP,D\n25500 UP,S\n26500 F1\n26600 UP\n27500 UP,LEFT\n28500 F1\n28600 -\n"
      "29000 ESC\n29100 -\n",
      40000);
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  const std::vector<std::string> scenes = traced(out, "SCENE");
  ASSERT_FALSE(scenes.empty()) << out;
  EXPECT_EQ(scenes.front(), "TITLE");
  EXPECT_EQ(scenes.back(), "GAME") << out;
  const std::vector<std::string> rooms = traced(out, "ROOM");
  ASSERT_FALSE(rooms.empty()) << out;
  EXPECT_EQ(rooms.front(), "2");
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << "ESC ended the run before its time limit\n" << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

}  // namespace
