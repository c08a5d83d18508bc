/*
 * Runs the combo menu as a small state machine: each tick update_combo_menu calls the handler of
 * the current page, and a handler changes page by writing g_combo_menu_page, which takes effect on
 * the next tick. Handlers compare the hero's input word with the previous one, move the shared
 * cursor and place the quads. The way back to play leads through the close page, which waits some
 * ticks first. Drawing the texts is a separate pass that reads the same state and changes none of
 * it.
 */
#include "front/combo_menu.h"

#include <cstring>

#include "front/combo_files.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "game/options.h"
#include "platform/input.h"

std::int32_t g_combo_menu_page = COMBO_PAGE_MAIN;
std::int32_t g_combo_cursor_row = 0;
std::int32_t g_combo_cursor_column = 0;
std::int32_t g_combo_name_length = 0;
std::int32_t g_combo_close_ticks = 0;

// Indexed by page number, so the order must follow the COMBO_PAGE_ values.
const ComboPageHandler g_combo_menu_pages[COMBO_PAGE_COUNT] = {combo_page_main, combo_page_select, combo_page_name,
                                                               combo_page_close};

// Each row is ten two-byte characters and a zero, 21 bytes. The blanks are full-width too, since a
// one-byte space would shift the byte offsets of the columns after it.
const SjisTable<KANA_GRID_ROWS, 21> g_kana_grid = {
    "アカサタナハマヤラワ", "イキシチニヒミ　リヲ", "ウクスツヌフムユルン", "エケセテネヘメ　レ－",
    "オコソトノホモヨロ！", "ァガザダバパャ＆０５", "ィギジヂビピュ・１６", "ゥグズヅブプョ♪２７",
    "ェゲゼデベペッ◆３８", "ォゴゾドボポヴ★４９",
};

