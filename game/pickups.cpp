/*
 * A slot is filled by place_pickup and emptied by clear_pickups. In between, update_pickups tests
 * the hero's distance while the phase is 0 and plays the fade while it is 1. Taking a pickup
 * writes the gain into g_item_data and marks the current room's state at once, before the
 * animation has run. Kind, id and phase are parallel arrays indexed by slot, and the meshes come
 * from shared tables, so a tint has to be undone when an animation ends. raise_used_item borrows
 * slot 1 and its frame but counts its ticks separately.
 */
#include "game/pickups.h"

#include <cmath>

#include "front/combo_files.h"
#include "game/actor.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "host/scene/scene.h"
#include "platform/scene_frames.h"
#include "platform/sound.h"

std::int32_t g_pickup_kinds[PICKUP_COUNT] = {};
std::int32_t g_pickup_ids[PICKUP_COUNT] = {};
std::int32_t g_pickup_phases[PICKUP_COUNT] = {};
std::int32_t g_pickup_anim_tick = 0;
std::int32_t g_used_item_anim_tick = 0;

namespace {

constexpr double PICKUP_REACH = 1.0;
constexpr double PICKUP_RISE = 0.03;
constexpr double PICKUP_TURN = 0.0872664600610733;  // 5 degrees a tick
constexpr int PICKUP_ANIM_TICKS = 99;                // the animation ends once its counter passes this
constexpr std::uint32_t PICKUP_FADING = 0x7FFFFFFF;  // white at half opacity
constexpr std::uint32_t PICKUP_SOLID = 0xFFFFFFFF;
constexpr int RING_ITEM_SLOTS = 8;

// An unknown kind or an id outside its table gives nullptr, which the callers take as nothing to
// attach, detach or tint; the slot's other work goes on.
host::MeshBuilder* mesh_of(std::int32_t kind, std::int32_t id) {
  switch (kind) {
    case PICKUP_SWORD: return id >= 0 && id < SWORD_MESH_COUNT ? g_sword_meshes[id] : nullptr;
    case PICKUP_MAGIC: return id >= 0 && id < MAGIC_MESH_COUNT ? g_magic_meshes[id] : nullptr;
    case PICKUP_ITEM: return id >= 0 && id < ITEM_MESH_COUNT ? g_item_meshes[id] : nullptr;
    default: return nullptr;
  }
}

host::MeshBuilder* item_mesh(std::int32_t id) { return mesh_of(PICKUP_ITEM, id); }

// Out of sight above the room, not turning.
void park(host::Frame* frame) {
  frame->set_position(g_scene_frame, {0, 100, 0});
  // Angle 0 replaces the turn that rise_and_turn gave the frame.
  frame->set_rotation(frame, {0, 1, 0}, 0);
}

// The mesh's faces blended at `argb` and lit by the emissive grey f.
void tint(host::MeshBuilder* mesh, std::uint32_t argb, float f) {
  if (mesh == nullptr) return;
  mesh->set_color(argb);
  for (int i = 0; i < mesh->get_face_count(); ++i) mesh->get_face(i)->get_material()->set_emissive({f, f, f});
}

// One tick of the rise and spin: a sword rises and turns along its own z axis (it stands on it),
// everything else along its own y axis.
void rise_and_turn(host::Frame* frame, bool along_z) {
  // The axis matches the orientation from place_pickup: a sword's own z axis points up in the
  // scene, as does the y axis of everything else, so both kinds rise.
  const host::Vector axis = along_z ? host::Vector{0, 0, 1} : host::Vector{0, 1, 0};
  const float rise = static_cast<float>(PICKUP_RISE);
  // The frame is its own reference here, so the offset adds to where it already is: 100 ticks lift
  // it by 3 units.
  frame->set_position(frame, along_z ? host::Vector{0, 0, rise} : host::Vector{0, rise, 0});
  frame->set_rotation(frame, axis, static_cast<float>(PICKUP_TURN));
}

// Tick 1 gives 0.99, tick 50 gives 0.5 and tick 100 gives 0, so the glow is gone just as the
// animation ends.
float fade_level(std::int32_t tick) { return static_cast<float>(1 - 0.01 * tick); }

// Room ids start at 1 and index g_room_states directly, up to and including ROOM_COUNT. A cell off
// the grid or without a valid room gives nullptr.
RoomState* current_room_state() {
  if (g_room_cell < 0 || g_room_cell >= ROOM_GRID_CELLS) return nullptr;
  const int room_id = g_room_grid[g_room_cell];
  if (room_id < 1 || room_id > ROOM_COUNT) return nullptr;
  return &g_room_states[room_id];
}

// The hero within reach of a standing pickup takes it, when there is room for it.
void test_collection(int slot) {
  host::Frame* frame = g_pickup_frames[slot];
  host::Vector p;
  frame->get_position(g_scene_frame, p);
  const D3DVECTOR& h = g_actors[0].position;
  const std::int32_t kind = g_pickup_kinds[slot];
  const std::int32_t id = g_pickup_ids[slot];
  const float dx = h.x - p.x;
  // For a sword of length 0.9 whose frame is at height 2.3, a hero at height 0.5 has dy = -1.8,
  // and adding 2 × 0.9 brings it to 0.
  float dy = h.y - p.y;
  const float dz = h.z - p.z;
  // An upright sword is measured from its point, twice its length below its frame.
  if (kind == PICKUP_SWORD && id >= 0 && id < SWORD_TABLE_ROWS) dy = static_cast<float>(dy + 2.0 * g_sword_table[id].length);
  if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < PICKUP_REACH)) return;
  if (kind == PICKUP_SWORD) {
    // The id is checked before it indexes the ownership table; a sword with a bad id just stays
    // standing.
    if (id < 0 || id >= SWORD_TABLE_ROWS) return;
    g_item_data.sword_owned[id] = 1;
  } else if (kind == PICKUP_MAGIC) {
    if (id < 0 || id >= MAGIC_MESH_COUNT) return;
    g_item_data.magic_owned[id] = 1;
  } else {
    // The first zero entry is the free one. Entries hold id + 1 because id 0, the green herb,
    // would otherwise look like an empty slot.
    int free = 0;
    while (free < RING_ITEM_SLOTS && g_item_data.ring_items[free] != 0) ++free;
    // Leaving before the phase changes keeps the item standing, so it is tested again next tick
    // and can be taken once a ring slot is free.
    if (free == RING_ITEM_SLOTS) return;  // a full ring: the item stays where it lies
    g_item_data.ring_items[free] = id + 1;
  }
  play_sound(SOUND_ITEM);
  g_pickup_phases[slot] = 1;
  // The mark is set on collection, not at the end of the fade, so it already holds if the
  // animation is cut short.
  if (RoomState* room = current_room_state()) room->pickup_taken[slot] = 1;
}

