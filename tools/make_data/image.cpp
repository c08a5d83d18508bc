/*
 * Keeps a painting as one row-major pixel vector and serialises it to BMP bytes held in a string.
 * The paint calls clip to the picture, so callers may pass shapes that hang over its edges. Each
 * encoder takes its padded row length first, because the header must state the total size before
 * any pixel is written. It then appends the rows from the last to the first. The 8-bit encoder
 * needs an extra pass beforehand to gather the palette, whose size moves the start of the pixels.
 */
#include "tools/make_data/image.h"

#include <algorithm>
#include <map>

#include "tools/make_data/bytes.h"

namespace make_data {

namespace {

// Integer division rounds up to the next multiple of four: 15 bytes become 16, and 16 stay 16.
std::size_t padded(std::size_t row_bytes) { return (row_bytes + 3) / 4 * 4; }

// File header and the 40-byte information header.
std::string headers(const Image& image, int bits, std::size_t palette_entries, std::size_t pixel_bytes) {
  // Pixels start after both headers and the four-byte palette entries: 54 without a palette, 1078
  // with 256 colours.
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + 40 + 4 * palette_entries);
  std::string s = "BM";
  put_le(s, offset + static_cast<std::uint32_t>(pixel_bytes), 4);
  put_le(s, 0, 4);
  put_le(s, offset, 4);
  put_le(s, 40, 4);
  put_le(s, static_cast<std::uint32_t>(image.width()), 4);
  // A positive height tells readers that the bottom row comes first, so the encoders' row order
  // depends on it.
  put_le(s, static_cast<std::uint32_t>(image.height()), 4);
  put_le(s, 1, 2);
  put_le(s, static_cast<std::uint32_t>(bits), 2);
  put_le(s, 0, 4);  // no compression
  put_le(s, static_cast<std::uint32_t>(pixel_bytes), 4);
  put_le(s, 2835, 4);  // 72 dots per inch
  put_le(s, 2835, 4);
  put_le(s, static_cast<std::uint32_t>(palette_entries), 4);
  put_le(s, 0, 4);
  return s;
}

}  // namespace

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Image::set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Image::fill_rect(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) set(x, y, c);
}

// The four bands lie inside the rectangle while the thickness exceeds neither side. The corners
// are painted twice in the same colour.
void Image::frame_rect(int x0, int y0, int x1, int y1, int thickness, Rgb c) {
  fill_rect(x0, y0, x1, y0 + thickness, c);
  fill_rect(x0, y1 - thickness, x1, y1, c);
  fill_rect(x0, y0, x0 + thickness, y1, c);
  fill_rect(x1 - thickness, y0, x1, y1, c);
}

std::string encode_bmp24(const Image& image) {
  const std::size_t row = padded(static_cast<std::size_t>(image.width()) * 3);
  std::string s = headers(image, 24, 0, row * image.height());
  for (int y = image.height() - 1; y >= 0; --y) {
    const std::size_t start = s.size();
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = image.at(x, y);
      s += static_cast<char>(c.b);
      s += static_cast<char>(c.g);
      s += static_cast<char>(c.r);
    }
    s.append(row - (s.size() - start), '\0');
  }
  return s;
}

std::string encode_bmp8(const Image& image) {
  // Palette in order of first use, top row first, so the bytes never depend on map order.
  std::vector<Rgb> palette;
  std::map<std::uint32_t, std::uint8_t> index;
  // Packs the channels as 0xRRGGBB, since Rgb has no ordering for the map to use.
  auto key = [](Rgb c) { return static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b; };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = image.at(x, y);
      if (index.count(key(c))) continue;
      // Tested for new colours only, so exactly 256 pass and the largest index, 255, still fits a
      // byte.
      if (palette.size() == 256) return "";
      index[key(c)] = static_cast<std::uint8_t>(palette.size());
      palette.push_back(c);
    }
  const std::size_t row = padded(static_cast<std::size_t>(image.width()));
  std::string s = headers(image, 8, palette.size(), row * image.height());
  for (const Rgb& c : palette) {
    s += static_cast<char>(c.b);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.r);
    s += '\0';
  }
  for (int y = image.height() - 1; y >= 0; --y) {
    const std::size_t start = s.size();
    // The first pass recorded every pixel's colour, so this lookup never inserts an entry.
    for (int x = 0; x < image.width(); ++x) s += static_cast<char>(index[key(image.at(x, y))]);
    s.append(row - (s.size() - start), '\0');
  }
  return s;
}

Rgb shade(Rgb c, double k) { return mix({0, 0, 0}, c, k); }

Rgb mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [t](std::uint8_t x, std::uint8_t y) {
    // The difference is a signed int, so fading downwards works, and 0.5 makes the cast round: 200
    // to 100 at 0.25 gives 175.5, stored as 175.
    return static_cast<std::uint8_t>(x + (y - x) * t + 0.5);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

}  // namespace make_data
