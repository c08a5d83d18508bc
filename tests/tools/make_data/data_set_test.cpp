// The data set as a whole: every file the game names is there under its exact name, the set is
// the same on every run, and its options are the playable default.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "game/options.h"
#include "game/resources.h"
#include "tests/tools/make_data/data_set_fixture.h"
#include "tools/make_data/data_set.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keys are paths relative to the root, so that two sets in different folders can be compared name
// by name. Empty folders leave no trace in the map.
std::map<std::string, std::string> files_under(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = read_all(entry.path());
  return files;
}

// Fills one number into a printf format: "pic/ending%02d" with 3 gives "pic/ending03". The buffer
// cuts a name off after 63 characters.
std::string numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// Every name that the game's lists and loaders open, spelled as they spell it.
std::vector<std::string> names_the_game_opens() {
  // Names that belong to no numbered series and no table of the game are written out here; the
  // loops below add the rest.
  std::vector<std::string> names = {"dat/opt.dat", "pic/gameover", "pic/gauge", "pic/words", "pic/title",
                                    "pic/logo_qen", "pic/logo_zorv", "pic/load", "pic/load_p", "pic/title_word",
                                    "pic/continue", "obj/chr/KV", "obj/chr/Icon_hero", "obj/chr/Icon_enemy",
                                    "obj/etc/Star", "obj/etc/star_R", "obj/etc/star_L", "obj/magic/Magic_1",
                                    "obj/magic/Magic_2", "obj/magic/Magic_3", "obj/item/leaf", "obj/item/leaf2",
                                    "obj/item/book", "obj/item/book2", "obj/item/dia", "obj/item/key",
                                    "obj/map/TowerGate", "obj/map/N_map", "obj/map/cemetery06_n"};
  for (const TextureFile& t : g_texture_files) names.push_back(t.path);
  for (const char* s : g_sound_files) names.push_back(s);
  for (const char* m : g_music_files) names.push_back(m);
  for (int i = 0; i <= 13; ++i) names.push_back(numbered("pic/ending%02d", i));
  for (const char* c : {"KV", "Zombie", "Dullahan", "Death", "Death2", "knight", "knight2", "minotaur", "hunter"}) {
    // KV gets only its shadow here, because its character file is already in the list above.
    names.push_back(std::string("obj/shadow/") + c);
    if (std::string(c) != "KV") names.push_back(std::string("obj/chr/") + c);
  }
  for (int i = 0; i < 8; ++i) names.push_back(numbered("obj/sword/sword_%d", i));
  for (int e = 1; e <= 10; ++e) {
    names.push_back(numbered("obj/event/event_%d", e));
    names.push_back(numbered("obj/event/event_s_%d", e));
  }
  // The order matters, since the code below picks maps by index: towns are 0 to 13, rooms 14 to
  // 20, cemeteries 21 to 29, gardens 30 to 48 and P_map is 49.
  std::vector<std::string> maps;
  for (int i = 1; i <= 14; ++i) maps.push_back(numbered("obj/map/town%02d", i));
  for (int i = 1; i <= 7; ++i) maps.push_back(numbered("obj/map/room%02d", i));
  for (int i = 1; i <= 9; ++i) maps.push_back(numbered("obj/map/cemetery%02d", i));
  for (int i = 1; i <= 19; ++i) maps.push_back(numbered("obj/map/garden%02d", i));
  maps.push_back("obj/map/P_map");
  for (std::size_t m = 0; m < maps.size(); ++m) {
    for (const char* layer : {"", "_j", "_c", "_v"}) names.push_back(maps[m] + layer);
    if (m < 49)  // the practice room's light maps are the last garden's
      for (const char* layer : {"_a", "_m"}) names.push_back(maps[m] + layer);
  }
  // Indices count from 0 and file names from 1, so these are towns 01 to 04, 07, 08 and 10 to 13.
  for (int map : {0, 1, 2, 3, 6, 7, 9, 10, 11, 12}) names.push_back(maps[map] + "_n");
  return names;
}

TEST(DataSet, HoldsEveryFileTheGameOpensUnderItsExactName) {
  const fs::path set = test_data_set();
  for (const std::string& name : names_the_game_opens()) {
    EXPECT_TRUE(fs::is_regular_file(set / name)) << name;
    EXPECT_GT(fs::file_size(set / name), 0u) << name;
  }
  // The game writes its save, sword-table and combo files into these; they ship empty.
  EXPECT_TRUE(fs::is_directory(set / "combo"));
  EXPECT_TRUE(fs::is_empty(set / "combo"));
  // The single entry is opt.dat, which the list above already requires, so a stray save file in
  // the set would fail here.
  EXPECT_EQ(std::distance(fs::directory_iterator(set / "dat"), fs::directory_iterator()), 1);
}

TEST(DataSet, IsTheSameOnEveryRun) {
  const fs::path again = fs::temp_directory_path() / ("kq_data_set_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, which would otherwise be
  // counted as part of the new set.
  fs::remove_all(again);
  const make_data::DataSetSummary summary = make_data::write_data_set(again);
  const auto first = files_under(test_data_set());
  const auto second = files_under(again);
  // Both sets are in memory by now, so the folder goes before the first assertion that could leave
  // the test early.
  fs::remove_all(again);
  // With equal counts, finding each name of the first set in the second is enough to show that
  // neither has a file the other lacks.
  ASSERT_EQ(first.size(), second.size());
  std::uint64_t bytes = 0;
  for (const auto& [name, content] : first) {
    const auto other = second.find(name);
    ASSERT_NE(other, second.end()) << name;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(content == other->second) << name << " differs between two runs";
    bytes += content.size();
  }
  // The summary comes from the second run but is held against the first set, which the checks
  // above have matched to it.
  EXPECT_EQ(summary.files, first.size());
  EXPECT_EQ(summary.bytes, bytes);
}

TEST(DataSet, OptionsArePlayable) {
  // The options are read relative to the current folder, so it has to be the data set before
  // read_options runs; the old folder returns when the test ends.
  InFolder in(test_data_set());
  // Fills the option globals that the checks below read.
  read_options();
  EXPECT_EQ(g_screen_width, 640);
  EXPECT_EQ(g_screen_height, 480);
  EXPECT_EQ(g_difficulty, DIFFICULTY_EASY);
  EXPECT_EQ(g_shadow_type, SHADOW_BLOB);
  EXPECT_EQ(g_light_map, 1);
  EXPECT_EQ(g_sound_on, 1);
}

}  // namespace
