// The areas of the world and the textures their maps are drawn with.
#pragma once

#include <string>

namespace make_data {

enum class Area { TOWN, ROOMS, CEMETERY, CHURCH, GARDEN, TOWER, PRACTICE };
constexpr int AREA_COUNT = 7;

const char* area_name(Area area);  // "town", "rooms", ...

// The texture files named by the object files, relative to the game's folder.
std::string floor_texture(Area area);
std::string wall_texture(Area area);
inline const std::string LATTICE_TEXTURE = "obj/tex/lattice.bmp";  // black texels are cut out
inline const std::string BARS_TEXTURE = "obj/tex/bars.bmp";        // black texels are cut out
inline const std::string GLOW_TEXTURE = "obj/tex/glow.bmp";

}  // namespace make_data
