// The menus' share of a game frame and of a game tick: the heaviest text frames (the open ring
// with the name plate, its description and labels; the combo menu's name page) drawn over the
// back buffer at the game's larger sizes, and one tick of a turning eight-sword ring and of a
// running combo playback.
#include <benchmark/benchmark.h>

#include "front/combo_files.h"
#include "front/combo_menu.h"
#include "front/item_ring.h"
#include "front/skill_names.h"
#include "front/text_overlay.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/resources.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/scene_frames.h"

namespace {

// A back buffer of the asked size with the game font and a name plate picture.
class TextFrame {
 public:
  TextFrame(int w, int h) {
    g_screen_width = w;
    g_screen_height = h;
    g_back_buffer = host::create_surface(w, h, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
    create_game_font();
    OverlayPicture& plate = g_overlay_pictures[OVERLAY_NAME_PLATE];
    plate.surface = host::create_surface(128, 32, host::FORMAT_565, host::SurfaceKind::SYSTEM_MEMORY);
    host::fill_rect(plate.surface, nullptr, 0x7BEF);
    host::set_color_key(plate.surface, 0, 0);
    plate.source_rect = {0, 0, 128, 32};
    plate.dest_rect = {11 * w / 40 - 10 * w / 40, 0, 11 * w / 40 + 10 * w / 40, 2 * h / 30};
  }
  ~TextFrame() {
    OverlayPicture& plate = g_overlay_pictures[OVERLAY_NAME_PLATE];
    host::release_surface(plate.surface);
    plate.surface = nullptr;
    delete_game_font();
    host::release_surface(g_back_buffer);
    g_back_buffer = nullptr;
  }
};

void ring_texts(benchmark::State& state) {
  TextFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  g_ring_type = RING_SWORD;
  g_ring_count = 1;
  g_ring_selection = 0;
  g_item_data.sword_owned[6] = 1;
  g_actors[0].action = ACTION_BLUE_IMPACT;
  g_game_state = GAME_RING_MENU;
  for (auto _ : state) {
    draw_skill_name();
    draw_ring_description();
    draw_ring_labels();
    benchmark::DoNotOptimize(host::surface_pixels(g_back_buffer).pixels);
  }
}

void name_page_texts(benchmark::State& state) {
  TextFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string name = host::cp932_from_utf8("ドラゴンテイル");
  name.copy(g_combos[0].name, COMBO_NAME_BYTES - 1);
  g_combo_slot = 0;
  g_combo_play_state = COMBO_PLAY_RUNNING;
  g_game_state = GAME_COMBO_MENU;
  g_combo_menu_page = COMBO_PAGE_NAME;
  g_combo_name_length = 3;
  for (auto _ : state) {
    draw_skill_name();
    draw_combo_menu_text();
    benchmark::DoNotOptimize(host::surface_pixels(g_back_buffer).pixels);
  }
  g_combo_play_state = COMBO_PLAY_OFF;
}

// The scene's frames, the hero and the ring's frames as the game makes them, eight sword meshes.
void turning_ring_tick(benchmark::State& state) {
  g_scene_frame = host::create_frame(nullptr);
  g_stage_frame = host::create_frame(g_scene_frame);
  g_camera_frame = host::create_frame(g_scene_frame);
  g_camera_frame->set_position(g_scene_frame, {2, 3, 8});
  g_actors[0].frame = host::create_frame(g_stage_frame);
  g_ring_frame = host::create_frame(g_stage_frame);
  g_ring_hub_frame = host::create_frame(g_ring_frame);
  for (host::Frame*& slot : g_ring_slot_frames) slot = host::create_frame(g_ring_hub_frame);
  for (host::Frame*& marker : g_ring_marker_frames) marker = host::create_frame(g_stage_frame);
  for (int s = 0; s < SWORD_MESH_COUNT; ++s) {
    g_sword_meshes[s] = host::create_mesh_builder();
    g_item_data.sword_owned[s] = 1;
  }
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 1;
  reset_item_ring();
  while (g_ring_state != RING_SELECT) update_item_ring();
  for (auto _ : state) {
    if (g_ring_state == RING_SELECT) {
      g_actors[0].input = INPUT_LEFT;
      update_item_ring();  // the tick that starts the turn
      g_actors[0].input = 0;
    }
    update_item_ring();
    g_scene_frame->move(1.0);
  }
  reset_item_ring();
  for (host::MeshBuilder*& mesh : g_sword_meshes) host::release_and_clear(mesh);
  host::release_and_clear(g_scene_frame);  // the children go with their parent
}

void playback_tick(benchmark::State& state) {
  for (int i = 1; i < COMBO_INPUT_COUNT; ++i) g_combos[0].inputs[i] = i % 3 ? INPUT_LEFT : INPUT_X;
  g_combos[0].inputs[0] = INPUT_COMBO_END;
  g_combo_slot = 0;
  g_combo_record_state = COMBO_RECORD_OFF;
  for (auto _ : state) {
    if (g_combo_play_state == COMBO_PLAY_OFF) g_combo_play_state = COMBO_PLAY_START;
    g_actors[0].input = 0;
    play_back_combo();
    benchmark::DoNotOptimize(g_actors[0].input);
  }
  g_combo_play_state = COMBO_PLAY_OFF;
}

void sizes(benchmark::internal::Benchmark* b) { b->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMicrosecond); }

}  // namespace

BENCHMARK(ring_texts)->Apply(sizes);
BENCHMARK(name_page_texts)->Apply(sizes);
BENCHMARK(turning_ring_tick)->Unit(benchmark::kMicrosecond);
BENCHMARK(playback_tick)->Unit(benchmark::kNanosecond);
