// Music segments on the offline stream: repeats, hand-overs at the next measure, stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "tests/host/audio/fixtures.h"
#include "tests/host/audio/offline_device.h"

using namespace audio_fixtures;

namespace {

// Plays small generated MIDI songs through a music performance on an offline device and checks
// both the recorded start and end calls, exact to the frame, and the loudness of the rendered
// samples. Time moves only when a test renders, so a request takes place at the frame reached so
// far. Most tests share a fixture that keeps the whole render from frame 0, so sample positions
// and call frames use one clock. The last few build their own device to test setup, bad files and
// a stop that must change nothing.
constexpr std::uint64_t SECOND = 48000;
constexpr std::uint64_t MEASURE = 2 * SECOND;  // 4/4 at 120 beats a minute

// An organ chord held from the first tick to the last, so the music is heard all along,
// under the tempo changes (tick, us a quarter) and time signatures (tick, n, log2 d) given.
Bytes held_chord(std::uint32_t length, std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos = {},
                 std::vector<std::tuple<std::uint32_t, int, int>> signatures = {}) {
  // A tempo or time signature event already encoded, with its absolute tick; the delta time can be
  // worked out only once all the events are in order.
  struct Meta {
    std::uint32_t tick;
    Bytes bytes;
  };
  std::vector<Meta> metas;
  for (auto [tick, us] : tempos) {
    Track t;
    metas.push_back({tick, t.tempo(us).bytes});
  }
  for (auto [tick, n, d] : signatures) {
    Track t;
    metas.push_back({tick, t.time_signature(n, d).bytes});
  }
  // Delta times are unsigned differences, so the events must be in tick order. The stable sort
  // keeps a tempo ahead of a time signature on the same tick.
  std::stable_sort(metas.begin(), metas.end(), [](const Meta& a, const Meta& b) { return a.tick < b.tick; });
  Track t;
  t.wait(0).program(0, 19).wait(0).note_on(0, 60, 100).wait(0).note_on(0, 64, 100);
  std::uint32_t at = 0;
  for (const Meta& m : metas) {
    // Turns absolute ticks into delta times: events at 0 and 960 get waits of 0 and 960, and the
    // note end then waits length - 960.
    t.wait(m.tick - at).raw(m.bytes);
    at = m.tick;
  }
  // Needs a length no smaller than the last event's tick, or the unsigned subtraction wraps.
  t.wait(length - at).note_off(0, 60).wait(0).note_off(0, 64).wait(0).end();
  return midi(0, 480, {t});
}

// Base for the tests that share one performance. Segments made through load belong to the fixture
// and are released in TearDown, so a test that releases one itself must also take it out of
// segments_.
class MusicTest : public OfflineDeviceTest {
 protected:
  void SetUp() override {
    OfflineDeviceTest::SetUp();
    performance_ = host::create_music_performance();
    ASSERT_TRUE(host::init_music_performance(performance_, device_));
    ASSERT_TRUE(host::add_music_port(performance_));
  }
  void TearDown() override {
    for (host::MusicSegment* s : segments_) host::release_music_segment(s);
    host::release_music_performance(performance_);
    OfflineDeviceTest::TearDown();
  }
  host::MusicSegment* load(const Bytes& file, std::uint32_t repeats = 0) {
    // The number of segments so far goes into the name, so each song of a test gets its own file.
    host::MusicSegment* s = host::load_music_segment(dir_.write("song" + std::to_string(segments_.size()) + ".mid", file).c_str());
    EXPECT_NE(s, nullptr);
    host::set_segment_repeats(s, repeats);
    segments_.push_back(s);
    return s;
  }
  // Renders up to the device frame `frame`, appending to `out_`.
  void render_to(std::size_t frame) {
    // The render is interleaved stereo, so half the sample count is the frames rendered so far.
    // The target must not lie behind that, as the subtraction is unsigned.
    const auto more = render(frame - out_.size() / 2);
    out_.insert(out_.end(), more.begin(), more.end());
  }
  // A song playing from the first frame, and a piano note asked for at its next measure.
  struct HandOverSongs {
    host::MusicSegment* old_song;
    host::MusicSegment* new_song;
  };
  // Both songs are loaded before anything plays, and the request is made exactly at asked_at. The
  // default old song is 7680 ticks, four measures or 384000 frames, and so outlasts most of the
  // checks.
  HandOverSongs hand_over_at(std::uint64_t asked_at, const Bytes& old_file = held_chord(7680), std::uint32_t repeats = 0) {
    const HandOverSongs songs{load(old_file, repeats), load(one_note_song(0, 480, 1920))};
    host::play_segment_now(performance_, songs.old_song);
    render_to(asked_at);
    host::play_segment_at_measure(performance_, songs.new_song);
    return songs;
  }
  // Two songs can be in play at once, so the calls are narrowed to those made for this segment.
  std::vector<std::uint64_t> frames_of(host::AudioCall kind, const host::MusicSegment* s) const {
    std::vector<std::uint64_t> out;
    for (const auto& c : calls_of(kind))
      if (c.object == s) out.push_back(c.frame);
    return out;
  }

