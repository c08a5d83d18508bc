// What a game keeps and what a new game resets: the item save file "dat/itm.dat" with its
// record, the sword table every attack reads (dumped to "dat/swd.dat" at start-up), the
// start-up reset of the game's object pointers and actor defaults, and the new game itself.
#pragma once

#include <cstddef>
#include <cstdint>

enum : std::int32_t { MAGIC_DUAL = 0, MAGIC_FIRE = 1, MAGIC_THUNDER = 2 };

// The item save file's record: 24 little-endian 32-bit integers, stored whole.
struct ItemData {
  std::int32_t sword_owned[8];   // 1 when sword id i is owned
  std::int32_t magic_owned[3];   // 1 when magic id i is owned
  std::int32_t ring_items[8];    // the item ring's slots: 0 empty, else item id + 1
  std::int32_t right_sword;      // sword id in the right hand (X)
  std::int32_t left_sword;       // sword id in the left hand (Z)
  std::int32_t magic;            // selected magic id: the two-button technique set
  std::int32_t pending_item;     // item code (id + 1) waiting for the item-use action, 0 none
  std::int32_t combo_slot;       // combo slot 0-2 last chosen
};
static_assert(sizeof(ItemData) == 96);

// One row of the sword table, 32 bytes; "dat/swd.dat" is the image of the eight rows.
struct SwordRow {
  float length;                  // the sword frame sits at -length on the hand's z axis
  float slash_power;
  float thrust_power;
  std::int32_t right_special;    // action id of the right-hand technique
  std::int32_t left_special;     // action id of the left-hand technique
  float right_special_time;      // animation time the right-hand technique starts at
  float left_special_time;
  std::int32_t element;          // an ELEMENT_ id
};
static_assert(sizeof(SwordRow) == 32);

constexpr int SWORD_TABLE_ROWS = 8;
constexpr int ITEM_CODE_SPIRAL_KEY = 7;  // ring_items code of the spiral key (item 6 + 1)

extern ItemData g_item_data;
extern SwordRow g_sword_table[SWORD_TABLE_ROWS];

extern const char* const ITEM_FILE;   // "dat/itm.dat"
extern const char* const SWORD_FILE;  // "dat/swd.dat"

void init_game_tables();   // start-up: object pointers none, actor defaults, the sword table built and dumped
bool build_sword_table();  // fills g_sword_table; true when "dat/swd.dat" was written whole
void start_new_game();     // resets every per-game variable, reads the item file and the combo files
void save_item_data();     // writes g_item_data whole; "書き込み失敗" when it cannot
// Reads ITEM_FILE over g_item_data as read_item_image does; false, after "読み込み失敗", when
// the file cannot be opened or read. A short or empty file is no failure.
bool read_item_file();
// The read of the item file's bytes: the first `size` of them (at most 96) replace the start of
// `item`; then a combo slot outside 0-2 and a ring code outside 0-7 become 0, since they index tables.
void read_item_image(const void* data, std::size_t size, ItemData& item);
