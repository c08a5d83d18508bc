// The sounds and music of the set: every file loads through the game's own loaders, each sound
// is short and its own, and each tune is in 4/4, a whole number of measures long and its own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "game/resources.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "tests/platform/sound/audio_seams.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

// Opened as binary so that the bytes, and with them the size, are those on disk.
std::string read_all(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class AudioTest : public testing::Test {
 protected:
  // Runs before the members are destroyed, so music and sound are released while the seams are
  // still in place.
  void TearDown() override {
    release_music();
    release_sound();
  }
  InFolder in_{test_data_set()};
  AudioSeams seams_;
};

TEST_F(AudioTest, EverySoundLoadsAndIsShortAndItsOwn) {
  ASSERT_TRUE(init_sound(nullptr));
  std::set<std::string> contents;
  for (const char* path : g_sound_files) {
    SCOPED_TRACE(path);
    EXPECT_EQ(load_wave(path, SOUND_DOWN), WaveLoad::LOADED);
    // All files go through the same slot, so it is emptied before the next load.
    host::release_sound_buffer(g_sound_buffers[SOUND_DOWN]);
    g_sound_buffers[SOUND_DOWN] = nullptr;
    const std::string file = read_all(path);
    EXPECT_LT(file.size(), 2u * 22050 * 2);  // under two seconds of 16-bit samples
    contents.insert(file);
  }
  EXPECT_EQ(contents.size(), 13u);  // the swing sound is listed twice
  EXPECT_TRUE(seams_.boxes.boxes.empty());
}

// A standard MIDI file's time signatures, its note-ons in order and its length in ticks.
struct Tune {
  // Ticks per quarter note, from the file's header.
  int division = 0;
  std::vector<std::string> time_signatures;
  std::vector<int> notes;
  std::uint32_t length = 0;
};

// Reads the 14-byte header, then walks the chunks that follow. Each track counts its own ticks,
// and the longest track gives the tune's length.
Tune read_tune(const std::string& f) {
  Tune tune;
  // Reads n bytes, highest first: 01 E0 gives 480. Reading past the end throws from at(), which
  // fails the test.
  auto be = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<std::uint8_t>(f.at(at + i));
    return v;
  };
  tune.division = static_cast<int>(be(12, 2));
  std::size_t at = 14;
  while (at + 8 <= f.size()) {
    const std::size_t end = at + 8 + be(at + 4, 4);
    std::size_t p = at + 8;
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    while (p < end) {
      std::uint32_t delta = 0;
      std::uint8_t b;
      // A delta time holds seven bits per byte, and a set top bit means that another byte follows:
      // 83 60 gives 3 × 128 + 96 = 480.
      do delta = delta << 7 | ((b = static_cast<std::uint8_t>(f.at(p++))) & 0x7F);
      while (b & 0x80);
      tick += delta;
      // A byte below 0x80 here is already data, and the event reuses the previous status.
      if (static_cast<std::uint8_t>(f.at(p)) & 0x80) status = static_cast<std::uint8_t>(f.at(p++));
      if (status == 0xFF) {
        const std::uint8_t type = static_cast<std::uint8_t>(f.at(p++));
        const std::size_t n = static_cast<std::uint8_t>(f.at(p++));
        if (type == 0x58) tune.time_signatures.push_back(f.substr(p, n));
        p += n;
      } else {
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two.
        const int data = (status & 0xE0) == 0xC0 ? 1 : 2;
        // A note-on with velocity 0 is a note-off, so it is not counted.
        if ((status & 0xF0) == 0x90 && f.at(p + 1) != 0) tune.notes.push_back(f.at(p));
        p += data;
      }
    }
    tune.length = std::max(tune.length, tick);
    at = end;
  }
  return tune;
}

TEST_F(AudioTest, EveryTuneLoadsAndIsWholeMeasuresOfFourFourAndItsOwn) {
  ASSERT_TRUE(init_sound(nullptr));
  ASSERT_EQ(init_music(), 1);
  std::set<std::vector<int>> melodies;
  for (int id = 0; id < MUSIC_FILE_COUNT; ++id) {
    const char* path = g_music_files[id];
    SCOPED_TRACE(path);
    EXPECT_EQ(load_music(id, path), 1);
    const Tune tune = read_tune(read_all(path));
    ASSERT_EQ(tune.time_signatures.size(), 1u);
    // The second byte is a power of two: 2 stands for quarter notes.
    EXPECT_EQ(tune.time_signatures[0].substr(0, 2), std::string("\x04\x02", 2));  // 4/4
    ASSERT_GT(tune.division, 0);
    // With a division of 480 a measure is 1920 ticks.
    const std::uint32_t measure = 4u * static_cast<std::uint32_t>(tune.division);
    EXPECT_GT(tune.length, 0u);
    EXPECT_EQ(tune.length % measure, 0u);
    // Only pitches in order are compared, so two tunes that differ in rhythm alone would count as
    // one.
    melodies.insert(tune.notes);
  }
  EXPECT_EQ(melodies.size(), static_cast<std::size_t>(MUSIC_FILE_COUNT));
  EXPECT_TRUE(seams_.boxes.boxes.empty());
}

}  // namespace
