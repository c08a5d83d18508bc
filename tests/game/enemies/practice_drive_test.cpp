// The practice fight from outside: tools/drive runs the real game on the stand-in data set
// from the title's practice item into room 50, walks the hero up to the zombie there and swings
// at it. Two runs with one seed draw the same frames, and the zombie never hurts the hero.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;
using drive_runs::run;

std::vector<char> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of a dumped 320 x 240 frame (a bottom-up 16-bit BMP), top row 0, pixels x0 to x1.
std::vector<std::uint16_t> row_of(const std::vector<char>& bmp, int y, int x0, int x1) {
  std::uint32_t offset;
  std::memcpy(&offset, bmp.data() + 10, 4);
  std::vector<std::uint16_t> row;
  for (int x = x0; x <= x1; ++x) {
    std::uint16_t v;
    std::memcpy(&v, bmp.data() + offset + (239 - y) * 640 + 2 * x, 2);
    row.push_back(v);
  }
  return row;
}

class PracticeDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_practice_drive_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    drive_runs::make_game_folder(dir_ / "game", "screen=0\nsound=1\nshadowtype=1\nlightmap=1\n");
    // Practice from the title at 8 s; in room 50 from about 13 s the hero walks up to the
    // zombie and swings four times.
    std::ofstream(dir_ / "keys") << "8000 DOWN\n8100 -\n8200 X\n8300 -\n"
                                    "16000 UP\n17500 -\n"
                                    "18000 X\n18100 -\n18400 X\n18500 -\n18800 Z\n18900 -\n19200 X\n19300 -\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string drive(const std::string& frames) {
    return run(std::string(DRIVE_PATH) + " --trace --sounds --seed 5 --every 30 --until-ms 26000 --keys " +
               (dir_ / "keys").string() + " --frames " + (dir_ / frames).string() + " " + (dir_ / "game").string() +
               " 2>/dev/null");
  }
  fs::path dir_;
};

TEST_F(PracticeDrive, OneSeedDrawsTheSameFightAndThePracticeZombieNeverHurts) {
  const std::string out = drive("first");
  EXPECT_NE(out.find("ROOM\t13340\t50\n"), std::string::npos) << out;
  EXPECT_NE(out.find("wave/Rattack.wav"), std::string::npos) << "the hero's swings land\n" << out;
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
  drive("second");

  std::vector<fs::path> frames;
  for (const auto& e : fs::directory_iterator(dir_ / "first")) frames.push_back(e.path().filename());
  std::sort(frames.begin(), frames.end());
  ASSERT_GT(frames.size(), 40u);
  for (const fs::path& f : frames) EXPECT_EQ(bytes_of(dir_ / "first" / f), bytes_of(dir_ / "second" / f)) << f;

  // From the end of the fade-in (frame 960, about 16 s) the hero's HP bar stays full.
  std::vector<std::uint16_t> full;
  int in_game = 0;
  for (const fs::path& f : frames) {
    if (std::stoi(f.stem().string().substr(6)) < 960) continue;
    const std::vector<std::uint16_t> bar = row_of(bytes_of(dir_ / "first" / f), 27, 33, 141);
    if (full.empty()) full = bar;
    EXPECT_EQ(full, bar) << f;
    ++in_game;
  }
  EXPECT_GT(in_game, 15);
  ASSERT_FALSE(full.empty());
  EXPECT_NE(0, full.back());  // lit to its right end: full
}

}  // namespace
