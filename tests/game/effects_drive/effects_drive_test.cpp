// The effects from outside: tools/drive runs the real game on the stand-in data set twice with one
// seed and one key script (the title into practice with a memory stone waiting in the save file; an
// X tap, X held for the right sword's technique, X and Z held and let go together for the last
// tornado, four X taps that knock the zombie down), once with the stand-in pictures and once with
// the pictures of one effect family blacked out. A black picture adds no light where the family
// glows and takes none away where the shadows fall, so the frames differ exactly where and when
// that family draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;
using drive_runs::run;

constexpr const char* KEYS =
    "7700 DOWN\n7800 -\n8000 X\n8100 -\n"
    "16000 X\n16050 -\n"
    "18000 X\n19500 -\n"
    "22000 X,Z\n23500 -\n"
    "26500 X\n26550 -\n26800 X\n26850 -\n27100 X\n27150 -\n27400 X\n27450 -\n";
constexpr int UNTIL_MS = 30500;
constexpr int EVERY = 4;

// In the game the frames come 60 a second, frame 902 at 16 s on this script; before the game they
// come no faster, so frames before frame_at(ms) are all drawn before ms.
int frame_at(int ms) { return 902 + (ms - 16000) * 6 / 100; }

std::vector<char> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dumped frame (a bottom-up 16-bit 5-6-5 BMP) as pixels, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;
};

Picture read_frame(const fs::path& path) {
  const std::vector<char> b = bytes_of(path);
  Picture p;
  if (b.size() < 54) return p;
  std::uint32_t offset;
  std::int32_t width, height;
  std::memcpy(&offset, b.data() + 10, 4);
  std::memcpy(&width, b.data() + 18, 4);
  std::memcpy(&height, b.data() + 22, 4);
  if (width <= 0 || height <= 0 || b.size() < offset + std::size_t(width) * height * 2) return p;
  p.width = width;
  p.height = height;
  p.pixels.resize(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&p.pixels[std::size_t(y) * width], b.data() + offset + std::size_t(height - 1 - y) * width * 2,
                width * 2);
  return p;
}

// Where and how one frame of the two runs differs, within the columns left of `x_end`.
struct FrameDiff {
  int frame = 0;
  int pixels = 0;                 // that differ
  double mean_x = 0, mean_y = 0;  // of those pixels
  long added[3] = {};             // light the family added, red, green and blue, each on a 0-31 scale
  int brighter_dark = 0;          // pixels the blacked-out run draws brighter in some channel
  int brighter_lit = 0;           // and darker
};

FrameDiff compare(int frame, const Picture& lit, const Picture& dark, int x_end) {
  FrameDiff d;
  d.frame = frame;
  for (int y = 0; y < lit.height; ++y)
    for (int x = 0; x < std::min(x_end, lit.width); ++x) {
      const std::uint16_t a = lit.pixels[std::size_t(y) * lit.width + x],
                          b = dark.pixels[std::size_t(y) * lit.width + x];
      if (a == b) continue;
      const int ar = a >> 11, ag = (a >> 5 & 63) / 2, ab = a & 31, br = b >> 11, bg = (b >> 5 & 63) / 2, bb = b & 31;
      ++d.pixels;
      d.mean_x += x;
      d.mean_y += y;
      d.added[0] += ar - br;
      d.added[1] += ag - bg;
      d.added[2] += ab - bb;
      d.brighter_dark += br > ar || (b >> 5 & 63) > (a >> 5 & 63) || bb > ab;
      d.brighter_lit += br < ar || (b >> 5 & 63) < (a >> 5 & 63) || bb < ab;
    }
  if (d.pixels) {
    d.mean_x /= d.pixels;
    d.mean_y /= d.pixels;
  }
  return d;
}

// The times of one sound file's plays in a trace ("SOUND\tms\tfile").
std::vector<int> played(const std::string& out, const std::string& file) {
  std::vector<int> times;
  std::size_t at = 0;
  while ((at = out.find("\t" + file + "\n", at)) != std::string::npos) {
    const std::size_t line = out.rfind('\n', at) + 1;
    if (out.compare(line, 6, "SOUND\t") == 0) times.push_back(std::stoi(out.substr(line + 6)));
    ++at;
  }
  return times;
}

