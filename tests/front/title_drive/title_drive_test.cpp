// The title from outside: tools/drive runs the real game on the stand-in data set (its files
// linked, its options at 320 x 240) with scripted keys and dumps every presented frame.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

// The 5-6-5 pixel of an 8-bit colour whose channels are exact in 5-6-5.
std::uint16_t rgb565(std::uint32_t c) {
  return static_cast<std::uint16_t>(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}

// The pixel (x, y) of a dumped frame (16-bit, rows bottom-up, padded to 4 bytes); 0 when unreadable.
std::uint16_t frame_pixel(const fs::path& file, int x, int y) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto le32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
  if (b.size() < 54) return 0;
  const int width = le32(18), height = le32(22), offset = le32(10);
  const std::size_t at = offset + static_cast<std::size_t>(height - 1 - y) * ((width * 2 + 3) & ~3) + x * 2;
  return at + 1 < b.size() ? static_cast<std::uint16_t>(b[at] | b[at + 1] << 8) : 0;
}

// The names of drive's lines of one kind ("SOUND\tms\tname", "SCENE\tms\tname", "MUSIC\tms\tname\tstart"),
// with "start" or "stop" kept for music.
std::vector<std::string> traced(const std::string& out, const std::string& kind) {
  std::vector<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(kind + "\t", 0) != 0) continue;
    const std::size_t name = line.find('\t', kind.size() + 1) + 1;
    std::string rest = line.substr(name);
    if (const std::size_t tab = rest.find('\t'); tab != std::string::npos) rest[tab] = ' ';
    names.push_back(rest);
  }
  return names;
}

fs::path frame_file(const fs::path& folder, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.bmp", n);
  return folder / name;
}

int frame_count(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().extension() == ".bmp";
  return n;
}

constexpr std::uint32_t LOGO_QEN = 0xF8F8F8, MAKER_LOGO = 0x101010, TITLE = 0x182060;
constexpr std::uint32_t LOAD_STORY = 0x302818, LOAD_PRACTICE = 0x183030;

class TitleDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_title_drive_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    drive_runs::make_game_folder(dir_ / "game", "screen=0\nsound=1\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs the game with the key script until `until_ms`, dumping frames; drive's output. When the
  // title hands over (to the opening event or to the game), the run is made again up to the
  // hand-over, so that the frames kept are the title's own and not those that follow.
  std::string drive(const std::string& keys, int until_ms) {
    const std::string out = drive_once(keys, until_ms);
    const std::size_t next = out.find("SCENE\t", out.find("\tTITLE\n"));
    if (next != std::string::npos) {
      const std::size_t ms = next + 6;
      drive_once(keys, std::stoi(out.substr(ms, out.find('\t', ms) - ms)) + 1);
    }
    return out;
  }
  std::string drive_once(const std::string& keys, int until_ms) {
    fs::remove_all(frames());
    std::ofstream(dir_ / "keys") << keys;
    return run(std::string(DRIVE_PATH) + " --sounds --trace --keys " + (dir_ / "keys").string() + " --until-ms " +
               std::to_string(until_ms) + " --frames " + frames().string() + " " + (dir_ / "game").string() +
               " 2>/dev/null");
  }
  fs::path frames() const { return dir_ / "frames"; }
  fs::path dir_;
};

