/*
 * Builds the scene objects the game keeps at hand and releases them again: the hero with its
 * shadow, the ring and its markers, the sword, magic and item meshes, and the pickup frames.
 * Everything is held in globals, which the release functions clear as they go. Creation runs in a
 * fixed order, because later steps hang objects on frames made by earlier ones. The hero's hand
 * and head frames are found by generated names, so the order in which models are named matters
 * too.
 */
#include "game/game_objects.h"

#include <cstdio>

#include "game/effects.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/resources.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"

// Indexed by actor slot; create_shadow fills an entry only when the shadow type is SHADOW_MODEL.
ShadowModel g_shadow_models[ACTOR_COUNT];
host::Frame* g_hero_head_frame = nullptr;
host::Frame* g_right_hand_frame = nullptr;
host::Frame* g_left_hand_frame = nullptr;
host::Visual* g_model_sword_right = nullptr;
host::Visual* g_model_sword_left = nullptr;
host::Frame* g_ring_frame = nullptr;
host::Frame* g_ring_hub_frame = nullptr;
host::Frame* g_ring_slot_frames[RING_SLOT_COUNT] = {};
host::Frame* g_ring_marker_frames[RING_MARKER_COUNT] = {};
host::MeshBuilder* g_ring_marker_meshes[RING_MARKER_COUNT] = {};
host::MeshBuilder* g_sword_meshes[SWORD_MESH_COUNT] = {};
host::MeshBuilder* g_magic_meshes[MAGIC_MESH_COUNT] = {};
host::MeshBuilder* g_item_meshes[ITEM_MESH_COUNT] = {};
host::Frame* g_pickup_frames[PICKUP_SLOT_COUNT] = {};
// Runs on from model to model so that generated names do not repeat. It must be 0 when create_hero
// names the hero, or the lookups by number there find other frames or none.
std::int32_t g_animation_frame_counter = 0;

// The row width of 21 is part of load_mesh_table's parameter type, so all three mesh tables must
// share it, and a path may have at most 20 characters.
const char g_sword_mesh_files[SWORD_MESH_COUNT][21] = {
    "obj/sword/sword_0", "obj/sword/sword_1", "obj/sword/sword_2", "obj/sword/sword_3",
    "obj/sword/sword_4", "obj/sword/sword_5", "obj/sword/sword_6", "obj/sword/sword_7",
};
const char g_magic_mesh_files[MAGIC_MESH_COUNT][21] = {"obj/magic/Magic_1", "obj/magic/Magic_2", "obj/magic/Magic_3"};
// The thunder and the wind bible share one file: two builders loaded from it.
const char g_item_mesh_files[ITEM_MESH_COUNT][21] = {
    "obj/item/leaf", "obj/item/leaf2", "obj/item/book", "obj/item/book2", "obj/item/book2", "obj/item/dia", "obj/item/key",
};
// The row is the `model` argument of create_shadow. Row 0 is the hero's; the rest follow the same
// order as the kinds in the enemy attack table.
const char g_shadow_model_files[SHADOW_MODEL_FILE_COUNT][32] = {
    "obj/shadow/KV",     "obj/shadow/Zombie",  "obj/shadow/Dullahan", "obj/shadow/Death",  "obj/shadow/Death2",
    "obj/shadow/knight", "obj/shadow/knight2", "obj/shadow/minotaur", "obj/shadow/hunter",
};

