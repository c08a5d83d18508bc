// A 5 × 7 pixel capital font for the labels painted into pictures (digits, A to Z, and a few
// signs; lower case is drawn as upper case, unknown characters as blanks).
#pragma once

#include <string_view>

#include "tools/make_data/image.h"

namespace make_data {

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;

// Each glyph takes GLYPH_WIDTH + 1 columns at scale 1; the last column is the gap.
int text_width(std::string_view text, int scale);
void draw_text(Image& image, int x, int y, std::string_view text, int scale, Rgb colour);
void draw_text_centred(Image& image, int centre_x, int y, std::string_view text, int scale, Rgb colour);

}  // namespace make_data
