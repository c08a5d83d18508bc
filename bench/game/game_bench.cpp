// The game scene against its budgets, on the stand-in data set in room 2 with the hero and three
// enemies: one game tick (budget 1 ms), also with the hero's tornado against all three and thirty
// effects, or with an enemy mid-swing and a pickup rising; one picture of the render pass with
// flattened shadow copies, light maps and every HUD quad shown, at three sizes with the set's
// nearest filtering and at the two larger with linear filtering (budgets 200 and 120 pictures a second at
// 640 x 480 and 800 x 600); and one room entry, loading its map. The menus' heaviest pictures
// (the open ring with the name plate and its texts; the combo menu's name page) and ticks (a
// turning ring; a running combo playback) are measured the same way.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "front/combo_files.h"
#include "front/combo_menu.h"
#include "front/item_ring.h"
#include "front/title_scene.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/render_pass.h"
#include "game/rooms.h"
#include "host/display/display.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/scenes.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t CELL_ROOM_2 = 68;

// A game folder made of the stand-in set (its files linked, its own "dat" and "combo"), the
// devices at w × h, the game's objects, a new game in room 2 with three enemies before the hero.
class GameInRoom {
 public:
  GameInRoom(int w, int h, std::int32_t texture_type)
      : folder_(fs::temp_directory_path() / ("kq_game_bench_" + std::to_string(getpid()))), previous_(fs::current_path()) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "dat");
    for (const char* sub : {"pic", "wave", "midi", "obj"})
      fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, folder_ / sub);
    fs::copy(fs::path(KQ_DATA_SET) / "combo", folder_ / "combo", fs::copy_options::recursive);
    fs::current_path(folder_);
    host::set_present_backend(&capture_);
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    g_screen_width = w;
    g_screen_height = h;
    g_shadow_type = SHADOW_MODEL;
    g_light_map = 1;
    g_texture_type = texture_type;
    init_direct3d(nullptr);
    init_scene_graph();
    g_animation_frame_counter = 0;
    g_game_objects_created = 1;
    ok_ = create_game_objects();
    start_new_game();
    g_room_cell = g_prev_room_cell = CELL_ROOM_2;
    enter_room();
    for (int k = 1; k <= 3; ++k) ok_ = ok_ && spawn_enemy(k, k == 3 ? ENEMY_KNIGHT : ENEMY_ZOMBIE, -3.0f + 3 * (k - 1), 0, -4);
    g_scene = SCENE_GAME;
    g_game_state = GAME_PLAY;
  }
  ~GameInRoom() {
    release_all();
    host::set_message_boxes(nullptr);
    host::set_present_backend(nullptr);
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  bool ok() const { return ok_ && boxes_.boxes.empty(); }
  // Every quad shown, the combo menu's ones on screen and the fade at its midpoint.
  static void show_every_quad() {
    for (std::int32_t k = HUD_QUAD_WINDOW; k <= HUD_QUAD_CARET; ++k) set_hud_quad_rect(k, 40.0f * k - 600, 160, 32, 32);
    g_fade_state = 0;
    for (int i = 0; i < 32; ++i) screen_fade(0, 4);
    for (HudQuad& quad : g_hud_quads) quad.visible = 1;
  }

 private:
  fs::path folder_, previous_;
  host::FrameCapture capture_;
  host::BoxRecorder boxes_;
  bool ok_ = false;
};

