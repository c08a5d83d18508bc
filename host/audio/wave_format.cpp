// The fmt chunk of a WAV file: plain PCM, or the extensible description with the PCM sub-format.
#include <cstring>

#include "host/audio/internal.h"

namespace host {
namespace {

constexpr std::uint16_t FORMAT_PCM = 0x0001;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::size_t PCM_BYTES = 16;         // the fields every PCM format has
constexpr std::size_t EXTRA_SIZE_END = 18;    // ... then the size of what follows
constexpr std::size_t SUB_FORMAT_AT = 24;
constexpr std::size_t EXTENSIBLE_BYTES = 40;  // ... through the sub-format identifier
constexpr std::uint8_t PCM_SUB_FORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

bool read_wave_format(const std::uint8_t* chunk, std::size_t size, WaveFormat& out) {
  if (size < PCM_BYTES) return false;
  const std::uint16_t tag = read_le16(chunk);
  if (tag == FORMAT_EXTENSIBLE) {
    if (size < EXTENSIBLE_BYTES || std::memcmp(chunk + SUB_FORMAT_AT, PCM_SUB_FORMAT, 16) != 0) return false;
  } else if (tag != FORMAT_PCM) {
    return false;
  }
  out.channels = read_le16(chunk + 2);
  out.samples_per_sec = read_le32(chunk + 4);
  out.block_align = read_le16(chunk + 12);
  out.bits_per_sample = read_le16(chunk + 14);
  out.extra_size = size >= EXTRA_SIZE_END ? read_le16(chunk + 16) : 0;
  return true;
}

}  // namespace host