  TempDir dir_;
  host::MusicPerformance* performance_ = nullptr;
  std::vector<host::MusicSegment*> segments_;
  std::vector<std::int16_t> out_;
};

class RepeatTest : public MusicTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(RepeatTest, ASongPlaysOncePlusItsRepeatsThenFallsSilent) {
  const std::uint32_t repeats = GetParam();
  // 3840 ticks at 50 frames each are 192000 frames, two measures. With 2 repeats the end is due at
  // 576000.
  const std::uint64_t length = 2 * MEASURE;
  host::MusicSegment* s = load(one_note_song(0, 480, 3840), repeats);
  host::play_segment_now(performance_, s);
  // Renders one length beyond the expected end, so there is something to measure for silence.
  render_to((repeats + 2) * length);
  // Repeats are not announced: the whole run gives one start and one end.
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, s), std::vector<std::uint64_t>{0});
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_ENDED, s), std::vector<std::uint64_t>{(repeats + 1) * length});
  for (std::uint64_t pass = 0; pass <= repeats; ++pass)
    EXPECT_GT(loudness(out_, pass * length, pass * length + SECOND / 4), 100.0) << "pass " << pass;
  EXPECT_LT(loudness(out_, (repeats + 1) * length, (repeats + 2) * length), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Counts, RepeatTest, testing::Values(0u, 1u, 2u));

TEST_F(MusicTest, AnEmptySongEndsAtOnceWhateverItsRepeats) {
  Track t;
  t.wait(0).end();
  host::MusicSegment* s = load(midi(0, 480, {t}), 60000);
  // Moves the clock off 0, so that an end at frame 100 shows it came at the moment of the play
  // call.
  render_to(100);
  host::play_segment_now(performance_, s);
  render_to(200);
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_ENDED, s), std::vector<std::uint64_t>{100});
}

struct HandOver {
  const char* what;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;
  std::vector<std::tuple<std::uint32_t, int, int>> signatures;
  std::uint32_t length;  // ticks of the song playing
  std::uint32_t repeats;
  std::uint64_t asked_at;
  // In device frames, like asked_at. In 3/4 at 400000 us a measure is 1440 ticks of 40 frames,
  // 57600; a request at 60000 has missed the first boundary and gets the second, 115200.
  std::uint64_t starts_at;
};

// Found by GoogleTest through the parameter's namespace, so a failing case is shown by its
// description.
void PrintTo(const HandOver& c, std::ostream* os) { *os << c.what; }

class HandOverTest : public MusicTest, public testing::WithParamInterface<HandOver> {};

