// The standard MIDI file reader and the timing of its songs.
#include <gtest/gtest.h>

#include "host/audio/midi_file.h"
#include "host/audio/song_timeline.h"
#include "tests/host/audio/fixtures.h"

using namespace audio_fixtures;

namespace {

bool read(const Bytes& b, host::MidiSong& song) { return host::read_midi_file(b.data(), b.size(), song); }

TEST(MidiFileTest, ReadsEventsWithRunningStatusAndTheSongsTiming) {
  host::MidiSong song;
  Track t;
  t.wait(0).tempo(400000).wait(0).time_signature(3, 2).wait(0).raw({0xC1, 5});
  // The second and third notes run on the status of the first.
  t.wait(10).raw({0x91, 60, 100}).wait(5).raw({62, 90}).wait(20).raw({60, 0}).wait(7).end();
  ASSERT_TRUE(read(midi(0, 96, {t}), song));
  EXPECT_EQ(song.ticks_per_quarter, 96);
  // 10 + 5 + 20 + 7 = 42: the length runs to the end-of-track event, past the last note message at
  // tick 35.
  EXPECT_EQ(song.length, 42u);
  // Tempo and time signature go to lists of their own, which leaves the program change and three
  // note messages here.
  ASSERT_EQ(song.events.size(), 4u);
  EXPECT_EQ(song.events[0].status, 0xC1);
  EXPECT_EQ(song.events[0].data1, 5);
  EXPECT_EQ(song.events[2].tick, 15u);
  EXPECT_EQ(song.events[2].status, 0x91);
  EXPECT_EQ(song.events[2].data1, 62);
  EXPECT_EQ(song.events[3].data2, 0);
  ASSERT_EQ(song.tempos.size(), 1u);
  EXPECT_EQ(song.tempos[0].us_per_quarter, 400000u);
  ASSERT_EQ(song.signatures.size(), 1u);
  EXPECT_EQ(song.signatures[0].numerator, 3);
}

// Both a and b have a note at tick 50, and the tie goes to the earlier track: key 60, then 70,
// then 61 at tick 100. The length is that of the longest track, b, at 50 + 200 = 250, although the
// conductor and a end at 100.
TEST(MidiFileTest, TracksOfFormatOneMergeByTickInTrackOrder) {
  Track conductor;
  conductor.wait(0).tempo(600000).wait(100).tempo(300000).wait(0).end();
  Track a, b;
  a.wait(50).note_on(0, 60, 1).wait(50).note_on(0, 61, 1).wait(0).end();
  b.wait(50).note_on(1, 70, 1).wait(200).end();
  host::MidiSong song;
  ASSERT_TRUE(read(midi(1, 480, {conductor, a, b}), song));
  ASSERT_EQ(song.events.size(), 3u);
  EXPECT_EQ(song.events[0].data1, 60);
  EXPECT_EQ(song.events[1].data1, 70);
  EXPECT_EQ(song.events[2].data1, 61);
  EXPECT_EQ(song.length, 250u);
  EXPECT_EQ(song.tempos.size(), 2u);
}

TEST(MidiFileTest, StepsOverWhatTheMusicDoesNotNeed) {
  Track t;
  t.wait(0).raw({0xF0, 0x03, 0x7E, 0x7F, 0xF7});        // system exclusive
  t.wait(0).raw({0xFF, 0x03, 0x04, 'n', 'a', 'm', 'e'}); // track name
  t.wait(0).raw({0xFF, 0x51, 0x03, 0, 0, 0});            // a tempo of 0 is nonsense
  t.wait(0).raw({0xFF, 0x58, 0x04, 0, 2, 24, 8});         // so is a measure of no beats
  t.wait(0).raw({0xFF, 0x51, 0x02, 1, 2});               // and a tempo of two bytes
  t.wait(0).note_on(0, 60, 1).wait(10).end();
  // Had reading gone on past the end event, there would be a second note and a length of 109
  // instead of 10.
  t.wait(99).note_on(0, 61, 1);                          // after the end: not read
  Bytes file = midi_header(0, 1, 480);
  // Byte 7 is the low byte of the big-endian header length, so 6 becomes 8. The two extra bytes go
  // in at offset 14, right after the header's fields, and the reader has to skip them by the
  // declared length.
  file[7] = 8;  // a header two bytes longer than it needs
  file.insert(file.begin() + 14, {0, 0});
  append(file, track_chunk({}));
  // The header now takes 16 bytes, so offset 19 is the last letter of the empty chunk's id. The
  // header promises one track, so this chunk must not be counted as that track.
  file[19] = 'X';  // an unknown chunk before the track
  append(file, track_chunk(t.bytes));
  host::MidiSong song;
  ASSERT_TRUE(read(file, song));
  ASSERT_EQ(song.events.size(), 1u);
  EXPECT_TRUE(song.tempos.empty());
  EXPECT_TRUE(song.signatures.empty());
  EXPECT_EQ(song.length, 10u);
}

struct BadFile {
  const char* what;
  Bytes bytes;
};

// GoogleTest finds this by argument lookup, so it has to share BadFile's namespace. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

class BadMidiTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadMidiTest, IsRefused) {
  host::MidiSong song;
  EXPECT_FALSE(read(GetParam().bytes, song)) << GetParam().what;
}

// Wraps the events in a header and a track chunk whose lengths are right, so a refusal comes from
// the events, the format or the division passed in, not from the framing.
Bytes one_track(const Bytes& events, int format = 0, int division = 480) {
  Bytes b = midi_header(format, 1, division);
  append(b, track_chunk(events));
  return b;
}