namespace {

constexpr const char* HERO_MODEL = "obj/chr/KV";
constexpr const char* HERO_ICON = "obj/chr/Icon_hero";
constexpr const char* RING_MARKER_FILES[RING_MARKER_COUNT] = {"obj/etc/Star", "obj/etc/star_R", "obj/etc/star_L"};
constexpr host::Vector ORIGIN{0, 0, 0};
constexpr host::Vector AHEAD{0, 0, 1};
constexpr host::Vector BEHIND{0, 0, -1};
constexpr host::Vector UP{0, 1, 0};
constexpr host::Vector PARKED{0, 100, 0};  // out of sight above the world

// A step with a message: everything made so far goes first, then the box.
bool creation_failed(const char* text) {
  release_all();
  host::message_box(text, "警告", host::MB_TOPMOST);
  return false;
}

// A frame under `parent`, at `position` facing +z in the parent's space.
host::Frame* create_placed_frame(host::Frame* parent, host::Vector position) {
  // The new frame is already a child of `parent`, so a failure further on has to detach it as well
  // as drop the reference; otherwise the parent would keep a half-placed frame.
  host::Frame* frame = host::create_frame(parent);
  if (!frame) return nullptr;
  if (!frame->set_position(parent, position) || !frame->set_orientation(parent, AHEAD, UP)) {
    parent->delete_child(frame);
    frame->release();
    return nullptr;
  }
  return frame;
}

bool load_mesh_table(host::MeshBuilder** meshes, const char (*files)[21], int count) {
  for (int i = 0; i < count; ++i) {
    // Clearing the old entry first allows a table to be loaded again. The builder is stored before
    // its file is loaded, so one that fails to load stays in the table, where
    // release_object_meshes can reach it.
    host::release_and_clear(meshes[i]);
    meshes[i] = host::create_mesh_builder();
    if (!meshes[i] || !meshes[i]->load(files[i])) return false;
    meshes[i]->set_perspective(true);
  }
  return true;
}

// A frame is taken from whatever holds it before its reference goes.
void release_frame(host::Frame*& frame) {
  if (frame == nullptr) return;
  if (host::Frame* parent = frame->get_parent()) parent->delete_child(frame);
  host::release_and_clear(frame);
}

// N is deduced from the array itself, so the loop covers the whole array even if its count
// constant changes; a plain pointer would not compile.
template <class T, int N>
void release_all_of(T* (&objects)[N]) {
  for (T*& object : objects) host::release_and_clear(object);
}

template <int N>
void release_frames(host::Frame* (&frames)[N]) {
  for (host::Frame*& frame : frames) release_frame(frame);
}

}  // namespace

// Steps that report through creation_failed have released everything by the time they return
// false. The bare false returns, for the sword visuals and pickup frames, show no box and release
// nothing themselves.
bool create_game_objects() {
  if (!load_all_textures()) return creation_failed("テクスチャーの読みこみに失敗しました。");
  if (!load_overlay_pictures()) return creation_failed("ＢＭＰの読みこみに失敗しました。");
  if (!create_resident_effects()) return creation_failed("エフェクトの作成に失敗しました。");
  if (!create_hero()) return creation_failed("キャラの作成に失敗しました。");
  if (!create_ring_frames()) return creation_failed("リングの作成に失敗しました。");
  if (!load_sword_meshes()) return creation_failed("剣の作成に失敗しました。");
  // Needs both create_hero, which finds the hands and strips the model's built-in swords, and the
  // sword meshes. The item data's sword numbers index the mesh table directly, so they must lie
  // below SWORD_MESH_COUNT.
  if (!g_right_hand_frame->add_visual(g_sword_meshes[g_item_data.right_sword])) return false;
  if (!g_left_hand_frame->add_visual(g_sword_meshes[g_item_data.left_sword])) return false;
  if (!load_magic_meshes()) return creation_failed("魔法の作成に失敗しました。");
  if (!load_item_meshes()) return creation_failed("アイテムの作成に失敗しました。");
  init_hud_quads();
  if (!create_map_frames()) return creation_failed("マップの作成に失敗しました。");
  for (host::Frame*& frame : g_pickup_frames)
    if (!(frame = host::create_frame(g_stage_frame))) return false;
  return true;
}

