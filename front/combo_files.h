// The three combos of practice mode: their records in memory and their files "combo/combo1" to
// "combo/combo3", each a plain 2420-byte image of its record (a name, then 600 input words).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int COMBO_SLOT_COUNT = 3;
constexpr int COMBO_INPUT_COUNT = 600;  // one word per game tick, about ten seconds
constexpr int COMBO_NAME_BYTES = 20;

// One combo, the file's bytes in the same order (integers little-endian).
struct ComboRecord {
  char name[COMBO_NAME_BYTES];           // Shift-JIS, zero-terminated when the game wrote it
  std::int32_t inputs[COMBO_INPUT_COUNT];  // six low input bits per tick, INPUT_COMBO_END at the end
};
static_assert(sizeof(ComboRecord) == 2420);
static_assert(offsetof(ComboRecord, inputs) == 20);

extern ComboRecord g_combos[COMBO_SLOT_COUNT];
extern std::int32_t g_combo_slot;  // the selected slot; read it through selected_combo_slot()

extern const char* const g_combo_files[COMBO_SLOT_COUNT];  // "combo/combo1" to "combo/combo3"

// The slot every use of g_combo_slot goes through: a value outside 0-2 counts as 0.
std::int32_t selected_combo_slot();
ComboRecord& selected_combo();
// The bytes of a combo's name up to its first zero byte, never more than its 20: a name read
// from a file may hold no zero byte at all.
std::int32_t combo_name_bytes(const ComboRecord& combo);

// Writes the selected record over the start of its file (a missing file is created). False,
// with the box "書き込み失敗", when the file cannot be opened or not all of it is written.
bool write_combo_file();
// Reads the three files over the start of their records, slot 0 first; a short file replaces
// only the start. False, with the box "読み込み失敗", at the first file that cannot be opened or
// read; the later records keep what they held.
bool read_combo_files();
