// A practice game from outside: tools/drive runs the real game on the stand-in data set (its
// pictures, sounds, music and objects linked, its empty "combo" folder copied) from the title's
// practice item into the game, names slot 1 from the kana grid, arms and makes a recording, and
// returns to the title through the combo menu; the combo and item files are checked after.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;
using drive_runs::run;
using drive_runs::traced;

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// From the title: Down and X choose practice; the game starts at about 13 s. S opens the combo
// menu; Down, Z: the name page; Z, Right, Z, S: "アカ"; Down, Down, Z: the recording is armed and
// the menu closes; an X tap starts the recording, two silent seconds end it; S, Down, Z: back
// to the title; ESC.
constexpr const char* PRACTICE_KEYS =
    "8000 DOWN\n8100 -\n8200 X\n8300 -\n"
    "16000 S\n16100 -\n16200 DOWN\n16300 -\n16400 Z\n16500 -\n"
    "16600 Z\n16700 -\n16800 RIGHT\n16900 -\n17000 Z\n17100 -\n17200 S\n17300 -\n"
    "17400 DOWN\n17500 -\n17600 DOWN\n17700 -\n17800 Z\n17900 -\n"
    "18500 X\n18600 -\n"
    "21500 S\n21600 -\n21700 DOWN\n21800 -\n21900 Z\n22000 -\n"
    "25000 ESC\n25100 -\n";

class PracticeDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_practice_drive_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    drive_runs::make_game_folder(dir_ / "game", "screen=0\nsound=1\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string drive(const std::string& keys, int until_ms) {
    std::ofstream(dir_ / "keys") << keys;
    return run(std::string(DRIVE_PATH) + " --trace --sounds --keys " + (dir_ / "keys").string() + " --until-ms " +
               std::to_string(until_ms) + " " + (dir_ / "game").string() + " 2>/dev/null");
  }
  fs::path dir_;
};

TEST_F(PracticeDrive, APracticeGameNamesRecordsAndReturnsToTheTitle) {
  const std::string out = drive(PRACTICE_KEYS, 40000);
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  EXPECT_EQ(traced(out, "SCENE"), (std::vector<std::string>{"TITLE", "GAME", "TITLE"})) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
  // The title's choice, then the recording's start and its end.
  std::vector<std::string> selects;
  for (const std::string& sound : traced(out, "SOUND"))
    if (sound == "wave/select.wav") selects.push_back(sound);
  EXPECT_EQ(selects.size(), 3u) << out;

  const std::string combo = file_bytes(dir_ / "game" / "combo" / "combo1");
  ASSERT_EQ(combo.size(), 2420u);
  EXPECT_EQ(combo.substr(0, 20), std::string("\x83\x41\x83\x4A", 4) + std::string(16, '\0')) << "アカ";
  std::vector<std::int32_t> inputs(600);
  std::memcpy(inputs.data(), combo.data() + 20, 2400);
  EXPECT_EQ(inputs[0], 0x800);
  std::size_t held = 1;
  while (held < inputs.size() && inputs[held] == 0x10) ++held;
  EXPECT_GE(held, 5u) << "the X tap, one entry a tick";
  EXPECT_LE(held, 8u);
  EXPECT_EQ(inputs[held], 0x800) << "the end mark after it";
  for (std::size_t i = held + 1; i < inputs.size(); ++i) ASSERT_EQ(inputs[i], 0) << i;
  EXPECT_EQ(file_bytes(dir_ / "game" / "combo" / "combo2"), "");
  EXPECT_EQ(file_bytes(dir_ / "game" / "combo" / "combo3"), "");

  const std::string items = file_bytes(dir_ / "game" / "dat" / "itm.dat");
  ASSERT_EQ(items.size(), 96u);
  std::int32_t slot = -1;
  std::memcpy(&slot, items.data() + 23 * 4, 4);
  EXPECT_EQ(slot, 0);
}

TEST_F(PracticeDrive, WithoutTheComboFolderAGameStartShowsOneBoxAndGoesOn) {
  fs::remove_all(dir_ / "game" / "combo");
  const std::string out = drive("8000 DOWN\n8100 -\n8200 X\n8300 -\n16000 ESC\n16100 -\n", 40000);
  std::vector<std::string> boxes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("BOX\t", 0) == 0) boxes.push_back(line);
  EXPECT_EQ(boxes, (std::vector<std::string>{"BOX\t\t読み込み失敗"})) << out;
  EXPECT_EQ(traced(out, "SCENE"), (std::vector<std::string>{"TITLE", "GAME"})) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

}  // namespace
