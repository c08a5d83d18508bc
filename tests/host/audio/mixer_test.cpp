// Sound buffers on the mixer: conversion at load, restart on play, saturating sums.
#include <gtest/gtest.h>

#include "tests/host/audio/fixtures.h"
#include "tests/host/audio/offline_device.h"

using namespace audio_fixtures;

namespace {

// Derives block_align from the other fields so they agree; a test that wants a contradiction has
// to change it afterwards.
host::WaveFormat format(int channels, std::uint32_t rate, int bits) {
  host::WaveFormat f;
  f.channels = static_cast<std::uint16_t>(channels);
  f.samples_per_sec = rate;
  f.bits_per_sample = static_cast<std::uint16_t>(bits);
  f.block_align = static_cast<std::uint16_t>(channels * bits / 8);
  return f;
}

// Keeps the buffers a test makes so they are released even when an assertion leaves the test
// early.
class MixerTest : public OfflineDeviceTest {
 protected:
  void TearDown() override {
    for (host::SoundBuffer* b : buffers_) host::release_sound_buffer(b);
    OfflineDeviceTest::TearDown();
  }
  // Creates a buffer and fills it in one go, giving nullptr if either step fails. The buffer is
  // noted before the write, so one whose write is refused is still released in TearDown.
  host::SoundBuffer* load(const host::WaveFormat& f, const Bytes& data, const char* name = "test.wav") {
    host::SoundBuffer* b = host::create_sound_buffer(device_, f, static_cast<std::uint32_t>(data.size()), name);
    if (!b) return nullptr;
    buffers_.push_back(b);
    return host::write_sound_buffer(b, data.data(), static_cast<std::uint32_t>(data.size())) ? b : nullptr;
  }
  std::vector<host::SoundBuffer*> buffers_;
};

// Frame i of the ramp is 10 (i + 1): where it stands tells which frame of the sound plays.
Bytes ramp(std::size_t frames) {
  Bytes b;
  // Starting at 10 instead of 0 keeps the first frame distinct from silence. The values must fit
  // 16 signed bits, so a ramp can have at most 3276 frames.
  for (std::size_t i = 0; i < frames; ++i) put_le(b, static_cast<std::uint16_t>(10 * (i + 1)), 2);
  return b;
}

TEST_F(MixerTest, ASoundPlaysOnceFromTheFrameItWasStarted) {
  host::SoundBuffer* b = load(format(1, RATE, 16), ramp(100));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(loudness(render(50), 0, 50), 0.0);
  host::play_sound_buffer(b);
  const auto out = render(300);
  for (std::size_t i = 0; i < 100; ++i) {
    // A mono sound comes out equally on both sides, at its full value.
    ASSERT_EQ(out[i * 2], 10 * int(i + 1)) << i;
    ASSERT_EQ(out[i * 2 + 1], 10 * int(i + 1)) << i;
  }
  EXPECT_EQ(loudness(out, 100, 300), 0.0);
  EXPECT_FALSE(host::sound_buffer_playing(b));
}

// The second play must replace the first. If the old one ran on, its frame 60 would be added to
// the new frame 0, giving 610 + 10 = 620 instead of 10.
TEST_F(MixerTest, PlayingAgainRestartsTheOneInstance) {
  host::SoundBuffer* b = load(format(1, RATE, 16), ramp(100));
  host::play_sound_buffer(b);
  render(60);
  host::play_sound_buffer(b);  // the next tick
  const auto out = render(200);
  for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(out[i * 2], 10 * int(i + 1)) << i;
  EXPECT_EQ(loudness(out, 100, 200), 0.0);
}

TEST_F(MixerTest, TwoBuffersOfOneSoundSoundTogether) {
  const Bytes sound = level16(1000, 100);
  host::SoundBuffer* a = load(format(1, RATE, 16), sound);
  host::SoundBuffer* b = load(format(1, RATE, 16), sound);
  host::play_sound_buffer(a);
  // Ten frames of a are used up before b starts, so they overlap for 90 frames, 0 to 89 of the
  // next render.
  render(10);
  host::play_sound_buffer(b);
  const auto out = render(100);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[89 * 2], 2000);
  EXPECT_EQ(out[90 * 2], 1000);  // a has ended, b goes on
}

