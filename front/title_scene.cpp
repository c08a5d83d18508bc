/*
 * Moves through four phases indexed by g_title_phase: load, logos, menu and start, the last of
 * which hands g_scene to the game and sets the phase back to load. The phases work on the shared
 * canvas, which the transitions change a little per call and draw_canvas puts on the screen. Step
 * and frame counters live in globals between frames, and each phase resets its own on leaving, so
 * a later return to the title plays from the beginning. The menu's choice goes into
 * g_practice_mode, which decides the loading picture and how the game starts.
 */
#include "front/title_scene.h"

#include "front/event_scene.h"
#include "front/results_scene.h"
#include "game/actor.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/maps.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/scenes.h"
#include "platform/sound.h"

// Indexed by record. The title appears twice because record 0 is the canvas, which gets
// overwritten, while record 3 keeps the picture for the crossfade and the menu.
const char g_title_picture_names[6][24] = {"pic/title", "pic/logo_qen", "pic/logo_zorv",
                                           "pic/title", "pic/load",     "pic/load_p"};

std::uint32_t g_title_last_frame_ms = 0;
std::int32_t g_title_phase = 0;
std::int32_t g_title_logo_step = 0;
std::int32_t g_title_logo_frames = 0;
std::int32_t g_title_menu_step = 0;
std::int32_t g_title_selection = 0;
std::int32_t g_game_objects_created = 0;

const PicturePhase g_title_phases[TITLE_PHASE_COUNT] = {load_title_pictures, run_title_logos, run_title_menu,
                                                        start_game_from_title};

