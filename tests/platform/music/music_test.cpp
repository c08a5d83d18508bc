// Music: start-up of the performance with its boxes, loading MIDI files by name, and the
// play and stop calls by music id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/options.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "tests/host/audio/fixtures.h"
#include "tests/platform/sound/audio_seams.h"

using namespace audio_fixtures;

// Outside the unnamed namespace because the sound code calls it when a device fails. The music
// goes first, since the performance is built on the sound device.
void release_all() {
  release_music();
  release_sound();
}

namespace {

// Four beats of half a second are 2 seconds, or 96000 frames.
constexpr std::uint64_t MEASURE = 96000;  // 4/4 at 120 beats a minute, 48 kHz

class MusicBoxTest : public testing::Test {
 protected:
  // Runs while the seams are still in place, so the release reaches the offline output and not a
  // destroyed one.
  void TearDown() override { release_all(); }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const auto& b : seams_.boxes.boxes) {
      EXPECT_EQ(b.caption, "");
      EXPECT_EQ(b.flags, host::MB_TOPMOST);
      texts.push_back(b.text);
    }
    return texts;
  }
  // Calls are matched by the segment now in the slot. Ask before release_music(), which empties
  // the slots and would leave nothing to match.
  std::vector<std::uint64_t> frames_of(host::AudioCall kind, int music_id) const {
    std::vector<std::uint64_t> out;
    for (const auto& c : seams_.recorder.calls())
      if (c.call == kind && c.object == g_music_segments[music_id]) out.push_back(c.frame);
    return out;
  }

  TempDir dir_;
  AudioSeams seams_;
};

TEST_F(MusicBoxTest, ThePerformanceNeedsTheSoundDevice) {
  EXPECT_EQ(init_music(), 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Init失敗"});
}

TEST_F(MusicBoxTest, AMissingSoundFontFailsTheOutputPort) {
  ASSERT_TRUE(init_sound(nullptr));
  // The sound device is up here, so start-up gets past the first stage and fails only at the port,
  // with a different box.
  setenv("KQ_SOUNDFONT", dir_.path("none.sf2").c_str(), 1);
  EXPECT_EQ(init_music(), 0);
  unsetenv("KQ_SOUNDFONT");
  EXPECT_EQ(box_texts(), std::vector<std::string>{"AddPort失敗"});
}

class MusicTest : public MusicBoxTest {
 protected:
  // The order matters: init_music() fails without the device that init_sound() opens.
  void SetUp() override {
    ASSERT_TRUE(init_sound(nullptr));
    ASSERT_EQ(init_music(), 1);
  }
  // Loads a song into a slot by its name relative to the game's folder, as the game does.
  void load(int slot, const std::string& name, const Bytes& song) {
    dir_.write(name, song);
    const auto here = std::filesystem::current_path();
    // The relative name resolves only from the scratch folder. The load is checked with EXPECT, so
    // a failure still reaches the line that restores the old directory.
    std::filesystem::current_path(dir_.path(""));
    EXPECT_EQ(load_music(slot, name.c_str()), 1);
    std::filesystem::current_path(here);
  }
  void render(std::uint64_t frames) { seams_.output.render(frames); }
};

TEST_F(MusicTest, FilesThatAreNotMusicShowTheirBoxAndLeaveTheSlotEmpty) {
  EXPECT_EQ(load_music(0, dir_.path("midi/town.mid").c_str()), 0);
  Bytes cut = one_note_song(0, 480, 1920);
  // The header stays intact but the last five bytes are gone, so the song has to be rejected for
  // its length.
  cut.resize(cut.size() - 5);
  EXPECT_EQ(load_music(1, dir_.write("midi/rooms.mid", cut).c_str()), 0);
  EXPECT_EQ(load_music(2, dir_.write("midi/cemetery.mid", wav(pcm_format(1, 8000, 8), {0})).c_str()), 0);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"GetObject失敗", "GetObject失敗", "GetObject失敗"}));
  for (int slot : {0, 1, 2}) EXPECT_EQ(g_music_segments[slot], nullptr);
}

TEST_F(MusicTest, PlayNowRepeatsAsAsked) {
  load(10, "midi/openning.mid", one_note_song(0, 480, 1920));
  // One repeat means two passes. The song lasts one measure, so it ends at frame 192000, and the
  // third measure rendered would expose another pass.
  play_music_now(10, 1);
  render(3 * MEASURE);
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, 10), std::vector<std::uint64_t>{0});
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_ENDED, 10), std::vector<std::uint64_t>{2 * MEASURE});
}

TEST_F(MusicTest, AreaMusicTakesOverAtTheNextMeasureAndGoesOn) {
  load(0, "midi/town.mid", one_note_song(0, 480, 3840));
  load(1, "midi/rooms.mid", one_note_song(0, 480, 1920));
  play_music(0, MUSIC_REPEAT_ENDLESS);
  // The request comes at frame 97000, inside the second measure; the next boundary is frame
  // 192000, where the new song must start.
  render(MEASURE + 1000);
  play_music(1, MUSIC_REPEAT_ENDLESS);
  render(20 * MEASURE);
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, 0), std::vector<std::uint64_t>{0});
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, 1), std::vector<std::uint64_t>{2 * MEASURE});
  EXPECT_TRUE(frames_of(host::AudioCall::MUSIC_ENDED, 1).empty());

  stop_music(0);  // not playing any more: nothing happens
  stop_music(1);
  // A stop is recorded as MUSIC_STOPPED alone; MUSIC_ENDED stays for songs that run out of
  // repeats, even after another measure is rendered.
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STOPPED, 1).size(), 1u);
  render(MEASURE);
  EXPECT_TRUE(frames_of(host::AudioCall::MUSIC_ENDED, 1).empty());
}

TEST_F(MusicTest, WithSoundOffOrAnEmptySlotNoCallReachesTheMusic) {
  load(5, "midi/event1.mid", one_note_song(0, 480, 1920));
  // Only the value 1 counts as on: 2 silences the music just as 0 does.
  for (int option : {0, 2}) {
    g_sound_on = option;
    play_music(5, MUSIC_REPEAT_ENDLESS);
    play_music_now(5, 0);
    stop_music(5);
  }
  g_sound_on = 1;
  // Slot 6 was not loaded, so with sound on again it is the empty slot that holds the calls back.
  play_music(6, MUSIC_REPEAT_ENDLESS);
  play_music_now(6, 0);
  stop_music(6);
  EXPECT_TRUE(seams_.recorder.calls().empty());
}

TEST_F(MusicTest, ReleasingEmptiesEverySlotAndMayRunAgain) {
  load(7, "midi/boss.mid", one_note_song(0, 480, 1920));
  play_music_now(7, 0);
  // Rendering a little first means the release hits a song that is still playing.
  render(1000);
  release_music();
  EXPECT_EQ(g_performance, nullptr);
  EXPECT_EQ(g_music_segments[7], nullptr);
  release_music();
  // With the slot empty and the performance gone, this call and the render after it only have to
  // come through without touching released objects.
  play_music_now(7, 0);
  render(1000);
}

}  // namespace
