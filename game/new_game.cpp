/*
 * Sets the game's shared state at two moments: once at start-up, when pointers and tables get
 * their first values, and again at each new game. init_game_tables has to come first, since it
 * only clears pointers and releases nothing. start_new_game resets the play variables and then
 * lays the saved item record over g_item_data, correcting the fields that must not carry over. The
 * item record and the sword table go to disk as raw memory images, so their struct layouts are
 * also the file formats.
 */
#include "game/new_game.h"

#include <algorithm>
#include <cstring>

#include "front/combo_files.h"
#include "front/combo_menu.h"
#include "front/event_scene.h"
#include "front/item_ring.h"
#include "front/results_scene.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/camera.h"
#include "game/combo_playback.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/pickups.h"
#include "game/render_pass.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "host/files/files.h"
#include "host/system/system.h"
#include "platform/scenes.h"

ItemData g_item_data;
SwordRow g_sword_table[SWORD_TABLE_ROWS];

const char* const ITEM_FILE = "dat/itm.dat";
const char* const SWORD_FILE = "dat/swd.dat";

namespace {

constexpr std::int32_t START_HP = 100;
constexpr float START_SPEED = 0.06f;
constexpr float START_RADIUS = 0.8f;
constexpr float START_GRAVITY = 1.5f;
// Ring codes are item id + 1 with 0 for an empty slot, so seven items give codes up to 7.
constexpr std::int32_t LAST_ITEM_CODE = 7;

// length, slash, thrust, right technique, left technique, their start times, element
constexpr SwordRow SWORD_ROWS[SWORD_TABLE_ROWS] = {
    {1.0f, 22, 17, ACTION_IDUAL_SONG, ACTION_BLUE_IMPACT, 180, 187, 4},
    {1.0f, 19, 18, ACTION_GHOST_FEET, ACTION_SLASH_BEAT, 160, 190, 0},
    {1.0f, 15, 22, ACTION_HEART_THROUGH, ACTION_SOUND_SPEED, 137, 80, 0},
    {0.7f, 18, 18, ACTION_HOLY_WIND, ACTION_LAST_GREAVE, 180, 80, 4},
    {1.0f, 24, 19, ACTION_ICE_TROUBLE, ACTION_FROZE_SEAL, 180, 187, 3},
    {1.5f, 27, 18, ACTION_DRAGON_TAIL, ACTION_THOTH_HERMES, 230, 190, 2},
    {1.5f, 25, 25, ACTION_AUTO_COMBO, ACTION_AUTO_COMBO, 80, 80, 4},
    {1.7f, 30, 20, ACTION_IDUAL_SONG, ACTION_BLUE_IMPACT, 180, 187, 2},
};

void file_box(const char* text) { host::message_box(text, "", host::MB_TOPMOST); }

// One write of the whole buffer; a short write fails it.
bool write_whole(host::File* file, const void* data, std::size_t size) {
  std::size_t moved = 0;
  return host::write_file(file, data, size, &moved) && moved == size;
}

// The cut-out layer is shown from the start in these rooms (in 27 and 39 it is the closed gate).
constexpr std::int32_t ROOMS_WITH_CUTOUT[] = {1, 2, 3, 4, 7, 8, 10, 11, 12, 13, 27, 39};

}  // namespace

// Run this before any object is created: a pointer cleared here while its object lives can no
// longer be released. The nulls matter later, as code such as free_list takes null to mean that
// there is nothing to free.
void init_game_tables() {
  for (OverlayPicture& picture : g_overlay_pictures) picture.surface = nullptr;
  for (FaceSet* set : {&g_walk_faces, &g_camera_faces}) set->floors = set->walls = set->ceilings = nullptr;
  g_event_frame = g_event_shadow_frame = nullptr;
  g_event_animation = g_event_shadow_animation = nullptr;
  // Every actor slot gets the same defaults and starts inactive; start_new_game later restores
  // them for slot 0 alone.
  for (int k = 0; k < ACTOR_COUNT; ++k) {
    Actor& a = g_actors[k];
    a.frame = nullptr;
    a.anim_set = nullptr;
    a.right_weapon_frame = a.left_weapon_frame = a.third_weapon_frame = nullptr;
    a.map_icon_frame = nullptr;
    a.map_icon_mesh = nullptr;
    a.max_hp = a.hp = START_HP;
    a.speed = START_SPEED;
    a.radius = START_RADIUS;
    a.gravity = START_GRAVITY;
    a.active = 0;
    g_shadow_models[k] = ShadowModel{nullptr, nullptr};
  }
  std::fill(std::begin(g_sword_meshes), std::end(g_sword_meshes), nullptr);
  std::fill(std::begin(g_magic_meshes), std::end(g_magic_meshes), nullptr);
  std::fill(std::begin(g_item_meshes), std::end(g_item_meshes), nullptr);
  for (EffectSlot& slot : g_effect_slots) {
    slot.frame = nullptr;
    slot.elements = nullptr;
  }
  g_ring_hub_frame = g_ring_frame = nullptr;
  g_right_hand_frame = g_left_hand_frame = nullptr;
  g_model_sword_right = g_model_sword_left = nullptr;
  std::fill(std::begin(g_ring_marker_frames), std::end(g_ring_marker_frames), nullptr);
  std::fill(std::begin(g_ring_marker_meshes), std::end(g_ring_marker_meshes), nullptr);
  std::fill(std::begin(g_ring_slot_frames), std::end(g_ring_slot_frames), nullptr);
  build_sword_table();
}