namespace {

constexpr const char* TITLE_WORDS_FILE = "pic/title_word";
constexpr std::int32_t WORDS_WIDTH = 96;
constexpr std::int32_t WORDS_HEIGHT = 42;

enum : std::int32_t { MENU_ENTER, MENU_CHOOSE, MENU_LEAVE, MENU_LOADING_IN };

// Where each menu item's label lies in the words picture, and where it goes on the canvas.
constexpr host::Rect WORDS_SOURCE[2] = {{0, 0, 96, 21}, {0, 21, 96, 42}};
// Each label is 96 x 21 in both tables, so it is copied without scaling. The index is the menu
// item.
constexpr host::Rect WORDS_DEST[2] = {{114, 160, 210, 181}, {114, 181, 210, 202}};
constexpr host::Rect WHOLE_CANVAS{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

constexpr std::int32_t MAP_FIRST_TOWN = 0;  // where the story opens


// The unselected labels: every channel at half its level, rounded down. The key stays the
// top-left colour the load took, so only black, which dims to itself, stays transparent.
bool dim_title_words() {
  Picture& words = g_pictures[PICTURE_TITLE_WORDS_DIM];
  host::SurfacePixels px;
  if (!host::lock_surface(words.surface, px)) return false;
  const DisplayPixelFormat& f = g_pixel_format;
  // The record owns this copy. Its rows are packed at 96 pixels, while the surface's rows are
  // reached through px.row.
  words.pixels = new std::uint16_t[WORDS_WIDTH * WORDS_HEIGHT]();
  for (std::int32_t y = 0; y < WORDS_HEIGHT; ++y) {
    std::uint16_t* row = px.row(y);
    for (std::int32_t x = 0; x < WORDS_WIDTH; ++x) {
      const std::uint32_t p = row[x];
      // The extra shift drops each channel's lowest bit before it can spill into the channel
      // below. In a 5-6-5 format white 0xFFFF has levels 31, 63, 31, which become 15, 31, 15, or
      // 0x7BEF.
      row[x] = static_cast<std::uint16_t>((((p & f.red_mask) >> (f.red_shift + 1)) << f.red_shift) +
                                          (((p & f.green_mask) >> (f.green_shift + 1)) << f.green_shift) +
                                          (((p & f.blue_mask) >> (f.blue_shift + 1)) << f.blue_shift));
      words.pixels[y * WORDS_WIDTH + x] = row[x];
    }
  }
  host::unlock_surface(words.surface);
  return true;
}

// The loading picture of the chosen game.
std::int32_t loading_picture() { return g_practice_mode == 0 ? PICTURE_LOAD : PICTURE_LOAD_PRACTICE; }

// The title picture with both labels on the canvas, the selected one bright.
void draw_title_menu() {
  host::Surface* canvas = g_pictures[PICTURE_CANVAS].surface;
  // Copying the whole title first wipes the labels of the last frame, so a changed selection
  // leaves nothing behind.
  host::blit(canvas, &WHOLE_CANVAS, g_pictures[PICTURE_TITLE].surface, &WHOLE_CANVAS, 0);
  for (std::int32_t item = TITLE_ITEM_STORY; item <= TITLE_ITEM_PRACTICE; ++item) {
    const Picture& words = g_pictures[item == g_title_selection ? PICTURE_TITLE_WORDS : PICTURE_TITLE_WORDS_DIM];
    host::blit(canvas, &words.dest_rects[item], words.surface, &words.src_rects[item], host::BLIT_KEY_SOURCE);
  }
}

// A direction pressed alone this tick, with none held the tick before.
bool only_newly(std::int32_t direction) {
  const Actor& hero = g_actors[0];
  // The equality rejects diagonals, and the history test makes a held key count once: keeping Down
  // pressed moves the selection a single time. Other buttons are masked out.
  return (hero.input & INPUT_DIRECTIONS) == direction && (hero.input_history[0] & INPUT_DIRECTIONS) == 0;
}

void select_item(std::int32_t item) {
  // Up on the upper item or Down on the lower one changes nothing and stays silent; the selection
  // does not wrap round.
  if (g_title_selection != item) play_sound(SOUND_CURSOR);
  g_title_selection = item;
}

}  // namespace

bool title_scene() {
  return run_picture_frame(&g_title_last_frame_ms, g_title_phases, &g_title_phase, PICTURE_FRAME_MS);
}

bool load_title_pictures() {
  for (std::int32_t id = PICTURE_CANVAS; id <= PICTURE_LOAD_PRACTICE; ++id)
    if (!load_full_picture(id, g_title_picture_names[id])) return false;
  if (!load_picture_surface(PICTURE_TITLE_WORDS, TITLE_WORDS_FILE, WORDS_WIDTH, WORDS_HEIGHT)) return false;
  // Dimming changes the surface in place, so a loaded record must be left alone: a second pass
  // would take level 31 to 15 and then 7, and allocate another pixel copy.
  if (!g_pictures[PICTURE_TITLE_WORDS_DIM].loaded) {
    if (!load_picture_surface(PICTURE_TITLE_WORDS_DIM, TITLE_WORDS_FILE, WORDS_WIDTH, WORDS_HEIGHT)) return false;
    if (!dim_title_words()) return fail_picture_load(PICTURE_TITLE_WORDS_DIM);
  }
  g_title_phase = TITLE_PHASE_LOGOS;
  return true;
}

bool run_title_logos() {
  if (g_title_logo_step == 0 &&
      reveal_canvas_lines(0, PICTURE_LOGO_QEN, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0)
    g_title_logo_step = 1;
  if (g_title_logo_step == 1) {
    g_title_logo_frames += 1;
    // The first crossfade call comes at frame 63, after about a second, then one follows every
    // third frame. The call has to stay last in the condition, because each call advances the
    // transition.
    if (g_title_logo_frames > 60 && g_title_logo_frames % 3 == 0 &&
        crossfade_canvas(PICTURE_MAKER_LOGO, PICTURE_LOGO_QEN, 1) == 0) {
      g_title_logo_frames = 0;
      g_title_logo_step = 2;
    }
  }
  // Counting starts in the same call that ended the crossfade, so the logo stands for 101 frames,
  // about 1.7 seconds.
  if (g_title_logo_step == 2) {
    g_title_logo_frames += 1;
    if (g_title_logo_frames > 100) {
      g_title_logo_frames = 0;
      g_title_logo_step = 3;
    }
  }
  if (g_title_logo_step == 3) {
    g_title_logo_frames += 1;
    if (g_title_logo_frames % 3 == 0 && crossfade_canvas(PICTURE_TITLE, PICTURE_MAKER_LOGO, 1) == 0) {
      g_title_logo_step = 0;
      g_title_logo_frames = 0;
      g_title_phase = TITLE_PHASE_MENU;
    }
  }
  draw_canvas();
  return true;
}

bool run_title_menu() {
  if (g_title_menu_step == MENU_ENTER) {
    play_music_now(MUSIC_OPENING, 1);
    for (std::int32_t id : {PICTURE_TITLE_WORDS, PICTURE_TITLE_WORDS_DIM})
      for (std::int32_t item = TITLE_ITEM_STORY; item <= TITLE_ITEM_PRACTICE; ++item) {
        // The first two rectangles of these records are indexed by menu item here, and
        // draw_title_menu relies on them being filled before it runs.
        g_pictures[id].src_rects[item] = WORDS_SOURCE[item];
        g_pictures[id].dest_rects[item] = WORDS_DEST[item];
      }
    g_title_menu_step = MENU_CHOOSE;
  }
  if (g_title_menu_step == MENU_CHOOSE) {
    if (only_newly(INPUT_UP)) select_item(TITLE_ITEM_STORY);
    if (only_newly(INPUT_DOWN)) select_item(TITLE_ITEM_PRACTICE);
    // This reads held buttons, so one kept down since the logos chooses on the menu's first frame.
    if (choice_button_held()) {
      play_sound(SOUND_SELECT);
      g_title_menu_step = MENU_LEAVE;
      // Works because the item values equal the mode values: 0 for story, 1 for practice.
      g_practice_mode = g_title_selection;
    }
    // Drawn on the choosing frame as well, but not later: redrawing the menu would undo the fade's
    // work on the canvas.
    draw_title_menu();
  }
  // The band starts as rows 110 to 129 and grows 2 rows each way, so 55 steps take it to both
  // edges. A row's span starts empty and grows 320 columns to the right, the full width at once.
  if (g_title_menu_step == MENU_LEAVE &&
      fade_canvas_lines(0, 0, 1, 4, 2, 110, 0, 130, 0, 2, 0, 2, 320, 20, 100) == 0)
    g_title_menu_step = MENU_LOADING_IN;
  if (g_title_menu_step == MENU_LOADING_IN &&
      reveal_canvas_lines(0, loading_picture(), 2, 2, 2, 90, 0, 150, 320, 2, 2, 2, 2, 1, 16) == 0) {
    // Set back now, since the next visit to the menu starts from these values.
    g_title_menu_step = MENU_ENTER;
    g_title_selection = TITLE_ITEM_STORY;
    g_title_phase = TITLE_PHASE_START;
  }
  draw_canvas();
  return true;
}

bool start_game_from_title() {
  // Creation runs within one frame, with the loading picture still on the screen from the menu
  // phase. The flag stays set, so later games skip this.
  if (g_game_objects_created == 0) {
    g_game_objects_created = 1;
    if (!create_game_objects()) {
      release_all();
      host::message_box("シーンの作成に失敗しました。", "警告", host::MB_TOPMOST);
      // After release_all the pictures must not be drawn, so the phase ends at once; false ends
      // the program.
      return false;
    }
  }
  if (fade_canvas_lines(0, loading_picture(), 2, 2, 2, 90, 0, 150, 320, 2, 2, 2, 2, 1, 16) != 0) {
    draw_canvas();
    return true;
  }
  // The canvas is among these eight records, so nothing below may call draw_canvas.
  release_pictures(TITLE_PICTURE_COUNT);
  g_title_phase = TITLE_PHASE_LOAD;
  g_scene = SCENE_GAME;
  start_new_game();
  if (g_practice_mode == 0) {
    load_map(MAP_FIRST_TOWN);
    start_event(EVENT_OPENING);
    // Taken after the map has loaded, which keeps the loading out of the clear time. A practice
    // game leaves this value alone.
    g_game_start_ms = host::time_get_time();  // the clear time counts from here
  } else {
    g_game_state = GAME_FADE_IN;
    g_room_cell = g_prev_room_cell = CELL_PRACTICE;
    enter_room();
    play_music(MUSIC_PRACTICE, MUSIC_REPEAT_ENDLESS);
  }
  // Read last, so the time spent setting up the game comes before the tick clock's start.
  g_tick_clock = host::time_get_time();
  return true;
}
