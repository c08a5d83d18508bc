// The game font and the way every text overlay is drawn on the back buffer (its context, the
// font, a colour, a transparent background, an alignment), with two overlays of its own: the
// name of the enemy whose gauge is shown and the clear statistics of the results screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "host/text/text.h"

// A constant table of fixed-width rows of zero-terminated Shift-JIS strings. The rows are
// written here as UTF-8 and converted once when the program starts; a row is cut to fit.
template <std::size_t ROWS, std::size_t WIDTH>
class SjisTable {
 public:
  SjisTable(std::initializer_list<const char*> utf8_rows) {
    std::size_t r = 0;
    for (const char* utf8 : utf8_rows) {
      if (r == ROWS) break;
      const std::string row = host::cp932_from_utf8(utf8);
      row.copy(rows_[r++], WIDTH - 1);
    }
  }
  const char* operator[](std::size_t row) const { return rows_[row]; }
  static constexpr std::size_t size() { return ROWS; }

 private:
  char rows_[ROWS][WIDTH] = {};
};

constexpr std::uint32_t TEXT_WHITE = 0x00FFFFFF;
constexpr std::uint32_t TEXT_BLACK = 0x00000000;

extern host::Font* g_font;                 // the one game font: cell height W/40
extern const SjisTable<8, 64> g_enemy_names;  // by enemy kind

void create_game_font();
void delete_game_font();

// The text procedure: the back buffer's context with g_font, `colour`, a transparent background
// and `align` (TA_TOP with TA_LEFT, TA_RIGHT or TA_CENTER); nullptr when the context cannot be
// had, and then nothing is drawn. end_overlay_text gives the context back.
host::DeviceContext* begin_overlay_text(std::uint32_t colour, std::uint32_t align);
void end_overlay_text(host::DeviceContext* dc);
void draw_overlay_line(host::DeviceContext* dc, std::int32_t x, std::int32_t y, const char* text);  // TextOutA
void draw_overlay_block(host::DeviceContext* dc, const char* text, const host::Rect& rect);      // DrawTextA, word break

void draw_enemy_name(std::int32_t k);  // the kind's name of the actor in slot k, right-aligned at 35W/40

// The clear statistics as wsprintfA writes them, Shift-JIS; the third line only with a reward.
struct ClearStatLines {
  char lines[3][256];
  int count;
};
void format_clear_stats(ClearStatLines& out);
void draw_clear_stats();