TEST_P(HandOverTest, TheNewSongStartsOnTheNextMeasureBoundary) {
  const HandOver& c = GetParam();
  const auto [old_song, new_song] = hand_over_at(c.asked_at, held_chord(c.length, c.tempos, c.signatures), c.repeats);
  // Goes a little past the expected start, so that a start coming slightly late is recorded too
  // and shows up with its frame.
  render_to(c.starts_at + SECOND / 10);
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, new_song), std::vector<std::uint64_t>{c.starts_at}) << c.what;
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, old_song), std::vector<std::uint64_t>{0}) << c.what;
}

// 480 ticks a quarter: at 500000 us a quarter a tick is 50 frames, at 400000 40, at 250000 25.
INSTANTIATE_TEST_SUITE_P(
    Songs, HandOverTest,
    testing::Values(
        HandOver{"4/4 at 120", {}, {}, 7680, 0, 30000, MEASURE},
        HandOver{"3/4 at 150", {{0, 400000}}, {{0, 3, 2}}, 7680, 0, 60000, 115200},
        HandOver{"6/8 at 120", {}, {{0, 6, 3}}, 7680, 0, 1, 72000},
        HandOver{"a faster tempo from the third beat", {{0, 500000}, {960, 250000}}, {}, 7680, 0, 100, 72000},
        HandOver{"the measure after that tempo change", {{0, 500000}, {960, 250000}}, {}, 7680, 0, 80000, 120000},
        HandOver{"2/4 from the second measure", {}, {{0, 4, 2}, {1920, 2, 2}}, 7680, 0, 100000, 144000},
        HandOver{"asked on a boundary: the one after", {}, {}, 7680, 0, MEASURE, 2 * MEASURE},
        HandOver{"the song ends before the boundary", {}, {}, 2880, 0, 100000, 144000},
        HandOver{"measures count again from a repeat's start", {}, {}, 2880, 1, 150000, 144000 + MEASURE}));

TEST_F(MusicTest, TheOldSongFadesOutAndIsCutWhereTheNewOneStarts) {
  hand_over_at(30000);
  render_to(MEASURE + 2 * SECOND);
  // The tenth of a second just before the request: the chord at full level, against which the fade
  // is measured.
  const double before = loudness(out_, 30000 - 4800, 30000);
  EXPECT_GT(before, 100.0);
  EXPECT_LT(loudness(out_, 60000, 64800), 0.6 * before);
  // The last 10 ms before the boundary, when the fade must be all but complete.
  EXPECT_LT(loudness(out_, MEASURE - 480, MEASURE), 0.02 * before);
  // The new note, within the synthesiser's 64-frame step; the held chord is gone for good.
  EXPECT_GT(loudness(out_, MEASURE, MEASURE + SECOND / 10), 100.0);
  EXPECT_LT(loudness(out_, MEASURE, MEASURE + 64 + 16), 20.0 * loudness(out_, MEASURE + 96, MEASURE + 192));
  // The new note ends half a second after the boundary, while the old chord was written to last
  // until frame 384000. Silence here means the chord was really cut.
  EXPECT_LT(loudness(out_, MEASURE + 3 * SECOND / 2, MEASURE + 2 * SECOND), 1.0);
}

