// Splits each input into the three combo files of a scratch folder, reads them as a game start
// does, draws every combo's name in the slot list and on the name plate and plays every combo out
// to its end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "front/combo_files.h"
#include "front/combo_menu.h"
#include "front/skill_names.h"
#include "front/text_overlay.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/game_scene.h"
#include "game/options.h"
#include "host/system/system.h"
#include "platform/devices.h"

namespace {

struct Setup {
  Setup() {
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
    char folder[] = "/tmp/kq_combo_fuzz_XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    root = folder;
    std::filesystem::current_path(root);
    std::filesystem::create_directory("combo");
    g_screen_width = 320;
    g_screen_height = 240;
    g_back_buffer = host::create_surface(320, 240, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
    create_game_font();
  }
  ~Setup() {
    delete_game_font();
    host::release_surface(g_back_buffer);
    g_back_buffer = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  host::BoxRecorder boxes;
  std::filesystem::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::size_t part = size / COMBO_SLOT_COUNT;
  for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot) {
    const std::size_t begin = slot * part, end = slot == COMBO_SLOT_COUNT - 1 ? size : begin + part;
    std::ofstream(g_combo_files[slot], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + begin), static_cast<std::streamsize>(end - begin));
  }
  read_combo_files();
  g_game_state = GAME_COMBO_MENU;
  g_combo_menu_page = COMBO_PAGE_SELECT;
  draw_combo_menu_text();  // the three names in the slot list
  for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot) {
    g_combo_slot = slot;
    g_combo_play_state = COMBO_PLAY_START;
    draw_skill_name();
    for (int tick = 0; tick <= COMBO_INPUT_COUNT && g_combo_play_state != COMBO_PLAY_OFF; ++tick) {
      g_actors[0].input = 0;
      play_back_combo();
    }
    if (g_combo_play_state != COMBO_PLAY_OFF) std::abort();  // a playback always ends by entry 599
  }
  setup.boxes.boxes.clear();
  return 0;
}
