// Small WAV and MIDI files made byte by byte, so each test shows the one thing it is about,
// plus the offline sound device most audio tests run on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/audio/audio.h"

namespace audio_fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void put_le(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put_be(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// A RIFF chunk; `declared` replaces the true size in its header (a lying file).
inline Bytes chunk(const char* id, const Bytes& payload, std::int64_t declared = -1) {
  Bytes b(id, id + 4);
  put_le(b, declared < 0 ? static_cast<std::uint32_t>(payload.size()) : static_cast<std::uint32_t>(declared), 4);
  append(b, payload);
  if (payload.size() % 2) b.push_back(0);
  return b;
}

// The 16 bytes every PCM fmt chunk opens with.
inline Bytes pcm_format(int channels, std::uint32_t rate, int bits, int tag = 1) {
  Bytes f;
  const int align = channels * bits / 8;
  put_le(f, static_cast<std::uint32_t>(tag), 2);
  put_le(f, static_cast<std::uint32_t>(channels), 2);
  put_le(f, rate, 4);
  put_le(f, rate * static_cast<std::uint32_t>(align), 4);
  put_le(f, static_cast<std::uint32_t>(align), 2);
  put_le(f, static_cast<std::uint32_t>(bits), 2);
  return f;
}

// The 40-byte extensible description; `sub_format` is the first field of its identifier
// (1 = PCM, 3 = floating point).
inline Bytes extensible_format(int channels, std::uint32_t rate, int bits, std::uint16_t sub_format = 1) {
  Bytes f = pcm_format(channels, rate, bits, 0xFFFE);
  put_le(f, 22, 2);                    // extra size
  put_le(f, static_cast<std::uint32_t>(bits), 2);  // valid bits
  put_le(f, channels == 2 ? 3 : 4, 4);  // speaker mask
  put_le(f, sub_format, 2);
  const Bytes tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  append(f, tail);
  return f;
}

// RIFF WAVE around the given chunks.
inline Bytes riff_wave(const Bytes& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  append(body, chunks);
  return chunk("RIFF", body);
}

inline Bytes wav(const Bytes& format, const Bytes& samples) {
  Bytes chunks = chunk("fmt ", format);
  append(chunks, chunk("data", samples));
  return riff_wave(chunks);
}

// 16-bit mono samples, all of one value.
inline Bytes level16(std::int16_t value, std::size_t frames) {
  Bytes b;
  for (std::size_t i = 0; i < frames; ++i) put_le(b, static_cast<std::uint16_t>(value), 2);
  return b;
}

// ---- MIDI -----------------------------------------------------------------------------

// One track's events; every event takes its delta time first.
class Track {
 public:
  Track& wait(std::uint32_t ticks) {
    Bytes v;
    v.push_back(static_cast<std::uint8_t>(ticks & 0x7F));
    while (ticks >>= 7) v.insert(v.begin(), static_cast<std::uint8_t>(0x80 | (ticks & 0x7F)));
    append(bytes, v);
    return *this;
  }
  Track& raw(const Bytes& b) {
    append(bytes, b);
    return *this;
  }
  Track& note_on(int channel, int key, int velocity) { return raw({std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity)}); }
  Track& note_off(int channel, int key) { return raw({std::uint8_t(0x80 | channel), std::uint8_t(key), 0}); }
  Track& program(int channel, int number) { return raw({std::uint8_t(0xC0 | channel), std::uint8_t(number)}); }
  Track& tempo(std::uint32_t us_per_quarter) {
    raw({0xFF, 0x51, 0x03});
    put_be(bytes, us_per_quarter, 3);
    return *this;
  }
  Track& time_signature(int numerator, int denominator_log2) {
    return raw({0xFF, 0x58, 0x04, std::uint8_t(numerator), std::uint8_t(denominator_log2), 24, 8});
  }
  Track& end() { return raw({0xFF, 0x2F, 0x00}); }
  Bytes bytes;
};

inline Bytes midi_header(int format, int tracks, int division) {
  Bytes b{'M', 'T', 'h', 'd'};
  put_be(b, 6, 4);
  put_be(b, static_cast<std::uint32_t>(format), 2);
  put_be(b, static_cast<std::uint32_t>(tracks), 2);
  put_be(b, static_cast<std::uint32_t>(division), 2);
  return b;
}

inline Bytes track_chunk(const Bytes& events, std::int64_t declared = -1) {
  Bytes b{'M', 'T', 'r', 'k'};
  put_be(b, declared < 0 ? static_cast<std::uint32_t>(events.size()) : static_cast<std::uint32_t>(declared), 4);
  append(b, events);
  return b;
}

inline Bytes midi(int format, int division, const std::vector<Track>& tracks) {
  Bytes b = midi_header(format, static_cast<int>(tracks.size()), division);
  for (const Track& t : tracks) append(b, track_chunk(t.bytes));
  return b;
}

// A piano note on channel 0 from `from` for `ticks`, in a song `length` ticks long, with the
// given tempo and time signature at its start.
inline Bytes one_note_song(std::uint32_t from, std::uint32_t ticks, std::uint32_t length,
                           std::uint32_t tempo = 500000, int numerator = 4, int denominator_log2 = 2) {
  Track t;
  t.wait(0).tempo(tempo).wait(0).time_signature(numerator, denominator_log2).wait(0).program(0, 0);
  t.wait(from).note_on(0, 60, 110).wait(ticks).note_off(0, 60).wait(length - from - ticks).end();
  return midi(0, 480, {t});
}

// ---- Files ----------------------------------------------------------------------------

// A fresh folder for one test's files, removed with it.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("kq_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string write(const std::string& name, const Bytes& bytes) const {
    const std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  std::string path(const std::string& name) const { return (path_ / name).string(); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

// ---- Rendered output -------------------------------------------------------------------

// Mean absolute sample over frames [from, to) of an interleaved stereo render.
inline double loudness(const std::vector<std::int16_t>& out, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from * 2; i < to * 2 && i < out.size(); ++i) sum += out[i] < 0 ? -out[i] : out[i];
  return to > from ? sum / double((to - from) * 2) : 0.0;
}

}  // namespace audio_fixtures