// A new song that opens with a second of rest shows what the old one leaves behind; the old
// chord has sounded long enough for its reverb to stand still before the change is asked for.
TEST_F(MusicTest, TheOldSongFallsSteadilyAndIsSilentFromTheBoundaryOn) {
  // The chord has played for 126000 frames, over two and a half seconds, when the change is asked
  // for, and 66000 frames of fade follow.
  constexpr std::uint64_t ASKED = MEASURE + 30000, BOUNDARY = 2 * MEASURE;
  host::MusicSegment* old_song = load(held_chord(7680));
  // 960 ticks of rest are 48000 frames, so nothing of the new song can hide a remainder of the old
  // one in the first second.
  host::MusicSegment* quiet_start = load(one_note_song(960, 480, 1920));
  host::play_segment_now(performance_, old_song);
  render_to(ASKED);
  host::play_segment_at_measure(performance_, quiet_start);
  render_to(BOUNDARY + 2 * SECOND);
  // Quarter-second windows, so the chord's own beating does not count as a rise.
  const std::uint64_t quarter = SECOND / 4;
  double previous = loudness(out_, ASKED, ASKED + quarter);
  EXPECT_GT(previous, 100.0);
  // Whole windows only: four are compared with the one before, the last covering frames 174000 to
  // 186000.
  for (std::uint64_t at = ASKED + quarter; at + quarter <= BOUNDARY; at += quarter) {
    const double level = loudness(out_, at, at + quarter);
    EXPECT_LT(level, previous) << "window at frame " << at;
    previous = level;
  }
  // Twenty short windows rather than one long one, so a brief leftover is not averaged away.
  for (std::uint64_t at = BOUNDARY, window = SECOND / 20; at < BOUNDARY + SECOND; at += window)
    EXPECT_LT(loudness(out_, at, at + window), 1.0) << "window at frame " << at;
  EXPECT_GT(loudness(out_, BOUNDARY + SECOND, BOUNDARY + SECOND + SECOND / 10), 100.0);  // the new song's note
}

TEST_F(MusicTest, AHandOverWithNothingPlayingStartsAtOnceAndASongCanFollowItself) {
  host::MusicSegment* s = load(held_chord(7680));
  render_to(1000);
  // With no song to wait for, this acts like an immediate play. Frame 1000 then becomes the origin
  // of the measures, which puts the next boundary at 97000.
  host::play_segment_at_measure(performance_, s);
  render_to(1000 + 30000);
  host::play_segment_at_measure(performance_, s);
  render_to(1000 + MEASURE + 100);
  EXPECT_EQ(frames_of(host::AudioCall::MUSIC_STARTED, s), (std::vector<std::uint64_t>{1000, 1000 + MEASURE}));
}

TEST_F(MusicTest, StoppingEndsTheSongAtOnceOrCancelsItsStart) {
  const auto [old_song, new_song] = hand_over_at(30000);
  render_to(40000);
  // The new song is still waiting for its boundary at 96000, so this withdraws the request and the
  // old song plays on.
  host::stop_segment(performance_, new_song);
  render_to(MEASURE + SECOND);
  EXPECT_TRUE(frames_of(host::AudioCall::MUSIC_STARTED, new_song).empty());
  // Taken from before the request, since the fade had already begun by the time it was withdrawn.
  const double held = loudness(out_, 30000 - 4800, 30000);
  EXPECT_GT(loudness(out_, MEASURE - 4800, MEASURE + 4800), 0.8 * held);  // no fade once called off

  host::stop_segment(performance_, old_song);
  render_to(MEASURE + 4 * SECOND);
  // The old song would have lasted until frame 384000, so silence from 240000 on comes from the
  // stop. The two seconds between leave time for the sound to die away.
  EXPECT_LT(loudness(out_, MEASURE + 3 * SECOND, MEASURE + 4 * SECOND), 1.0);
  // A stopped song gives no end call, unlike one that runs out.
  EXPECT_TRUE(frames_of(host::AudioCall::MUSIC_ENDED, old_song).empty());
}

TEST_F(MusicTest, SegmentsReleasedWhilePlayingOrQueuedAreLetGo) {
  const auto [old_song, new_song] = hand_over_at(1000);
  // The queued song goes first, then the one playing, so both states are covered while the
  // performance still knows them.
  host::release_music_segment(new_song);
  host::release_music_segment(old_song);
  // Both are already released; left in the list, they would be released again in TearDown.
  segments_.clear();
  render_to(MEASURE + SECOND);
  // The one start is the old song's at frame 0. The released new song must not start at the
  // boundary.
  EXPECT_EQ(calls_of(host::AudioCall::MUSIC_STARTED).size(), 1u);
}

