/*
 * Loads the meshes of one map onto frames that stay for the whole stage, and sorts the collision
 * meshes into face lists. File names come from a table built once before main; create_map_frames
 * has to run before load_map, which swaps the old meshes for the new ones layer by layer. The walk
 * and camera meshes get no frame and serve only as the source of the face sets, which hold their
 * own references. The cut-out layer is placed last, at a height chosen by the room's state.
 */
#include "game/maps.h"

#include <cstdio>
#include <new>

#include "game/rooms.h"
#include "game/options.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/scene_frames.h"

namespace {

// The base name of each map: the town, the rooms, the cemetery, the garden, the practice room.
struct MapArea {
  const char* name;
  int first_map;
  int last_map;
};
// Both ends are inclusive and the ranges join without a gap from 0 to 48. A map in no range would
// leave write_base_name's buffer unwritten, so the ranges must go on covering every id but the
// practice room's.
constexpr MapArea MAP_AREAS[] = {
    {"town", 0, 13}, {"room", 14, 20}, {"cemetery", 21, 29}, {"garden", 30, 48},
};
constexpr int MAP_LIGHT_MAPS_OF_PRACTICE = 48;  // the practice room borrows the last garden's light maps
constexpr int MAP_TOWER_GATE = 38;
// These are map ids, one below the room ids. With the tower gate's 38 added, they match the rooms
// whose cut-out start_new_game marks as shown.
constexpr int MAPS_WITH_OWN_CUTOUT[] = {0, 1, 2, 3, 6, 7, 9, 10, 11, 12, 26};

// Numbers restart at 1 in each area: map 16 lies in the range from 14, so it becomes 16 - 14 + 1 =
// 3 and the name "obj/map/room03".
void write_base_name(char* out, int map) {
  if (map == MAP_PRACTICE) {
    std::snprintf(out, MAP_FILE_NAME_SIZE, "obj/map/P_map");
    return;
  }
  for (const MapArea& area : MAP_AREAS) {
    if (map >= area.first_map && map <= area.last_map) {
      std::snprintf(out, MAP_FILE_NAME_SIZE, "obj/map/%s%02d", area.name, map - area.first_map + 1);
      return;
    }
  }
}

// The longest name, such as "obj/map/cemetery09_a", takes 20 characters and its terminator, well
// within the 32 of the table; a longer one would be cut short without notice.
void write_layer_name(char* out, int map, const char* suffix) {
  char base[MAP_FILE_NAME_SIZE];
  write_base_name(base, map);
  std::snprintf(out, MAP_FILE_NAME_SIZE, "%s%s", base, suffix);
}

bool has_own_cutout(int map) {
  for (int m : MAPS_WITH_OWN_CUTOUT)
    if (m == map) return true;
  return false;
}

MapFileTable make_map_files() {
  MapFileTable t = {};
  for (int map = 0; map < MAP_COUNT; ++map) {
    const int light_map = map == MAP_PRACTICE ? MAP_LIGHT_MAPS_OF_PRACTICE : map;
    write_layer_name(t.name[MAP_LAYER_VISUAL][map], map, "");
    write_layer_name(t.name[MAP_LAYER_WALK][map], map, "_j");
    write_layer_name(t.name[MAP_LAYER_CAMERA][map], map, "_c");
    write_layer_name(t.name[MAP_LAYER_LIGHT_A][map], light_map, "_a");
    write_layer_name(t.name[MAP_LAYER_LIGHT_M][map], light_map, "_m");
    // A map without a cut-out of its own still gets a file name, so load_cutout_layer needs no
    // special case.
    if (has_own_cutout(map))
      write_layer_name(t.name[MAP_LAYER_CUTOUT][map], map, "_n");
    else
      std::snprintf(t.name[MAP_LAYER_CUTOUT][map], MAP_FILE_NAME_SIZE, "%s",
                    map == MAP_TOWER_GATE ? "obj/map/TowerGate" : "obj/map/N_map");
    write_layer_name(t.name[MAP_LAYER_MINI_MAP][map], map, "_v");
  }
  return t;
}

}  // namespace

// Filled during static initialisation, so no static initialiser in another source file may read
// it.
const MapFileTable g_map_files = make_map_files();

FaceSet g_walk_faces = {};
FaceSet g_camera_faces = {};

