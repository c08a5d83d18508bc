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

class Drive : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_drive_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "dat");
    // the stand-in data set, its files linked, at 320 x 240
    for (const char* sub : {"pic", "wave", "midi", "obj"})
      fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, dir_ / sub);
    std::ofstream(dir_ / "dat" / "opt.dat") << "[option]\nscreen=0\nsound=1\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Drive, EscapeInTheKeyFileEndsTheGameWithZero) {
  std::ofstream(dir_ / "keys") << "0 -\n500 ESC\n";
  const std::string out = run(std::string(DRIVE_PATH) + " --keys " + (dir_ / "keys").string() + " " +
                              dir_.string() + " 2>/dev/null");
  EXPECT_NE(out.find("EXIT 0\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << out;
}

TEST_F(Drive, TheTimeLimitEndsARunWithoutKeys) {
  const std::string out = run(std::string(DRIVE_PATH) + " --until-ms 300 --seed 7 " + dir_.string() + " 2>/dev/null");
  EXPECT_NE(out.find("UNTIL 300\nEXIT 0\n"), std::string::npos) << out;
}

}  // namespace
