// The 21 tunes: four bars of 4/4 each, a melody over a bass line (and drums for the fights),
// each with its own tempo, key, mode and instruments so that every area and scene is told apart.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/make_data/bytes.h"
#include "tools/make_data/sounds.h"

namespace make_data {

namespace {

// Divides evenly into the eighths (240 ticks) and the drum hits (120 ticks) used below.
constexpr int TICKS_PER_BEAT = 480;
constexpr int BEATS_PER_BAR = 4;
// Channels count from zero, so this is the tenth, which General MIDI reserves for percussion.
constexpr int DRUM_CHANNEL = 9;

// The order matters: note_of uses the value as the row of its step table.
enum class Mode { MAJOR, MINOR, HARMONIC_MINOR };

// Melody: one token a beat, bars separated by "|": a scale degree (1 the tonic, 8 the octave
// above, 0 the seventh below), "a+b" two eighths, "-" holds the note on, "." a rest.
// Bass: the root degree of each bar, played as two half notes two octaves down.
struct Tune {
  const char* path;
  int tempo_bpm;
  int tonic;  // MIDI note of degree 1
  Mode mode;
  int melody_program, bass_program;  // General MIDI programs
  bool drums;
  const char* melody;
  const char* bass;
};

// Give the bass one root for each melody bar, since play_bass places roots by counting them and
// never looks at the melody's length.
constexpr Tune TUNES[] = {
    {"midi/town.mid", 112, 60, Mode::MAJOR, 73, 32, false, "1 3 5 3 | 4 6 5 - | 3 4 5 8 | 7 5 1 -", "1 4 5 1"},
    {"midi/rooms.mid", 96, 62, Mode::MINOR, 71, 32, false, "1 2 3 5 | 4 3 2 - | 1 2 3 1 | 2 0 1 -", "1 4 5 1"},
    {"midi/cemetery.mid", 72, 57, Mode::MINOR, 48, 42, false, "5 - 4 3 | 2 - 1 - | 3 4 5 6 | 5 - - .", "1 6 4 5"},
    {"midi/garden.mid", 120, 65, Mode::MAJOR, 46, 33, false, "1+2 3 5+6 5 | 4+5 6 8 - | 6+5 4 3+2 1 | 2 0 1 -", "1 4 6 5"},
    {"midi/tower.mid", 100, 64, Mode::HARMONIC_MINOR, 19, 19, false, "1 3 5 7 | 8 7 6 5 | 6 4 2 7 | 8 - - -", "1 6 4 5"},
    {"midi/event1.mid", 80, 67, Mode::MAJOR, 48, 32, false, "5 - 3 - | 4 - 2 - | 3 4 5 6 | 5 - - -", "1 5 4 1"},
    {"midi/event2.mid", 90, 60, Mode::MINOR, 68, 32, false, "1 - 3 2 | 1 0 1 - | 3 - 5 4 | 3 2 3 -", "1 7 6 5"},
    {"midi/boss.mid", 150, 64, Mode::MINOR, 30, 33, true, "1 1 3 1 | 4 1 3 2 | 1 1 6 5 | 4 3 2 0", "1 4 6 5"},
    {"midi/last.mid", 160, 62, Mode::HARMONIC_MINOR, 61, 33, true, "1 5 8 7 | 6 5 4 5 | 3 4 5 6 | 7 - 8 -", "1 6 4 5"},
    {"midi/gameover.mid", 60, 57, Mode::MINOR, 0, 32, false, "5 4 3 2 | 1 - - - | 3 2 1 0 | 1 - - .", "1 4 5 1"},
    {"midi/openning.mid", 104, 62, Mode::MAJOR, 56, 48, false, "1 - 5 - | 4 3 2 1 | 2 - 5 - | 8 - - -", "1 4 5 1"},
    {"midi/staff.mid", 88, 63, Mode::MAJOR, 0, 32, false, "1 3 2 4 | 3 5 4 6 | 5 4 3 2 | 1 - - -", "1 6 4 1"},
    {"midi/practice.mid", 128, 60, Mode::MAJOR, 13, 32, true, "1 3 1 5 | 4 2 4 6 | 5 3 5 8 | 7 5 8 -", "1 2 5 1"},
    {"midi/event4.mid", 76, 55, Mode::MINOR, 60, 42, false, "1 - 2 3 | 5 - 4 3 | 2 - 3 1 | 1 - - -", "1 3 5 1"},
    {"midi/event_last.mid", 70, 69, Mode::MAJOR, 48, 42, false, "3 - 2 1 | 2 - 5 - | 3 - 4 5 | 8 - - -", "1 5 4 1"},
    {"midi/church.mid", 66, 65, Mode::MAJOR, 19, 19, false, "1 - 3 - | 5 - 4 3 | 2 - 5 - | 1 - - -", "1 4 5 1"},
    {"midi/mino.mid", 140, 60, Mode::HARMONIC_MINOR, 61, 33, true, "1 2 3 1 | 7 1 2 0 | 1 2 3 5 | 4 3 2 1", "1 5 6 5"},
    {"midi/shout.mid", 120, 59, Mode::MINOR, 52, 42, false, "5 5 6 5 | 4 - 3 - | 2 2 3 2 | 1 - - -", "1 6 7 1"},
    {"midi/event2_1.mid", 84, 64, Mode::MINOR, 73, 32, false, "3 2 1 2 | 3 - 5 - | 4 3 2 0 | 1 - - -", "1 3 7 1"},
    {"midi/event4_1.mid", 92, 62, Mode::MINOR, 42, 32, false, "1 0 1 3 | 2 1 0 - | 1 3 5 4 | 3 - - -", "1 7 4 5"},
    {"midi/event_5.mid", 58, 66, Mode::MINOR, 89, 42, false, "1 - - 2 | 3 - - 1 | 0 - - 2 | 1 - - -", "1 6 7 1"},
};

// With tonic 60 in major, degree 8 has index 7, so octave 1 and step 0 give 72. Degree 0 has index
// -1, so octave -1 and step 11 give 59. The floor is what makes degree 0 work: integer division
// would round -1/7 to 0 and leave a negative table index.
int note_of(int tonic, Mode mode, int degree) {
  static constexpr int STEPS[3][7] = {
      {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11}};
  const int index = degree - 1;
  const int octave = static_cast<int>(std::floor(index / 7.0));
  return tonic + 12 * octave + STEPS[static_cast<int>(mode)][index - 7 * octave];
}

struct Event {
  int tick;
  // When a key is struck again at the tick where it ends, the note-off has to come first, or it
  // would silence the new note.
  int order;  // at one tick: note-offs before program changes before note-ons
  std::string bytes;
};

class Track {
 public:
  // Queues both ends of the note at absolute ticks. Calls may come in any time order, because
  // encode sorts them.
  void note(int channel, int key, int velocity, int start, int length) {
    add(start + length, 0, {static_cast<char>(0x80 | channel), static_cast<char>(key), 0});
    add(start, 2, {static_cast<char>(0x90 | channel), static_cast<char>(key), static_cast<char>(velocity)});
  }
  void add(int tick, int order, std::string bytes) { events_.push_back({tick, order, std::move(bytes)}); }

