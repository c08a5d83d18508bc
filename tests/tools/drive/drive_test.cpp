#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  if (pipe) pclose(pipe);
  return out;
}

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

TEST_F(Drive, BadOptionsAreRefused) {
  for (const char* options : {"--every 0", "--every x", "--frames"}) {
    const std::string out = run(std::string(DRIVE_PATH) + " " + options + " " + game_.string() + " 2>&1");
    EXPECT_NE(out.find("usage: drive"), std::string::npos) << options;
  }
}

}  // namespace
