/*
 * Synthesizes every sound effect from the SOUNDS table and writes each as a 16-bit mono WAV file.
 * For each row, write_sounds lets mix_voice add the voices into one buffer of doubles, then clamps
 * and scales the sum to integers and passes them to encode_wav. Voices share nothing but that
 * buffer, and each gets its own noise seed.
 */
#include "tools/make_data/sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/make_data/bytes.h"
#include "tools/make_data/vec.h"

namespace make_data {

namespace {

enum class Wave { SINE, SQUARE, SAW };

// One voice: a tone sweeping from f0 to f1, mixed with low-passed noise, under an envelope
// that rises over `attack` seconds and then decays as (1 − t/duration)^decay.
struct Voice {
  double start;  // seconds into the sound
  double duration;
  // Has no audible effect when noise_mix is 1, as in the swing and wind rows.
  Wave wave;
  double f0, f1;
  double noise_mix;     // 0 pure tone, 1 pure noise
  // Zero turns the filter off; the rows that use zero also have no noise in the mix.
  double noise_cutoff;  // Hz of the noise's low-pass filter
  // Halfway through, a decay of 2 leaves a factor of 0.25, while 0.5 leaves about 0.71.
  double attack, decay;
  double volume;
};

struct SoundRow {
  const char* path;
  std::vector<Voice> voices;
};

// Short and distinct, so each can be told apart by ear; the charge buzz is restarted every
// tick and so is the shortest.
const SoundRow SOUNDS[] = {
    {"wave/Lattack.wav", {{0, 0.18, Wave::SQUARE, 200, 120, 0.7, 3000, 0.005, 2, 0.8}}},
    {"wave/Rattack.wav", {{0, 0.15, Wave::SQUARE, 320, 180, 0.6, 4000, 0.005, 2, 0.8}}},
    {"wave/swing.wav", {{0, 0.22, Wave::SINE, 400, 200, 1.0, 1500, 0.08, 1.5, 0.7}}},
    {"wave/down.wav", {{0, 0.35, Wave::SINE, 90, 50, 0.3, 400, 0.01, 1.5, 0.9}}},
    {"wave/churge.wav", {{0, 0.08, Wave::SQUARE, 110, 116, 0, 0, 0.005, 0.5, 0.4}}},
    {"wave/fire.wav", {{0, 0.5, Wave::SAW, 70, 60, 0.85, 2500, 0.03, 1, 0.7}}},
    {"wave/thunder.wav", {{0, 0.9, Wave::SINE, 60, 40, 0.9, 600, 0.01, 1.5, 0.9}}},
    {"wave/sword.wav",
     {{0, 0.35, Wave::SINE, 1320, 1320, 0, 0, 0.002, 3, 0.5}, {0, 0.35, Wave::SINE, 1980, 1980, 0, 0, 0.002, 4, 0.3}}},
    {"wave/cursor.wav", {{0, 0.05, Wave::SQUARE, 880, 880, 0, 0, 0.002, 1, 0.4}}},
    {"wave/select.wav", {{0, 0.12, Wave::SINE, 660, 990, 0, 0, 0.005, 1, 0.6}}},
    {"wave/mino.wav", {{0, 0.7, Wave::SAW, 160, 90, 0.3, 800, 0.05, 1, 0.8}}},
    {"wave/wind.wav", {{0, 1.0, Wave::SINE, 200, 200, 1.0, 500, 0.4, 1, 0.6}}},
    {"wave/item.wav",
     {{0, 0.15, Wave::SINE, 523.25, 523.25, 0, 0, 0.005, 1, 0.5},
      {0.08, 0.15, Wave::SINE, 659.26, 659.26, 0, 0, 0.005, 1, 0.5},
      {0.16, 0.2, Wave::SINE, 783.99, 783.99, 0, 0, 0.005, 1, 0.5}}},
};

double oscillator(Wave wave, double phase) {
  // The fraction of the current turn, from 0 up to 1: a phase of 3π gives 0.5, where the square is
  // −1 and the saw 0.
  const double p = phase / (2 * PI) - std::floor(phase / (2 * PI));
  switch (wave) {
    case Wave::SQUARE: return p < 0.5 ? 1.0 : -1.0;
    case Wave::SAW: return 2 * p - 1;
    case Wave::SINE: break;
  }
  return std::sin(phase);
}

void mix_voice(std::vector<double>& out, const Voice& v, std::uint32_t seed) {
  const auto first = static_cast<std::size_t>(v.start * SAMPLE_RATE);
  const auto count = static_cast<std::size_t>(v.duration * SAMPLE_RATE);
  // The buffer only ever grows, so a voice that ends early cannot cut off one mixed before it.
  out.resize(std::max(out.size(), first + count), 0.0);
  const double smoothing = v.noise_cutoff > 0 ? 1 - std::exp(-2 * PI * v.noise_cutoff / SAMPLE_RATE) : 1;
  double phase = 0, filtered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double f = v.f0 + (v.f1 - v.f0) * t / v.duration;
    // Phase is summed step by step because the frequency moves: computing it as 2π·f·t would sweep
    // twice as far, taking 660–990 Hz up to 1320.
    phase += 2 * PI * f / SAMPLE_RATE;
    filtered += smoothing * (noise(static_cast<std::uint32_t>(i), 0, seed) * 2 - 1 - filtered);
    // The decay already runs during the attack, so wind.wav, with attack 0.4 and duration 1, peaks
    // at 0.6 before volume. As t stays below the duration, the base of the power stays positive.
    const double level = std::min(1.0, v.attack > 0 ? t / v.attack : 1.0) * std::pow(1 - t / v.duration, v.decay);
    out[first + i] += ((1 - v.noise_mix) * oscillator(v.wave, phase) + v.noise_mix * filtered) * level * v.volume;
  }
}

}  // namespace

std::string encode_wav(const std::vector<std::int16_t>& samples) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string s = "RIFF";
  // Counts the bytes after this field: the WAVE tag, the fmt header and body, the data header and
  // the samples, so 100 samples give 236.
  put_le(s, 4 + 8 + 16 + 8 + data_bytes, 4);
  s += "WAVEfmt ";
  put_le(s, 16, 4);
  put_le(s, 1, 2);  // PCM
  put_le(s, 1, 2);  // mono
  put_le(s, SAMPLE_RATE, 4);
  put_le(s, SAMPLE_RATE * 2, 4);
  put_le(s, 2, 2);   // block align
  put_le(s, 16, 2);  // bits per sample
  s += "data";
  put_le(s, data_bytes, 4);
  for (std::int16_t v : samples) put_le(s, static_cast<std::uint16_t>(v), 2);
  return s;
}

void write_sounds(Output& out) {
  std::uint32_t seed = 1;
  for (const SoundRow& row : SOUNDS) {
    std::vector<double> mixed;
    // The seed runs on across rows, so inserting a voice changes the noise seed of all later ones.
    for (const Voice& v : row.voices) mix_voice(mixed, v, seed++);
    std::vector<std::int16_t> samples;
    samples.reserve(mixed.size());
    // Overlapping voices may sum past 1, so clamping comes before the conversion; full level
    // becomes 30000, within the 16-bit range.
    for (double x : mixed) samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 30000)));
    out.write(row.path, encode_wav(samples));
  }
}

}  // namespace make_data
