/*
 * Copies combo records between memory and disk as raw bytes. Saving covers the selected slot
 * alone, loading walks every slot, and both report failure in a message box and through their
 * result.
 */
#include "front/combo_files.h"

#include <cstring>

#include "host/files/files.h"
#include "host/system/system.h"

ComboRecord g_combos[COMBO_SLOT_COUNT];
std::int32_t g_combo_slot = 0;

const char* const g_combo_files[COMBO_SLOT_COUNT] = {"combo/combo1", "combo/combo2", "combo/combo3"};

namespace {
void file_box(const char* text) { host::message_box(text, "", host::MB_TOPMOST); }
}  // namespace

std::int32_t selected_combo_slot() {
  return g_combo_slot >= 0 && g_combo_slot < COMBO_SLOT_COUNT ? g_combo_slot : 0;
}

ComboRecord& selected_combo() { return g_combos[selected_combo_slot()]; }

std::int32_t combo_name_bytes(const ComboRecord& combo) {
  // With no zero byte memchr gives null and the full 20 is the length, so callers must pass this
  // count along with the name.
  const void* zero = std::memchr(combo.name, 0, COMBO_NAME_BYTES);
  return zero ? static_cast<std::int32_t>(static_cast<const char*>(zero) - combo.name) : COMBO_NAME_BYTES;
}

bool write_combo_file() {
  host::File* file = host::open_always(g_combo_files[selected_combo_slot()], host::Access::WRITE);
  std::size_t moved = 0;
  const ComboRecord& combo = selected_combo();
  const bool written = file && host::write_file(file, &combo, sizeof combo, &moved) && moved == sizeof combo;
  host::close_file(file);
  if (!written) file_box("書き込み失敗");
  return written;
}

bool read_combo_files() {
  for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot) {
    host::File* file = host::open_always(g_combo_files[slot], host::Access::READ);
    ComboRecord image;
    std::size_t moved = 0;
    const bool read = file && host::read_file(file, &image, sizeof image, &moved);
    host::close_file(file);
    if (!read) {
      file_box("読み込み失敗");
      return false;
    }
    // Copies just the bytes read: a 100-byte file replaces the name and the first 20 input words,
    // an empty one nothing. The rest of image is uninitialised.
    std::memcpy(&g_combos[slot], &image, moved);
  }
  return true;
}