// One tick of the collect animation; true when it ended in this tick.
bool animate_collection(int slot) {
  host::Frame* frame = g_pickup_frames[slot];
  host::MeshBuilder* mesh = mesh_of(g_pickup_kinds[slot], g_pickup_ids[slot]);
  g_pickup_anim_tick += 1;
  rise_and_turn(frame, g_pickup_kinds[slot] == PICKUP_SWORD);
  tint(mesh, PICKUP_FADING, fade_level(g_pickup_anim_tick));
  // Ticks 1 to 99 return false; tick 100 draws the last, dark step and then falls through to the
  // clean-up.
  if (g_pickup_anim_tick <= PICKUP_ANIM_TICKS) return false;
  // Kind and id are kept so that clear_pickups can still find the mesh to detach. The slot
  // therefore goes on being tested, and the parked height of 100 is what keeps it out of reach.
  g_pickup_phases[slot] = 0;
  g_pickup_anim_tick = 0;
  park(frame);
  // The mesh belongs to a shared table, so without this the next pickup using it would appear
  // faded.
  tint(mesh, PICKUP_SOLID, 1);
  return true;
}

}  // namespace

void clear_pickups() {
  for (int slot = 0; slot < PICKUP_COUNT; ++slot) {
    host::Frame* frame = g_pickup_frames[slot];
    if (frame == nullptr) continue;
    // The mesh is looked up from the old kind and id, so it must be detached before the two are
    // zeroed below.
    if (host::MeshBuilder* mesh = mesh_of(g_pickup_kinds[slot], g_pickup_ids[slot])) frame->delete_visual(mesh);
    g_pickup_kinds[slot] = PICKUP_NONE;
    g_pickup_ids[slot] = 0;
    park(frame);
  }
}

