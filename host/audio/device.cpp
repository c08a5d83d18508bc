// The sound device: its output stream and the mixer that sums the playing sounds and the
// music into it, clipping at the limits of 16 bits instead of wrapping.
#include <algorithm>
#include <cmath>

#include "host/audio/internal.h"

namespace host {
namespace {

// Turns the playing sounds and the music into 16-bit stereo whenever the output asks for frames. A
// device is created, its stream opened with mix as the callback, and finally released; a rate of 0
// marks it as not open. Each request is cut into chunks that are summed in 32 bits, clipped and
// written out under the device's mutex. The running frame count is the clock the music is rendered
// against.
constexpr std::size_t MIX_CHUNK_FRAMES = 4096;  // the mixer's scratch buffers hold this much

void mix_sounds(SoundDevice* d, std::int32_t* sum, std::size_t frames) {
  for (SoundBuffer* b : d->buffers) {
    if (!b->playing) continue;
    const std::size_t total = b->samples.size() / 2;
    // With 100 frames left and 512 wanted, a sound adds 100 and leaves the rest of the sum alone.
    const std::size_t n = std::min(frames, total - b->position);
    const std::int16_t* from = b->samples.data() + b->position * 2;
    for (std::size_t i = 0; i < n * 2; ++i) sum[i] += from[i];
    b->position += n;
    if (b->position == total) {
      b->playing = false;  // played once: rewound for the next start
      b->position = 0;
    }
  }
}

void mix_music(SoundDevice* d, std::int32_t* sum, std::size_t frames) {
  float* music = d->music_frames.data();
  std::fill(music, music + frames * 2, 0.0f);
  render_music(d->music, music, frames, d->frames_mixed);
  // Music adds at most 4 * 32767 = 131068 either way, which leaves the 32-bit sum room for the
  // sounds.
  for (std::size_t i = 0; i < frames * 2; ++i)
    sum[i] += static_cast<std::int32_t>(std::lrint(std::clamp(music[i], -4.0f, 4.0f) * 32767.0f));
}

void mix(void* mixer, std::int16_t* out, std::size_t frames) {
  auto* d = static_cast<SoundDevice*>(mixer);
  std::lock_guard lock(d->mutex);
  while (frames > 0) {
    const std::size_t n = std::min(frames, MIX_CHUNK_FRAMES);
    std::int32_t* sum = d->sum.data();
    std::fill(sum, sum + n * 2, 0);
    mix_sounds(d, sum, n);
    if (d->music) mix_music(d, sum, n);
    // 30000 + 10000 sums to 40000 and goes out as 32767.
    for (std::size_t i = 0; i < n * 2; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    d->frames_mixed += n;
    out += n * 2;
    frames -= n;
  }
}

}  // namespace

SoundDevice* create_sound_device() {
  AudioOutput* output = current_audio_output();
  if (!output->start_system()) return nullptr;
  auto* d = new SoundDevice;
  d->output = output;
  d->sum.resize(MIX_CHUNK_FRAMES * 2);
  d->music_frames.resize(MIX_CHUNK_FRAMES * 2);
  return d;
}

bool open_primary_output(SoundDevice* d) {
  if (!d || d->rate != 0) return false;
  d->rate = d->output->open_stream(&mix, d);
  return d->rate != 0;
}

int sound_device_rate(const SoundDevice* d) { return d ? d->rate : 0; }

void release_sound_device(SoundDevice* d) {
  if (!d) return;
  // The stream goes first, so the output stops calling the mixer before its sources are unhooked.
  // The buffers are detached here, not freed.
  if (d->rate != 0) d->output->close_stream();
  for (SoundBuffer* b : d->buffers) b->device = nullptr;
  if (d->music) detach_music(d->music);
  d->output->stop_system();
  delete d;
}

}  // namespace host
