// Feeds each input to the item save file's read as "dat/itm.dat" in a folder of its own, and
// checks that what indexes tables came out in range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/new_game.h"
#include "host/system/system.h"

namespace {

struct Setup {
  Setup() {
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
    std::filesystem::create_directories(root / "dat");
    std::filesystem::current_path(root);
  }
  ~Setup() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  host::BoxRecorder boxes;
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kq_item_fuzz_" + std::to_string(::getpid()));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  {
    std::ofstream out(ITEM_FILE, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  g_item_data = ItemData{};
  if (!read_item_file()) std::abort();  // the file is there: it must read
  if (g_item_data.combo_slot < 0 || g_item_data.combo_slot > 2) std::abort();
  for (std::int32_t code : g_item_data.ring_items)
    if (code < 0 || code > 7) std::abort();
  setup.boxes.boxes.clear();
  return 0;
}