void BM_GameTick(benchmark::State& state) {
  GameInRoom game(640, 480, 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  for (auto _ : state) {
    for (int k = 0; k < ACTOR_COUNT; ++k) g_actors[k].hp = g_actors[k].max_hp;  // nobody dies
    game_tick();
  }
}
BENCHMARK(BM_GameTick)->Unit(benchmark::kMicrosecond);

// The heaviest fight: the hero in the last tornado with the three enemies in contact ahead of it
// and thirty on-start effects running, each started again when it ends.
void BM_GameTickTornado(benchmark::State& state) {
  GameInRoom game(640, 480, 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  constexpr std::int32_t EFFECTS[] = {
      EFFECT_HIT_SPARK, EFFECT_HIT_SPARK + 1, EFFECT_HIT_SPARK + 2, EFFECT_HIT_SPARK + 3, EFFECT_DUST,
      EFFECT_DUST + 1, EFFECT_DUST + 2, EFFECT_DUST + 3, EFFECT_STUN_RING + 1, EFFECT_STUN_RING + 2,
      EFFECT_STUN_RING + 3, EFFECT_BLUE_IMPACT, EFFECT_HEART_THROUGH, EFFECT_HOLY_WIND, EFFECT_BURST,
      EFFECT_ICE_TROUBLE, EFFECT_FREEZE + 1, EFFECT_FREEZE + 2, EFFECT_FREEZE + 3, EFFECT_BLADE_SMOKE,
      EFFECT_BLADE_SMOKE + 1, EFFECT_FIRE_STREAM, EFFECT_FIRE_PILLAR, EFFECT_CLIMB_LIGHT, EFFECT_BLOW_LIGHT,
      EFFECT_JUDGE_LIGHT, EFFECT_BLADE_LIGHT, EFFECT_BLADE_LIGHT + 1, EFFECT_BLADE_BOMB, EFFECT_BLADE_BOMB + 1,
  };
  Actor& hero = g_actors[0];
  double built = 0;
  for (auto _ : state) {
    for (int k = 0; k < ACTOR_COUNT; ++k) g_actors[k].hp = g_actors[k].max_hp;  // nobody dies
    if (hero.action != ACTION_LAST_TORNADO) {
      hero.action = ACTION_LAST_TORNADO;
      hero.anim_time = 205;
    }
    for (int k = 1; k <= 3; ++k) {
      g_actors[k].frame->set_position(hero.frame, {0.6f * (k - 2), 0, -1.6f});
      g_actors[k].action = ACTION_IDLE;
    }
    for (std::int32_t id : EFFECTS)
      if (g_effect_slots[id].state == EFFECT_STATE_IDLE) g_effect_slots[id].state = EFFECT_STATE_START;
    game_tick();
    for (std::int32_t id : EFFECTS) built += g_effect_slots[id].frame != nullptr;
  }
  state.counters["effects"] = benchmark::Counter(built / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameTickTornado)->Unit(benchmark::kMicrosecond);

// The same tick with the first enemy always in the middle of its heavy swing at the hero and a
// pickup always rising and fading.
void BM_GameTickMidAttack(benchmark::State& state) {
  GameInRoom game(640, 480, 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  place_pickup(0, PICKUP_ITEM, ITEM_RED_HERB, 2, 0, 2);
  for (auto _ : state) {
    for (int k = 0; k < ACTOR_COUNT; ++k) g_actors[k].hp = g_actors[k].max_hp;
    Actor& swinger = g_actors[1];
    if (swinger.action != ACTION_ENEMY_ATTACK_2) {
      swinger.action = ACTION_ENEMY_ATTACK_2;
      swinger.anim_time = 100;
    }
    g_pickup_phases[0] = 1;
    game_tick();
  }
}
BENCHMARK(BM_GameTickMidAttack)->Unit(benchmark::kMicrosecond);

void BM_RenderGameFrame(benchmark::State& state) {
  GameInRoom game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<std::int32_t>(state.range(2)));
  if (!game.ok()) state.SkipWithError("the game did not start");
  for (int t = 0; t < 10; ++t) game_tick();  // the shadows posed, the enemies under way
  for (auto _ : state) {
    GameInRoom::show_every_quad();
    render_game_frame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderGameFrame)
    ->ArgNames({"w", "h", "linear"})
    ->Args({320, 240, 0})
    ->Args({640, 480, 0})
    ->Args({800, 600, 0})
    ->Args({640, 480, 1})
    ->Args({800, 600, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EnterRoom(benchmark::State& state) {
  GameInRoom game(640, 480, 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  for (auto _ : state) {
    g_room_cell = CELL_ROOM_2;
    enter_room();
  }
}
BENCHMARK(BM_EnterRoom)->Unit(benchmark::kMillisecond);

}  // namespace

// The sword ring open on all eight swords.
void open_sword_ring() {
  for (std::int32_t& owned : g_item_data.sword_owned) owned = 1;
  g_game_state = GAME_RING_MENU;
  while (g_ring_state != RING_SELECT) game_tick();
}

void BM_RingFrame(benchmark::State& state) {
  GameInRoom game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  open_sword_ring();
  for (auto _ : state) {
    g_actors[0].action = ACTION_BLUE_IMPACT;  // its name on the plate
    render_game_frame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RingFrame)->ArgNames({"w", "h"})->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NamePageFrame(benchmark::State& state) {
  GameInRoom game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  g_practice_mode = 1;
  g_game_state = GAME_COMBO_MENU;
  g_combo_menu_page = COMBO_PAGE_NAME;
  g_combo_name_length = 4;
  host::cp932_from_utf8("ドラゴンテイル").copy(g_combos[0].name, COMBO_NAME_BYTES - 1);
  game_tick();  // the window, cursor and caret placed
  g_combo_play_state = COMBO_PLAY_RUNNING;  // the combo's name on the plate
  for (auto _ : state) render_game_frame();
  g_combo_play_state = COMBO_PLAY_OFF;
  g_practice_mode = 0;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NamePageFrame)->ArgNames({"w", "h"})->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TurningRingTick(benchmark::State& state) {
  GameInRoom game(640, 480, 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  open_sword_ring();
  for (auto _ : state) {
    for (int k = 0; k < ACTOR_COUNT; ++k) g_actors[k].hp = g_actors[k].max_hp;
    g_actors[0].input = g_ring_state == RING_SELECT ? INPUT_LEFT : 0;
    game_tick();
  }
}
BENCHMARK(BM_TurningRingTick)->Unit(benchmark::kMicrosecond);

void BM_PlaybackTick(benchmark::State& state) {
  GameInRoom game(640, 480, 0);
  if (!game.ok()) state.SkipWithError("the game did not start");
  ComboRecord& combo = g_combos[0];
  combo.inputs[0] = INPUT_COMBO_END;
  for (int i = 1; i < COMBO_INPUT_COUNT; ++i) combo.inputs[i] = i % 40 < 3 ? INPUT_X : (i % 40 < 20 ? INPUT_UP : 0);
  g_combo_slot = 0;
  for (auto _ : state) {
    for (int k = 0; k < ACTOR_COUNT; ++k) g_actors[k].hp = g_actors[k].max_hp;
    if (g_combo_play_state == COMBO_PLAY_OFF) g_combo_play_state = COMBO_PLAY_START;
    g_actors[0].input = 0;
    game_tick();
  }
  g_combo_play_state = COMBO_PLAY_OFF;
}
BENCHMARK(BM_PlaybackTick)->Unit(benchmark::kMicrosecond);
