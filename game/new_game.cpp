#include "game/new_game.h"

ItemData g_item_data;
SwordRow g_sword_table[SWORD_TABLE_ROWS];
std::uint32_t g_game_start_ms = 0;

const char* const ITEM_FILE = "dat/itm.dat";
const char* const SWORD_FILE = "dat/swd.dat";