TEST_F(MixerTest, SumsSaturateInsteadOfWrapping) {
  host::SoundBuffer* loud[4] = {load(format(1, RATE, 16), level16(30000, 10)), load(format(1, RATE, 16), level16(30000, 10)),
                                load(format(1, RATE, 16), level16(-30000, 10)), load(format(1, RATE, 16), level16(-30000, 10))};
  host::play_sound_buffer(loud[0]);
  host::play_sound_buffer(loud[1]);
  // 30000 + 30000 = 60000 is held at the 16-bit maximum; wrapped to 16 bits it would be -5536.
  EXPECT_EQ(render(1)[0], 32767);
  // One of their ten frames has been played. Left running, the positive pair would cancel the
  // negative pair and the sum would be 0.
  host::stop_sound_buffer(loud[0]);
  host::stop_sound_buffer(loud[1]);
  host::play_sound_buffer(loud[2]);
  host::play_sound_buffer(loud[3]);
  EXPECT_EQ(render(1)[0], -32768);
}

struct ConversionCase {
  const char* what;
  host::WaveFormat format;
  Bytes data;
  std::vector<std::int16_t> first_frames;  // left, right, ... at the device's rate
  std::size_t frames;                      // how long it plays at the device's rate
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.what; }

// MixerTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class ConversionTest : public MixerTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTest, SoundsAreConvertedToTheDeviceFormat) {
  const ConversionCase& c = GetParam();
  host::SoundBuffer* b = load(c.format, c.data);
  ASSERT_NE(b, nullptr) << c.what;
  host::play_sound_buffer(b);
  // Ten frames more than the sound should last, so its length is checked from both sides: the last
  // expected frame is not silent and the ones after it are.
  const auto out = render(c.frames + 10);
  for (std::size_t i = 0; i < c.first_frames.size(); ++i) EXPECT_EQ(out[i], c.first_frames[i]) << c.what << " sample " << i;
  EXPECT_NE(out[(c.frames - 1) * 2], 0) << c.what;
  EXPECT_EQ(loudness(out, c.frames, c.frames + 10), 0.0) << c.what;
}

Bytes stereo16(std::int16_t left, std::int16_t right, std::size_t frames) {
  Bytes b;
  for (std::size_t i = 0; i < frames; ++i) {
    put_le(b, static_cast<std::uint16_t>(left), 2);
    put_le(b, static_cast<std::uint16_t>(right), 2);
  }
  return b;
}

// Unsigned 8-bit samples centre on 128: 0xC0 becomes (192 - 128) * 256 = 16384 and 0x40 becomes
// -16384. Lengths scale with the rate: 100 frames at 24000 Hz last 200 at 48000, and 882 stereo
// bytes are 441 frames, or 480 at 48000. In the interpolated case the samples 0 and 1000 give 0,
// 500, 1000 and one more frame that is not silent.
INSTANTIATE_TEST_SUITE_P(
    Formats, ConversionTest,
    testing::Values(
        ConversionCase{"8-bit mono, unsigned, at half the rate", format(1, 24000, 8), Bytes(100, 0xC0), {16384, 16384, 16384, 16384}, 200},
        ConversionCase{"16-bit stereo keeps its sides", format(2, 48000, 16), stereo16(1000, -1000, 50), {1000, -1000, 1000, -1000}, 50},
        ConversionCase{"in-between frames are interpolated", format(1, 24000, 16), Bytes{0, 0, 0xE8, 0x03}, {0, 0, 500, 500, 1000, 1000}, 4},
        ConversionCase{"8-bit stereo at 44.1 kHz", format(2, 44100, 8), Bytes(882, 0x40), {-16384, -16384}, 480}));

