// Standard MIDI files: the header, then track chunks of delta-timed events with running
// status. Unknown chunks, system-exclusive data and other meta events are stepped over.
#include "host/audio/midi_file.h"

#include <algorithm>

namespace host {
namespace {

// Parses a whole MIDI file from memory into one song. The header is checked first, then each track
// chunk is read through its own bounded cursor, appending channel messages, tempos and time
// signatures with absolute ticks to lists all tracks share. Those lists are sorted by tick only
// once every track is in. A failed read at any level returns false up the chain, and the caller's
// song is then left as it was.
constexpr std::uint8_t META = 0xFF;
constexpr std::uint8_t SYSEX = 0xF0;
constexpr std::uint8_t SYSEX_CONTINUED = 0xF7;
constexpr std::uint8_t META_END_OF_TRACK = 0x2F;
constexpr std::uint8_t META_TEMPO = 0x51;
constexpr std::uint8_t META_TIME_SIGNATURE = 0x58;
constexpr std::uint8_t MAX_DENOMINATOR_LOG2 = 6;

class Cursor {
 public:
  Cursor(const std::uint8_t* begin, std::size_t size) : p_(begin), end_(begin + size) {}
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  bool done() const { return p_ == end_; }
  const std::uint8_t* here() const { return p_; }

  bool byte(std::uint8_t& v) {
    if (done()) return false;
    v = *p_++;
    return true;
  }
  bool peek(std::uint8_t& v) const {
    if (done()) return false;
    v = *p_;
    return true;
  }
  // Checks the length before moving, so a failed read changes neither the position nor v.
  bool big_endian(int bytes, std::uint32_t& v) {
    if (left() < static_cast<std::size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | *p_++;
    return true;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool vlq(std::uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b;
      if (!byte(b)) return false;
      // The bytes 0x81 0x48 give 1, then 1 * 128 + 72 = 200.
      v = v << 7 | (b & 0x7Fu);
      if (!(b & 0x80u)) return true;
    }
    // The fourth byte still announced another, so the quantity is refused.
    return false;
  }
  bool skip(std::size_t n) {
    if (left() < n) return false;
    p_ += n;
    return true;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two.
int data_bytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool read_meta(Cursor& in, std::uint32_t tick, MidiSong& song, bool& end_of_track) {
  std::uint8_t type;
  std::uint32_t length;
  if (!in.byte(type) || !in.vlq(length) || in.left() < length) return false;
  // The payload is known to lie within the track here, so d may be indexed up to length.
  const std::uint8_t* d = in.here();
  if (type == META_END_OF_TRACK) end_of_track = true;
  if (type == META_TEMPO && length == 3) {
    // The bytes 07 A1 20 give 500000 microseconds a quarter note.
    const std::uint32_t tempo = std::uint32_t(d[0]) << 16 | std::uint32_t(d[1]) << 8 | d[2];
    if (tempo != 0) song.tempos.push_back({tick, tempo});
  }
  if (type == META_TIME_SIGNATURE && length == 4 && d[0] != 0 && d[1] <= MAX_DENOMINATOR_LOG2)
    song.signatures.push_back({tick, d[0], d[1]});
  // Steps over the payload whether or not it was used, to land on the next delta time.
  return in.skip(length);
}

// The cursor is a copy, so the caller's stays at the start of the chunk. Reading stops at the
// end-of-track event or when the bytes run out; both are accepted.
bool read_track(Cursor in, MidiSong& song) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  bool end_of_track = false;
  while (!in.done() && !end_of_track) {
    std::uint32_t delta;
    std::uint8_t status;
    if (!in.vlq(delta) || !in.peek(status)) return false;
    tick += delta;
    // Checked after every delta: the 64-bit sum cannot wrap, and the casts to 32 bits below lose
    // nothing.
    if (tick > MAX_MIDI_TICKS) return false;
    if (status & 0x80) {
      in.skip(1);
    } else if (running == 0) {
      return false;  // a data byte with no status to run on
    } else {
      // The peeked byte stays unread, as it is the first data byte. After 90 3C 40, the bytes 00
      // 3E 40 are a delta of 0 and another 0x90 message.
      status = running;
    }
    if (status == META) {
      // Running status does not survive a meta or system-exclusive event; the next channel message
      // must bring its own status byte.
      running = 0;
      if (!read_meta(in, static_cast<std::uint32_t>(tick), song, end_of_track)) return false;
    } else if (status == SYSEX || status == SYSEX_CONTINUED) {
      running = 0;
      std::uint32_t length;
      if (!in.vlq(length) || !in.skip(length)) return false;
    } else if (status >= 0xF0) {
      return false;  // system common and real-time messages have no place in a file
    } else {
      running = status;
      MidiEvent e{static_cast<std::uint32_t>(tick), status, 0, 0};
      if (!in.byte(e.data1) || (e.data1 & 0x80)) return false;
      if (data_bytes(status) == 2 && (!in.byte(e.data2) || (e.data2 & 0x80))) return false;
      song.events.push_back(e);
    }
  }
  song.length = std::max(song.length, static_cast<std::uint32_t>(tick));
  return true;
}

bool read_chunks(Cursor& in, MidiSong& song) {
  std::uint32_t id, length, format, tracks, division;
  if (!in.big_endian(4, id) || id != 0x4D546864 /* MThd */ || !in.big_endian(4, length) || length < 6)
    return false;
  if (!in.big_endian(2, format) || !in.big_endian(2, tracks) || !in.big_endian(2, division)) return false;
  if (format > 1 || tracks == 0 || (format == 0 && tracks != 1)) return false;
  if (division == 0 || (division & 0x8000)) return false;  // frames-per-second timing is not used
  // A header longer than the six bytes used is allowed, and the excess skipped.
  if (!in.skip(length - 6)) return false;
  song.ticks_per_quarter = static_cast<std::uint16_t>(division);
  // Only track chunks count towards the total; others are stepped over. Running out of bytes
  // before the last track fails the file.
  for (std::uint32_t read = 0; read < tracks;) {
    if (!in.big_endian(4, id) || !in.big_endian(4, length) || in.left() < length) return false;
    if (id == 0x4D54726B /* MTrk */) {
      if (!read_track(Cursor(in.here(), length), song)) return false;
      ++read;
    }
    in.skip(length);
  }
  return true;
}

}  // namespace

// The sorts must be stable: tracks were appended in file order, and events sharing a tick have to
// keep it. out is assigned only after everything succeeded.
bool read_midi_file(const std::uint8_t* data, std::size_t size, MidiSong& out) {
  MidiSong song;
  Cursor in(data, size);
  if (!read_chunks(in, song)) return false;
  auto by_tick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
  std::stable_sort(song.events.begin(), song.events.end(), by_tick);
  std::stable_sort(song.tempos.begin(), song.tempos.end(), by_tick);
  std::stable_sort(song.signatures.begin(), song.signatures.end(), by_tick);
  out = std::move(song);
  return true;
}

}  // namespace host
