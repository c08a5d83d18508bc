/*
 * Runs read_options against a series of small options files and checks the globals it sets. The
 * call takes no path, so the test moves the working directory to a temporary folder and rewrites
 * dat/opt.dat there before each case. Out-of-range values are part of the table: a bad difficulty
 * yields 0, a bad screen a size of 0 by 0.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/options.h"

namespace {

namespace fs = std::filesystem;

struct OptionsCase {
  const char* file;  // nullptr: no "dat/opt.dat" at all
  std::int32_t width, height, difficulty, sound;
};

TEST(ReadOptions, ScreenDifficultyAndSoundFromTheOptionsFile) {
  const fs::path dir = fs::temp_directory_path() / ("kq_options_" + std::to_string(getpid()));
  fs::create_directories(dir / "dat");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  const OptionsCase cases[] = {
      {nullptr, 320, 240, 0, 0},
      {"[option]\n", 320, 240, 0, 0},
      {"[option]\nscreen=1\ndifficulty=2\nsound=1\n", 480, 360, 2, 1},
      {"[option]\nscreen=2\n", 640, 480, 0, 0},
      {"[option]\nscreen=3\nsound=2\n", 800, 600, 0, 2},
      {"[option]\nscreen=-1\n", 0, 0, 0, 0},
      {"[option]\nscreen=4\n", 0, 0, 0, 0},
      {"[option]\ndifficulty=9\n", 320, 240, 0, 0},
      {"[option]\ndifficulty=-1\n", 320, 240, 0, 0},
  };
  for (const OptionsCase& c : cases) {
    fs::remove("dat/opt.dat");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // read_options runs.
    if (c.file) std::ofstream("dat/opt.dat") << c.file;
    EXPECT_TRUE(read_options());
    EXPECT_EQ(g_screen_width, c.width) << (c.file ? c.file : "(no file)");
    EXPECT_EQ(g_screen_height, c.height);
    EXPECT_EQ(g_difficulty, c.difficulty);
    EXPECT_EQ(g_sound_on, c.sound);
  }
  std::ofstream("dat/opt.dat") << "[option]\nshadowtype=2\ntexturetype=5\nlightmap=1\n";
  read_options();
  EXPECT_EQ(g_shadow_type, 2);
  EXPECT_EQ(g_texture_type, 5);
  EXPECT_EQ(g_light_map, 1);
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
