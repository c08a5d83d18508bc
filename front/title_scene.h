// The title: two logos, the title picture with its story / practice menu, and the start of the
// chosen game (the game's 3D objects are made on the first start of the run).
#pragma once

#include <cstdint>

#include "front/pictures.h"

enum : std::int32_t {
  PICTURE_LOGO_QEN = 1,
  PICTURE_MAKER_LOGO = 2,
  PICTURE_TITLE = 3,
  PICTURE_LOAD = 4,           // shown while a story game loads
  PICTURE_LOAD_PRACTICE = 5,  // shown while a practice game loads
  PICTURE_TITLE_WORDS = 6,    // the two menu labels, 96 x 42
  PICTURE_TITLE_WORDS_DIM = 7,
  TITLE_PICTURE_COUNT = 8,
};

enum : std::int32_t { TITLE_PHASE_LOAD, TITLE_PHASE_LOGOS, TITLE_PHASE_MENU, TITLE_PHASE_START, TITLE_PHASE_COUNT };
enum : std::int32_t { TITLE_ITEM_STORY = 0, TITLE_ITEM_PRACTICE = 1 };

extern const char g_title_picture_names[6][24];  // records 0 to 5

extern std::uint32_t g_title_last_frame_ms;
extern std::int32_t g_title_phase;
extern const PicturePhase g_title_phases[TITLE_PHASE_COUNT];
extern std::int32_t g_title_logo_step;    // 0 to 3
extern std::int32_t g_title_logo_frames;
extern std::int32_t g_title_menu_step;    // 0 enter, 1 choose, 2 leave, 3 loading picture in
extern std::int32_t g_title_selection;
extern std::int32_t g_game_objects_created;  // 1 once create_game_objects has run in this run

bool title_scene();  // the SCENE_TITLE entry; always true
bool load_title_pictures();
bool run_title_logos();
bool run_title_menu();
bool start_game_from_title();
