// Stands in for GDI text on a DirectDraw surface: fonts matched through fontconfig from the
// face, height, weight, character set and pitch the game asks for, glyphs drawn by FreeType
// without smoothing (a text pixel is exactly the text colour), Shift-JIS text (code page 932),
// TextOut with its alignments and DrawText with word break, always clipped to the surface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/surface/surface.h"

namespace host {

enum : std::int32_t { FW_NORMAL = 400, FW_BOLD = 700 };
enum : std::int32_t { SHIFTJIS_CHARSET = 128 };
enum : std::int32_t { FIXED_PITCH = 0x01, FF_MODERN = 0x30 };

// CreateFontA's request. A positive height is the character cell's height in pixels.
struct FontRequest {
  std::int32_t height = 0;
  std::int32_t weight = FW_NORMAL;
  bool italic = false;
  std::int32_t charset = 0;
  std::int32_t pitch_and_family = 0;
  std::string face;  // UTF-8
};

struct Font;  // a matched, sized font (opaque)

// The installed font nearest the request (the character set picks the language, FIXED_PITCH a
// monospaced face); nullptr when nothing can be loaded. With FIXED_PITCH a double-byte character
// advances one cell height and a single-byte one half of it, so text stands on a fixed grid.
Font* create_font(const FontRequest& request);
void delete_font(Font* font);                   // nullptr allowed
std::int32_t font_height(const Font* font);     // the cell height: the line spacing
std::string font_family(const Font* font);      // the family fontconfig matched, for the record

struct DeviceContext;  // GDI drawing state on one surface (opaque)

enum : std::int32_t { TRANSPARENT = 1, OPAQUE = 2 };
enum : std::uint32_t { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0 };
enum : std::uint32_t { DT_WORDBREAK = 0x10 };

// GetDC: locks the surface while the context is held; nullptr when it is locked already.
// A new context has the stock font, black text and an opaque white background.
DeviceContext* get_dc(Surface* surface);
void release_dc(Surface* surface, DeviceContext* dc);  // unlocks; the surface counts as written
Font* select_font(DeviceContext* dc, Font* font);      // the font before; nullptr selects the stock font
std::uint32_t set_text_color(DeviceContext* dc, std::uint32_t colorref);  // 0x00BBGGRR; the colour before
std::int32_t set_bk_mode(DeviceContext* dc, std::int32_t mode);         // the mode before
std::uint32_t set_text_align(DeviceContext* dc, std::uint32_t align);   // TA_LEFT/RIGHT/CENTER, always top
// TextOutA: `length` bytes of Shift-JIS text on one line anchored at (x, y).
bool text_out(DeviceContext* dc, std::int32_t x, std::int32_t y, const char* text, std::int32_t length);
// DrawTextA, left-aligned from the rectangle's top-left: breaks at line feeds, and with DT_WORDBREAK
// also at the right edge (between words, or between characters of Japanese text); clipped to the
// rectangle. length -1 reads up to the zero byte. Returns the height of the lines laid out.
std::int32_t draw_text(DeviceContext* dc, const char* text, std::int32_t length, const Rect& rect, std::uint32_t format);

// Code page 932 conversions; characters that do not convert are dropped.
std::string cp932_from_utf8(std::string_view utf8);
std::string utf8_from_cp932(std::string_view cp932);

}  // namespace host
