#include "front/combo_menu.h"

std::int32_t g_combo_menu_page = COMBO_PAGE_MAIN;
std::int32_t g_combo_cursor_row = 0;
std::int32_t g_combo_cursor_column = 0;
std::int32_t g_combo_name_length = 0;
std::int32_t g_combo_close_ticks = 0;
