// The sound device on an offline stream at 48 kHz, with every call recorded.
#pragma once

#include <gtest/gtest.h>

#include "host/audio/audio.h"

class OfflineDeviceTest : public testing::Test {
 protected:
  static constexpr int RATE = 48000;
  void SetUp() override {
    // Output and recorder are installed before the device is created, so creating and opening it
    // already run against them.
    host::set_audio_output(&output_);
    host::set_audio_recorder(&recorder_);
    device_ = host::create_sound_device();
    ASSERT_NE(device_, nullptr);
    ASSERT_TRUE(host::open_primary_output(device_));
  }
  void TearDown() override {
    // The device goes first, while output and recorder are still installed; then both pointers are
    // cleared, because the objects they name are members that die with the fixture.
    host::release_sound_device(device_);
    host::set_audio_recorder(nullptr);
    host::set_audio_output(nullptr);
  }
  std::vector<std::int16_t> render(std::size_t frames) { return output_.render(frames); }
  std::vector<host::AudioCallRecord> calls_of(host::AudioCall kind) const {
    std::vector<host::AudioCallRecord> out;
    for (const auto& c : recorder_.calls())
      if (c.call == kind) out.push_back(c);
    return out;
  }

  host::OfflineAudio output_{RATE};
  host::AudioRecorder recorder_;
  host::SoundDevice* device_ = nullptr;
};
