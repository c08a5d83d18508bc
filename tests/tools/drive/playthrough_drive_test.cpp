// The story played from outside: tools/drive runs the real game on the stand-in data set
// (its files linked, 320 x 240, easy) with a fixed seed and a recorded key script. The hero
// chooses the story on the title, skips the opening, fights his way west and north from room 2
// through rooms 3, 5, 7, 9 and 10 into room 46, taking the herbs of rooms 2 and 10 on the way
// and eating them from the item ring. In room 46 the hunter's first meeting plays, and the hero
// wears the hunter down in the fight that follows until the hunter's retreat plays. The hero
// walks on north through room 45, fighting its guards, into room 44, where its meeting plays
// and the minotaur wins the fight: the game over screen leads back to the title, where a second
// story starts afresh with the opening in room 2, and ESC ends the game. Every fight is part of
// the script: a change to the game's rules of walking, fighting or the enemies' moves changes
// the route, so this test shows it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The trace's scene changes, room entries and event starts in order, as "KIND value".
std::vector<std::string> story_of(const std::string& out) {
  std::vector<std::string> steps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    for (const char* kind : {"SCENE\t", "ROOM\t", "EVENT\t"})
      if (line.rfind(kind, 0) == 0) steps.push_back(line.substr(0, line.find('\t')) + " " + line.substr(line.rfind('\t') + 1));
  return steps;
}

class PlaythroughDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_playthrough_drive_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "game" / "dat");
    for (const char* sub : {"pic", "wave", "midi", "obj"})
      fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, dir_ / "game" / sub);
    fs::copy(fs::path(KQ_DATA_SET) / "combo", dir_ / "game" / "combo", fs::copy_options::recursive);
    std::ofstream(dir_ / "game" / "dat" / "opt.dat")
        << "[option]\ndifficulty=0\nscreen=0\nshadowtype=1\ntexturetype=0\nlightmap=1\nsound=1\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PlaythroughDrive, FromTheTitlePastTheHunterToTheMinotaurWhoWinsAndBackToANewStory) {
  const std::string out = run(std::string(DRIVE_PATH) + " --trace --seed 1 --until-ms 400000 --keys " +
                              PLAYTHROUGH_KEYS + " " + (dir_ / "game").string() + " 2>/dev/null");
  const std::vector<std::string> expected = {
      "SCENE TITLE", "SCENE EVENT", "EVENT 0", "SCENE GAME",  // the story start and its opening
      "ROOM 2",      "ROOM 3",      "ROOM 5",  "ROOM 7",     "ROOM 9", "ROOM 10",
      "SCENE EVENT", "ROOM 46",     "EVENT 1",               // the first entry meets the hunter
      "SCENE GAME",  "ROOM 46",                              // and the fight begins there
      "SCENE EVENT", "EVENT 2",                              // the hunter, worn down, retreats
      "SCENE GAME",  "ROOM 45",
      "SCENE EVENT", "ROOM 44",     "EVENT 3",               // room 44's meeting
      "SCENE GAME",  "ROOM 44",                              // and the minotaur's fight
      "SCENE GAME_OVER", "SCENE TITLE",                      // which the hero loses
      "SCENE EVENT", "EVENT 0",     "SCENE GAME", "ROOM 2",  // a new story from its start
  };
  EXPECT_EQ(story_of(out), expected) << out;
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << "ESC ended the run before its time limit\n" << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
}

}  // namespace