namespace {

constexpr float CUTOUT_SHOWN_Y = 0.0f;
constexpr float CUTOUT_PARKED_Y = 100.0f;  // out of sight above the room
// For a unit normal this is a tilt of 60 degrees: a slope of 45 degrees has y 0.71 and is a floor,
// one of 65 degrees has y 0.42 and is a wall.
constexpr double FLOOR_NORMAL_Y = 0.5;     // steeper than this upward: a floor; downward: a ceiling

const host::Vector ORIGIN = {0, 0, 0};
const host::Vector NORTH = {0, 0, 1};
const host::Vector UP = {0, 1, 0};

// A stage child at the origin of `ref`, facing along its +z.
bool create_layer_frame(host::Frame*& frame, const host::Frame* ref) {
  // The parent is the stage frame whichever frame is passed as ref; ref only gives the coordinates
  // for the first placement.
  frame = host::create_frame(g_stage_frame);
  if (frame == nullptr) return false;
  return frame->set_position(ref, ORIGIN) && frame->set_orientation(ref, NORTH, UP);
}

// Replaces a layer's mesh by the file's: the old one leaves its frame and goes; a file that
// fails to load leaves the layer empty.
bool reload_layer(host::MeshBuilder*& mesh, host::Frame* frame, const char* name, bool perspective) {
  if (mesh != nullptr) {
    if (frame != nullptr) frame->delete_visual(mesh);
    host::release_and_clear(mesh);
  }
  // The new mesh stays in a local until it has loaded and joined its frame, so the caller's
  // pointer never names a half-made one, and each failure releases it here.
  host::MeshBuilder* loaded = host::create_mesh_builder();
  if (loaded == nullptr) return false;
  if (!loaded->load(name)) {
    loaded->release();
    return false;
  }
  if (perspective) loaded->set_perspective(true);
  if (frame != nullptr && !frame->add_visual(loaded)) {
    loaded->release();
    return false;
  }
  mesh = loaded;
  return true;
}

enum FaceKind { FACE_SKIPPED, FACE_FLOOR, FACE_CEILING, FACE_WALL };

// Called once to count and once to fill; both passes must get the same answer for a face, or a
// list would overrun its array.
FaceKind face_kind(const host::Face* face) {
  const host::Vector n = face->get_normal();
  // A face without area has no normal to collide along.
  if (n.x == 0 && n.y == 0 && n.z == 0) return FACE_SKIPPED;
  if (n.y > FLOOR_NORMAL_Y) return FACE_FLOOR;
  if (n.y < -FLOOR_NORMAL_Y) return FACE_CEILING;
  return FACE_WALL;
}

// An empty list is null and no failure. The flag is only ever lowered, so one flag can serve
// several calls in a row. The entries are uninitialised until the caller fills them.
host::Face** allocate_list(std::int32_t count, bool& ok) {
  if (count <= 0) return nullptr;
  host::Face** list = new (std::nothrow) host::Face*[count];
  if (list == nullptr) ok = false;
  return list;
}

// Releases every entry up to count, so the list must have been filled completely. The null test
// comes first, which lets a set keep its old counts after being freed.
void free_list(host::Face**& list, std::int32_t count) {
  if (list == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) list[i]->release();
  delete[] list;
  list = nullptr;
}

bool valid_map(std::int32_t map_id) { return map_id >= 0 && map_id < MAP_COUNT; }

}  // namespace

// The map frame comes first because the cut-out and light-map frames are placed relative to it. A
// failure midway leaves the frames already made in place.
bool create_map_frames() {
  if (g_stage_frame == nullptr) return false;
  if (!create_layer_frame(g_map_frame, g_scene_frame)) return false;
  if (!create_layer_frame(g_cutout_frame, g_map_frame)) return false;
  if (!create_layer_frame(g_mini_map_frame, g_scene_frame)) return false;
  if (g_light_map != 0) {
    if (!create_layer_frame(g_light_m_frame, g_map_frame)) return false;
    if (!create_layer_frame(g_light_a_frame, g_map_frame)) return false;
  }
  return true;
}

// The visual, mini-map, walk and camera meshes decide the result, and the first that fails ends
// the load with the later layers untouched. Results of the face sorting, light maps and cut-out
// are not looked at.
bool load_map(std::int32_t map_id) {
  if (!valid_map(map_id)) return false;
  if (!reload_layer(g_map_mesh, g_map_frame, g_map_files.name[MAP_LAYER_VISUAL][map_id], true)) return false;
  if (!reload_layer(g_mini_map_mesh, g_mini_map_frame, g_map_files.name[MAP_LAYER_MINI_MAP][map_id], false))
    return false;
  if (!reload_layer(g_walk_mesh, nullptr, g_map_files.name[MAP_LAYER_WALK][map_id], false)) return false;
  if (!reload_layer(g_camera_mesh, nullptr, g_map_files.name[MAP_LAYER_CAMERA][map_id], false)) return false;
  // Must follow both collision loads, since the sorting reads the walk and camera meshes through
  // their globals.
  register_collision_faces(&g_walk_faces, COLLISION_WALK_MESH);
  register_collision_faces(&g_camera_faces, COLLISION_CAMERA_MESH);
  if (g_light_map == 1) load_light_map_layers(map_id);
  load_cutout_layer(map_id);
  return true;
}

