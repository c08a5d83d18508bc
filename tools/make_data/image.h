// A picture being painted (top row first) and its BMP forms: 24-bit, or 8-bit with a palette
// of the colours it uses. Both are uncompressed with the 40-byte header, rows stored bottom-up
// and padded to four bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace make_data {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

class Image {
 public:
  Image(int width, int height, Rgb fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void set(int x, int y, Rgb c);  // ignores points outside the picture
  void fill_rect(int x0, int y0, int x1, int y1, Rgb c);  // x0 ≤ x < x1, y0 ≤ y < y1
  void frame_rect(int x0, int y0, int x1, int y1, int thickness, Rgb c);

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

std::string encode_bmp24(const Image& image);
// Fails (returns "") when the picture holds more than 256 colours.
std::string encode_bmp8(const Image& image);

// Scales a colour's brightness by k in 0..1.
Rgb shade(Rgb c, double k);
Rgb mix(Rgb a, Rgb b, double t);

}  // namespace make_data
