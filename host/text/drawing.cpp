// Device contexts and the two text calls: TextOut on one line, DrawText with line breaks.
#include <algorithm>
#include <cstring>
#include <utility>

#include "host/text/internal.h"

namespace host {

// Draws text straight into the pixels of a locked surface. get_dc takes the lock and returns a
// context holding the pixels, font, colours and alignment; release_dc gives the lock back.
// text_out and draw_text both decode their bytes with read_cp932, measure with char_advance and
// hand each line to draw_line, which fills the background and sets the glyph pixels inside a clip
// rectangle.
struct DeviceContext {
  Surface* surface = nullptr;
  SurfacePixels pixels;
  Font* font = nullptr;  // nullptr: the stock font
  std::uint32_t text_colour = 0x000000;
  std::uint32_t background_colour = 0xFFFFFF;
  std::int32_t background_mode = OPAQUE;
  std::uint32_t align = TA_LEFT | TA_TOP;
};

namespace {

std::uint16_t channel(std::uint32_t value8, std::uint32_t mask) {
  // A missing channel has to leave here, because __builtin_ctz is undefined for 0.
  if (!mask) return 0;
  const int shift = __builtin_ctz(mask);
  const int bits = __builtin_popcount(mask);
  // With mask 0xF800 there are 5 bits at shift 11, so 0xFF becomes 31 and then 0xF800. The mask
  // must be one run of at most 8 bits.
  return static_cast<std::uint16_t>(((value8 >> (8 - bits)) << shift) & mask);
}

// A COLORREF in the surface's layout: the top bits of each channel.
std::uint16_t pixel_of(std::uint32_t colorref, const PixelFormat& format) {
  // Red sits in the lowest byte of a COLORREF, so 0x0000FF is pure red.
  return channel(colorref & 0xFF, format.red_mask) | channel((colorref >> 8) & 0xFF, format.green_mask) |
         channel((colorref >> 16) & 0xFF, format.blue_mask);
}

Font* font_of(const DeviceContext* dc) { return dc->font ? dc->font : stock_font(); }

// Draws one line of characters with its cell's top-left at (x, y), each glyph kept inside its
// own cell and inside `clip`.
void draw_line(DeviceContext* dc, const std::vector<TextChar>& chars, std::int32_t x, std::int32_t y, const Rect& clip) {
  Font* font = font_of(dc);
  const std::uint16_t ink = pixel_of(dc->text_colour, dc->pixels.format);
  // These bounds serve both the background and the glyphs; a line wholly outside the clip gives
  // bottom <= top and draws nothing.
  const std::int32_t top = std::max(y, clip.top), bottom = std::min(y + font->height, clip.bottom);
  if (dc->background_mode == OPAQUE) {
    // The background spans the sum of the advances, so spaces and characters without ink are
    // covered as well.
    std::int32_t width = 0;
    for (const TextChar& c : chars) width += char_advance(font, c);
    const std::uint16_t paper = pixel_of(dc->background_colour, dc->pixels.format);
    for (std::int32_t py = top; py < bottom; ++py)
      for (std::int32_t px = std::max(x, clip.left); px < std::min(x + width, clip.right); ++px) dc->pixels.row(py)[px] = paper;
  }
  std::int32_t pen = x;
  for (const TextChar& c : chars) {
    const std::int32_t advance = char_advance(font, c);
    // Control characters and bytes that did not decode (code 0) draw nothing but still move the
    // pen.
    if (c.code >= 0x20) {
      const Glyph& g = glyph_for(font, c.code);
      const std::int32_t left = std::max(pen, clip.left), right = std::min(pen + advance, clip.right);
      // g.top counts upwards from the baseline: with y 100, ascent 13 and g.top 11, the first row
      // lands at 102.
      const std::int32_t gx = pen + g.left, gy = y + font->ascent - g.top;
      for (std::int32_t row = 0; row < g.rows; ++row) {
        const std::int32_t py = gy + row;
        if (py < top || py >= bottom) continue;
        std::uint16_t* out = dc->pixels.row(py);
        for (std::int32_t col = 0; col < g.width; ++col) {
          const std::int32_t px = gx + col;
          if (px >= left && px < right && g.coverage[row * g.width + col]) out[px] = ink;
        }
      }
    }
    pen += advance;
  }
}

Rect surface_clip(const DeviceContext* dc) { return Rect{0, 0, dc->pixels.width, dc->pixels.height}; }

bool is_space(const TextChar& c) { return c.code == U' ' || c.code == U'\t'; }

// A line may break between a and b: after or before a space, or next to a double-byte character.
bool may_break_between(const TextChar& a, const TextChar& b) {
  return is_space(a) || is_space(b) || a.bytes == 2 || b.bytes == 2;
}

// Splits one paragraph into lines no wider than max_width; a line holds at least one character,
// a word longer than a line is broken between characters, and spaces at a break are dropped.
void wrap_paragraph(Font* font, const std::vector<TextChar>& chars, std::int32_t max_width,
                    std::vector<std::vector<TextChar>>& lines) {
  const std::size_t n = chars.size();
  // An empty paragraph still gives one empty line, so a blank line takes up its height.
  if (n == 0) lines.emplace_back();
  std::size_t start = 0;
  while (start < n) {
    std::size_t end = start;
    std::int32_t width = 0;
    // The first character is taken whatever its width. Without that, a max_width narrower than one
    // character would leave end at start and the outer loop would never finish.
    while (end < n && (end == start || width + char_advance(font, chars[end]) <= max_width))
      width += char_advance(font, chars[end++]);
    std::size_t next = end;
    if (end < n && !is_space(chars[end])) {
      // Backs up to the last permitted break. For "ab cd" with room for four characters, end is 4,
      // between c and d; p moves back to 3, so this line becomes "ab" once its space is trimmed
      // and "cd" starts the next. If p reaches start there is no break, and the word is cut at
      // end.
      std::size_t p = end;
      while (p > start && !may_break_between(chars[p - 1], chars[p])) --p;
      if (p > start) end = next = p;
    }
    std::size_t line_end = end;
    while (line_end > start && is_space(chars[line_end - 1])) --line_end;
    lines.emplace_back(chars.begin() + static_cast<std::ptrdiff_t>(start),
                       chars.begin() + static_cast<std::ptrdiff_t>(line_end));
    while (next < n && is_space(chars[next])) ++next;
    start = next;
  }
}

}  // namespace

DeviceContext* get_dc(Surface* surface) {
  auto* dc = new DeviceContext;
  // A failed lock yields no context, so a non-null result means the surface is locked until
  // release_dc.
  if (!lock_surface(surface, dc->pixels)) {
    delete dc;
    return nullptr;
  }
  dc->surface = surface;
  return dc;
}

void release_dc(Surface* surface, DeviceContext* dc) {
  // A null context, or one made on another surface, changes nothing: no unlock and no delete.
  if (!dc || dc->surface != surface) return;
  unlock_surface(surface);
  delete dc;
}

Font* select_font(DeviceContext* dc, Font* font) {
  Font* before = dc->font;
  // The context only borrows the font and release_dc does not free it, so it must outlive its use
  // here.
  dc->font = font;
  return before;
}

std::uint32_t set_text_color(DeviceContext* dc, std::uint32_t colorref) {
  return std::exchange(dc->text_colour, colorref);
}

std::int32_t set_bk_mode(DeviceContext* dc, std::int32_t mode) { return std::exchange(dc->background_mode, mode); }

std::uint32_t set_text_align(DeviceContext* dc, std::uint32_t align) { return std::exchange(dc->align, align); }

bool text_out(DeviceContext* dc, std::int32_t x, std::int32_t y, const char* text, std::int32_t length) {
  if (!dc || !text || length < 0 || !font_of(dc)) return false;  // no font on the machine: no text
  const std::vector<TextChar> chars = read_cp932(text, length);
  std::int32_t width = 0;
  for (const TextChar& c : chars) width += char_advance(font_of(dc), c);
  // TA_CENTER (6) includes the TA_RIGHT bit (2), so it is tested first and as a whole; otherwise
  // centred text would be placed as right-aligned. At x 100, a width of 50 starts at 75 when
  // centred and at 50 when right-aligned.
  if ((dc->align & TA_CENTER) == TA_CENTER) x -= width / 2;
  else if (dc->align & TA_RIGHT) x -= width;
  draw_line(dc, chars, x, y, surface_clip(dc));
  return true;
}

std::int32_t draw_text(DeviceContext* dc, const char* text, std::int32_t length, const Rect& rect, std::uint32_t format) {
  if (!dc || !text) return 0;
  if (length < 0) length = static_cast<std::int32_t>(std::strlen(text));
  Font* font = font_of(dc);
  if (!font) return 0;  // no font on the machine: no text
  std::vector<std::vector<TextChar>> lines;
  std::vector<TextChar> paragraph;
  const std::vector<TextChar> chars = read_cp932(text, length);
  // The loop runs one step past the last character to close the final paragraph. Empty text
  // therefore gives one line, and "a\n" gives two.
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    const bool end = i == chars.size();
    if (!end && chars[i].code != U'\n' && chars[i].code != U'\r') {
      paragraph.push_back(chars[i]);
      continue;
    }
    if (format & DT_WORDBREAK) wrap_paragraph(font, paragraph, rect.right - rect.left, lines);
    else lines.push_back(paragraph);
    paragraph.clear();
    // A carriage return followed by a line feed is one break, so the second is skipped; either
    // alone also breaks.
    if (!end && chars[i].code == U'\r' && i + 1 < chars.size() && chars[i + 1].code == U'\n') ++i;
  }
  const Rect surface = surface_clip(dc);
  // Only drawing is limited to the surface. Wrapping used the full width of rect, so lines break
  // at the same places when part of it lies off the surface.
  const Rect clip{std::max(rect.left, surface.left), std::max(rect.top, surface.top), std::min(rect.right, surface.right),
                  std::min(rect.bottom, surface.bottom)};
  std::int32_t y = rect.top;
  for (const auto& line : lines) {
    draw_line(dc, line, rect.left, y, clip);
    y += font->height;
  }
  // Lines cut off by the clip count too: three lines of a 16-pixel font return 48 even in a
  // rectangle 20 high.
  return y - rect.top;
}

}  // namespace host