bool load_light_map_layers(std::int32_t map_id) {
  if (!valid_map(map_id) || g_light_m_frame == nullptr || g_light_a_frame == nullptr) return false;
  if (!reload_layer(g_light_m_mesh, g_light_m_frame, g_map_files.name[MAP_LAYER_LIGHT_M][map_id], true))
    return false;
  return reload_layer(g_light_a_mesh, g_light_a_frame, g_map_files.name[MAP_LAYER_LIGHT_A][map_id], true);
}

// Does its own loading instead of using reload_layer because the textures are changed between
// loading and attaching. The cut-out frame must already exist.
bool load_cutout_layer(std::int32_t map_id) {
  if (!valid_map(map_id)) return false;
  if (g_cutout_mesh != nullptr) {
    g_cutout_frame->delete_visual(g_cutout_mesh);
    host::release_and_clear(g_cutout_mesh);
  }
  host::MeshBuilder* mesh = host::create_mesh_builder();
  if (mesh == nullptr) return false;
  if (!mesh->load(g_map_files.name[MAP_LAYER_CUTOUT][map_id])) {
    mesh->release();
    return false;
  }
  // Black texels of the gates and doors are holes.
  for (int i = 0; i < mesh->get_face_count(); ++i) {
    host::Face* face = mesh->get_face(i);
    host::Texture* texture = face->get_texture();
    if (texture == nullptr) continue;
    texture->set_decal_transparency(true);
    texture->set_decal_transparent_color(0);
    face->set_texture(texture);
  }
  mesh->set_perspective(true);
  mesh->set_quality(host::RENDER_GOURAUD);
  if (!g_cutout_frame->add_visual(mesh)) {
    mesh->release();
    return false;
  }
  g_cutout_mesh = mesh;
  // Room states are indexed by room id, so map 38 reads entry 39. A hidden layer stays loaded and
  // attached; only its height differs.
  const float y = g_room_states[map_id + 1].cutout_shown != 0 ? CUTOUT_SHOWN_Y : CUTOUT_PARKED_Y;
  return g_cutout_frame->set_position(g_scene_frame, {0, y, 0});
}

// Works in two passes, counting and then filling, so each array is allocated at its exact size. A
// selector other than the walk one means the camera mesh.
bool register_collision_faces(FaceSet* set, std::int32_t selector) {
  // Freeing goes by the old counts, so it must come before they are zeroed.
  free_face_set(set);
  set->floor_count = set->wall_count = set->ceiling_count = 0;

  const host::MeshBuilder* mesh = selector == COLLISION_WALK_MESH ? g_walk_mesh : g_camera_mesh;
  host::FaceArray* faces = mesh != nullptr ? mesh->get_faces() : nullptr;
  if (faces == nullptr) {
    host::message_box("地面フェイス登録失敗", "", host::MB_TOPMOST);
    return false;
  }

  for (std::size_t i = 0; i < faces->get_size(); ++i) {
    switch (face_kind(faces->get_element(i))) {
      case FACE_FLOOR: ++set->floor_count; break;
      case FACE_CEILING: ++set->ceiling_count; break;
      case FACE_WALL: ++set->wall_count; break;
      case FACE_SKIPPED: break;
    }
  }
  if (!allocate_face_lists(set)) {
    // Zero counts agree with the null lists, so loops over the set find nothing.
    set->floor_count = set->wall_count = set->ceiling_count = 0;
    faces->release();
    return false;
  }

  std::int32_t floors = 0, walls = 0, ceilings = 0;
  for (std::size_t i = 0; i < faces->get_size(); ++i) {
    host::Face* face = faces->get_element(i);
    switch (face_kind(face)) {
      case FACE_FLOOR: set->floors[floors++] = face; break;
      case FACE_CEILING: set->ceilings[ceilings++] = face; break;
      case FACE_WALL: set->walls[walls++] = face; break;
      case FACE_SKIPPED: continue;
    }
    // The set's own reference keeps the face usable after the array is released below. Skipped
    // faces jump past this with continue, as no list will release them.
    face->add_ref();
  }
  faces->release();
  return true;
}

// Tries all three lists and on a failure drops whichever succeeded, so the set has either every
// list it needs or none. The counts must be set beforehand.
bool allocate_face_lists(FaceSet* set) {
  bool ok = true;
  set->floors = allocate_list(set->floor_count, ok);
  set->walls = allocate_list(set->wall_count, ok);
  set->ceilings = allocate_list(set->ceiling_count, ok);
  if (!ok) {
    delete[] set->floors;
    delete[] set->walls;
    delete[] set->ceilings;
    set->floors = set->walls = set->ceilings = nullptr;
  }
  return ok;
}

// A second call finds null lists and does nothing. The pointers must be null or real arrays on
// entry.
bool free_face_set(FaceSet* set) {
  free_list(set->floors, set->floor_count);
  free_list(set->walls, set->wall_count);
  free_list(set->ceilings, set->ceiling_count);
  return true;
}