namespace {

enum : std::int32_t {
  TEXT_TITLE,
  TEXT_MAIN_MENU,
  TEXT_HELP_MENU,
  TEXT_HELP_NAME_BACK,
  TEXT_HELP_NAME,
  TEXT_HELP_PLAY,
  TEXT_RECORD_WAITING,
  TEXT_RECORD_RUNNING,
  TEXT_COUNT
};

// Indexed by the TEXT_ values above, so both lists must keep the same order.
const SjisTable<TEXT_COUNT, 128> g_combo_menu_texts = {
    "現在選択されているコンボ",
    "コンボ選択　　　\nコンボ名変更　　\nコンボ登録開始　\n\nタイトルに戻る",
    "Z:決定 X:キャンセル",
    "Z:決定 X:１文字戻る S:END",
    "Z:決定 X:キャンセル S:END",
    "Z:左手攻撃　X:右手攻撃　C:アイテム S:メニュー",
    "登録待機中･･･キーを押すと登録開始",
    "コンボ登録中･･･一定時間キーを押さない状態で登録終了",
};


// This tick's keys from the hero's word and the word of the tick before.
struct MenuKeys {
  std::int32_t pressed;    // set now and clear before
  std::int32_t direction;  // a single direction newly taken from none, else 0
};

// A held direction moves a cursor once: the tick before must have had no direction at all. Going
// from right straight to up gives 0, and so does a diagonal; the player has to let go in between.
// Other keys are judged bit by bit in pressed.
MenuKeys read_menu_keys() {
  const Actor& hero = g_actors[0];
  const std::int32_t now = hero.input & INPUT_DIRECTIONS, before = hero.input_history[0] & INPUT_DIRECTIONS;
  const bool single = now == INPUT_UP || now == INPUT_DOWN || now == INPUT_LEFT || now == INPUT_RIGHT;
  return {hero.input & ~hero.input_history[0], before == 0 && single ? now : 0};
}

// Moves a cursor one step along a line of `count` places, stopping at both ends.
void step_cursor(std::int32_t& cursor, std::int32_t count, bool back, bool forward) {
  if (back && cursor > 0) --cursor;
  if (forward && cursor < count - 1) ++cursor;
}


// The window and cursor, and with `caret` the name page's caret: shown, or hidden.
void show_menu_quads(bool caret) {
  g_hud_quads[HUD_QUAD_WINDOW].visible = g_hud_quads[HUD_QUAD_CURSOR].visible = 1;
  if (caret) g_hud_quads[HUD_QUAD_CARET].visible = 1;
}

void hide_menu_quads(bool caret) {
  g_hud_quads[HUD_QUAD_WINDOW].visible = g_hud_quads[HUD_QUAD_CURSOR].visible = 0;
  if (caret) g_hud_quads[HUD_QUAD_CARET].visible = 0;
}

// Callers compute whole pixels and multiply before dividing, which loses less: at width 1024, 13 *
// w / 40 is 332, while 13 * (w / 40) would be 325.
void place_quad(std::int32_t k, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  set_hud_quad_rect(k, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void save_slot() {
  g_item_data.combo_slot = selected_combo_slot();
  save_item_data();
}

// The change to the main page is also the signal by which combo_page_name knows that it must save.
// The column is left alone here; combo_page_main clears it when it opens the name page.
void end_name_entry() {
  hide_menu_quads(true);
  g_combo_name_length = 0;
  g_combo_cursor_row = 0;
  g_combo_menu_page = COMBO_PAGE_MAIN;
}

// A text in the rectangle from (left, top) to the screen's bottom right corner.
void draw_at(host::DeviceContext* dc, const char* text, std::int32_t length, std::int32_t left, std::int32_t top) {
  host::draw_text(dc, text, length, host::Rect{left, top, g_screen_width, g_screen_height}, host::DT_WORDBREAK);
}

void draw_at(host::DeviceContext* dc, const char* text, std::int32_t left, std::int32_t top) {
  draw_at(dc, text, -1, left, top);
}

// Passes an explicit byte count because the name may lack a terminator. An empty name draws
// nothing.
void draw_combo_name(host::DeviceContext* dc, const ComboRecord& combo, std::int32_t left, std::int32_t top) {
  const std::int32_t length = combo_name_bytes(combo);
  if (length > 0) draw_at(dc, combo.name, length, left, top);
}

}  // namespace

void combo_page_main() {
  const MenuKeys keys = read_menu_keys();
  step_cursor(g_combo_cursor_row, 4, keys.direction == INPUT_UP, keys.direction == INPUT_DOWN);
  // At height 480 the cursor stands at y 200, 216 and 232 for rows 0 to 2 and at 264 for row 3,
  // two line steps further down.
  const std::int32_t w = g_screen_width, h = g_screen_height, row = g_combo_cursor_row;
  show_menu_quads(false);
  place_quad(HUD_QUAD_WINDOW, 13 * w / 40, 17 * h / 60, 14 * w / 40, 18 * h / 60);
  // The menu text has an empty line before its last item.
  place_quad(HUD_QUAD_CURSOR, 15 * w / 40, (row < COMBO_ITEM_TITLE ? 25 * h / 60 : 27 * h / 60) + row * h / 30, 20 * w / 80,
             h / 60);
  if (keys.pressed & INPUT_X) {
    g_combo_cursor_row = 0;
    g_combo_menu_page = COMBO_PAGE_CLOSE;
  }
  // The hide at the end is reached only on a tick with Z. After X alone the quads stay up until
  // the close page hides them.
  if (!(keys.pressed & INPUT_Z)) return;
  switch (g_combo_cursor_row) {
    case COMBO_ITEM_SELECT:
      g_combo_cursor_row = 0;
      g_combo_menu_page = COMBO_PAGE_SELECT;
      break;
    case COMBO_ITEM_RENAME:
      // The name page uses row and column as grid indices, so both start at the top left
      // character.
      g_combo_cursor_column = g_combo_cursor_row = 0;
      g_combo_menu_page = COMBO_PAGE_NAME;
      break;
    case COMBO_ITEM_RECORD:
      g_combo_menu_page = COMBO_PAGE_CLOSE;
      g_combo_record_state = COMBO_RECORD_ARMED;  // it starts once the menu has closed
      break;
    case COMBO_ITEM_TITLE:
      g_game_state = GAME_FADE_OUT;
      save_slot();
      break;
    default:
      break;
  }
  hide_menu_quads(false);
}

// The row starts at 0 because the main page clears it on the way in, not at the slot now selected.
// Nothing changes g_combo_slot until Z.
void combo_page_select() {
  const MenuKeys keys = read_menu_keys();
  step_cursor(g_combo_cursor_row, COMBO_SLOT_COUNT, keys.direction == INPUT_UP, keys.direction == INPUT_DOWN);
  const std::int32_t w = g_screen_width, h = g_screen_height;
  show_menu_quads(false);
  place_quad(HUD_QUAD_WINDOW, 13 * w / 40, 17 * h / 60, 14 * w / 40, 14 * h / 60);
  place_quad(HUD_QUAD_CURSOR, 15 * w / 40, 25 * h / 60 + g_combo_cursor_row * h / 30, 10 * w / 40, h / 60);
  if (keys.pressed & INPUT_X) g_combo_menu_page = COMBO_PAGE_MAIN;  // the row stays: the main cursor stands there
  if (keys.pressed & INPUT_Z) {
    g_combo_slot = g_combo_cursor_row;
    g_combo_cursor_row = 0;
    g_combo_menu_page = COMBO_PAGE_MAIN;
    hide_menu_quads(false);
  }
  // Both ways out save, after g_combo_slot has its new value; X saves the old choice again.
  if (g_combo_menu_page == COMBO_PAGE_MAIN) save_slot();
}

void combo_page_name() {
  const MenuKeys keys = read_menu_keys();
  step_cursor(g_combo_cursor_row, KANA_GRID_ROWS, keys.direction == INPUT_UP, keys.direction == INPUT_DOWN);
  step_cursor(g_combo_cursor_column, KANA_GRID_COLUMNS, keys.direction == INPUT_LEFT, keys.direction == INPUT_RIGHT);
  const std::int32_t w = g_screen_width, h = g_screen_height;
  show_menu_quads(true);
  place_quad(HUD_QUAD_WINDOW, 13 * w / 40, 17 * h / 60, 14 * w / 40, 15 * h / 30);
  place_quad(HUD_QUAD_CURSOR, 15 * w / 40 + g_combo_cursor_column * w / 40, 25 * h / 60 + g_combo_cursor_row * h / 30,
             w / 40, h / 60);
  // The caret starts at the x where the name is drawn and moves w / 40 for each entered character:
  // at width 640 it is at 256 for none and 304 for three. It is placed before this tick's keys are
  // handled, so it follows an entry one tick later.
  place_quad(HUD_QUAD_CARET, 16 * w / 40 + g_combo_name_length * w / 40, 21 * h / 60, w / 40, h / 60);
  if (keys.pressed & INPUT_X) {
    if (g_combo_name_length > 0)
      --g_combo_name_length;  // the character stays until the next one overwrites it
    else
      end_name_entry();
  }
  if (keys.pressed & INPUT_Z) {
    const std::int32_t row = g_combo_cursor_row, column = g_combo_cursor_column, length = g_combo_name_length;
    // With eight characters entered, Z ends the entry. The last pair written is therefore bytes 14
    // and 15 of the 20, and this page leaves the final four alone.
    if (length >= COMBO_NAME_CHARACTERS) {
      end_name_entry();
    } else if (row >= 0 && row < KANA_GRID_ROWS && column >= 0 && column < KANA_GRID_COLUMNS) {
      // Edits the record in memory directly, with no copy to go back to. For example, row 1,
      // column 2 is シ, bytes 4 and 5 of its row; entered as the third character it goes to name[4]
      // and name[5].
      char* name = selected_combo().name;
      name[2 * length] = g_kana_grid[row][2 * column];
      name[2 * length + 1] = g_kana_grid[row][2 * column + 1];
      ++g_combo_name_length;
    }
  } else if (keys.pressed & INPUT_S) {
    end_name_entry();
  }
  // This handler runs while the page is COMBO_PAGE_NAME, so the main page here means that
  // end_name_entry ran in this tick. The file is thus written once, on leaving, whichever key
  // ended the entry; X at length 0 also writes the record as it stands.
  if (g_combo_menu_page != COMBO_PAGE_MAIN) return;
  g_item_data.combo_slot = selected_combo_slot();
  write_combo_file();
  save_item_data();
}

void combo_page_close() {
  ++g_combo_close_ticks;
  hide_menu_quads(true);
  if (g_combo_close_ticks <= COMBO_CLOSE_TICKS) return;
  Actor& hero = g_actors[0];
  // Clears the current and the previous word together, so that the key which closed the menu does
  // not carry over into play.
  hero.input = hero.input_history[0] = 0;
  g_combo_menu_page = COMBO_PAGE_MAIN;
  g_game_state = GAME_PLAY;
  // Without this reset the next close would end on its first tick.
  g_combo_close_ticks = 0;
}

void update_combo_menu() {
  // The range check protects the table index; with any other page number the tick does nothing.
  if (g_combo_menu_page >= 0 && g_combo_menu_page < COMBO_PAGE_COUNT) g_combo_menu_pages[g_combo_menu_page]();
}

std::int32_t get_combo_name_length() { return g_combo_name_length; }

void draw_combo_menu_text() {
  host::DeviceContext* dc = begin_overlay_text(TEXT_WHITE, host::TA_LEFT | host::TA_TOP);
  // Without a device context there is nothing to end, so this is the one early return. Later paths
  // must all reach end_overlay_text.
  if (!dc) return;
  const std::int32_t w = g_screen_width, h = g_screen_height;
  const std::int32_t help_x = 2 * w / 40, help_y = 28 * h / 30;
  if (g_game_state == GAME_COMBO_MENU) {
    switch (g_combo_menu_page) {
      case COMBO_PAGE_MAIN:
        draw_at(dc, g_combo_menu_texts[TEXT_MAIN_MENU], 16 * w / 40, 12 * h / 30);
        break;
      case COMBO_PAGE_SELECT:
        // The height comes from the slot number, so an empty name leaves its line blank and the
        // others stay level with the cursor.
        for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot)
          draw_combo_name(dc, g_combos[slot], 16 * w / 40, (12 + slot) * h / 30);
        break;
      case COMBO_PAGE_NAME: {
        // Exactly full: ten rows of 20 bytes, nine newlines and the final zero make 210. The zero
        // fill gives strcat an empty string to start from.
        char grid[KANA_GRID_ROWS * 21] = {};
        for (int row = 0; row < KANA_GRID_ROWS; ++row) {
          if (row > 0) std::strcat(grid, "\n");
          std::strcat(grid, g_kana_grid[row]);
        }
        draw_at(dc, grid, 15 * w / 40, 12 * h / 30);
        break;
      }
      default:
        break;
    }
    draw_at(dc, g_combo_menu_texts[TEXT_TITLE], 14 * w / 40, 9 * h / 30);
    draw_combo_name(dc, selected_combo(), 16 * w / 40, 10 * h / 30);
    if (g_combo_menu_page == COMBO_PAGE_MAIN || g_combo_menu_page == COMBO_PAGE_SELECT)
      draw_at(dc, g_combo_menu_texts[TEXT_HELP_MENU], help_x, help_y);
    else if (g_combo_menu_page == COMBO_PAGE_NAME)
      draw_at(dc, g_combo_menu_texts[get_combo_name_length() > 0 ? TEXT_HELP_NAME_BACK : TEXT_HELP_NAME], help_x, help_y);
  } else if (g_combo_record_state == COMBO_RECORD_OFF) {
    draw_at(dc, g_combo_menu_texts[TEXT_HELP_PLAY], help_x, help_y);
  }
  // Stands outside the menu test because a recording is armed while the close page is still up.
  // That page draws no key help, so the status can use the same place.
  if (g_combo_record_state == COMBO_RECORD_ARMED || g_combo_record_state == COMBO_RECORD_WAITING)
    draw_at(dc, g_combo_menu_texts[TEXT_RECORD_WAITING], help_x, help_y);
  else if (g_combo_record_state == COMBO_RECORD_RUNNING)
    draw_at(dc, g_combo_menu_texts[TEXT_RECORD_RUNNING], help_x, help_y);
  end_overlay_text(dc);
}