// Shortens the file without touching its declared lengths. one_track(NOTE) is 14 + 8 + 8 = 30
// bytes: 10 stops inside the header, 20 inside the length field of the track chunk.
Bytes cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// The smallest useful track: a note-on at tick 0, then the end of the track. The broken files
// built on it are wrong in something other than their events.
const Bytes NOTE = {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00};

// Each file is meant to break one rule. The delta time FF FF FF 7F is the largest that four bytes
// can hold, 268435455; nine of them add up to 2415919095, which is past 2^31 but still fits 32
// unsigned bits, so a wrap-around check alone would not catch it. The division 0xE728 has its top
// bit set, which in the MIDI standard means frames a second instead of ticks a quarter note.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMidiTest,
    testing::Values(
        BadFile{"empty", {}},
        BadFile{"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}},
        BadFile{"cut inside the header", cut(one_track(NOTE), 10)},
        BadFile{"header shorter than its fields", [] { Bytes b = one_track(NOTE); b[7] = 4; return b; }()},
        BadFile{"cut inside a track", cut(one_track(NOTE), 20)},
        BadFile{"track length past the end", [] { Bytes b = midi_header(0, 1, 480); append(b, track_chunk(NOTE, 0x7FFFFFFF)); return b; }()},
        BadFile{"fewer tracks than the header says", [] { Bytes b = midi_header(1, 2, 480); append(b, track_chunk(NOTE)); return b; }()},
        BadFile{"running status with no status byte", one_track({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00})},
        BadFile{"running status after a meta event", one_track({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 100})},
        BadFile{"a status byte where data belongs", one_track({0x00, 0x90, 60, 0x91, 0x00, 0xFF, 0x2F, 0x00})},
        BadFile{"a message cut at the end of the track", one_track({0x00, 0x90, 60})},
        BadFile{"a delta time of five bytes", one_track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})},
        BadFile{"meta data past the track", one_track({0x00, 0xFF, 0x01, 0x40, 'a'})},
        BadFile{"system exclusive past the track", one_track({0x00, 0xF0, 0x7F, 0x01})},
        BadFile{"a real-time message", one_track({0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00})},
        BadFile{"ticks past the longest track", one_track({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0,
                                                          0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0,
                                                          0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0,
                                                          0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0,
                                                          0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0})},
        BadFile{"format 2", one_track(NOTE, 2)},
        BadFile{"format 0 with two tracks", [] { Bytes b = midi_header(0, 2, 480); append(b, track_chunk(NOTE)); append(b, track_chunk(NOTE)); return b; }()},
        BadFile{"no tracks", midi_header(1, 0, 480)},
        BadFile{"timed in frames a second", one_track(NOTE, 0, 0xE728)},
        BadFile{"no ticks a quarter note", one_track(NOTE, 0, 0)}));

// 480 ticks a quarter at 48 kHz: 500000 us a quarter is 50 frames a tick.
host::SongTimeline timeline(const std::vector<Track>& tracks) {
  host::MidiSong song;
  // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a function
  // that returns one.
  EXPECT_TRUE(read(midi(1, 480, tracks), song));
  return host::SongTimeline(song, 48000);
}

TEST(SongTimelineTest, TicksBecomeFramesAcrossTempoChanges) {
  Track t;
  t.wait(0).tempo(500000).wait(960).tempo(250000).wait(0).end();
  const host::SongTimeline line = timeline({t});
  EXPECT_EQ(line.frame_at(0), 0u);
  EXPECT_EQ(line.frame_at(480), 24000u);
  EXPECT_EQ(line.frame_at(960), 48000u);
  // 960 ticks at 50 frames, then 480 at 25: 48000 + 12000 = 60000. Using one tempo for the whole
  // song would give 72000.
  EXPECT_EQ(line.frame_at(1440), 60000u);
  EXPECT_EQ(line.frame_at(1), 50u);
  // Going back from frames to ticks rounds down, so a tick lasts until the first frame of the next
  // one: frame 49 is still tick 0.
  EXPECT_EQ(line.tick_at(60000), 1440u);
  EXPECT_EQ(line.tick_at(60024), 1440u);   // 25 frames a tick from tick 960
  EXPECT_EQ(line.tick_at(60025), 1441u);
  EXPECT_EQ(line.tick_at(49), 0u);
}

TEST(SongTimelineTest, MeasuresFollowTheTimeSignatures) {
  Track t;
  // The second argument is the power of two of the denominator, so (6, 3) is 6/8. The changes fall
  // at ticks 0, 2880 and 4880.
  t.wait(0).time_signature(3, 2).wait(2880).time_signature(6, 3).wait(2000).time_signature(4, 2).wait(0).end();
  const host::SongTimeline line = timeline({t});
  EXPECT_EQ(line.next_measure(0), 1440u);     // 3/4: 1440 ticks a measure
  EXPECT_EQ(line.next_measure(1439), 1440u);
  EXPECT_EQ(line.next_measure(1440), 2880u);  // a boundary itself is not "next"
  EXPECT_EQ(line.next_measure(2880), 4320u);  // 6/8 is 1440 ticks as well...
  // The second 6/8 measure opens at 4320 and would run to 5760, but a new signature starts its own
  // measure at once. From there 4/4 takes 1920 ticks, which gives 6800 below.
  EXPECT_EQ(line.next_measure(4400), 4880u);  // ...until 4/4 begins part-way through one
  EXPECT_EQ(line.next_measure(4880), 6800u);

  Track odd;
  odd.wait(0).time_signature(5, 4).wait(0).end();  // 5/16 at 480 a quarter: 600 ticks
  EXPECT_EQ(timeline({odd}).next_measure(700), 1200u);
  Track none;
  none.wait(0).end();
  EXPECT_EQ(timeline({none}).next_measure(5), 1920u);  // 4/4 when the song says nothing
}

}  // namespace
