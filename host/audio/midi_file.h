// Inside host/audio, and read by its tests and fuzz target: the reader of standard MIDI
// files (formats 0 and 1, ticks per quarter note), which checks every length and count
// against the bytes it has and gives the music as one list of channel messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

struct MidiEvent {
  std::uint32_t tick = 0;
  std::uint8_t status = 0;  // a channel message: 0x80 to 0xEF
  std::uint8_t data1 = 0, data2 = 0;
};

struct TempoChange {
  std::uint32_t tick = 0;
  std::uint32_t us_per_quarter = 0;  // never 0: such events are dropped
};

struct TimeSignature {
  std::uint32_t tick = 0;
  std::uint8_t numerator = 0;         // beats a measure, never 0
  std::uint8_t denominator_log2 = 0;  // the beat is a 1 / 2^this note, up to 1/64
};

struct MidiSong {
  std::uint16_t ticks_per_quarter = 0;
  std::uint32_t length = 0;                 // ticks to the end of the longest track
  std::vector<MidiEvent> events;            // every track's, by tick; track order within a tick
  std::vector<TempoChange> tempos;          // by tick
  std::vector<TimeSignature> signatures;    // by tick
};

constexpr std::uint32_t MAX_MIDI_TICKS = 0x7FFFFFFF;  // a track running longer is refused

// false when the bytes are not a whole MIDI file of format 0 or 1 timed in ticks per quarter.
bool read_midi_file(const std::uint8_t* data, std::size_t size, MidiSong& out);

}  // namespace host