// An earlier mesh is not detached here, so a filled slot has to go through clear_pickups first or
// the frame would carry both visuals.
void place_pickup(std::int32_t slot, std::int32_t kind, std::int32_t id, float x, float y, float z) {
  if (slot < 0 || slot >= PICKUP_COUNT || g_pickup_frames[slot] == nullptr) return;
  host::Frame* frame = g_pickup_frames[slot];
  g_pickup_kinds[slot] = kind;
  g_pickup_ids[slot] = id;
  if (host::MeshBuilder* mesh = mesh_of(kind, id)) frame->add_visual(mesh);
  frame->set_position(g_scene_frame, {x, y, z});
  if (kind == PICKUP_SWORD)
    frame->set_orientation(g_scene_frame, {0, 1, 0}, {0, 0, 1});  // on its point, its z axis up
  else
    frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
}

// Only the numbers are reset; frames and visuals are untouched. Once the kind is 0, clear_pickups
// can no longer find an attached mesh, so filled slots must be cleared before this runs.
void reset_pickups() {
  for (int slot = 0; slot < PICKUP_COUNT; ++slot) {
    g_pickup_kinds[slot] = PICKUP_NONE;
    g_pickup_ids[slot] = 0;
    g_pickup_phases[slot] = 0;
  }
  g_pickup_anim_tick = 0;
  g_used_item_anim_tick = 0;
}

void update_pickups() {
  for (int slot = 0; slot < PICKUP_COUNT; ++slot) {
    if (g_pickup_kinds[slot] <= PICKUP_NONE || g_pickup_frames[slot] == nullptr) continue;
    // The phase is read again right after this test, so a pickup taken now plays its first
    // animation tick in the same call.
    if (g_pickup_phases[slot] == 0) test_collection(slot);
    // The first animation to end ends the tick's pickup work.
    if (g_pickup_phases[slot] == 1 && animate_collection(slot)) return;
  }
}

void apply_pending_item() {
  Actor& hero = g_actors[0];
  // The cases are item codes, id + 1. A code without a case, such as the wind bible's, has no
  // effect here and is simply cleared at the end.
  switch (g_item_data.pending_item) {
    case ITEM_GREEN_HERB + 1:
    case ITEM_RED_HERB + 1:
      hero.hp += g_item_data.pending_item == ITEM_GREEN_HERB + 1 ? 30 : 50;
      // Healing stops at the maximum: a green herb at 80 of 100 HP gives 110, cut back to 100.
      if (hero.hp > hero.max_hp) hero.hp = hero.max_hp;
      g_effect_slots[EFFECT_HEAL_SPARKLES].state = EFFECT_STATE_START;
      break;
    case ITEM_ICE_BIBLE + 1:
      for (int row = 0; row < 4; ++row) g_effect_slots[EFFECT_ICE_CRYSTALS + row].state = EFFECT_STATE_START;
      break;
    case ITEM_THUNDER_BIBLE + 1:
      g_effect_slots[EFFECT_JUDGE_LIGHT].state = EFFECT_STATE_START;
      break;
    case ITEM_MEMORY_STONE + 1:
      play_sound(SOUND_CURSOR);
      // Cleared before save_item_data, so the item data holds no outstanding use of the stone when
      // that call runs.
      g_item_data.pending_item = 0;
      g_item_data.combo_slot = g_combo_slot;
      save_item_data();
      break;
    default:
      break;
  }
  g_item_data.pending_item = 0;
}

// The argument is not read: the mesh tinted is the one named by slot 1's id, so the slot must hold
// the item beforehand.
void raise_used_item(std::int32_t) {
  host::Frame* frame = g_pickup_frames[1];
  if (frame == nullptr) return;
  // Counter 0 means idle. The first call only places the item 1.8 above the hero's frame; the
  // following 99 calls raise and fade it.
  if (g_used_item_anim_tick == 0) {
    g_used_item_anim_tick = 1;
    g_pickup_phases[1] = 1;
    frame->set_position(g_actors[0].frame, {0, 1.8, 0});
    return;
  }
  host::MeshBuilder* mesh = item_mesh(g_pickup_ids[1]);
  g_used_item_anim_tick += 1;
  rise_and_turn(frame, false);
  tint(mesh, PICKUP_FADING, fade_level(g_used_item_anim_tick));
  if (g_used_item_anim_tick <= PICKUP_ANIM_TICKS) return;
  // Back to idle, so a further call would start a new rise from the hero.
  g_used_item_anim_tick = 0;
  g_pickup_phases[1] = 0;
  park(frame);
  tint(mesh, PICKUP_SOLID, 1);
}