bool create_hero() {
  Actor& hero = g_actors[0];
  if (!(hero.frame = host::create_frame(g_stage_frame))) return false;
  if (!(hero.anim_set = host::create_animation_set())) return false;
  if (!hero.anim_set->load(HERO_MODEL, hero.frame)) return false;
  // Has to come before create_shadow, which names its own model with the same counter; the other
  // way round the hero's numbers would start after the shadow's.
  name_animation_frames(hero.frame);
  if (!hero.frame->set_position(g_scene_frame, ORIGIN)) return false;
  if (!hero.frame->set_orientation(g_scene_frame, AHEAD, UP)) return false;
  if (!hero.frame->get_position(g_scene_frame, hero.position)) return false;
  // Starting both positions equal means the first comparison between them sees no movement.
  hero.previous_position = hero.position;

  if (!(hero.map_icon_frame = host::create_frame(g_stage_frame))) return false;
  if (!(hero.map_icon_mesh = host::create_mesh_builder())) return false;
  if (!hero.map_icon_mesh->load(HERO_ICON)) return false;
  if (!hero.map_icon_frame->add_visual(hero.map_icon_mesh)) return false;
  // The result is not checked, so a shadow that cannot be made does not stop the hero's creation.
  create_shadow(0, 0);
  hero.slot = 0;
  hero.active = 1;

  // These names hold because the hero is the first model named in a run.
  if (!(g_hero_head_frame = host::find_frame("AnimationFrame 0"))) return false;
  if (!(g_right_hand_frame = host::find_frame("AnimationFrame 1"))) return false;
  if (!(g_left_hand_frame = host::find_frame("AnimationFrame 4"))) return false;
  if (!(g_model_sword_right = host::find_mesh_builder("Mesh13_sword_0"))) return false;
  if (!(g_model_sword_left = host::find_mesh_builder("Mesh14_sword_1"))) return false;

  // `weapon` is a reference to the actor's field, so assigning through it in the loop below stores
  // the new frame in the hero itself.
  struct Hand {
    host::Frame*& weapon;
    host::Frame* hand;
  };
  for (const Hand& h : {Hand{hero.right_weapon_frame, g_right_hand_frame}, Hand{hero.left_weapon_frame, g_left_hand_frame}}) {
    if (!(h.weapon = host::create_frame(g_scene_frame))) return false;
    // Moves the frame from the scene to the hand. The reference from create_frame is still held,
    // so the frame survives the moment when it has no parent.
    g_scene_frame->delete_child(h.weapon);
    h.hand->add_child(h.weapon);
    if (!h.weapon->set_position(h.hand, BEHIND)) return false;
  }
  // Only the visual is taken off the hand; the global keeps its reference until
  // release_ring_and_hand_frames.
  if (!g_right_hand_frame->delete_visual(g_model_sword_right)) return false;
  return g_left_hand_frame->delete_visual(g_model_sword_left);
}

// Numbers children before their parent: a root with children A and C, where A has a child B, gives
// B 0, A 1, C 2 and the root 3. The numbers thus depend on the model's hierarchy, and changing
// either the model or this order breaks the lookups in create_hero.
void name_animation_frames(host::Frame* frame) {
  host::FrameArray* children = frame->get_children();
  for (std::size_t i = 0; i < children->get_size(); ++i) name_animation_frames(children->get_element(i));
  children->release();
  char name[32];
  std::snprintf(name, sizeof name, "AnimationFrame %d", static_cast<int>(g_animation_frame_counter));
  frame->set_name(name);
  ++g_animation_frame_counter;
}

