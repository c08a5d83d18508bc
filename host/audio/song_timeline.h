// Inside host/audio: where the ticks of a MIDI song fall in frames at a given rate, from its
// tempo changes, and where its measures begin, from its time signatures (4/4 at 120 beats a
// minute until the song says otherwise).
#pragma once

#include <cstdint>
#include <vector>

#include "host/audio/midi_file.h"

namespace host {

class SongTimeline {
 public:
  SongTimeline() = default;
  SongTimeline(const MidiSong& song, int rate);

  std::uint64_t frame_at(std::uint32_t tick) const;   // the first frame at or after the tick's time
  std::uint32_t tick_at(std::uint64_t frame) const;   // the last tick whose frame_at is at most `frame`
  std::uint32_t next_measure(std::uint32_t tick) const;  // the first measure start after `tick`

 private:
  struct TempoSpan {
    std::uint32_t tick;
    std::uint32_t us_per_quarter;
    std::uint64_t time;  // microseconds × ticks per quarter from the start to `tick`
  };
  std::vector<TempoSpan> tempos_;
  std::vector<TimeSignature> signatures_;
  std::uint32_t ticks_per_quarter_ = 1;
  int rate_ = 0;
};

}  // namespace host
