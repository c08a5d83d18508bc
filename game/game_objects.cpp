#include "game/game_objects.h"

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
std::int32_t g_animation_frame_counter = 0;

const char g_sword_mesh_files[SWORD_MESH_COUNT][21] = {
    "obj/sword/sword_0", "obj/sword/sword_1", "obj/sword/sword_2", "obj/sword/sword_3",
    "obj/sword/sword_4", "obj/sword/sword_5", "obj/sword/sword_6", "obj/sword/sword_7",
};
const char g_magic_mesh_files[MAGIC_MESH_COUNT][21] = {"obj/magic/Magic_1", "obj/magic/Magic_2", "obj/magic/Magic_3"};
// The thunder and the wind bible share one file: two builders loaded from it.
const char g_item_mesh_files[ITEM_MESH_COUNT][21] = {
    "obj/item/leaf", "obj/item/leaf2", "obj/item/book", "obj/item/book2", "obj/item/book2", "obj/item/dia", "obj/item/key",
};
const char g_shadow_model_files[SHADOW_MODEL_FILE_COUNT][32] = {
    "obj/shadow/KV",     "obj/shadow/Zombie",  "obj/shadow/Dullahan", "obj/shadow/Death",  "obj/shadow/Death2",
    "obj/shadow/knight", "obj/shadow/knight2", "obj/shadow/minotaur", "obj/shadow/hunter",
};
