// The combo menu of practice mode: choosing a combo slot, naming it from a kana grid, arming a
// recording and returning to the title, one page handler per tick; its window, cursor and caret
// are HUD quads, and its texts (with the key help and recording status outside the menu) are
// drawn over them.
#pragma once

#include <cstdint>

#include "front/text_overlay.h"

enum : std::int32_t {
  COMBO_PAGE_MAIN = 0,
  COMBO_PAGE_SELECT = 1,
  COMBO_PAGE_NAME = 2,
  COMBO_PAGE_CLOSE = 3,
  COMBO_PAGE_COUNT = 4,
};

enum : std::int32_t { COMBO_ITEM_SELECT = 0, COMBO_ITEM_RENAME = 1, COMBO_ITEM_RECORD = 2, COMBO_ITEM_TITLE = 3 };

constexpr int KANA_GRID_ROWS = 10;
constexpr int KANA_GRID_COLUMNS = 10;
constexpr std::int32_t COMBO_NAME_CHARACTERS = 8;  // full-width characters the name page enters
constexpr std::int32_t COMBO_CLOSE_TICKS = 10;     // the menu leaves on the tick after these

extern std::int32_t g_combo_menu_page;      // a COMBO_PAGE_
extern std::int32_t g_combo_cursor_row;     // main menu 0-3, slot list 0-2, grid row 0-9: shared, never reset
extern std::int32_t g_combo_cursor_column;  // grid column 0-9
extern std::int32_t g_combo_name_length;    // characters entered on the name page, 0-8
extern std::int32_t g_combo_close_ticks;    // ticks spent on COMBO_PAGE_CLOSE

using ComboPageHandler = void (*)();
extern const ComboPageHandler g_combo_menu_pages[COMBO_PAGE_COUNT];

extern const SjisTable<KANA_GRID_ROWS, 21> g_kana_grid;  // row r, column c: bytes 2c and 2c + 1

void update_combo_menu();      // one tick: the handler of the current page
void draw_combo_menu_text();   // the menu's texts, or the key help and recording status outside it
std::int32_t get_combo_name_length();

void combo_page_main();
void combo_page_select();
void combo_page_name();
void combo_page_close();