TEST_F(MixerTest, BuffersTheMixerCannotPlayAreRefused) {
  const host::WaveFormat ok = format(1, 22050, 16);
  host::WaveFormat misaligned = ok;
  // One 16-bit channel takes 2 bytes a frame, so 4 contradicts the other fields.
  misaligned.block_align = 4;
  const host::WaveFormat refused[] = {format(3, 22050, 16), format(2, 22050, 24), format(0, 22050, 16), misaligned,
                                      format(1, 50, 16),    format(1, 300000, 16)};
  for (const host::WaveFormat& f : refused)
    EXPECT_EQ(host::create_sound_buffer(device_, f, 4 * 64, "x"), nullptr) << f.channels << "/" << f.bits_per_sample << "/" << f.samples_per_sec;
  EXPECT_EQ(host::create_sound_buffer(device_, ok, 101, "x"), nullptr);  // not whole frames
  EXPECT_EQ(host::create_sound_buffer(device_, ok, host::MAX_SOUND_BUFFER_BYTES + 1, "x"), nullptr);
}

TEST_F(MixerTest, WritesOfTheWrongSizeOrTooLongASoundAreRefused) {
  // 100 frames a second become 480 times as many at the device's rate.
  const std::uint32_t frames = host::MAX_VOICE_FRAMES / 480 + 1;
  const Bytes sound(frames, 0x80);
  host::SoundBuffer* b = host::create_sound_buffer(device_, format(1, 100, 8), frames, "long.wav");
  // Creation accepts this length; the limit on converted frames applies when the data is written.
  ASSERT_NE(b, nullptr);
  buffers_.push_back(b);
  EXPECT_FALSE(host::write_sound_buffer(b, sound.data(), frames));
  // One frame fewer would fit the limit, so this refusal is about the size not matching the one
  // the buffer was created with.
  EXPECT_FALSE(host::write_sound_buffer(b, sound.data(), frames - 1));
}

TEST_F(MixerTest, PlaysAndStopsAreRecordedWithTheirFrame) {
  host::SoundBuffer* b = load(format(1, RATE, 16), level16(5, 10), "wave/item.wav");
  render(123);
  host::play_sound_buffer(b);
  // Stopped before anything is rendered, so both calls are recorded but the sound is not heard.
  host::stop_sound_buffer(b);
  const auto calls = recorder_.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, host::AudioCall::SOUND_PLAYED);
  EXPECT_EQ(calls[0].name, "wave/item.wav");
  EXPECT_EQ(calls[0].object, b);
  EXPECT_EQ(calls[0].frame, 123u);
  EXPECT_EQ(calls[1].call, host::AudioCall::SOUND_STOPPED);
  EXPECT_EQ(loudness(render(10), 0, 10), 0.0);
}

TEST_F(MixerTest, BuffersOutliveTheirDeviceSilently) {
  host::SoundBuffer* b = load(format(1, RATE, 16), level16(5, 10));
  host::release_sound_device(device_);
  // Cleared so that nothing later uses the released device. The buffer itself stays in buffers_
  // and is released after its device.
  device_ = nullptr;
  host::play_sound_buffer(b);
  EXPECT_FALSE(host::sound_buffer_playing(b));
}

TEST(SoundDeviceTest, AMachineWithoutSoundOrAnOutputIsReported) {
  host::OfflineAudio none;
  none.refuse_system();
  host::set_audio_output(&none);
  EXPECT_EQ(host::create_sound_device(), nullptr);

  host::OfflineAudio busy;
  busy.refuse_stream();
  host::set_audio_output(&busy);
  host::SoundDevice* d = host::create_sound_device();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(host::open_primary_output(d));
  EXPECT_EQ(host::sound_device_rate(d), 0);
  // Two bytes are one whole frame of a format accepted elsewhere, so the refusal comes from the
  // output not being open.
  EXPECT_EQ(host::create_sound_buffer(d, format(1, 22050, 16), 2, "x"), nullptr);
  host::release_sound_device(d);
  // The outputs are locals of this test, so the global pointer must be reset before they go out of
  // scope.
  host::set_audio_output(nullptr);
}

}  // namespace
