// The objects every game of a run shares, made once before the first game: the textures and HUD
// pictures, the resident effects, the hero with its named frames and swords, the item ring's
// frames, the sword, magic and item meshes, the HUD quads, the map frames and the pickup frames.
#pragma once

#include <cstdint>

#include "game/actor.h"

namespace host {
class Frame;
class MeshBuilder;
class AnimationSet;
class Visual;
}  // namespace host

constexpr int SWORD_MESH_COUNT = 8;
constexpr int MAGIC_MESH_COUNT = 3;
constexpr int ITEM_MESH_COUNT = 7;
constexpr int RING_SLOT_COUNT = 8;
constexpr int RING_MARKER_COUNT = 3;
constexpr int PICKUP_SLOT_COUNT = 2;
constexpr int SHADOW_MODEL_FILE_COUNT = 9;  // the hero, then one per enemy kind

// The flattened shadow copy of one actor's model (shadow option 2).
struct ShadowModel {
  host::Frame* frame;            // owned; a child of g_stage_frame
  host::AnimationSet* anim_set;  // owned; posed each tick at the actor's animation time
};
extern ShadowModel g_shadow_models[ACTOR_COUNT];

extern host::Frame* g_hero_head_frame;    // "AnimationFrame 0": the first-person eye point
extern host::Frame* g_right_hand_frame;   // "AnimationFrame 1": carries the X sword
extern host::Frame* g_left_hand_frame;    // "AnimationFrame 4": carries the Z sword
extern host::Visual* g_model_sword_right; // the model's own sword meshes, taken off the hands
extern host::Visual* g_model_sword_left;
extern host::Frame* g_ring_frame;         // root of the item ring, under the stage
extern host::Frame* g_ring_hub_frame;     // carries the slot frames
extern host::Frame* g_ring_slot_frames[RING_SLOT_COUNT];
extern host::Frame* g_ring_marker_frames[RING_MARKER_COUNT];    // selection, right hand, left hand
extern host::MeshBuilder* g_ring_marker_meshes[RING_MARKER_COUNT];
extern host::MeshBuilder* g_sword_meshes[SWORD_MESH_COUNT];   // by sword id
extern host::MeshBuilder* g_magic_meshes[MAGIC_MESH_COUNT];   // by magic id
extern host::MeshBuilder* g_item_meshes[ITEM_MESH_COUNT];     // by item id
extern host::Frame* g_pickup_frames[PICKUP_SLOT_COUNT];
extern std::int32_t g_animation_frame_counter;           // the next "AnimationFrame %d" number; never reset

extern const char g_sword_mesh_files[SWORD_MESH_COUNT][21];
extern const char g_magic_mesh_files[MAGIC_MESH_COUNT][21];
extern const char g_item_mesh_files[ITEM_MESH_COUNT][21];
extern const char g_shadow_model_files[SHADOW_MODEL_FILE_COUNT][32];  // 0 the hero, 1 + enemy kind

bool create_game_objects();  // every step in order; false after the first that fails (release_all and its box done)
bool create_hero();
bool create_ring_frames();
bool load_sword_meshes();
bool load_magic_meshes();
bool load_item_meshes();
// The actor's shadow for the shadow option: a blob shadow effect, a flattened copy of `model`
// (a row of g_shadow_model_files), or nothing.
bool create_shadow(std::int32_t slot, std::int32_t model);
// Names every frame of a model "AnimationFrame %d", children before their parent, numbered on
// from g_animation_frame_counter.
void name_animation_frames(host::Frame* frame);

// The shut-down's parts, in the order release_game_resources calls them; each releases only
// what exists and clears its pointers.
void release_object_meshes();       // the sword, magic and item meshes
void release_ring_and_hand_frames();// ring slots, model swords, hands, head, pickups, markers, hub, ring
void release_hero();                // weapon frames, icon, animation set, body frame
void release_hero_shadow_model();   // only with shadow option 2
