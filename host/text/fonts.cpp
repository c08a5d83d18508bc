// Fonts: fontconfig picks the installed face nearest the request, FreeType renders its glyphs
// in monochrome at the requested cell height.
#include <fontconfig/fontconfig.h>

#include <cmath>

#include "host/text/internal.h"

namespace host {

namespace {

// Turns a font request into a sized face and renders its characters when they are first needed.
// create_font has match_font_file choose a file, opens it with the one shared FreeType library and
// scales it to the cell height. glyph_for keeps rendered glyphs in the font itself, and
// char_advance reads proportional widths from that same cache. The stock font is made once and
// shared, and is null when no font could be loaded.
FT_Library freetype() {
  // Set up on the first call; a failure is kept as null and not tried again.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

// The file fontconfig matches to the request, or false when it has none.
bool match_font_file(const FontRequest& request, std::string& file, int& index, std::string& family) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
  // fontconfig prefers families in the order they are added, so the generic one only backs up the
  // requested face.
  if ((request.pitch_and_family & 0xF0) == FF_MODERN)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  if (request.charset == SHIFTJIS_CHARSET) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  if (request.pitch_and_family & FIXED_PITCH) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.weight));
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, request.height);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
  // whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  FcChar8* name = nullptr;
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (found) {
    // path and name point into match, so they are copied before the pattern is destroyed.
    file = reinterpret_cast<const char*>(path);
    // One file may hold several faces; index says which one to open.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<const char*>(name);
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

Font* create_font(const FontRequest& request) {
  std::string file, family;
  int index = 0;
  if (request.height < 1 || !freetype() || !match_font_file(request, file, index, family)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(freetype(), file.c_str(), index, &face) != 0) return nullptr;
  // The cell height is the font's ascender plus descender, as GDI reads a positive height.
  FT_Size_RequestRec size{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, request.height * 64, 0, 0};
  // FreeType sizes are in 1/64 pixel, so a height of 16 is requested as 1024; the zero width
  // follows the height's scale.
  if (FT_Request_Size(face, &size) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto* font = new Font;
  font->face = face;
  font->height = request.height;
  // The ascender is in 1/64 pixel as well: 880 is 13.75 and rounds to 14.
  font->ascent = static_cast<std::int32_t>(std::lround(face->size->metrics.ascender / 64.0));
  font->fixed_pitch = request.pitch_and_family & FIXED_PITCH;
  font->family = family;
  return font;
}

void delete_font(Font* font) {
  // The stock font stays, since contexts with no font of their own draw with it.
  if (!font || font == stock_font()) return;
  FT_Done_Face(font->face);
  delete font;
}

std::int32_t font_height(const Font* font) { return font->height; }
std::string font_family(const Font* font) { return font->family; }

Font* stock_font() {
  static Font* font = create_font(FontRequest{16, FW_NORMAL, false, SHIFTJIS_CHARSET, 0, "System"});
  return font;
}

const Glyph& glyph_for(Font* font, char32_t code) {
  const auto cached = font->glyphs.find(code);
  if (cached != font->glyphs.end()) return cached->second;
  // The empty glyph enters the cache before loading, so a character that fails stays blank with
  // advance 0 and is not tried again. References into an unordered_map survive later insertions,
  // so the result stays valid while the font lives.
  Glyph& g = font->glyphs[code];
  if (FT_Load_Char(font->face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return g;
  const FT_GlyphSlot slot = font->face->glyph;
  // Adding 32 rounds to the nearest pixel: 616 is 9.625 pixels, and (616 + 32) >> 6 gives 10.
  g.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bitmap = slot->bitmap;
  // The unpacking below reads one bit per pixel, so a bitmap in another format keeps its advance
  // but draws nothing.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<std::int32_t>(bitmap.width);
  g.rows = static_cast<std::int32_t>(bitmap.rows);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  for (std::int32_t y = 0; y < g.rows; ++y) {
    // pitch is the byte distance between rows, padding included, so it cannot be worked out from
    // the width alone.
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    // Eight pixels share a byte, the leftmost in the high bit: x = 10 reads byte 1 shifted right
    // by 5.
    for (std::int32_t x = 0; x < g.width; ++x) g.coverage[y * g.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return g;
}

std::int32_t char_advance(Font* font, const TextChar& c) {
  // The grid ignores the face's own widths: a height of 16 gives 16 and 8, while an odd 15 gives
  // 15 and 7.
  if (font->fixed_pitch) return c.bytes == 2 ? font->height : font->height / 2;
  return glyph_for(font, c.code).advance;
}

}  // namespace host

// Sanitizer builds only: fontconfig's configuration parser leaks a few blocks once per process,
// which is not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
