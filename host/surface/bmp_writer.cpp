// Writes a 16-bit surface as a BMP file with bit-field masks, for looking at presented frames.
#include <cstdio>
#include <vector>

#include "host/surface/surface.h"

namespace host {

namespace {
// Low byte first by shifting, so the file's byte order doesn't depend on the machine's. Bits above
// the low 16 are dropped, which lets put32 pass its upper half down after a shift.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
}  // namespace

bool write_bmp16(const char* path, const SurfacePixels& px) {
  constexpr std::uint32_t HEADERS = 14 + 40 + 12;  // file header, info header, three masks
  constexpr std::uint32_t BI_BITFIELDS = 3;
  // Rounds the row up to a multiple of 4: 3 pixels take 6 bytes, (6 + 3) & ~3 gives 8, so the loop
  // below adds 2 zero bytes.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(px.width) * 2 + 3) & ~3u;
  const std::uint32_t image_bytes = row_bytes * static_cast<std::uint32_t>(px.height);

  std::vector<std::uint8_t> out;
  out.reserve(HEADERS + image_bytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, HEADERS + image_bytes);
  put32(out, 0);
  put32(out, HEADERS);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(px.width));
  put32(out, static_cast<std::uint32_t>(px.height));
  put16(out, 1);
  put16(out, 16);
  put32(out, BI_BITFIELDS);
  put32(out, image_bytes);
  put32(out, 2835);  // 72 dots per inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  put32(out, px.format.red_mask);
  put32(out, px.format.green_mask);
  put32(out, px.format.blue_mask);
  // The height is stored as a positive number, which in a BMP means the bottom row comes first;
  // counting up here would turn the picture upside down.
  for (std::int32_t y = px.height - 1; y >= 0; --y) {
    const std::uint16_t* row = px.row(y);
    for (std::int32_t x = 0; x < px.width; ++x) put16(out, row[x]);
    for (std::uint32_t pad = static_cast<std::uint32_t>(px.width) * 2; pad < row_bytes; ++pad) out.push_back(0);
  }

  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first so that it runs even after a short write, and its own failure counts
  // because buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && written;
}

}  // namespace host
