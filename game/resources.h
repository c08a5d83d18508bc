// The game's pictures, sounds and music by their small constant ids: the lists that load
// them into the texture table, the game scene's HUD pictures, the sound buffers and the music
// segments, and the release of the game's own resources at the end of the program.
#pragma once

#include <cstdint>

#include "host/surface/surface.h"

// Rows of g_textures (40 rows; these 32 are loaded from "pic/").
enum : std::int32_t {
  TEXTURE_SHADOW, TEXTURE_ATTACK, TEXTURE_LIGHT, TEXTURE_IMPACT, TEXTURE_SMOKE, TEXTURE_POWER, TEXTURE_FLASH,
  TEXTURE_FIGURE, TEXTURE_SWORD, TEXTURE_ICE, TEXTURE_SHINE, TEXTURE_GAUGE_POW, TEXTURE_GAUGE_HP,
  TEXTURE_GAUGE_POW2, TEXTURE_WORD, TEXTURE_RING, TEXTURE_FIRE, TEXTURE_THUNDER, TEXTURE_WIND, TEXTURE_BOMB,
  TEXTURE_COMPLETE, TEXTURE_HERO_FACE, TEXTURE_ZOMBIE_FACE, TEXTURE_DULLAHAN_FACE, TEXTURE_DEATH_FACE,
  TEXTURE_DEATH2_FACE, TEXTURE_KNIGHT_FACE, TEXTURE_KNIGHT2_FACE, TEXTURE_MINOTAUR_FACE, TEXTURE_HUNTER_FACE,
  TEXTURE_RED, TEXTURE_WINDOW,
  TEXTURE_FILE_COUNT
};

// Slots of g_sound_buffers (20 slots; these 14 are loaded from "wave/").
enum : std::int32_t {
  SOUND_L_ATTACK, SOUND_R_ATTACK, SOUND_SWING, SOUND_DOWN, SOUND_CHARGE, SOUND_RING_SWING, SOUND_FIRE,
  SOUND_THUNDER, SOUND_SWORD, SOUND_CURSOR, SOUND_SELECT, SOUND_MINOTAUR, SOUND_WIND, SOUND_ITEM,
  SOUND_FILE_COUNT
};

// Slots of g_music_segments, all loaded from "midi/".
enum : std::int32_t {
  MUSIC_TOWN, MUSIC_ROOMS, MUSIC_CEMETERY, MUSIC_GARDEN, MUSIC_TOWER, MUSIC_EVENT1, MUSIC_EVENT2, MUSIC_BOSS,
  MUSIC_LAST, MUSIC_GAME_OVER, MUSIC_OPENING, MUSIC_STAFF, MUSIC_PRACTICE, MUSIC_EVENT4, MUSIC_EVENT_LAST,
  MUSIC_CHURCH, MUSIC_MINOTAUR, MUSIC_SHOUT, MUSIC_EVENT2_1, MUSIC_EVENT4_1, MUSIC_EVENT5,
  MUSIC_FILE_COUNT
};

struct TextureFile {
  const char* path;
  bool color_key;  // keyed on the picture's top-left pixel (the faces)
};
extern const TextureFile g_texture_files[TEXTURE_FILE_COUNT];
extern const char* const g_sound_files[SOUND_FILE_COUNT];
extern const char* const g_music_files[MUSIC_FILE_COUNT];

// A colour-keyed 2D picture of the game scene, copied onto the back buffer.
struct OverlayPicture {
  host::Surface* surface;  // owned; nullptr while not loaded
  host::Rect source_rect;
  host::Rect dest_rect;
};

enum : std::int32_t { OVERLAY_GAME_OVER, OVERLAY_GAUGE_FRAME, OVERLAY_NAME_PLATE };
constexpr int OVERLAY_PICTURE_COUNT = 5;  // records 3 and 4 stay empty
extern OverlayPicture g_overlay_pictures[OVERLAY_PICTURE_COUNT];

bool load_all_textures();      // always true: a picture that fails leaves its row empty
bool load_overlay_pictures();  // false at the first picture that fails; the later ones are not tried
// False only when the sound device itself failed on a buffer: everything is released then and the
// start-up must end. A file that is missing or bad leaves its slot empty and the list goes on.
bool load_all_sounds();
bool load_all_music();         // false at the first file that fails; the rest are not loaded
// Releases what exists and clears its pointer, so it may run again.
void release_game_resources();