  // The events with their delta times, then the end of the track at `end`.
  std::string encode(int end) {
    // The sort is stable, so events equal in tick and order keep the order in which they were
    // added and the output is repeatable.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string s;
    int now = 0;
    for (const Event& e : events_) {
      // MIDI stores the time since the previous event, so the running tick must advance with each
      // one. `end` must not lie before the last event, as delta expects no negative value.
      s += delta(e.tick - now) + e.bytes;
      now = e.tick;
    }
    // The explicit length keeps the final zero byte, which a plain C string would drop.
    return s + delta(end - now) + std::string("\xFF\x2F\x00", 3);
  }

 private:
  // Writes seven bits per byte, highest group first, with the top bit set on all but the last
  // byte. The loop produces the groups lowest first, hence the reversal: 480 gives 0x60, then
  // 0x83, and is stored as 83 60. Zero still yields one byte.
  static std::string delta(int ticks) {
    std::string reversed(1, static_cast<char>(ticks & 0x7F));
    for (ticks >>= 7; ticks > 0; ticks >>= 7) reversed += static_cast<char>(0x80 | (ticks & 0x7F));
    return {reversed.rbegin(), reversed.rend()};
  }
  std::vector<Event> events_;
};

// Plays the melody tokens; returns the length in ticks.
int play_melody(Track& track, const Tune& t) {
  std::istringstream tokens(t.melody);
  std::string token;
  int tick = 0, held_key = -1, held_start = 0;
  // A note is queued only once its end is known, because later "-" tokens may lengthen it. The key
  // -1 means nothing is sounding, so releasing after a rest does nothing.
  auto release = [&](int at) {
    if (held_key >= 0) track.note(0, held_key, 96, held_start, at - held_start);
    held_key = -1;
  };
  while (tokens >> token) {
    if (token == "|") continue;
    if (token == "-") {
      // The held key is left alone, so "5 -" becomes one note of 960 ticks. After a rest the same
      // token just prolongs the silence.
      tick += TICKS_PER_BEAT;
      continue;
    }
    release(tick);
    if (token != ".") {
      std::istringstream parts(token);
      std::string part;
      std::vector<int> degrees;
      while (std::getline(parts, part, '+')) degrees.push_back(std::stoi(part));
      // For "1+2" the step is 240: degree 1 is queued at once with that length, and degree 2
      // starts 240 ticks into the beat. The last degree becomes the held note, so a following "-"
      // extends it alone.
      const int step = TICKS_PER_BEAT / static_cast<int>(degrees.size());
      for (std::size_t i = 0; i + 1 < degrees.size(); ++i)
        track.note(0, note_of(t.tonic, t.mode, degrees[i]), 96, tick + static_cast<int>(i) * step, step);
      held_key = note_of(t.tonic, t.mode, degrees.back());
      held_start = tick + static_cast<int>(degrees.size() - 1) * step;
    }
    tick += TICKS_PER_BEAT;
  }
  // No later token ends the last note, so it is released here.
  release(tick);
  return tick;
}

void play_bass(Track& track, const Tune& t) {
  std::istringstream roots(t.bass);
  int degree, bar = 0;
  const int half = TICKS_PER_BEAT * 2;
  while (roots >> degree) {
    // Subtracting 24 from the tonic lowers the root by two octaves. The second half note of each
    // bar is struck a little softer.
    const int key = note_of(t.tonic - 24, t.mode, degree);
    track.note(1, key, 80, bar * half * 2, half);
    track.note(1, key, 72, bar * half * 2 + half, half);
    ++bar;
  }
}

void play_drums(Track& track, int length) {
  constexpr int KICK = 36, SNARE = 38, HAT = 42;
  // Kick falls on the first and third beats of a bar, snare on the second and fourth, and the
  // hi-hat on every eighth. The later hat ends 360 ticks into its beat, so no hit runs past
  // `length` when that is a whole number of beats.
  for (int beat = 0; beat * TICKS_PER_BEAT < length; ++beat) {
    const int tick = beat * TICKS_PER_BEAT;
    track.note(DRUM_CHANNEL, beat % 2 == 0 ? KICK : SNARE, 100, tick, TICKS_PER_BEAT / 4);
    track.note(DRUM_CHANNEL, HAT, 60, tick, TICKS_PER_BEAT / 4);
    track.note(DRUM_CHANNEL, HAT, 50, tick + TICKS_PER_BEAT / 2, TICKS_PER_BEAT / 4);
  }
}

std::string encode_tune(const Tune& t) {
  Track track;
  // MIDI gives tempo as microseconds per quarter note: 112 beats a minute become 535714. The value
  // has three bytes, so tempi below 4 would not fit.
  const std::uint32_t tempo = static_cast<std::uint32_t>(60000000 / t.tempo_bpm);
  std::string tempo_event("\xFF\x51\x03", 3);
  put_be(tempo_event, tempo, 3);
  track.add(0, 1, tempo_event);
  track.add(0, 1, std::string("\xFF\x58\x04\x04\x02\x18\x08", 7));  // 4/4, a click a quarter
  // The low digit of the status byte is the channel: 0 must match play_melody and 1 play_bass.
  track.add(0, 1, {static_cast<char>(0xC0), static_cast<char>(t.melody_program)});
  track.add(0, 1, {static_cast<char>(0xC1), static_cast<char>(t.bass_program)});
  const int length = play_melody(track, t);
  play_bass(track, t);
  if (t.drums) play_drums(track, length);
  // Rounds up to whole bars so the track ends on a bar line: 7680 ticks give 4 bars, and 7681
  // would give 5.
  const int bars = (length + TICKS_PER_BEAT * BEATS_PER_BAR - 1) / (TICKS_PER_BEAT * BEATS_PER_BAR);
  const std::string events = track.encode(bars * TICKS_PER_BEAT * BEATS_PER_BAR);

  std::string s = "MThd";
  // The header's length field counts the six bytes of the three 16-bit values that follow.
  put_be(s, 6, 4);
  put_be(s, 0, 2);  // format 0: one track
  put_be(s, 1, 2);
  put_be(s, TICKS_PER_BEAT, 2);
  s += "MTrk";
  // The chunk length precedes its data, which is why the events are encoded before the header is
  // built.
  put_be(s, static_cast<std::uint32_t>(events.size()), 4);
  return s + events;
}

}  // namespace

void write_music(Output& out) {
  for (const Tune& t : TUNES) out.write(t.path, encode_tune(t));
}

}  // namespace make_data
