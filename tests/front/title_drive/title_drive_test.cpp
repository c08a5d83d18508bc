// The title from outside: tools/drive runs the real game on the stand-in data set (its files
// linked, its options at 320 x 240) with scripted keys and dumps every presented frame.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    fs::create_directories(dir_ / "game" / "dat");
    for (const char* sub : {"pic", "wave", "midi", "obj"})
      fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, dir_ / "game" / sub);
    fs::copy(fs::path(KQ_DATA_SET) / "combo", dir_ / "game" / "combo", fs::copy_options::recursive);
    std::ofstream(dir_ / "game" / "dat" / "opt.dat") << "[option]\nscreen=0\nsound=1\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs the game with the key script until `until_ms`, dumping frames; drive's output.
  std::string drive(const std::string& keys, int until_ms) {
    fs::remove_all(frames());
    std::ofstream(dir_ / "keys") << keys;
    return run(std::string(DRIVE_PATH) + " --keys " + (dir_ / "keys").string() + " --until-ms " +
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
  EXPECT_EQ(out, "UNTIL 15000\nEXIT 0\n");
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

// The menu is up from about 7.4 s; each script's keys come after it and end in a choice. The
// loading picture that follows tells which game was chosen.
TEST_F(TitleDrive, TheMenuKeysChooseTheStoryOrThePractice) {
  struct Case {
    const char* name;
    const char* keys;
    std::uint32_t loading;
  } cases[] = {
      {"down, then X", "8000 DOWN\n8100 -\n8200 X\n", LOAD_PRACTICE},
      {"down held, then Z with it", "8000 DOWN\n8300 DOWN,Z\n", LOAD_PRACTICE},
      {"down with left", "8000 DOWN,LEFT\n8100 -\n8200 C\n", LOAD_STORY},
      {"down, up", "8000 DOWN\n8100 -\n8200 UP\n8300 -\n8400 S\n", LOAD_STORY},
      {"up on the story item", "8000 UP\n8100 -\n8200 X\n", LOAD_STORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drive(c.keys, 16000), "UNTIL 16000\nEXIT 0\n");
    const int last = frame_count(frames());
    ASSERT_GT(last, 77);
    EXPECT_EQ(frame_pixel(frame_file(frames(), last - 77), 0, 120), rgb565(c.loading));
  }
}

TEST_F(TitleDrive, EscapeDuringTheLogosEndsTheGame) {
  EXPECT_EQ(drive("0 -\n3000 ESC\n", 10000), "EXIT 0\n");
  EXPECT_LT(frame_count(frames()), 200);
}

TEST_F(TitleDrive, AMissingTitlePictureEndsTheGameWithItsBox) {
  fs::remove(dir_ / "game" / "pic");
  fs::create_directories(dir_ / "game" / "pic");
  EXPECT_EQ(drive("", 10000), "BOX\t\tFailed to ReadBmp\nEXIT 0\n");
}

}  // namespace
