#include "tools/drive/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "front/event_scene.h"
#include "game/rooms.h"
#include "platform/scenes.h"
#include "tests/host/audio/fixtures.h"

namespace {

using namespace audio_fixtures;

// What a Trace prints, read back from a memory stream.
class Printed {
 public:
  Printed() : file_(open_memstream(&text_, &size_)) {}
  ~Printed() {
    std::fclose(file_);
    std::free(text_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(text_, size_);
  }

 private:
  char* text_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

constexpr int RATE = 48000;

// The driver's sound set-up: the offline stream mixed on the fake clock, every call recorded.
class TraceSounds : public testing::Test {
 protected:
  void SetUp() override {
    host::set_audio_output(&audio_);
    host::set_audio_recorder(&recorder_);
    clock_.advance(40);  // the game opens its sound a little after the run begins
    device_ = host::create_sound_device();
    ASSERT_TRUE(host::open_primary_output(device_));
    performance_ = host::create_music_performance();
    ASSERT_TRUE(host::init_music_performance(performance_, device_));
    ASSERT_TRUE(host::add_music_port(performance_));
  }
  void TearDown() override {
    for (host::MusicSegment* s : songs_) host::release_music_segment(s);
    host::release_music_performance(performance_);
    host::release_sound_buffer(wave_);
    host::release_sound_device(device_);
    host::set_audio_recorder(nullptr);
    host::set_audio_output(nullptr);
  }
  host::MusicSegment* song(const std::string& name, const Bytes& file) {
    songs_.push_back(host::load_music_segment(dir_.write(name, file).c_str()));
    return songs_.back();
  }

  host::OfflineAudio audio_{RATE};
  host::AudioRecorder recorder_;
  MixingClock clock_{audio_, RATE};
  TempDir dir_;
  host::SoundDevice* device_ = nullptr;
  host::MusicPerformance* performance_ = nullptr;
  host::SoundBuffer* wave_ = nullptr;
  std::vector<host::MusicSegment*> songs_;
};

// One measure is two seconds: 4/4 at 120 beats a minute.
TEST_F(TraceSounds, SoundsAndMusicAreTimedByTheFakeClock) {
  Printed out;
  Trace trace(true, false, clock_, recorder_, out.file());
  host::MusicSegment* town = song("town.mid", one_note_song(0, 480, 1920));
  host::MusicSegment* boss = song("boss.mid", one_note_song(0, 480, 1920));
  host::play_segment_now(performance_, town);
  clock_.advance(500);
  host::play_segment_at_measure(performance_, boss);  // at town's next bar line, 40 + 2000
  trace.poll();
  clock_.sleep_ms(60);
  host::WaveFormat format{1, 22050, 2, 16, 0};
  wave_ = host::create_sound_buffer(device_, format, 2000, "wave/hit.wav");
  ASSERT_NE(wave_, nullptr);
  host::play_sound_buffer(wave_);
  for (int i = 0; i < 5000; ++i) clock_.advance(1);  // boss ends by itself at 4040
  host::stop_segment(performance_, town);            // not sounding: no line
  trace.poll();
  const std::string dir = dir_.path("");
  EXPECT_EQ(out.text(), "MUSIC\t40\t" + dir + "town.mid\tstart\n"
                        "SOUND\t600\twave/hit.wav\n"
                        "MUSIC\t2040\t" + dir + "town.mid\tstop\n"
                        "MUSIC\t2040\t" + dir + "boss.mid\tstart\n"
                        "MUSIC\t4040\t" + dir + "boss.mid\tstop\n");
}

TEST(TraceScenes, ScenesRoomsAndEventStartsArePrintedOnceEach) {
  host::OfflineAudio audio;
  host::AudioRecorder recorder;
  MixingClock clock(audio, RATE);
  Printed out;
  Trace trace(false, true, clock, recorder, out.file());
  const std::int32_t entries = g_room_entry_count;
  struct Step {
    std::uint32_t advance_ms;
    std::int32_t scene, event, cell, entries;
  } steps[] = {
      {0, SCENE_TITLE, 0, 0, 0},
      {10, SCENE_TITLE, 0, 0, 0},    // nothing changed
      {10, SCENE_EVENT, 0, 0, 0},    // the story start
      {10, SCENE_GAME, 0, 68, 1},    // the game begins in room 2
      {10, SCENE_GAME, 0, 67, 2},    // the next room
      {10, SCENE_GAME, 0, 67, 3},    // the same room entered again
      {10, SCENE_EVENT, 5, 67, 3},   // a hit starts event 5
      {10, SCENE_EVENT, 6, 67, 3},   // which hands over to event 6 in the event scene
      {10, SCENE_EVENT, 6, 67, 3},
      {10, SCENE_ENDING, 6, 67, 3},
      {10, SCENE_EVENT, 6, 67, 3},   // the same event again, after another scene
  };
  for (const Step& s : steps) {
    clock.advance(s.advance_ms);
    g_scene = s.scene;
    g_event_id = s.event;
    g_room_cell = s.cell;
    g_room_entry_count = entries + s.entries;
    trace.poll();
  }
  EXPECT_EQ(out.text(),
            "SCENE\t0\tTITLE\n"
            "SCENE\t20\tEVENT\nEVENT\t20\t0\n"
            "SCENE\t30\tGAME\nROOM\t30\t2\n"
            "ROOM\t40\t" + std::to_string(g_room_grid[67]) + "\n"
            "ROOM\t50\t" + std::to_string(g_room_grid[67]) + "\n"
            "SCENE\t60\tEVENT\nEVENT\t60\t5\n"
            "EVENT\t70\t6\n"
            "SCENE\t90\tENDING\n"
            "SCENE\t100\tEVENT\nEVENT\t100\t6\n");
  g_scene = SCENE_TITLE;
  g_event_id = 0;
  g_room_cell = 0;
}

}  // namespace
