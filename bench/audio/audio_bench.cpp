// One second of the mixed stream at 48 kHz: ten sound effects, a band's worth of music, or
// both, as the game plays them in a fight. The time of one iteration is the fraction of real
// time the mixer needs ("realtime_fraction").
#include <benchmark/benchmark.h>

#include "tests/host/audio/fixtures.h"

using namespace audio_fixtures;

namespace {

// Measures what it costs to mix one second of sound offline. A Mix routes the sound library to its
// own output, opens a device and, as asked, fills ten noise buffers or starts a repeating song.
// Each call of second restarts the sounds and renders the next 48000 samples, while the song plays
// on from where it was. The Mix is built before the timed loop, so loading is not counted.
constexpr int RATE = 48000;
constexpr int SOUNDS = 10;

// Eight measures of drums, bass, a string chord on every beat and an eighth-note tune.
Bytes band_song() {
  Track t;
  t.wait(0).tempo(400000).wait(0).program(1, 33).wait(0).program(2, 48).wait(0).program(3, 73);
  const int tune[8] = {72, 74, 76, 79, 76, 74, 72, 67};
  for (int beat = 0; beat < 32; ++beat) {
    // The root climbs two semitones a measure and starts over every four: 48, 50, 52, 54. Beat 21
    // is in measure 5, and 5 % 4 = 1 gives 50.
    const int root = 48 + (beat / 4 % 4) * 2;
    t.wait(0).note_on(9, beat % 2 ? 38 : 36, 100).wait(0).note_on(9, 42, 80);
    t.wait(0).note_on(1, root - 12, 100);
    for (int k : {0, 4, 7}) t.wait(0).note_on(2, root + k, 70);
    // The two waits of 240 ticks are the beat's only time steps and add up to the 480 passed to
    // midi; drums, bass and chord sound until both are over.
    t.wait(0).note_on(3, tune[beat % 8], 90).wait(240).note_off(3, tune[beat % 8]);
    t.wait(0).note_on(3, tune[(beat + 3) % 8], 90).wait(240).note_off(3, tune[(beat + 3) % 8]);
    t.wait(0).note_off(9, beat % 2 ? 38 : 36).wait(0).note_off(9, 42).wait(0).note_off(1, root - 12);
    for (int k : {0, 4, 7}) t.wait(0).note_off(2, root + k);
  }
  t.wait(0).end();
  return midi(0, 480, {t});
}

class Mix {
 public:
  Mix(bool sounds, bool music) {
    host::set_audio_output(&output_);
    device_ = host::create_sound_device();
    host::open_primary_output(device_);
    if (sounds) load_sounds();
    if (music) start_music();
  }
  ~Mix() {
    // What was made on the device goes before it, and the output is detached before output_, a
    // member, is destroyed after this body.
    for (host::SoundBuffer* b : sounds_) host::release_sound_buffer(b);
    host::release_music_segment(song_);
    host::release_music_performance(performance_);
    host::release_sound_device(device_);
    host::set_audio_output(nullptr);
  }
  // One second, with every sound started again as a busy fight would.
  void second() {
    for (host::SoundBuffer* b : sounds_) host::play_sound_buffer(b);
    benchmark::DoNotOptimize(output_.render(RATE));
  }

 private:
  void load_sounds() {
    host::WaveFormat f;
    f.channels = 1;
    f.samples_per_sec = 22050;
    f.bits_per_sample = 16;
    f.block_align = 2;
    Bytes noise;
    std::uint32_t seed = 1;
    // 22050 samples at 22050 Hz last one second, as long as one render. The fixed seed repeats the
    // same noise on each run, and the mask keeps samples within 0 to 8191; the first is 41.
    for (int i = 0; i < 22050; ++i) {
      seed = seed * 214013 + 2531011;
      put_le(noise, (seed >> 16) & 0x1FFF, 2);
    }
    for (int i = 0; i < SOUNDS; ++i) {
      host::SoundBuffer* b = host::create_sound_buffer(device_, f, static_cast<std::uint32_t>(noise.size()), "noise.wav");
      host::write_sound_buffer(b, noise.data(), static_cast<std::uint32_t>(noise.size()));
      sounds_.push_back(b);
    }
  }
  void start_music() {
    performance_ = host::create_music_performance();
    host::init_music_performance(performance_, device_);
    host::add_music_port(performance_);
    song_ = host::load_music_segment(dir_.write("band.mid", band_song()).c_str());
    // At 0.4 s a beat the song lasts 12.8 s, so the repeats keep later iterations from rendering
    // silence.
    host::set_segment_repeats(song_, 60000);
    host::play_segment_now(performance_, song_);
  }

  TempDir dir_;
  host::OfflineAudio output_{RATE};
  host::SoundDevice* device_ = nullptr;
  std::vector<host::SoundBuffer*> sounds_;
  host::MusicPerformance* performance_ = nullptr;
  host::MusicSegment* song_ = nullptr;
};

void run(benchmark::State& state, bool sounds, bool music) {
  Mix mix(sounds, music);
  for (auto _ : state) mix.second();
  // The inverted rate is seconds per iteration, and an iteration is one second of audio: 0.005
  // means 5 ms of work.
  state.counters["realtime_fraction"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TenSoundsAndMusic(benchmark::State& state) { run(state, true, true); }
void BM_TenSounds(benchmark::State& state) { run(state, true, false); }
void BM_Music(benchmark::State& state) { run(state, false, true); }

BENCHMARK(BM_TenSoundsAndMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenSounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Music)->Unit(benchmark::kMillisecond);

}  // namespace
