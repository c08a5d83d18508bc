// The game's options, read once at start-up from "dat/opt.dat".
#pragma once

#include <cstdint>

enum : std::int32_t { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };
enum : std::int32_t { SCREEN_320X240 = 0, SCREEN_480X360 = 1, SCREEN_640X480 = 2, SCREEN_800X600 = 3 };
enum : std::int32_t { SHADOW_NONE = 0, SHADOW_BLOB = 1, SHADOW_MODEL = 2 };

extern std::int32_t g_difficulty;
extern std::int32_t g_screen_mode;
extern std::int32_t g_shadow_type;
extern std::int32_t g_texture_type;
extern std::int32_t g_light_map;
extern std::int32_t g_sound_on;

extern std::int32_t g_screen_width;   // display size in pixels; 0 when the screen option is unknown
extern std::int32_t g_screen_height;

bool read_options();  // reads "dat/opt.dat" (a missing file or key reads as 0); always true
