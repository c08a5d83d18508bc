// The story played from outside: tools/drive runs the real game on the stand-in data set
// (its files linked, 320 x 240, easy) with a fixed seed and a recorded key script, from the
// title to the results and back to the title. The hero chooses the story, skips the opening and
// fights his way west and north from room 2 through rooms 3, 5, 7, 9 and 10 into room 46,
// taking the herbs on his way and eating them from the item ring when hurt. In room 46 the
// hunter's meeting plays and the hero wears the hunter down until his retreat plays. North
// through room 45, room 44's meeting plays and the hero beats the minotaur; back through room 45
// he goes west through rooms 41, 40, 38 and 37 and north through room 42 into room 43, where the
// knight's meeting plays. Worn down to half his strength, the knight's resolve plays, then the
// hero's fall and the scene after it, the ending's slides and the epilogue; the results are
// shown, and ESC ends the game on the title. Every fight is part of the script, won by stepping
// back from the enemies' swings and striking while they reel: a change to the game's rules of
// walking, fighting or the enemies' moves changes the route, so this test shows it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;

// The trace's scene changes, room entries and event starts in order, as "KIND value".
std::vector<std::string> story_of(const std::string& out) {
  std::vector<std::string> steps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    for (const char* kind : {"SCENE\t", "ROOM\t", "EVENT\t"})
      if (line.rfind(kind, 0) == 0) steps.push_back(line.substr(0, line.find('\t')) + " " + line.substr(line.rfind('\t') + 1));
  return steps;
}

// The story up to room 45, which the hero reaches after the hunter's retreat.
const std::vector<std::string> STORY_START = {
    "SCENE TITLE", "SCENE EVENT", "EVENT 0", "SCENE GAME",  // the story start and its opening
    "ROOM 2",      "ROOM 3",      "ROOM 5",  "ROOM 7",     "ROOM 9", "ROOM 10",
    "SCENE EVENT", "ROOM 46",     "EVENT 1",               // the first entry meets the hunter
    "SCENE GAME",  "ROOM 46",                              // and the fight begins there
    "SCENE EVENT", "EVENT 2",                              // the hunter, worn down, retreats
    "SCENE GAME",  "ROOM 45",
};
// From there to the end.
const std::vector<std::string> STORY_REST = {
    "SCENE EVENT", "ROOM 44",     "EVENT 3",               // room 44's meeting
    "SCENE GAME",  "ROOM 44",                              // and the minotaur's fight, won
    "ROOM 45",     "ROOM 41",     "ROOM 40", "ROOM 38",    "ROOM 37", "ROOM 42",
    "SCENE EVENT", "ROOM 43",     "EVENT 4",               // the knight's meeting
    "SCENE GAME",  "ROOM 43",                              // and his fight
    "SCENE EVENT", "EVENT 5",     "EVENT 6", "EVENT 7",    // his resolve, the hero's fall and after
    "SCENE ENDING",                                        // the slides
    "SCENE EVENT", "EVENT 8",                              // the epilogue
    "SCENE RESULTS", "SCENE TITLE",
};

// A run under the sanitizers is slow: there it is cut at this millisecond, once the hero has
// walked into room 45, and only the story's start is checked.
#ifndef PLAYTHROUGH_UNTIL_MS
#define PLAYTHROUGH_UNTIL_MS 0
#endif
constexpr long long FULL_RUN_LIMIT_MS = 900000;

TEST(PlaythroughDrive, FromTheTitleThroughEveryFightTheEndingAndTheResultsBackToTheTitle) {
  const fs::path dir = fs::temp_directory_path() / ("kq_playthrough_drive_" + std::to_string(getpid()));
  fs::remove_all(dir);
  drive_runs::make_game_folder(dir / "game",
                               "difficulty=0\nscreen=0\nshadowtype=1\ntexturetype=0\nlightmap=1\nsound=1\n");
  const long long until = PLAYTHROUGH_UNTIL_MS > 0 ? PLAYTHROUGH_UNTIL_MS : FULL_RUN_LIMIT_MS;
  const std::string out = drive_runs::run(std::string(DRIVE_PATH) + " --trace --seed 1 --until-ms " +
                                          std::to_string(until) + " --keys " + PLAYTHROUGH_KEYS + " " +
                                          (dir / "game").string() + " 2>/dev/null");
  fs::remove_all(dir);

  std::vector<std::string> expected = STORY_START;
  if (PLAYTHROUGH_UNTIL_MS == 0) expected.insert(expected.end(), STORY_REST.begin(), STORY_REST.end());
  EXPECT_EQ(story_of(out), expected) << out;
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  if (PLAYTHROUGH_UNTIL_MS > 0) {
    EXPECT_TRUE(out.ends_with("UNTIL " + std::to_string(until) + "\nEXIT 0\n")) << out;
  } else {
    EXPECT_EQ(out.find("UNTIL"), std::string::npos) << "ESC ended the run before its time limit\n" << out;
    EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
  }
}

}  // namespace
