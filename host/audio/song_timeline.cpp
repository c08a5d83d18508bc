#include "host/audio/song_timeline.h"

#include <algorithm>

namespace host {
namespace {

constexpr std::uint32_t DEFAULT_TEMPO = 500000;  // a quarter note every half second
constexpr TimeSignature DEFAULT_SIGNATURE{0, 4, 2};

// Keeps the last of several entries at one tick: that is the one in force.
template <typename T>
void push_last_wins(std::vector<T>& list, const T& entry) {
  if (!list.empty() && list.back().tick == entry.tick)
    list.back() = entry;
  else
    list.push_back(entry);
}

}  // namespace

SongTimeline::SongTimeline(const MidiSong& song, int rate)
    : ticks_per_quarter_(song.ticks_per_quarter), rate_(rate) {
  tempos_.push_back({0, DEFAULT_TEMPO, 0});
  for (const TempoChange& t : song.tempos) {
    const TempoSpan& last = tempos_.back();
    const std::uint64_t time = last.time + std::uint64_t(last.us_per_quarter) * (t.tick - last.tick);
    push_last_wins(tempos_, TempoSpan{t.tick, t.us_per_quarter, time});
  }
  signatures_.push_back(DEFAULT_SIGNATURE);
  for (const TimeSignature& s : song.signatures) push_last_wins(signatures_, s);
}

std::uint64_t SongTimeline::frame_at(std::uint32_t tick) const {
  auto span = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                               [](std::uint32_t t, const TempoSpan& s) { return t < s.tick; });
  --span;
  const unsigned __int128 time = span->time + std::uint64_t(span->us_per_quarter) * (tick - span->tick);
  const unsigned __int128 per_second = std::uint64_t(ticks_per_quarter_) * 1000000u;
  return static_cast<std::uint64_t>((time * static_cast<unsigned>(rate_) + per_second - 1) / per_second);
}

std::uint32_t SongTimeline::tick_at(std::uint64_t frame) const {
  std::uint32_t low = 0, high = MAX_MIDI_TICKS;  // frame_at(low) <= frame always holds
  while (low < high) {
    const std::uint32_t mid = low + (high - low + 1) / 2;
    if (frame_at(mid) <= frame)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

std::uint32_t SongTimeline::next_measure(std::uint32_t tick) const {
  auto sig = std::upper_bound(signatures_.begin(), signatures_.end(), tick,
                              [](std::uint32_t t, const TimeSignature& s) { return t < s.tick; });
  const auto next_sig = sig;
  --sig;
  // Measure lengths in 1/2^d ticks, so that 6/16 at few ticks a quarter stays exact.
  const unsigned shift = sig->denominator_log2;
  const std::uint64_t measure = std::uint64_t(sig->numerator) * ticks_per_quarter_ * 4;
  const std::uint64_t into = std::uint64_t(tick - sig->tick) << shift;
  const std::uint64_t end = (into / measure + 1) * measure;
  std::uint64_t boundary = sig->tick + ((end + (1u << shift) - 1) >> shift);
  // A new time signature starts a new measure, even part-way through one.
  if (next_sig != signatures_.end()) boundary = std::min<std::uint64_t>(boundary, next_sig->tick);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(boundary, MAX_MIDI_TICKS));
}

}  // namespace host