// The table in memory is filled before the file is opened, so attacks have their data even when
// the write fails. Nothing is read back: the values come from SWORD_ROWS, and the file receives 8
// × 32 = 256 bytes.
bool build_sword_table() {
  std::copy(std::begin(SWORD_ROWS), std::end(SWORD_ROWS), g_sword_table);
  host::File* file = host::open_always(SWORD_FILE, host::Access::WRITE);
  if (!file) return false;
  const bool written = write_whole(file, g_sword_table, sizeof g_sword_table);
  host::close_file(file);
  return written;
}

void read_item_image(const void* data, std::size_t size, ItemData& item) {
  // The smaller size bounds the copy on both sides. With 40 bytes, ten integers are replaced, the
  // eight sword flags and the first two magic flags, and the rest of the item keeps its values.
  std::memcpy(&item, data, std::min(size, sizeof item));
  // The combo slot and the ring codes index tables: a value out of their range means nothing.
  if (item.combo_slot < 0 || item.combo_slot >= COMBO_SLOT_COUNT) item.combo_slot = 0;
  for (std::int32_t& code : item.ring_items)
    if (code < 0 || code > LAST_ITEM_CODE) code = 0;
}

bool read_item_file() {
  host::File* file = host::open_always(ITEM_FILE, host::Access::READ);
  // Reading into a local image means a failed read leaves g_item_data as it was. The byte count is
  // passed on, so the zeros of a partly filled image are not copied over.
  ItemData image{};
  std::size_t moved = 0;
  const bool read = file && host::read_file(file, &image, sizeof image, &moved);
  host::close_file(file);
  if (!read) {
    file_box("読み込み失敗");
    return false;
  }
  read_item_image(&image, moved, g_item_data);
  return true;
}

// Everything that does not depend on the save file is reset first, so a failed read still leaves a
// playable start, though with combo slot 0 and the combo files not read.
void start_new_game() {
  clear_room();
  reset_item_ring();
  Actor& hero = g_actors[0];
  hero.max_hp = hero.hp = START_HP;
  g_hit_counter_request = HIT_COUNTER_HIDE;
  g_room_cell = g_prev_room_cell = CELL_START;
  hero.speed = START_SPEED;
  hero.radius = START_RADIUS;
  g_camera.min_distance = 8.0;
  g_camera.min_height = 3.0;
  reset_pickups();  // both slots, and the animation counters: the gate key rises again in a later game
  g_first_person = 0;
  g_clear_item_unlocked = 0;
  g_clear_time_ms = 0;
  g_game_start_ms = 0;
  g_kill_count = 0;
  g_combo_record_state = 0;
  g_combo_menu_page = 0;
  g_combo_slot = 0;
  g_combo_play_state = 0;
  g_hit_count = 0;
  g_hit_damage = 0;
  g_ring_type = 0;
  g_ring_state = 0;
  // The wipe must come before the cut-out flags, which it would clear. Both must be done before a
  // map loads, because load_cutout_layer takes the layer's height from these flags.
  for (RoomState& room : g_room_states) room = RoomState{};
  for (std::int32_t room : ROOMS_WITH_CUTOUT) g_room_states[room].cutout_shown = 1;
  // This hides the fade quad too, so black left by a finished fade-out goes away until screen_fade
  // shows the quad again.
  for (HudQuad& quad : g_hud_quads) quad.visible = 0;
  equip_sword(0, 0);
  equip_sword(1, 1);

  if (!read_item_file()) return;
  // The record just read may name other swords, so the hands are put back to ids 0 and 1, the two
  // equipped above. Ownership flags and the selected magic stay as saved.
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 1;
  for (std::int32_t& code : g_item_data.ring_items)
    if (code == ITEM_CODE_SPIRAL_KEY) code = 0;  // a saved key never carries into a new game
  // Replaces the 0 set earlier; read_item_image has already forced the value into the range of
  // slots.
  g_combo_slot = g_item_data.combo_slot;
  read_combo_files();
}

// Writes the 96 bytes that read_item_image takes back in. A short write counts as a failure, which
// the player sees as a message but the caller is not told.
void save_item_data() {
  host::File* file = host::open_always(ITEM_FILE, host::Access::WRITE);
  const bool written = file && write_whole(file, &g_item_data, sizeof g_item_data);
  host::close_file(file);
  if (!written) file_box("書き込み失敗");
}
