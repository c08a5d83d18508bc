// The rooms' maps: up to seven meshes per map id (visual, walk and camera collision, two light
// maps, the cut-out layer, the mini-map) on the map frames, and the two collision face sets
// sorted into floors, walls and ceilings.
#pragma once

#include <cstdint>

namespace host {
class Face;
}

enum : std::int32_t {
  MAP_LAYER_VISUAL = 0,
  MAP_LAYER_WALK = 1,
  MAP_LAYER_CAMERA = 2,
  MAP_LAYER_LIGHT_A = 3,
  MAP_LAYER_LIGHT_M = 4,
  MAP_LAYER_CUTOUT = 5,
  MAP_LAYER_MINI_MAP = 6,
  MAP_LAYER_COUNT = 7,
};

constexpr int MAP_COUNT = 50;           // map id = room id - 1
constexpr int MAP_PRACTICE = 49;
constexpr int MAP_FILE_NAME_SIZE = 32;  // zero-terminated

struct MapFileTable {
  char name[MAP_LAYER_COUNT][MAP_COUNT][MAP_FILE_NAME_SIZE];
};
extern const MapFileTable g_map_files;  // object files, without extension, by layer and map id

enum : std::int32_t { COLLISION_WALK_MESH = 0, COLLISION_CAMERA_MESH = 1 };

// The faces of one collision mesh by the y of their normal: floors above 0.5, ceilings below
// -0.5, walls between (both ends included). Each list holds one reference per face, in the
// mesh's face order; a list of count 0 has no array.
struct FaceSet {
  host::Face** floors;
  host::Face** ceilings;
  host::Face** walls;
  std::int32_t floor_count;
  std::int32_t wall_count;
  std::int32_t ceiling_count;
};

extern FaceSet g_walk_faces;    // the actors collide with these
extern FaceSet g_camera_faces;  // the follow camera collides with these

bool create_map_frames();                 // the map, cut-out, mini-map and (light maps on) light-map frames
bool load_map(std::int32_t map_id);       // every layer of the map; false for an id outside 0..49
bool load_light_map_layers(std::int32_t map_id);
bool load_cutout_layer(std::int32_t map_id);
// Sorts the faces of the walk (0) or camera (1) mesh into the set; false after its message.
bool register_collision_faces(FaceSet* set, std::int32_t selector);
bool allocate_face_lists(FaceSet* set);   // each list at its count; false when memory runs out
bool free_face_set(FaceSet* set);         // releases every face and list, pointers null; counts kept
