// Sound effects: loading WAV files into slots with every failure box, and playing them.
#include <gtest/gtest.h>

#include "game/options.h"
#include "platform/sound.h"
#include "tests/host/audio/fixtures.h"
#include "tests/platform/sound/audio_seams.h"

using namespace audio_fixtures;

namespace {
// Lets a test tell a failure that only loses one file from one that shuts everything down.
int g_release_all_calls = 0;
}

// What the devices' release_all does for sound.
void release_all() {
  ++g_release_all_calls;
  release_sound();
}

namespace {

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // The counter is global, so it would otherwise carry over from the test before.
    g_release_all_calls = 0;
    ASSERT_TRUE(init_sound(nullptr));
  }
  void TearDown() override { release_sound(); }
  // Counts play calls that reached the output, whether or not anything could be heard.
  std::size_t plays() const {
    std::size_t n = 0;
    for (const auto& c : seams_.recorder.calls()) n += c.call == host::AudioCall::SOUND_PLAYED;
    return n;
  }

  TempDir dir_;
  AudioSeams seams_;
  // These references are bound to members of seams_, so they must stay declared after it.
  host::OfflineAudio& output_ = seams_.output;
  host::BoxRecorder& boxes_ = seams_.boxes;
};

struct BadWave {
  const char* what;
  Bytes file;  // empty: no file at all
  const char* box;
  WaveLoad result;
};

// GoogleTest prints parameters when it lists or fails a case; the name replaces a dump of the
// file's bytes.
void PrintTo(const BadWave& c, std::ostream* os) { *os << c.what; }

class BadWaveTest : public SoundTest, public testing::WithParamInterface<BadWave> {};

TEST_P(BadWaveTest, ShowsItsBoxAndLeavesTheSlotEmpty) {
  const BadWave& c = GetParam();
  // An empty byte list stands for a path where nothing was written.
  const std::string path = c.file.empty() ? dir_.path("wave/none.wav") : dir_.write("wave/bad.wav", c.file);
  EXPECT_EQ(load_wave(path.c_str(), 3), c.result);
  // Exactly one box: the loader must stop at the first stage that fails and not go on to complain
  // about later ones.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, c.box);
  EXPECT_EQ(boxes_.boxes[0].caption, "");
  EXPECT_EQ(boxes_.boxes[0].flags, host::MB_TOPMOST);
  EXPECT_EQ(g_sound_buffers[3], nullptr);
  // Only a failing device ends everything.
  const bool fatal = c.result == WaveLoad::FATAL;
  EXPECT_EQ(g_release_all_calls, fatal ? 1 : 0);
  // A fatal failure goes through release_all(), which drops the device; after an ordinary one the
  // device stays, so further files can still load.
  EXPECT_EQ(g_dsound == nullptr, fatal);
}

Bytes without_data(const Bytes& format) { return riff_wave(chunk("fmt ", format)); }

Bytes with_chunks(const Bytes& a, const Bytes& b) {
  Bytes chunks = a;
  append(chunks, b);
  return riff_wave(chunks);
}

// The size fields inside keep their old values. A file cut to 200 bytes thus still claims its 400
// bytes of samples, which is the mismatch under test.
Bytes cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

Bytes with_block_align(Bytes format, std::uint16_t align) {
  // Bytes 12 and 13 of the format hold the block align, low byte first. The high byte is set to
  // zero, so only values up to 255 can be passed.
  format[12] = static_cast<std::uint8_t>(align);
  format[13] = 0;
  return format;
}

const Bytes MONO8 = pcm_format(1, 22050, 8);
const Bytes STEREO16 = pcm_format(2, 22050, 16);
// Each frame becomes 480 at the device's rate, 48000 / 100. The division rounds down, so one frame
// more is enough to pass the limit.
const Bytes TOO_LONG(host::MAX_VOICE_FRAMES / 480 + 1, 0x80);  // at 100 Hz, for a 48 kHz device