constexpr int ITEM_WORDS = 24;
constexpr int PENDING_ITEM = 22;
constexpr std::int32_t MEMORY_STONE_CODE = 6;

class EffectsDrive : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kq_effects_drive_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    for (const char* run : {"lit", "dark"}) {
      const fs::path game = dir_ / run;
      fs::create_directories(game / "dat");
      for (const char* sub : {"wave", "midi", "obj"})
        fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, game / sub);
      fs::copy(fs::path(KQ_DATA_SET) / "pic", game / "pic", fs::copy_options::recursive);
      fs::copy(fs::path(KQ_DATA_SET) / "combo", game / "combo", fs::copy_options::recursive);
      std::ofstream(game / "dat" / "opt.dat") << "[option]\nscreen=0\nsound=1\nshadowtype=1\nlightmap=1\n";
      std::int32_t items[ITEM_WORDS] = {};
      items[PENDING_ITEM] = MEMORY_STONE_CODE;
      std::ofstream(game / "dat" / "itm.dat", std::ios::binary)
          .write(reinterpret_cast<const char*>(items), sizeof items);
    }
    std::ofstream(dir_ / "keys") << KEYS;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string command(const char* run) const {
    return std::string(DRIVE_PATH) + " --trace --sounds --seed 7 --every " + std::to_string(EVERY) + " --until-ms " +
           std::to_string(UNTIL_MS) + " --keys " + (dir_ / "keys").string() + " --frames " +
           (dir_ / (std::string(run) + "_frames")).string() + " " + (dir_ / run).string() + " 2>/dev/null";
  }

  // Blacks out `pictures` in the dark run's folder (same size and header, every pixel 0), runs both
  // at once and compares every dumped frame. `lit_out_` keeps the lit run's trace. The shadows take
  // light away, and without their picture none is taken; every other family adds light, and with
  // black pictures adds none.
  std::vector<FrameDiff> drive(const std::vector<const char*>& pictures, int x_end = 320, bool darkens = false) {
    for (const char* name : pictures) {
      const fs::path path = dir_ / "dark" / "pic" / name;
      std::vector<char> b = bytes_of(path);
      std::uint32_t offset = 0;
      if (b.size() >= 14) std::memcpy(&offset, b.data() + 10, 4);
      EXPECT_GT(b.size(), offset) << path;
      if (offset < b.size()) std::fill(b.begin() + offset, b.end(), 0);
      std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
    }
    FILE* dark = popen(command("dark").c_str(), "r");  // both runs at once
    lit_out_ = run(command("lit"));
    std::string dark_out;
    std::array<char, 4096> buffer{};
    while (dark && std::fgets(buffer.data(), buffer.size(), dark)) dark_out += buffer.data();
    if (dark) pclose(dark);
    EXPECT_EQ(lit_out_, dark_out) << "the pictures change nothing but the frames";
    EXPECT_EQ(lit_out_.find("BOX"), std::string::npos) << lit_out_;
    EXPECT_NE(lit_out_.find("SCENE\t13142\tGAME\n"), std::string::npos) << lit_out_;

    std::vector<FrameDiff> diffs;
    for (int frame = EVERY;; frame += EVERY) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%06d.bmp", frame);
      if (!fs::exists(dir_ / "lit_frames" / name)) break;
      const Picture lit = read_frame(dir_ / "lit_frames" / name), shown = read_frame(dir_ / "dark_frames" / name);
      EXPECT_EQ(lit.width, shown.width) << name;
      EXPECT_EQ(lit.pixels.size(), shown.pixels.size()) << name;
      if (lit.pixels.size() != shown.pixels.size()) break;
      diffs.push_back(compare(frame, lit, shown, x_end));
    }
    EXPECT_EQ(diffs.size(), std::size_t(frame_at(UNTIL_MS) / EVERY)) << "the frames' times\n" << lit_out_;
    for (const FrameDiff& d : diffs) EXPECT_EQ(darkens ? d.brighter_lit : d.brighter_dark, 0) << "frame " << d.frame;
    return diffs;
  }

  fs::path dir_;
  std::string lit_out_;
};