bool create_ring_frames() {
  if (!(g_ring_frame = create_placed_frame(g_stage_frame, PARKED))) return false;
  // Parked relative to the ring, which is itself parked, so the hub starts 200 above the stage's
  // origin. The slot frames hang from the hub and follow it, while the markers hang from the stage
  // and must be moved separately.
  if (!(g_ring_hub_frame = create_placed_frame(g_ring_frame, PARKED))) return false;
  for (host::Frame*& slot : g_ring_slot_frames)
    if (!(slot = host::create_frame(g_ring_hub_frame))) return false;
  for (int m = 0; m < RING_MARKER_COUNT; ++m) {
    if (!(g_ring_marker_frames[m] = create_placed_frame(g_stage_frame, PARKED))) return false;
    if (!(g_ring_marker_meshes[m] = host::create_mesh_builder())) return false;
    if (!g_ring_marker_meshes[m]->load(RING_MARKER_FILES[m])) return false;
    g_ring_marker_meshes[m]->set_perspective(true);
    if (!g_ring_marker_frames[m]->add_visual(g_ring_marker_meshes[m])) return false;
  }
  return true;
}

bool load_sword_meshes() { return load_mesh_table(g_sword_meshes, g_sword_mesh_files, SWORD_MESH_COUNT); }
bool load_magic_meshes() { return load_mesh_table(g_magic_meshes, g_magic_mesh_files, MAGIC_MESH_COUNT); }
bool load_item_meshes() { return load_mesh_table(g_item_meshes, g_item_mesh_files, ITEM_MESH_COUNT); }

// A blob shadow only starts the effect slot belonging to the actor, and a type that is neither
// blob nor model counts as success with nothing made. For a model, the actor's frame must already
// exist, and the slot should hold no earlier shadow, since its pointers are overwritten.
bool create_shadow(std::int32_t slot, std::int32_t model) {
  if (g_shadow_type == SHADOW_BLOB) {
    g_effect_slots[EFFECT_SHADOW + slot].state = EFFECT_STATE_START;
    return true;
  }
  if (g_shadow_type != SHADOW_MODEL) return true;
  ShadowModel& shadow = g_shadow_models[slot];
  host::Frame* body = g_actors[slot].frame;
  if (!(shadow.frame = host::create_frame(g_stage_frame))) return false;
  if (!(shadow.anim_set = host::create_animation_set())) return false;
  if (!shadow.anim_set->load(g_shadow_model_files[model], shadow.frame)) return false;
  name_animation_frames(shadow.frame);
  // Placed in the body's space, at its origin and facing the opposite way, but parented to the
  // stage. It therefore does not follow the body by itself and needs placing again when the body
  // moves.
  if (!shadow.frame->set_orientation(body, BEHIND, UP)) return false;
  return shadow.frame->set_position(body, ORIGIN);
}

void release_object_meshes() {
  release_all_of(g_sword_meshes);
  release_all_of(g_magic_meshes);
  release_all_of(g_item_meshes);
}

// Ring frames go from the inside out, slots, then hub, then ring, so each is detached while its
// parent is still held.
void release_ring_and_hand_frames() {
  release_frames(g_ring_slot_frames);
  host::release_and_clear(g_model_sword_right);
  host::release_and_clear(g_model_sword_left);
  release_frame(g_right_hand_frame);
  release_frame(g_left_hand_frame);
  release_frame(g_hero_head_frame);
  release_frames(g_pickup_frames);
  release_all_of(g_ring_marker_meshes);
  release_frames(g_ring_marker_frames);
  release_frame(g_ring_hub_frame);
  release_frame(g_ring_frame);
}

// release_frame skips null, so this also handles a hero whose creation stopped halfway, and the
// third weapon frame, which create_hero does not set.
void release_hero() {
  Actor& hero = g_actors[0];
  release_frame(hero.left_weapon_frame);
  release_frame(hero.right_weapon_frame);
  release_frame(hero.third_weapon_frame);
  host::release_and_clear(hero.map_icon_mesh);
  release_frame(hero.map_icon_frame);
  host::release_and_clear(hero.anim_set);
  release_frame(hero.frame);
}

void release_hero_shadow_model() {
  // Tests the current setting, not the one in force when the shadow was made, so a change of
  // shadow type must come after this release or the model stays behind.
  if (g_shadow_type != SHADOW_MODEL) return;
  host::release_and_clear(g_shadow_models[0].anim_set);
  release_frame(g_shadow_models[0].frame);
}
