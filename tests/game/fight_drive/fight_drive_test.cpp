// The hero's fights from outside: tools/drive runs the real game on the stand-in data set from
// the title into practice, with a memory stone waiting in the save file; the scripted keys tap
// X, hold it for the sword's technique and hold both buttons for the book's technique. The
// sounds tell the attacks apart and show the hits on the room's zombie, and the written save
// file shows the item used.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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

// The times of one sound file's plays ("SOUND\tms\tfile").
std::vector<long> played(const std::string& out, const std::string& file) {
  std::vector<long> times;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("SOUND\t", 0) != 0 || !line.ends_with("\t" + file)) continue;
    times.push_back(std::stol(line.substr(6)));
  }
  return times;
}

long count_between(const std::vector<long>& times, long from, long to) {
  long n = 0;
  for (long t : times) n += t >= from && t < to;
  return n;
}

constexpr int ITEM_WORDS = 24;
constexpr int RIGHT_SWORD = 19, LEFT_SWORD = 20, PENDING_ITEM = 22;
constexpr std::int32_t MEMORY_STONE_CODE = 6;

class FightDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_fight_drive_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    drive_runs::make_game_folder(dir_ / "game", "screen=0\nsound=1\nshadowtype=1\nlightmap=1\n");
    std::int32_t items[ITEM_WORDS] = {};
    items[PENDING_ITEM] = MEMORY_STONE_CODE;
    std::ofstream(dir_ / "game" / "dat" / "itm.dat", std::ios::binary).write(reinterpret_cast<const char*>(items), sizeof items);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string drive(const std::string& keys, int until_ms) {
    std::ofstream(dir_ / "keys") << keys;
    return run(std::string(DRIVE_PATH) + " --trace --sounds --keys " + (dir_ / "keys").string() + " --until-ms " +
               std::to_string(until_ms) + " " + (dir_ / "game").string() + " 2>/dev/null");
  }
  std::vector<std::int32_t> saved_items() {
    std::vector<std::int32_t> items(ITEM_WORDS);
    std::ifstream(dir_ / "game" / "dat" / "itm.dat", std::ios::binary)
        .read(reinterpret_cast<char*>(items.data()), ITEM_WORDS * sizeof(std::int32_t));
    return items;
  }
  fs::path dir_;
};

// Practice is chosen at 7.7 s and starts at about 13 s; the hero uses the stone at once. Then:
// an X tap at 16 s; X held 1.5 s from 18 s (level 3: the right sword's idual song, one swing);
// X and Z held 1.5 s from 22 s and let go together (level 3 of the dual book: the last
// tornado, its seven swing sounds).
TEST_F(FightDrive, TapsHoldsAndAJointReleaseAttackAndThePendingItemIsUsed) {
  const std::string out = drive(
      "7700 DOWN\n7800 -\n8000 X\n8100 -\n"
      "16000 X\n16050 -\n"
      "18000 X\n19500 -\n"
      "22000 X,Z\n23500 -\n"
      "28000 ESC\n28100 -\n",
      40000);
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  const std::size_t game = out.find("\tGAME\n");
  ASSERT_NE(game, std::string::npos) << out;
  const long game_ms = std::stol(out.substr(out.rfind("SCENE\t", game) + 6));
  ASSERT_LT(game_ms, 15000) << out;

  EXPECT_EQ(count_between(played(out, "wave/cursor.wav"), game_ms, 16000), 1) << "the memory stone\n" << out;
  const std::vector<std::int32_t> items = saved_items();
  EXPECT_EQ(items[PENDING_ITEM], 0);
  EXPECT_EQ(items[RIGHT_SWORD], 0);
  EXPECT_EQ(items[LEFT_SWORD], 1);

  const std::vector<long> swings = played(out, "wave/swing.wav");
  EXPECT_EQ(count_between(swings, 16000, 17000), 1) << "the X step\n" << out;
  EXPECT_EQ(count_between(swings, 19500, 21000), 1) << "the technique\n" << out;
  EXPECT_EQ(count_between(swings, 23500, 26000), 7) << "the tornado\n" << out;
  EXPECT_EQ(count_between(swings, 17000, 19500) + count_between(swings, 21000, 23500), 0) << out;
  // The practice room's zombie has come up to the hero by then: the technique hits it, and a
  // spin of the tornado hits it with both blades.
  const std::vector<long> hits = played(out, "wave/Rattack.wav");
  EXPECT_GE(count_between(hits, 19500, 21000), 1) << out;
  EXPECT_GE(count_between(hits, 23500, 26000), 2) << out;

  // The charge sounds on every tick a counter is past 10, from the 12th tick of the hold on.
  const std::vector<long> charge = played(out, "wave/churge.wav");
  EXPECT_GT(count_between(charge, 18150, 19550), 80);
  EXPECT_EQ(count_between(charge, 18000, 18150), 0);
  EXPECT_EQ(count_between(charge, 19600, 22000), 0);
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

}  // namespace
