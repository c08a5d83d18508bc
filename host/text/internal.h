// Inside host/text only: fonts, glyphs and the Shift-JIS reader its files share.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>
#include <vector>

#include "host/text/text.h"

namespace host {

// One rendered glyph: a coverage of 0 or 1 per pixel, placed from the pen and the baseline.
struct Glyph {
  std::int32_t left = 0, top = 0;  // from the pen to the bitmap's left edge; from the baseline up to its top row
  std::int32_t width = 0, rows = 0;
  std::int32_t advance = 0;        // pixels
  std::vector<std::uint8_t> coverage;
};

struct Font {
  FT_Face face = nullptr;
  std::int32_t height = 0;  // cell height
  std::int32_t ascent = 0;  // baseline below the cell's top
  bool fixed_pitch = false;
  std::string family;
  std::unordered_map<char32_t, Glyph> glyphs;
};

// One character of Shift-JIS text.
struct TextChar {
  char32_t code = 0;        // 0 when the bytes do not decode
  std::int32_t bytes = 1;   // 1 or 2
};

std::vector<TextChar> read_cp932(const char* text, std::int32_t length);
const Glyph& glyph_for(Font* font, char32_t code);
std::int32_t char_advance(Font* font, const TextChar& c);
Font* stock_font();  // the font of a new device context

}  // namespace host
