// SDL's audio device, headless: the mixer runs in SDL's own thread at the device's rate.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/audio/audio.h"

namespace {

TEST(SdlOutputTest, TheDeviceMixesInItsOwnThread) {
  // The last argument 0 keeps a driver already chosen in the environment; the dummy one is just
  // the fallback.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  host::set_audio_output(nullptr);
  host::SoundDevice* device = host::create_sound_device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(host::open_primary_output(device));
  const int rate = host::sound_device_rate(device);
  EXPECT_TRUE(rate == 44100 || rate == 48000) << rate;

  host::WaveFormat format;
  format.channels = 1;
  format.samples_per_sec = 22050;
  format.bits_per_sample = 8;
  format.block_align = 1;
  // 0xC0 lies above 0x80, the silent level of unsigned 8-bit samples.
  const std::vector<std::uint8_t> tick(2205, 0xC0);  // a tenth of a second
  host::SoundBuffer* b = host::create_sound_buffer(device, format, 2205, "tick.wav");
  ASSERT_TRUE(host::write_sound_buffer(b, tick.data(), 2205));
  host::play_sound_buffer(b);
  // Playback ends on SDL's thread, so the test has to poll; the five-second limit turns a mixer
  // that never finishes into a failed check below instead of a hang.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (host::sound_buffer_playing(b) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(host::sound_buffer_playing(b));

  host::release_sound_buffer(b);
  host::release_sound_device(device);
}

}  // namespace
