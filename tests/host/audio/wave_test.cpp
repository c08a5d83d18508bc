// The fmt chunk reader and the RIFF walk of WAV files.
#include <gtest/gtest.h>

#include "tests/host/audio/fixtures.h"

using namespace audio_fixtures;

namespace {

struct FormatCase {
  const char* what;
  Bytes chunk;
  bool accepted;
  std::uint16_t extra_size;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its text instead
// of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

class WaveFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(WaveFormatTest, ReadsPcmOnly) {
  const FormatCase& c = GetParam();
  host::WaveFormat f;
  ASSERT_EQ(host::read_wave_format(c.chunk.data(), c.chunk.size(), f), c.accepted) << c.what;
  if (!c.accepted) return;
  // The accepted rows are all built as stereo, 22050 Hz, 16 bits, so one set of expected values
  // fits them: block_align is 2 × 16 / 8 = 4.
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samples_per_sec, 22050u);
  EXPECT_EQ(f.block_align, 4);
  EXPECT_EQ(f.bits_per_sample, 16);
  EXPECT_EQ(f.extra_size, c.extra_size);
}

// Takes f by value and appends two little-endian bytes, which makes the 16-byte PCM chunk 18 bytes
// long.
Bytes with_extra_size(Bytes f, std::uint16_t extra) {
  put_le(f, extra, 2);
  return f;
}

// Cuts the tail off a copy: at 24 bytes an extensible chunk still has its tag and sizes but no
// sub-format, and at 14 a PCM chunk lacks its bits per sample.
Bytes truncated(Bytes f, std::size_t size) {
  f.resize(size);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, WaveFormatTest,
    testing::Values(FormatCase{"16-byte PCM: no extra-size field, read as 0", pcm_format(2, 22050, 16), true, 0},
                    FormatCase{"18-byte PCM", with_extra_size(pcm_format(2, 22050, 16), 0), true, 0},
                    FormatCase{"extensible PCM, read whole", extensible_format(2, 22050, 16), true, 22},
                    FormatCase{"extensible floating point", extensible_format(2, 22050, 16, 3), false, 0},
                    FormatCase{"extensible cut before its sub-format", truncated(extensible_format(2, 22050, 16), 24), false, 0},
                    FormatCase{"floating-point tag", pcm_format(2, 22050, 16, 3), false, 0},
                    FormatCase{"ADPCM tag", pcm_format(2, 22050, 16, 2), false, 0},
                    FormatCase{"too short for PCM", truncated(pcm_format(2, 22050, 16), 14), false, 0}));

class RiffTest : public testing::Test {
 protected:
  // Keeps the handle in file_ for the destructor to close. A second call overwrites it, so the
  // earlier file must be closed first.
  host::RiffFile* open(const Bytes& bytes) {
    file_ = host::riff_open(dir_.write("test.wav", bytes).c_str());
    return file_;
  }
  ~RiffTest() override { host::riff_close(file_); }
  TempDir dir_;
  host::RiffFile* file_ = nullptr;
};

constexpr std::uint32_t WAVE = host::four_cc('W', 'A', 'V', 'E');
constexpr std::uint32_t FMT = host::four_cc('f', 'm', 't', ' ');
constexpr std::uint32_t DATA = host::four_cc('d', 'a', 't', 'a');

TEST_F(RiffTest, FindsChunksPastOthersAndTheirPadBytes) {
  Bytes chunks = chunk("LIST", {'I', 'N', 'F', 'O', 'x'});  // odd size: a pad byte follows
  append(chunks, chunk("fmt ", pcm_format(1, 8000, 8)));
  append(chunks, chunk("data", {1, 2, 3}));
  // A chunk ahead of the RIFF one makes riff_find_form walk the top level too.
  Bytes file = chunk("JUNK", {9, 9});
  append(file, riff_wave(chunks));
  host::RiffFile* f = open(file);
  ASSERT_NE(f, nullptr);
  host::RiffChunk wave, fmt, data;
  ASSERT_TRUE(host::riff_find_form(f, WAVE, wave));
  ASSERT_TRUE(host::riff_find_chunk(f, wave, FMT, fmt));
  EXPECT_EQ(fmt.size, 16u);
  // Leaves the fmt chunk so that the next search carries on behind it, inside the same WAVE form.
  host::riff_ascend(f, fmt);
  ASSERT_TRUE(host::riff_find_chunk(f, wave, DATA, data));
  ASSERT_TRUE(host::riff_chunk_in_file(f, data));
  std::uint8_t got[3] = {};
  EXPECT_EQ(host::riff_read(f, got, 3), 3u);
  EXPECT_EQ(got[2], 3);
}

TEST_F(RiffTest, SearchEndsAtTheParentAndTheFile) {
  // The data chunk lies after the RIFF chunk's end, so it is not inside the WAVE form.
  Bytes file = riff_wave(chunk("fmt ", pcm_format(1, 8000, 8)));
  append(file, chunk("data", {1, 2}));
  host::RiffFile* f = open(file);
  host::RiffChunk wave, data;
  ASSERT_TRUE(host::riff_find_form(f, WAVE, wave));
  EXPECT_FALSE(host::riff_find_chunk(f, wave, DATA, data));
}

TEST_F(RiffTest, ChunkSizesPastTheFileAreSeen) {
  // The header claims 0x7FFFFFF0 bytes while four are stored, so finding the chunk succeeds and
  // its size has to be checked separately.
  Bytes file = riff_wave(chunk("data", {1, 2, 3, 4}, 0x7FFFFFF0));
  host::RiffFile* f = open(file);
  host::RiffChunk wave, data;
  ASSERT_TRUE(host::riff_find_form(f, WAVE, wave));
  ASSERT_TRUE(host::riff_find_chunk(f, wave, DATA, data));
  EXPECT_FALSE(host::riff_chunk_in_file(f, data));
  std::uint8_t got[16];
  EXPECT_EQ(host::riff_read(f, got, sizeof got), 4u);  // reading stops at the end of the file
}

TEST_F(RiffTest, OnlyRiffFilesOfTheFormAreEntered) {
  host::RiffChunk wave;
  Bytes avi = chunk("RIFF", {'A', 'V', 'I', ' '});
  EXPECT_FALSE(host::riff_find_form(open(avi), WAVE, wave));
  // The next open() replaces file_, so the handle is closed here or it would leak.
  host::riff_close(file_);
  EXPECT_FALSE(host::riff_find_form(open({'R', 'I', 'F'}), WAVE, wave));
  host::riff_close(file_);
  // Already closed above; null keeps the destructor from closing it a second time.
  file_ = nullptr;
  EXPECT_EQ(host::riff_open(dir_.path("missing.wav").c_str()), nullptr);
  EXPECT_EQ(host::riff_open(dir_.path("").c_str()), nullptr);  // a folder
}

}  // namespace
