// Inside host/audio only: the device, its voices and the music hook the mixer calls.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "host/audio/audio.h"

namespace host {

inline std::uint16_t read_le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t read_le32(const std::uint8_t* p) {
  return std::uint32_t(read_le16(p)) | std::uint32_t(read_le16(p + 2)) << 16;
}

struct SoundBuffer {
  SoundDevice* device = nullptr;  // nullptr once the device is gone
  WaveFormat format;
  std::uint32_t bytes = 0;
  std::string name;
  std::vector<std::int16_t> samples;  // stereo frames at the device's rate
  std::size_t position = 0;           // next frame to mix
  bool playing = false;
};

struct SoundDevice {
  AudioOutput* output = nullptr;
  int rate = 0;
  std::mutex mutex;  // held by the mixer while it mixes, and by every call that changes what it mixes
  std::vector<SoundBuffer*> buffers;
  MusicPerformance* music = nullptr;
  std::uint64_t frames_mixed = 0;
  std::vector<std::int32_t> sum;  // one chunk of the mix before it is clipped
  std::vector<float> music_frames;
};

AudioOutput* current_audio_output();  // the one set_audio_output chose, or SDL's

// Adds `frames` frames of the performance's music, starting at the device's frame `first`,
// into the stereo float buffer. Called by the mixer with the device locked.
void render_music(MusicPerformance* p, float* out, std::size_t frames, std::uint64_t first);

void detach_music(MusicPerformance* p);  // the device is going: the performance falls silent

// A record for the recorder, when one is set.
void record_call(AudioCall call, const std::string& name, const void* object, std::uint64_t frame);

// Locks the device when there is one; everything an unattached object owns is touched by
// the caller's thread alone.
class DeviceLock {
 public:
  explicit DeviceLock(SoundDevice* d) : lock_(d ? std::unique_lock(d->mutex) : std::unique_lock<std::mutex>()) {}
 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace host