TEST_F(MusicTest, MusicOutlivesItsDeviceSilently) {
  host::MusicSegment* s = load(held_chord(1920));
  host::release_sound_device(device_);
  // Cleared so that the fixture no longer holds a pointer to the released device.
  device_ = nullptr;
  host::play_segment_now(performance_, s);
  host::stop_segment(performance_, s);
  EXPECT_TRUE(recorder_.calls().empty());
}

// A song played on a fresh device, with a stop of another song, not playing, part-way.
std::vector<std::int16_t> render_with_a_stray_stop(bool stop_other) {
  TempDir dir;
  host::OfflineAudio output(48000);
  // The output is a local variable registered globally, so it has to be unregistered before the
  // function returns.
  host::set_audio_output(&output);
  host::SoundDevice* device = host::create_sound_device();
  host::open_primary_output(device);
  host::MusicPerformance* p = host::create_music_performance();
  host::init_music_performance(p, device);
  host::add_music_port(p);
  host::MusicSegment* playing = host::load_music_segment(dir.write("a.mid", one_note_song(0, 960, 1920)).c_str());
  host::MusicSegment* other = host::load_music_segment(dir.write("b.mid", held_chord(1920)).c_str());
  host::play_segment_now(p, playing);
  // Rendered in the same two pieces whether or not the stop is made, so the stop is the only
  // difference between two runs. The 960-tick note lasts 48000 frames and is still sounding when
  // it comes.
  std::vector<std::int16_t> out = output.render(10000);
  if (stop_other) host::stop_segment(p, other);
  const auto rest = output.render(40000);
  out.insert(out.end(), rest.begin(), rest.end());
  host::release_music_segment(playing);
  host::release_music_segment(other);
  host::release_music_performance(p);
  host::release_sound_device(device);
  host::set_audio_output(nullptr);
  return out;
}

TEST(MusicStopTest, StoppingASongThatIsNotPlayingChangesNothing) {
  const auto untouched = render_with_a_stray_stop(false);
  // Makes sure there is sound after the point of the stop; two silent renders would be equal as
  // well.
  EXPECT_GT(loudness(untouched, 10000, 20000), 100.0);
  EXPECT_EQ(render_with_a_stray_stop(true), untouched);
}

TEST(MusicSetupTest, ThePerformanceNeedsAnOpenDeviceAndTheSoundFont) {
  host::OfflineAudio output(48000);
  host::set_audio_output(&output);
  host::SoundDevice* device = host::create_sound_device();
  host::MusicPerformance* p = host::create_music_performance();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(host::init_music_performance(p, nullptr));
  EXPECT_FALSE(host::init_music_performance(p, device));  // no stream yet
  ASSERT_TRUE(host::open_primary_output(device));
  ASSERT_TRUE(host::init_music_performance(p, device));
  // The performance is already initialised here, so the failure of the port below comes from the
  // missing font alone.
  setenv("KQ_SOUNDFONT", "/nonexistent/font.sf2", 1);
  EXPECT_EQ(host::soundfont_path(), "/nonexistent/font.sf2");
  EXPECT_FALSE(host::add_music_port(p));
  // The variable belongs to the whole process and would otherwise reach later tests that add a
  // music port.
  unsetenv("KQ_SOUNDFONT");
  EXPECT_EQ(host::soundfont_path(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
  host::release_music_performance(p);
  host::release_sound_device(device);
  host::set_audio_output(nullptr);
}

TEST(MusicFileTest, MissingAndMalformedFilesAreNotSegments) {
  TempDir dir;
  EXPECT_EQ(host::load_music_segment(dir.path("midi/none.mid").c_str()), nullptr);
  // The header is cut off inside its four-byte length field.
  EXPECT_EQ(host::load_music_segment(dir.write("bad.mid", {'M', 'T', 'h', 'd', 0, 0}).c_str()), nullptr);
  // An empty name gives the folder itself: a path that exists but is not a file.
  EXPECT_EQ(host::load_music_segment(dir.path("").c_str()), nullptr);
}

}  // namespace