// Frame 1 is the display's first; the title's frame n is dump n + 1. Its first frame loads; the
// first logo is in at 52, the maker's logo at 210, the title picture at 408; the menu then
// chooses at once with X held. Its leaving, the loading picture's coming and going take
// 160 + 48 + 77 frames, the last one handing over to the game.
TEST_F(TitleDrive, TheLogosTheMenuAndTheLoadingPictureFollowEachOther) {
  const std::string out = drive("0 X\n", 15000);
  EXPECT_NE(out.find("UNTIL 15000\n"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
  EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
  // the story starts with the opening, which X, still held, skips once it has faded in
  EXPECT_EQ(traced(out, "SCENE"), (std::vector<std::string>{"TITLE", "EVENT", "GAME"}));
  EXPECT_EQ(traced(out, "SOUND"), (std::vector<std::string>{"wave/select.wav", "wave/wind.wav"}));
  // the title music plays on into the story's start, until the opening's own replaces it
  EXPECT_EQ(traced(out, "MUSIC"), (std::vector<std::string>{"midi/openning.mid start", "midi/openning.mid stop",
                                                            "midi/event1.mid start", "midi/event1.mid stop"}));
  ASSERT_EQ(frame_count(frames()), 1 + 408 + 1 + 160 + 48 + 77);
  struct Shown {
    int title_frame;
    std::uint32_t colour;
  } shown[] = {{52, LOGO_QEN}, {210, MAKER_LOGO}, {408, TITLE}, {409, TITLE}, {409 + 160 + 48, LOAD_STORY}};
  for (const Shown& s : shown)
    EXPECT_EQ(frame_pixel(frame_file(frames(), s.title_frame + 1), 0, 120), rgb565(s.colour))
        << "title frame " << s.title_frame;
  EXPECT_EQ(frame_pixel(frame_file(frames(), 2), 0, 120), 0) << "the first logo comes out of black";
}

// The menu is up from about 7.4 s; each script's keys come after it and end in a choice, with
// the cursor sound for each move of the highlight. The loading picture tells which game starts.
TEST_F(TitleDrive, TheMenuKeysChooseTheStoryOrThePractice) {
  struct Case {
    const char* name;
    const char* keys;
    int cursor_sounds;
    std::uint32_t loading;
  } cases[] = {
      {"down, then X", "8000 DOWN\n8100 -\n8200 X\n", 1, LOAD_PRACTICE},
      {"down held, then Z with it", "8000 DOWN\n8300 DOWN,Z\n", 1, LOAD_PRACTICE},
      {"down with left", "8000 DOWN,LEFT\n8100 -\n8200 C\n", 0, LOAD_STORY},
      {"down, up", "8000 DOWN\n8100 -\n8200 UP\n8300 -\n8400 S\n", 2, LOAD_STORY},
      {"up on the story item", "8000 UP\n8100 -\n8200 X\n", 0, LOAD_STORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = drive(c.keys, 16000);
    EXPECT_TRUE(out.ends_with("EXIT 0\n")) << out;
    EXPECT_EQ(out.find("BOX"), std::string::npos) << out;
    const bool story = c.loading == LOAD_STORY;
    std::vector<std::string> sounds(c.cursor_sounds, "wave/cursor.wav");
    sounds.push_back("wave/select.wav");
    if (story) sounds.push_back("wave/wind.wav");  // the opening's
    EXPECT_EQ(traced(out, "SOUND"), sounds);
    const std::vector<std::string> scenes = traced(out, "SCENE");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], "TITLE");
    EXPECT_EQ(scenes[1], story ? "EVENT" : "GAME");
    const std::vector<std::string> music = traced(out, "MUSIC");
    const bool practice_music = std::find(music.begin(), music.end(), "midi/practice.mid start") != music.end();
    EXPECT_EQ(practice_music, c.loading == LOAD_PRACTICE);
    const int last = frame_count(frames());
    ASSERT_GT(last, 77);
    EXPECT_EQ(frame_pixel(frame_file(frames(), last - 77), 0, 120), rgb565(c.loading));
  }
}

TEST_F(TitleDrive, EscapeDuringTheLogosEndsTheGame) {
  const std::string out = drive("0 -\n3000 ESC\n", 10000);
  EXPECT_TRUE(out.ends_with("\nEXIT 0\n")) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << out;
  EXPECT_LT(frame_count(frames()), 200);
}

TEST_F(TitleDrive, AMissingTitlePictureEndsTheGameWithItsBox) {
  fs::remove(dir_ / "game" / "pic");
  fs::create_directories(dir_ / "game" / "pic");
  const std::string out = drive("", 10000);
  EXPECT_NE(out.find("BOX\t\tFailed to ReadBmp\n"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("\nEXIT 0\n")) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << out;
}

TEST_F(TitleDrive, AStartWhoseGameObjectsCannotBeMadeEndsTheGameWithItsBox) {
  fs::remove(dir_ / "game" / "obj");
  const std::string out = drive("0 X\n", 15000);
  EXPECT_NE(out.find("BOX\t警告\tシーンの作成に失敗しました。\n"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("\nEXIT 0\n")) << out;
  EXPECT_EQ(out.find("UNTIL"), std::string::npos) << out;
  EXPECT_EQ(traced(out, "SCENE"), std::vector<std::string>{"TITLE"});
}

}  // namespace