// The frames from ms `from` to ms `to`.
std::vector<FrameDiff> between(const std::vector<FrameDiff>& diffs, int from, int to) {
  std::vector<FrameDiff> part;
  for (const FrameDiff& d : diffs)
    if (d.frame >= frame_at(from) && d.frame <= frame_at(to)) part.push_back(d);
  return part;
}

int most_pixels(const std::vector<FrameDiff>& diffs) {
  int most = 0;
  for (const FrameDiff& d : diffs) most = std::max(most, d.pixels);
  return most;
}

int least_pixels(const std::vector<FrameDiff>& diffs) {
  int least = 1 << 30;
  for (const FrameDiff& d : diffs) least = std::min(least, d.pixels);
  return least;
}

// A stretch of the script: the family draws at least `peak` pixels in some frame of it, at least
// `each` in every frame, and at most `most` in any.
struct Stretch {
  int from_ms, to_ms;
  int peak, each, most;
};
constexpr int ANY = 1 << 30;

struct Family {
  const char* name;
  std::vector<const char*> pictures;
  int first_ms;  // the two runs draw the same frames before
  std::vector<Stretch> stretches;
  // Each play of `sound`: the family draws at least `sound_peak` pixels in some frame within 250 ms
  // of it, and around the hero and the zombie in every frame where it draws 20 or more.
  const char* sound = nullptr;
  int sound_peak = 0;
  int x_end = 320;
  bool darkens = false;
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class EffectFamilies : public EffectsDrive, public testing::WithParamInterface<Family> {};

// The game starts at 13.1 s; the memory stone is used at once and plays back the slot's recorded
// combo from 14.2 s (the aura's flash, the burst, a swing); the X tap swings at 16 s, the charge
// sounds from 18.15 s, the technique goes off at 19.5 s and hits the zombie at about 19.95 s, the
// tornado spins from 23.5 s and hits from 23.9 s, the four taps swing from 26.8 s, hit from 27.35 s
// and the zombie falls at 28.9 s.
const Family FAMILIES[] = {
    // The shadows under the hero and the zombie, in every frame of the game.
    {"shadows", {"shadow"}, 13142, {{14000, UNTIL_MS - 100, 0, 200, ANY}}, nullptr, 0, 320, true},
    // The sword trails on every swing: the tap, the technique, the tornado's spins; after each they
    // fade to (next to) nothing.
    {"trails",
     {"sword"},
     14200,
     {{14200, 15400, 50, 0, ANY},
      {15600, 15950, 0, 0, 4},
      {16000, 17000, 100, 0, ANY},
      {17300, 19400, 0, 0, 4},
      {19500, 21000, 100, 0, ANY},
      {21200, 23400, 0, 0, 4},
      {23500, 25500, 300, 0, ANY},
      {25700, 26500, 0, 0, 4}},
     "wave/swing.wav",
     50},
    // The aura's flash at the playback's start; the charge aura, small, in every frame while a
    // button is held past its 11th tick; each technique's flash after the release, swelling over
    // most of the screen; nothing between.
    {"charge aura",
     {"power"},
     14200,
     {{14200, 15000, 20000, 0, ANY},
      {15100, 18100, 0, 0, 0},
      {18300, 19500, 0, 500, 10000},
      {19600, 20250, 30000, 0, ANY},
      {20300, 22150, 0, 0, 0},
      {22300, 23500, 0, 500, 10000},
      {23550, 24150, 30000, 0, ANY},
      {24300, UNTIL_MS, 0, 0, 0}}},
    // The bursts at the playback's start and the technique's release, the hit sparks on each hit.
    {"sparks",
     {"attack", "shine"},
     14200,
     {{14200, 15200, 20, 0, ANY},
      {15300, 19450, 0, 0, 0},
      {19500, 19900, 30, 0, ANY},
      {19950, 20500, 500, 0, ANY},
      {20950, 23450, 0, 0, 0},
      {23880, 25000, 500, 0, ANY},
      {25300, 27200, 0, 0, 0}},
     "wave/Rattack.wav",
     300},
    // The dust's smoke where the zombie falls, and only there.
    {"dust", {"smoke"}, 28900, {{28900, 29300, 500, 0, ANY}, {30000, UNTIL_MS, 0, 0, 0}}, "wave/down.wav", 500},
    // The damage numbers over the zombie at each hit (the HUD's hit counter, drawn with the same
    // digits at the top right, is left out).
    {"numbers",
     {"figure"},
     19950,
     {{19950, 20600, 30, 0, ANY}, {21000, 23850, 0, 0, 0}, {23880, 25000, 30, 0, ANY}, {25500, 27300, 0, 0, 0}},
     "wave/Rattack.wav",
     30,
     200},
};

TEST_P(EffectFamilies, DrawExactlyWhenTheirMomentsCome) {
  const Family& family = GetParam();
  const std::vector<FrameDiff> diffs = drive(family.pictures, family.x_end, family.darkens);
  for (const FrameDiff& d : between(diffs, 0, family.first_ms - 17)) EXPECT_EQ(d.pixels, 0) << "frame " << d.frame;
  for (const Stretch& s : family.stretches) {
    const std::vector<FrameDiff> part = between(diffs, s.from_ms, s.to_ms);
    ASSERT_FALSE(part.empty()) << s.from_ms;
    EXPECT_GE(most_pixels(part), s.peak) << s.from_ms << " to " << s.to_ms;
    EXPECT_GE(least_pixels(part), s.each) << s.from_ms << " to " << s.to_ms;
    EXPECT_LE(most_pixels(part), s.most) << s.from_ms << " to " << s.to_ms;
  }
  if (family.sound == nullptr) return;
  const std::vector<int> times = played(lit_out_, family.sound);
  EXPECT_FALSE(times.empty()) << lit_out_;
  for (int t : times) {
    const std::vector<FrameDiff> near = between(diffs, t - 250, t + 250);
    EXPECT_GE(most_pixels(near), family.sound_peak) << t;
    for (const FrameDiff& d : near) {
      if (d.pixels < 20) continue;
      EXPECT_TRUE(d.mean_x > 90 && d.mean_x < 230 && d.mean_y > 80 && d.mean_y < 200)
          << "frame " << d.frame << " at " << d.mean_x << ", " << d.mean_y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectFamilies, testing::ValuesIn(FAMILIES),
                         [](const testing::TestParamInfo<Family>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The tap swings the right sword, whose element is holy: its trail adds more green than red. The
// run began with the memory stone pending, and the save file shows it used.
TEST_F(EffectsDrive, TheRightSwordsTrailIsTintedByItsElementAndThePendingItemIsUsed) {
  const std::vector<FrameDiff> diffs = drive({"sword"});
  long added[3] = {};
  for (const FrameDiff& d : between(diffs, 16000, 17000))
    for (int c = 0; c < 3; ++c) added[c] += d.added[c];
  EXPECT_GT(added[0], 500);
  EXPECT_GT(added[1] * 2, added[0] * 3) << "green over red";
  EXPECT_GT(added[2] * 10, added[0] * 11) << "blue over red";
  EXPECT_GT(added[1] * 10, added[2] * 11) << "green over blue";

  std::vector<std::int32_t> items(ITEM_WORDS, -1);
  std::ifstream(dir_ / "lit" / "dat" / "itm.dat", std::ios::binary)
      .read(reinterpret_cast<char*>(items.data()), ITEM_WORDS * sizeof(std::int32_t));
  EXPECT_EQ(items[PENDING_ITEM], 0);
}

// A damage number rises from the zombie after the hit and then stays put until it goes.
TEST_F(EffectsDrive, ADamageNumberRisesAfterTheHit) {
  const std::vector<FrameDiff> diffs = drive({"figure"}, 200);
  std::vector<FrameDiff> shown;
  for (const FrameDiff& d : between(diffs, 19900, 20700))
    if (d.pixels) shown.push_back(d);
  ASSERT_GE(shown.size(), 5u);
  EXPECT_LT(shown.front().frame, frame_at(20050)) << "right after the hit";
  EXPECT_LT(shown[4].mean_y, shown.front().mean_y - 15) << "risen";
  EXPECT_GT(shown.front().mean_y, 60) << "below the HUD, over the zombie";
}

}  // namespace
