/*
 * The file tables are indexed by the ids of the header, so a loader just walks the ids and passes
 * the matching name on. They differ in what stops them: textures never do, overlays and music stop
 * at the first failure, and sounds only at a fatal one. The overlay rectangles are worked out once
 * from the display size, so read_options has to run before load_overlay_pictures. Whatever had
 * been loaded when a loader stopped is left for release_game_resources, except that a fatal sound
 * failure has its own clean-up.
 */
#include "game/resources.h"

#include "front/event_scene.h"
#include "front/pictures.h"
#include "front/text_overlay.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_objects.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/options.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"

// Row order must follow the TEXTURE_ ids: row 21 is TEXTURE_HERO_FACE and holds "pic/KV_face". The
// array size is fixed, so a dropped row would shift the later ones and leave a null path at the
// end.
const TextureFile g_texture_files[TEXTURE_FILE_COUNT] = {
    {"pic/shadow", false},     {"pic/attack", false},      {"pic/light", false},      {"pic/impact", false},
    {"pic/smoke", false},      {"pic/power", false},       {"pic/flash", false},      {"pic/figure", false},
    {"pic/sword", false},      {"pic/ice", false},         {"pic/shine", false},      {"pic/gauge_pow", false},
    {"pic/gauge_hp", false},   {"pic/gauge_pow2", false},  {"pic/word", false},       {"pic/ring", false},
    {"pic/fire", false},       {"pic/thunder", false},     {"pic/wind", false},       {"pic/bomb", false},
    {"pic/complete", false},   {"pic/KV_face", true},      {"pic/zomb_face", true},   {"pic/dura_face", true},
    {"pic/deth_face", true},   {"pic/deth2_face", true},   {"pic/knig_face", true},   {"pic/knig2_face", true},
    {"pic/mino_face", true},   {"pic/hunt_face", true},    {"pic/red", false},        {"pic/window", false},
};

// The swing sound twice: the ring's swing has its own slot, so both can sound at once.
const char* const g_sound_files[SOUND_FILE_COUNT] = {
    "wave/Lattack.wav", "wave/Rattack.wav", "wave/swing.wav",  "wave/down.wav",   "wave/churge.wav",
    "wave/swing.wav",   "wave/fire.wav",    "wave/thunder.wav", "wave/sword.wav", "wave/cursor.wav",
    "wave/select.wav",  "wave/mino.wav",    "wave/wind.wav",   "wave/item.wav",
};

// Row order must follow the MUSIC_ ids, for instance 13, MUSIC_EVENT4, for "midi/event4.mid".
const char* const g_music_files[MUSIC_FILE_COUNT] = {
    "midi/town.mid",     "midi/rooms.mid",      "midi/cemetery.mid", "midi/garden.mid",   "midi/tower.mid",
    "midi/event1.mid",   "midi/event2.mid",     "midi/boss.mid",     "midi/last.mid",     "midi/gameover.mid",
    "midi/openning.mid", "midi/staff.mid",      "midi/practice.mid", "midi/event4.mid",   "midi/event_last.mid",
    "midi/church.mid",   "midi/mino.mid",       "midi/shout.mid",    "midi/event2_1.mid", "midi/event4_1.mid",
    "midi/event_5.mid",
};

// Static storage starts out zeroed, so surface is nullptr in the records that no loader has
// filled.
OverlayPicture g_overlay_pictures[OVERLAY_PICTURE_COUNT];

namespace {

// A coordinate of the display: numerator × W (or H) / denominator, the product first and the
// division truncated, as the HUD's layout does.
struct Share {
  // At height 480, 17/30 gives 8160 / 30 = 272; dividing first would give 0.
  std::int32_t numerator, denominator;
  std::int32_t of(std::int32_t size) const { return numerator * size / denominator; }
};

struct OverlayFile {
  const char* path;
  host::Rect source;
  Share left, top, right, bottom;  // of W, H, W, H
};

// Rows are in the order of the OVERLAY_ ids. At 640x480 the 96x24 name plate lands at x 80 to 272
// and y 0 to 48, twice its size.
constexpr OverlayFile OVERLAY_FILES[] = {
    {"pic/gameover", {0, 0, 320, 240}, {0, 1}, {0, 1}, {1, 1}, {1, 1}},
    {"pic/gauge", {0, 0, 320, 128}, {0, 1}, {1, 30}, {1, 1}, {17, 30}},
    {"pic/words", {0, 0, 96, 24}, {40, 320}, {0, 1}, {136, 320}, {24, 240}},
};

}  // namespace

bool load_all_textures() {
  for (std::int32_t id = 0; id < TEXTURE_FILE_COUNT; ++id)
    load_texture(g_texture_files[id].path, &g_textures[id], g_texture_files[id].color_key);
  return true;
}

bool load_overlay_pictures() {
  // Covers the three records that have a file, not the whole array.
  for (std::int32_t id = OVERLAY_GAME_OVER; id <= OVERLAY_NAME_PLATE; ++id) {
    const OverlayFile& file = OVERLAY_FILES[id];
    OverlayPicture& picture = g_overlay_pictures[id];
    // The pictures loaded before a failure keep their surfaces until release_game_resources.
    if (!load_bitmap_surface(file.path, &picture.surface, true, false)) return false;
    picture.source_rect = file.source;
    // Computed from the display size as it is now; with a size of 0 the rectangle would be empty,
    // and a later change of size would not reach it.
    picture.dest_rect = {file.left.of(g_screen_width), file.top.of(g_screen_height), file.right.of(g_screen_width),
                         file.bottom.of(g_screen_height)};
  }
  return true;
}

bool load_all_sounds() {
  for (std::int32_t id = 0; id < SOUND_FILE_COUNT; ++id)
    if (load_wave(g_sound_files[id], id) == WaveLoad::FATAL) return false;
  return true;
}

bool load_all_music() {
  for (std::int32_t id = 0; id < MUSIC_FILE_COUNT; ++id)
    if (!load_music(id, g_music_files[id])) return false;
  return true;
}

void release_game_resources() {
  release_music();
  release_sound();
  for (FaceSet* set : {&g_walk_faces, &g_camera_faces}) {
    free_face_set(set);
    set->floor_count = set->wall_count = set->ceiling_count = 0;  // no count left over freed lists
  }
  delete_game_font();
  release_all_pictures();
  // Runs over all five records, filled or not, and clears the pointer so that a second run cannot
  // release the same surface twice.
  for (OverlayPicture& picture : g_overlay_pictures) {
    host::release_surface(picture.surface);
    picture.surface = nullptr;
  }
  for (TextureSlot& slot : g_textures) {
    host::release_surface(slot.texture);
    slot.texture = nullptr;
    // The handle goes with its texture, so it is cleared too and no row keeps a handle to a
    // released surface.
    slot.handle = 0;
  }
  release_hud_materials();
  release_event_objects();
  release_object_meshes();
  release_ring_and_hand_frames();
  for (std::int32_t slot = ENEMY_SLOT_FIRST; slot <= ENEMY_SLOT_LAST; ++slot) remove_enemy(slot);
  release_hero();
  release_hero_shadow_model();
  release_effects();
}
