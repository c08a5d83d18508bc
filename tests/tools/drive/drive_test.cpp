#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;

using drive_runs::run;

// A stand-in data set of the game's own, written afresh for each test, since a run writes
// into its folder.
class Drive : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_drive_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    game_ = dir_ / "game";
    ASSERT_EQ(std::system((std::string(MAKE_DATA_PATH) + " " + game_.string() + " >/dev/null").c_str()), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string drive(const std::string& options, const std::string& keys) {
    std::ofstream(dir_ / "keys") << keys;
    return run(std::string(DRIVE_PATH) + " --keys " + (dir_ / "keys").string() + " " + options + " " +
               game_.string() + " 2>/dev/null");
  }
  fs::path dir_, game_;
};

TEST_F(Drive, TheStartUpRunsOnTheStandInSetAndEscapeEndsTheGameWithZero) {
  const std::string out = drive("--sounds --trace --frames " + (dir_ / "frames").string(), "0 -\n500 ESC\n");
  EXPECT_TRUE(fs::exists(dir_ / "frames" / "frame_000001.bmp"));  // the display came up black
  EXPECT_EQ(out.rfind("SCENE\t0\tTITLE\n", 0), 0u) << out;
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

TEST_F(Drive, AMissingFileOfTheSetShowsItsBox) {
  fs::remove(game_ / "wave" / "Rattack.wav");
  const std::string out = drive("", "0 ESC\n");
  EXPECT_NE(out.find("BOX\t\tファイルオープンに失敗\n"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

TEST_F(Drive, TheTimeLimitEndsARunWithoutKeys) {
  const std::string out = run(std::string(DRIVE_PATH) + " --until-ms 300 --seed 7 " + game_.string() + " 2>/dev/null");
  EXPECT_EQ(out, "UNTIL 300\nEXIT 0\n");
}

// The 16-bit pixels of a dumped frame, top row first, and its width.
std::vector<std::uint16_t> frame_pixels(const fs::path& file, int& width) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto le32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
                                     std::uint32_t(std::uint8_t(b[at + 3])) << 24);
  };
  const std::int32_t offset = le32(10), height = le32(22);
  width = le32(18);
  std::vector<std::uint16_t> pixels;
  for (std::int32_t row = 0; row < std::abs(height); ++row) {
    const std::int32_t stored = height > 0 ? std::abs(height) - 1 - row : row;  // bottom-up unless negative
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(offset) + (static_cast<std::size_t>(stored) * width + x) * 2;
      pixels.push_back(static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8));
    }
  }
  return pixels;
}

// The trace's lines of one kind: the millisecond and the rest.
std::vector<std::pair<long, std::string>> traced(const std::string& out, const std::string& kind) {
  std::vector<std::pair<long, std::string>> lines;
  std::size_t at = 0;
  while ((at = out.find(kind + "\t", at)) != std::string::npos) {
    const std::size_t ms = at + kind.size() + 1, tab = out.find('\t', ms), end = out.find('\n', tab);
    lines.emplace_back(std::stol(out.substr(ms, tab - ms)), out.substr(tab + 1, end - tab - 1));
    at = end;
  }
  return lines;
}

// X held from the start chooses the story at the title; the opening fades in over 65 steps,
// is skipped in the next, fades out over 65 more, and the game begins in room 2.
TEST_F(Drive, TheStoryOpensWithItsFirstEventWhichXSkipsOnceFadedIn) {
  const std::string out = drive("--trace --until-ms 16000", "0 X\n");
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  const auto scenes = traced(out, "SCENE"), events = traced(out, "EVENT"), rooms = traced(out, "ROOM");
  ASSERT_EQ(scenes.size(), 3u) << out;
  EXPECT_EQ(scenes[1].second, "EVENT");
  EXPECT_EQ(scenes[2].second, "GAME");
  ASSERT_EQ(events.size(), 1u) << out;
  EXPECT_EQ(events[0], std::make_pair(scenes[1].first, std::string("0")));
  const double steps = (scenes[2].first - scenes[1].first) / 16.66;
  EXPECT_GE(steps, 129.0);
  EXPECT_LE(steps, 131.0);
  ASSERT_FALSE(rooms.empty()) << out;
  EXPECT_EQ(rooms[0], std::make_pair(scenes[2].first, std::string("2")));
}

// Let go after the choice, the opening plays: at 0.9 s it shows over the town between black
// bars, its place caption in white; ESC then ends the game in the middle of the event.
TEST_F(Drive, TheOpeningShowsBetweenItsBarsAndEscapeEndsItWithoutABox) {
  std::string out = drive("--trace --until-ms 13400 --frames " + (dir_ / "frames").string(), "0 X\n9000 -\n");
  ASSERT_EQ(traced(out, "EVENT").size(), 1u) << out;
  fs::path last;
  for (const auto& entry : fs::directory_iterator(dir_ / "frames")) last = std::max(last, entry.path());
  int width = 0;
  const std::vector<std::uint16_t> pixels = frame_pixels(last, width);
  ASSERT_GT(width, 0);
  const int height = static_cast<int>(pixels.size()) / width;
  const auto row = [&](int y) { return std::vector<std::uint16_t>(pixels.begin() + y * width, pixels.begin() + (y + 1) * width); };
  const std::vector<std::uint16_t> black(width, 0);
  EXPECT_EQ(row(0), black);
  EXPECT_EQ(row(5 * height / 60 - 1), black);
  EXPECT_EQ(row(55 * height / 60), black);
  EXPECT_NE(row(height / 2 + height / 8), black) << "the town shows through the fade";
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFF), 100) << "the place caption";

  out = drive("--trace", "0 X\n9000 -\n13400 ESC\n");
  EXPECT_EQ(traced(out, "EVENT").size(), 1u) << out;
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

TEST_F(Drive, BadOptionsAreRefused) {
  for (const char* options : {"--every 0", "--every x", "--frames"}) {
    const std::string out = run(std::string(DRIVE_PATH) + " " + options + " " + game_.string() + " 2>&1");
    EXPECT_NE(out.find("usage: drive"), std::string::npos) << options;
  }
}

}  // namespace
