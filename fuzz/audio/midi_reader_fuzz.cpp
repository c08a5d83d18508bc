// Any bytes as a MIDI file: the reader refuses them or gives a song whose events lie in
// order inside it, and whose timing the sequencer can build and query.
#include <cstddef>
#include <cstdint>

#include "host/audio/midi_file.h"
#include "host/audio/song_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::MidiSong song;
  if (!host::read_midi_file(data, size, song)) return 0;
  std::uint32_t last = 0;
  for (const host::MidiEvent& e : song.events) {
    if (e.tick < last || e.tick > song.length || e.status < 0x80 || e.status >= 0xF0) __builtin_trap();
    last = e.tick;
  }
  const host::SongTimeline timeline(song, 48000);
  const std::uint64_t end = timeline.frame_at(song.length);
  if (timeline.tick_at(end) < song.length) __builtin_trap();
  const std::uint32_t measure = timeline.next_measure(timeline.tick_at(end / 2));
  if (measure <= timeline.tick_at(end / 2) && measure != host::MAX_MIDI_TICKS) __builtin_trap();
  return 0;
}
