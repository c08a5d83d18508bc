// Sound buffers: a whole sound converted at load to the device's stereo 16-bit frames at
// its rate, then restarted from the beginning on every play.
#include <algorithm>

#include "host/audio/internal.h"

namespace host {
namespace {

constexpr std::uint32_t MIN_RATE = 100;
constexpr std::uint32_t MAX_RATE = 200000;

bool playable(const WaveFormat& f) {
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return false;
  // The frame count and sample_at both step by block_align, so it must equal the packed frame
  // size: 2 channels of 16 bits need 4.
  if (f.block_align != f.channels * f.bits_per_sample / 8) return false;
  return f.samples_per_sec >= MIN_RATE && f.samples_per_sec <= MAX_RATE;
}

// One channel of one frame as a signed 16-bit value: 8-bit samples are unsigned.
std::int32_t sample_at(const std::uint8_t* data, const WaveFormat& f, std::size_t frame, int channel) {
  const std::uint8_t* p = data + frame * f.block_align + channel * (f.bits_per_sample / 8);
  // Centres the sample on 0 and widens it: 0 gives -32768, 128 gives 0, 255 gives 32512.
  if (f.bits_per_sample == 8) return (std::int32_t(p[0]) - 128) * 256;
  return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
}

// Linear interpolation between the source frames around each device frame, in exact
// integer steps so long sounds do not drift.
void convert(const std::uint8_t* data, const WaveFormat& f, std::size_t in_frames, int rate,
             std::vector<std::int16_t>& out, std::size_t out_frames) {
  out.resize(out_frames * 2);
  for (std::size_t j = 0; j < out_frames; ++j) {
    // The source position in units of 1/rate of a frame. From 22050 to 44100, j = 3 gives 66150,
    // so i = 1 and frac = 22050: halfway between frames 1 and 2.
    const std::uint64_t where = std::uint64_t(j) * f.samples_per_sec;
    const std::size_t i = where / rate;
    const std::int64_t frac = where % rate;
    // The last source frame has no successor, so it is blended with itself.
    const std::size_t next = std::min(i + 1, in_frames - 1);
    for (int c = 0; c < 2; ++c) {
      const int channel = f.channels == 2 ? c : 0;
      const std::int64_t a = sample_at(data, f, i, channel);
      const std::int64_t b = sample_at(data, f, next, channel);
      // The weights add up to rate, so the result lies between a and b and fits 16 bits.
      out[j * 2 + c] = static_cast<std::int16_t>((a * (rate - frac) + b * frac) / rate);
    }
  }
}

}  // namespace

SoundBuffer* create_sound_buffer(SoundDevice* d, const WaveFormat& f, std::uint32_t bytes, const char* name) {
  if (!d || d->rate == 0 || !playable(f)) return nullptr;
  if (bytes > MAX_SOUND_BUFFER_BYTES || bytes % f.block_align != 0) return nullptr;
  auto* b = new SoundBuffer;
  b->device = d;
  b->format = f;
  b->bytes = bytes;
  b->name = name ? name : "";
  DeviceLock lock(d);
  d->buffers.push_back(b);
  return b;
}

bool write_sound_buffer(SoundBuffer* b, const void* data, std::uint32_t bytes) {
  if (!b || !b->device || bytes != b->bytes) return false;
  const int rate = b->device->rate;
  const std::size_t in_frames = bytes / b->format.block_align;
  // Rounded up, so a trailing part of a frame still gets one, while the last j still maps to an i
  // below in_frames.
  const std::uint64_t out_frames =
      (std::uint64_t(in_frames) * rate + b->format.samples_per_sec - 1) / b->format.samples_per_sec;
  if (out_frames > MAX_VOICE_FRAMES) return false;
  std::vector<std::int16_t> samples;
  convert(static_cast<const std::uint8_t*>(data), b->format, in_frames, rate, samples, out_frames);
  // The slow conversion is done before the lock is taken. Only the swap and the resets happen
  // under it, and the old samples are freed after it is released, because the lock is destroyed
  // first.
  DeviceLock lock(b->device);
  b->samples.swap(samples);
  b->position = 0;
  b->playing = false;
  return true;
}

void play_sound_buffer(SoundBuffer* b) {
  if (!b || !b->device) return;
  DeviceLock lock(b->device);
  record_call(AudioCall::SOUND_PLAYED, b->name, b, b->device->frames_mixed);
  b->position = 0;
  // Without samples there is nothing to play, so the buffer stays stopped.
  b->playing = !b->samples.empty();
}

void stop_sound_buffer(SoundBuffer* b) {
  if (!b || !b->device) return;
  DeviceLock lock(b->device);
  record_call(AudioCall::SOUND_STOPPED, b->name, b, b->device->frames_mixed);
  b->position = 0;
  b->playing = false;
}

bool sound_buffer_playing(const SoundBuffer* b) {
  if (!b) return false;
  DeviceLock lock(b->device);
  return b->playing;
}

void release_sound_buffer(SoundBuffer* b) {
  if (!b) return;
  if (SoundDevice* d = b->device) {
    DeviceLock lock(d);
    // Taken off the device's list before the delete, so the list keeps no dangling pointer.
    std::erase(d->buffers, b);
  }
  delete b;
}

}  // namespace host
