#include "game/maps.h"

#include <cstdio>

#include "host/scene/scene.h"

namespace {

// The base name of each map: the town, the rooms, the cemetery, the garden, the practice room.
struct MapArea {
  const char* name;
  int first_map;
  int last_map;
};
constexpr MapArea MAP_AREAS[] = {
    {"town", 0, 13}, {"room", 14, 20}, {"cemetery", 21, 29}, {"garden", 30, 48},
};
constexpr int MAP_LIGHT_MAPS_OF_PRACTICE = 48;  // the practice room borrows the last garden's light maps
constexpr int MAP_TOWER_GATE = 38;
constexpr int MAPS_WITH_OWN_CUTOUT[] = {0, 1, 2, 3, 6, 7, 9, 10, 11, 12, 26};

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

const MapFileTable g_map_files = make_map_files();

FaceSet g_walk_faces = {};
FaceSet g_camera_faces = {};