// The cases follow the loader's stages: open, RIFF form, fmt, data, then the buffer. Six bytes of
// 16-bit stereo are one and a half frames and fail as data. Six bytes of 24-bit mono are two whole
// frames, so they pass that check and fail only when the device is asked for a buffer.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWaveTest,
    testing::Values(
        BadWave{"missing", {}, "ファイルオープンに失敗", WaveLoad::FAILED},
        BadWave{"not a RIFF file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "WAVEファイルとして認識できません", WaveLoad::FAILED},
        BadWave{"a RIFF file of another form", chunk("RIFF", {'A', 'V', 'I', ' '}), "WAVEファイルとして認識できません", WaveLoad::FAILED},
        BadWave{"no fmt chunk", riff_wave(chunk("data", {1, 2})), "FMTチャンクが見つかりません", WaveLoad::FAILED},
        BadWave{"fmt chunk past the end of the file", riff_wave(chunk("fmt ", MONO8, 4000)), "FMTチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"fmt chunk too short for PCM", wav(cut(MONO8, 12), {1, 2}), "FMTチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"floating-point samples", wav(pcm_format(1, 22050, 32, 3), Bytes(8, 0)), "FMTチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"extensible floating point", wav(extensible_format(1, 22050, 32, 3), Bytes(8, 0)), "FMTチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"no data chunk", without_data(MONO8), "DATAチャンクがみつかりません", WaveLoad::FAILED},
        BadWave{"data chunk past the end of the file", with_chunks(chunk("fmt ", MONO8), chunk("data", {1, 2, 3}, 0x7FFFFFFF)), "DATAチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"file cut inside its data", cut(wav(STEREO16, Bytes(400, 1)), 200), "DATAチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"half a frame of data", wav(STEREO16, Bytes(6, 1)), "DATAチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"frames of no size", wav(with_block_align(MONO8, 0), Bytes(6, 1)), "DATAチャンクの読み込みに失敗しました", WaveLoad::FAILED},
        BadWave{"24-bit samples", wav(pcm_format(1, 22050, 24), Bytes(6, 1)), "DSOFFBUFFERの作成に失敗しました", WaveLoad::FATAL},
        BadWave{"four channels", wav(pcm_format(4, 22050, 16), Bytes(16, 1)), "DSOFFBUFFERの作成に失敗しました", WaveLoad::FATAL},
        BadWave{"longer than the mixer holds", wav(pcm_format(1, 100, 8), TOO_LONG), "DSOFFBUFFERのロックに失敗しました", WaveLoad::FATAL}));

struct GoodWave {
  const char* what;
  Bytes file;
};

void PrintTo(const GoodWave& c, std::ostream* os) { *os << c.what; }

class GoodWaveTest : public SoundTest, public testing::WithParamInterface<GoodWave> {};

TEST_P(GoodWaveTest, LoadsAndPlays) {
  EXPECT_EQ(load_wave(dir_.write("wave/good.wav", GetParam().file).c_str(), 0), WaveLoad::LOADED);
  EXPECT_TRUE(boxes_.boxes.empty());
  ASSERT_NE(g_sound_buffers[0], nullptr);
  play_sound(0);
  // Loading alone could succeed with wrongly read samples, so the output must also be loud. The
  // 8-bit files use 0xF0 or 0x10, each 112 away from the silent middle, 0x80.
  EXPECT_GT(loudness(output_.render(100), 0, 100), 1000.0);
}

Bytes with_extra_size(Bytes format) {
  // Appends a two-byte extra size of 0, which turns the 16-byte format into the 18-byte one.
  put_le(format, 0, 2);
  return format;
}

Bytes with_leading_chunks(const Bytes& format, const Bytes& samples) {
  // Five bytes is an odd length, the case in which RIFF wants a pad byte before the next chunk.
  Bytes chunks = chunk("LIST", {'I', 'N', 'F', 'O', 0});
  append(chunks, chunk("fmt ", format));
  append(chunks, chunk("fact", {0, 1, 0, 0}));
  append(chunks, chunk("data", samples));
  return riff_wave(chunks);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoodWaveTest,
    testing::Values(GoodWave{"16-byte fmt chunk, 8-bit mono", wav(MONO8, Bytes(2205, 0xF0))},
                    GoodWave{"18-byte fmt chunk, 16-bit stereo", wav(with_extra_size(STEREO16), level16(8000, 4410))},
                    GoodWave{"extensible fmt chunk read whole", wav(extensible_format(2, 44100, 16), level16(8000, 8820))},
                    GoodWave{"other chunks around", with_leading_chunks(MONO8, Bytes(2205, 0x10))}));

TEST_F(SoundTest, OneFileInTwoSlotsGivesTwoSoundsThatPlayTogether) {
  const std::string path = dir_.write("wave/swing.wav", wav(pcm_format(1, 48000, 16), level16(3000, 480)));
  ASSERT_EQ(load_wave(path.c_str(), 2), WaveLoad::LOADED);
  ASSERT_EQ(load_wave(path.c_str(), 5), WaveLoad::LOADED);
  EXPECT_NE(g_sound_buffers[2], g_sound_buffers[5]);
  play_sound(2);
  play_sound(5);
  // Both voices start on the same frame, so their levels add up: 3000 + 3000. If the slots shared
  // one sound, the second play would only restart it and give 3000.
  EXPECT_EQ(output_.render(1)[0], 6000);
}

TEST_F(SoundTest, PlayingInConsecutiveTicksRestartsTheSound) {
  ASSERT_EQ(load_wave(dir_.write("wave/sword.wav", wav(pcm_format(1, 48000, 16), level16(3000, 4800))).c_str(), 8),
            WaveLoad::LOADED);
  play_sound(8);
  // 800 frames at 48 kHz are a sixtieth of a second.
  output_.render(800);  // one tick
  play_sound(8);
  const auto out = output_.render(4800);
  EXPECT_EQ(out[0], 3000);              // one instance, not two
  // The sound is 4800 frames long. Had it not gone back to its start, it would have ended 4000
  // frames into this render and left silence here. The output is interleaved stereo, hence the
  // factor 2.
  EXPECT_EQ(out[4799 * 2], 3000);       // and from its start again
  EXPECT_EQ(plays(), 2u);
}

TEST_F(SoundTest, WithSoundOffOrAnEmptySlotNothingPlays) {
  ASSERT_EQ(load_wave(dir_.write("wave/item.wav", wav(MONO8, Bytes(100, 0xF0))).c_str(), 13), WaveLoad::LOADED);
  // As with the music, only 1 means on; the loaded slot must stay silent for other values.
  for (int option : {0, 2, -1}) {
    g_sound_on = option;
    play_sound(13);
  }
  g_sound_on = 1;
  play_sound(12);  // never loaded
  EXPECT_EQ(plays(), 0u);
  // Checked besides the recorder, so that a sound started without being recorded would be noticed
  // too.
  EXPECT_EQ(loudness(output_.render(100), 0, 100), 0.0);
}

TEST_F(SoundTest, ReleasingEmptiesEverySlotAndMayRunAgain) {
  const std::string path = dir_.write("wave/fire.wav", wav(MONO8, Bytes(100, 0xF0)));
  ASSERT_EQ(load_wave(path.c_str(), 6), WaveLoad::LOADED);
  ASSERT_EQ(load_wave(path.c_str(), 7), WaveLoad::LOADED);
  // The release has to cope with a sound that is still playing.
  play_sound(6);
  release_sound();
  EXPECT_EQ(g_sound_buffers[6], nullptr);
  EXPECT_EQ(g_sound_buffers[7], nullptr);
  EXPECT_EQ(g_dsound, nullptr);
  EXPECT_FALSE(output_.stream_open());
  release_sound();
  // There is neither a device nor a buffer now, so the call has to return without using either.
  play_sound(6);
}

// A plain test without the fixture, whose SetUp would already have opened the sound device.
TEST(SoundStartTest, AMissingDeviceFailsQuietlyARefusedOutputWithItsBox) {
  AudioSeams seams;
  host::BoxRecorder& boxes = seams.boxes;
  host::OfflineAudio none;
  // The audio system itself is absent here, which is taken as a machine without sound and gets no
  // box. Further down the system opens but its stream is refused, and the player is told.
  none.refuse_system();
  host::set_audio_output(&none);
  EXPECT_FALSE(init_sound(nullptr));
  EXPECT_TRUE(boxes.boxes.empty());
  // The release must also cope with a start-up that stopped halfway, and it clears the way for the
  // next attempt.
  release_sound();

  host::OfflineAudio busy;
  busy.refuse_stream();
  host::set_audio_output(&busy);
  EXPECT_FALSE(init_sound(nullptr));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "プライマリサウンドバッファの作成に失敗しました");
  EXPECT_EQ(boxes.boxes[0].caption, "");
  release_sound();
}

}  // namespace
