// The combo menu tick by tick: its cursors and keys, its window, cursor and caret quads, what each
// page writes into the combo file and the item save file, and the texts it draws.
#include "front/combo_menu.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../overlay_display.h"
#include "front/combo_files.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "platform/input.h"

namespace host {
// The tests set the menu's globals, feed it input words through tick or tap, and read back the
// cursor, the HUD quads, the page and the saved files. ComboMenu gives each test its own current
// folder, and its reset puts files and globals back between the cases of a table. Tests of the
// drawn text also call start for a display, then look for white pixels in the places where text
// belongs. The two operators stand in namespace host so that the test library finds them by
// argument lookup when it compares and prints rectangles.
bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace host

namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
  // A missing file reads as an empty string, which saved_slot turns into -1.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string image_of(const ComboRecord& combo) { return std::string(reinterpret_cast<const char*>(&combo), sizeof combo); }

// Word 23 of the item save file: the combo slot.
std::int32_t saved_slot() {
  const std::string bytes = file_bytes("dat/itm.dat");
  // The size check comes before the copy, so a missing or short file gives -1 and can't be taken
  // for slot 0.
  if (bytes.size() != sizeof(ItemData)) return -1;
  std::int32_t slot;
  // Word 23 starts at byte 92; copying it out avoids an unaligned read from the string's buffer.
  std::memcpy(&slot, bytes.data() + 23 * 4, 4);
  return slot;
}

std::string sjis(const char* utf8) { return host::cp932_from_utf8(utf8); }

constexpr std::int32_t X = INPUT_X, Z = INPUT_Z, S = INPUT_S, UP = INPUT_UP, DOWN = INPUT_DOWN, LEFT = INPUT_LEFT,
                       RIGHT = INPUT_RIGHT;

// A game folder with "dat" and "combo", the menu open on its main page, boxes recorded.
class ComboMenu : public OverlayDisplay {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kq_combo_menu_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    previous_ = fs::current_path();
    fs::current_path(root_);
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    // Comes last because reset works on relative paths and would otherwise touch the folder the
    // tests were started from.
    reset();
  }
  // The folder and the menu as a new case of a table needs them.
  void reset() {
    fs::remove_all("combo");
    fs::remove_all("dat");
    fs::create_directory("combo");
    fs::create_directory("dat");
    g_screen_width = 320;
    g_screen_height = 240;
    g_item_data = ItemData{};
    for (ComboRecord& combo : g_combos) combo = ComboRecord{};
    g_combo_slot = 0;
    // Clears the held input and its history too, so a key from the last case does not count as
    // still held in the next.
    g_actors[0] = Actor{};
    g_combo_menu_page = COMBO_PAGE_MAIN;
    g_combo_cursor_row = g_combo_cursor_column = g_combo_name_length = g_combo_close_ticks = 0;
    g_combo_record_state = COMBO_RECORD_OFF;
    g_game_state = GAME_COMBO_MENU;
    for (HudQuad& quad : g_hud_quads) quad = HudQuad{};
  }
  void TearDown() override {
    // SetUp makes no display; only tests that call start have one, and the font tells whether
    // there is one to take down.
    if (g_font) OverlayDisplay::TearDown();
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  // One tick of the menu with `word` as the hero's input.
  void tick(std::int32_t word = 0) {
    Actor& hero = g_actors[0];
    // Runs from the oldest entry down, so each word moves on before its place is overwritten. The
    // last input then becomes entry 0 and the new word the current one, which lets the menu tell a
    // fresh press from a held key.
    for (int i = INPUT_HISTORY_LENGTH - 1; i > 0; --i) hero.input_history[i] = hero.input_history[i - 1];
    hero.input_history[0] = hero.input;
    hero.input = word;
    update_combo_menu();
  }
  // Each word pressed alone: a tick with it, then a tick with nothing.
  void tap(std::initializer_list<std::int32_t> words) {
    for (std::int32_t word : words) {
      tick(word);
      // The empty tick is the release; without it a repeated word would count as held and act
      // once.
      tick();
    }
  }
  static host::Rect quad_rect(std::int32_t k) {
    const host::TLVertex* v = g_hud_quads[k].vertices;
    // Two opposite corners describe the upright rectangle; the conversion drops any fraction of a
    // pixel.
    return {static_cast<std::int32_t>(v[QUAD_TOP_LEFT].sx), static_cast<std::int32_t>(v[QUAD_TOP_LEFT].sy),
            static_cast<std::int32_t>(v[QUAD_BOTTOM_RIGHT].sx), static_cast<std::int32_t>(v[QUAD_BOTTOM_RIGHT].sy)};
  }
  fs::path root_, previous_;
  host::BoxRecorder boxes_;
};

TEST_F(ComboMenu, QuadsStandOnTheDesignGridAtEachSize) {
  struct Case {
    std::int32_t w, h, page, row, column, length;
    // At 320 × 240 the cursor's top is 100 + 8 × row, as for row 2 of the slot list: 116. The main
    // menu's row 3 is the exception at 132, because a blank line stands before the last item. On
    // the name page the cursor's left edge is 120 + 8 × column and the caret's 128 + 8 × length,
    // so length 8 gives 192. At 480 × 360 each figure is one and a half times as large.
    host::Rect window, cursor, caret;  // caret: only on the name page
  } cases[] = {
      {320, 240, COMBO_PAGE_MAIN, 0, 0, 0, {104, 68, 216, 140}, {120, 100, 200, 104}, {}},
      {320, 240, COMBO_PAGE_MAIN, 3, 0, 0, {104, 68, 216, 140}, {120, 132, 200, 136}, {}},
      {480, 360, COMBO_PAGE_MAIN, 1, 0, 0, {156, 102, 324, 210}, {180, 162, 300, 168}, {}},
      {480, 360, COMBO_PAGE_MAIN, 3, 0, 0, {156, 102, 324, 210}, {180, 198, 300, 204}, {}},
      {320, 240, COMBO_PAGE_SELECT, 2, 0, 0, {104, 68, 216, 124}, {120, 116, 200, 120}, {}},
      {480, 360, COMBO_PAGE_SELECT, 1, 0, 0, {156, 102, 324, 186}, {180, 162, 300, 168}, {}},
      {320, 240, COMBO_PAGE_NAME, 9, 9, 8, {104, 68, 216, 188}, {192, 172, 200, 176}, {192, 84, 200, 88}},
      {480, 360, COMBO_PAGE_NAME, 2, 3, 2, {156, 102, 324, 282}, {216, 174, 228, 180}, {216, 126, 228, 132}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " page " << c.page << " row " << c.row);
    reset();
    g_screen_width = c.w;
    g_screen_height = c.h;
    g_combo_menu_page = c.page;
    g_combo_cursor_row = c.row;
    g_combo_cursor_column = c.column;
    g_combo_name_length = c.length;
    // One tick without input moves no cursor but places the quads for the page, row and column
    // just set.
    tick();
    EXPECT_EQ(quad_rect(HUD_QUAD_WINDOW), c.window);
    EXPECT_EQ(quad_rect(HUD_QUAD_CURSOR), c.cursor);
    EXPECT_EQ(g_hud_quads[HUD_QUAD_WINDOW].visible, 1);
    EXPECT_EQ(g_hud_quads[HUD_QUAD_CURSOR].visible, 1);
    EXPECT_EQ(g_hud_quads[HUD_QUAD_CARET].visible, c.page == COMBO_PAGE_NAME ? 1 : 0);
    if (c.page == COMBO_PAGE_NAME) {
      EXPECT_EQ(quad_rect(HUD_QUAD_CARET), c.caret);
    }
  }
}

TEST_F(ComboMenu, ADirectionIsTakenOnceFromNoneAndAloneAndCursorsStopAtTheirEnds) {
  struct Case {
    const char* what;
    std::int32_t page;
    // Given to tick one by one with no release added, so a 0 in the list is a release and equal
    // neighbours are a held key.
    std::vector<std::int32_t> words;
    std::int32_t row, column;
  } cases[] = {
      {"held Down moves once", COMBO_PAGE_MAIN, {DOWN, DOWN, DOWN}, 1, 0},
      {"Down to the last item and no further", COMBO_PAGE_MAIN, {DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN}, 3, 0},
      {"Up at the top does nothing", COMBO_PAGE_MAIN, {UP}, 0, 0},
      {"two directions at once do nothing", COMBO_PAGE_MAIN, {DOWN | LEFT}, 0, 0},
      {"a second direction added to a held one does nothing", COMBO_PAGE_NAME, {RIGHT, RIGHT | DOWN}, 0, 1},
      {"the slot list ends at its third row", COMBO_PAGE_SELECT, {DOWN, 0, DOWN, 0, DOWN}, 2, 0},
      {"the grid stops at its left and top edges", COMBO_PAGE_NAME, {LEFT, 0, UP}, 0, 0},
      {"and at its right and bottom edges", COMBO_PAGE_NAME,
       {RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0, RIGHT, 0,
        DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN, 0, DOWN},
       9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    g_combo_menu_page = c.page;
    // The edge cases press more often than there are steps: the main menu takes five Downs for
    // three moves, and the grid more than nine each way, so the surplus has to be ignored.
    for (std::int32_t word : c.words) tick(word);
    EXPECT_EQ(g_combo_menu_page, c.page);
    EXPECT_EQ(g_combo_cursor_row, c.row);
    EXPECT_EQ(g_combo_cursor_column, c.column);
  }
}

TEST_F(ComboMenu, TheMainMenuOpensItsPagesArmsARecordingAndLeavesForTheTitle) {
  tap({Z});
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_SELECT);
  tap({X});
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_MAIN);

  // X and Z together act as Z on the first item.
  tap({DOWN, DOWN});
  // A bare tick, not a tap, because the window quad is hidden only in the tick that changes the
  // page and the next one would show it again. The cursor is on row 2 here, yet the first item's
  // page opens.
  tick(X | Z);
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_SELECT);
  EXPECT_EQ(g_combo_cursor_row, 0);
  EXPECT_EQ(g_hud_quads[HUD_QUAD_WINDOW].visible, 0);

  // Arming: the menu closes on its eleventh tick with the hero's words cleared.
  tick();
  // X leaves the slot list with row 0 kept, so two Downs reach row 2, the recording item.
  tap({X, DOWN, DOWN, Z});
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_CLOSE);
  EXPECT_EQ(g_combo_record_state, COMBO_RECORD_ARMED);
  // The empty tick inside tap has already counted down once, so ten more make eleven.
  int ticks = 1;  // the tick after the press
  // The limit of 50 ends the loop if the menu never closes, and the count below then fails.
  while (g_game_state == GAME_COMBO_MENU && ticks < 50) {
    // LEFT is held to the end so that there is a word in the input and its history for the closing
    // menu to clear.
    tick(LEFT);
    ++ticks;
  }
  EXPECT_EQ(ticks, 11);
  EXPECT_EQ(g_game_state, GAME_PLAY);
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_MAIN);
  EXPECT_EQ(g_actors[0].input, 0);
  EXPECT_EQ(g_actors[0].input_history[0], 0);
  EXPECT_EQ(g_combo_cursor_row, COMBO_ITEM_RECORD) << "the cursor stays where it was";

  // Back to the title: the fade-out, with the slot saved.
  g_game_state = GAME_COMBO_MENU;
  g_combo_slot = 2;
  // The cursor is still on row 2, so a single Down reaches the last item.
  tap({DOWN, Z});
  EXPECT_EQ(g_game_state, GAME_FADE_OUT);
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_MAIN);
  EXPECT_EQ(saved_slot(), 2);
  EXPECT_FALSE(fs::exists("combo/combo3")) << "no combo file is written";
}

TEST_F(ComboMenu, TheSlotListSavesTheSlotWhenItIsLeftEitherWay) {
  g_combo_menu_page = COMBO_PAGE_SELECT;
  tap({DOWN, DOWN, Z});
  EXPECT_EQ(g_combo_slot, 2);
  EXPECT_EQ(saved_slot(), 2);
  EXPECT_EQ(g_combo_cursor_row, 0);
  EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_MAIN);

  // Without the old file, the slot found below can only come from a new save when X leaves the
  // list.
  fs::remove("dat/itm.dat");
  g_combo_menu_page = COMBO_PAGE_SELECT;
  tap({DOWN, X});
  EXPECT_EQ(g_combo_slot, 2) << "X keeps the slot";
  // Z puts the row back to 0 but X does not, so the main menu opens with its cursor on row 1.
  EXPECT_EQ(g_combo_cursor_row, 1) << "and the row, for the main menu's cursor";
  EXPECT_EQ(saved_slot(), 2);
}

TEST_F(ComboMenu, TheNameEntryWritesOverTheOldNameAndSavesBothFilesAtItsEnd) {
  struct Case {
    const char* what;
    // The entry starts at the grid's top left cell, and each Z writes the cell under the cursor
    // and moves on one place. X steps back without erasing, and with nothing entered it leaves the
    // page. In the second case three Z write アアア, X returns to the third place and カ replaces the
    // third ア, with オカ left from the old name.
    std::vector<std::int32_t> taps;  // from the opened name page
    const char* name;                // the name after the entry, as UTF-8
  } cases[] = {
      {"two characters and S over five", {Z, RIGHT, Z, S}, "アカエオカ"},
      {"X goes back a cell and leaves the name", {Z, Z, Z, X, RIGHT, Z, S}, "アアカオカ"},
      {"leaving at once with X", {X}, "イウエオカ"},
      {"a ninth Z ends the entry",
       {DOWN, Z, Z, Z, Z, Z, Z, Z, Z, Z},
       "イイイイイイイイ"},
      {"full-width spaces are characters too", {DOWN, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, Z, X, X}, "　ウエオカ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    g_combo_slot = 1;
    // Differs from the selected slot 1, so finding 1 in the saved file shows that leaving the page
    // copied the slot over.
    g_item_data.combo_slot = 0;
    const std::string old = sjis("イウエオカ");
    // Five characters of two bytes fill ten bytes; the zeros from reset end the name.
    std::memcpy(g_combos[1].name, old.data(), old.size());
    g_combos[1].inputs[0] = INPUT_COMBO_END;
    tap({DOWN, Z});
    ASSERT_EQ(g_combo_menu_page, COMBO_PAGE_NAME);
    tick();
    for (std::int32_t word : c.taps) tap({word});
    EXPECT_EQ(g_combo_menu_page, COMBO_PAGE_MAIN);
    EXPECT_EQ(host::utf8_from_cp932(g_combos[1].name), c.name);
    // Eight characters of two bytes are the most the entry takes, which fills bytes 0 to 15 and
    // leaves a zero to end the name.
    EXPECT_EQ(std::string(g_combos[1].name + 16, 4), std::string(4, '\0')) << "bytes 16 to 19 are never written";
    EXPECT_EQ(file_bytes("combo/combo2"), image_of(g_combos[1]));
    EXPECT_EQ(saved_slot(), 1);
    EXPECT_EQ(g_combo_name_length, 0);
    EXPECT_EQ(g_combo_cursor_row, 0);
    EXPECT_EQ(g_hud_quads[HUD_QUAD_CARET].visible, 0);
  }
}

TEST(KanaGrid, HoldsTenRowsOfTenFullWidthCharacters) {
  // Two bytes a character, so column c of a row starts at byte 2c; the checks below use this, with
  // 18 for column 9 and 14 for column 7.
  for (int row = 0; row < KANA_GRID_ROWS; ++row) EXPECT_EQ(std::strlen(g_kana_grid[row]), 20u) << row;
  EXPECT_EQ(host::utf8_from_cp932(g_kana_grid[0]), "アカサタナハマヤラワ");
  EXPECT_EQ(host::utf8_from_cp932(g_kana_grid[9]), "ォゴゾドボポヴ★４９");
  EXPECT_EQ(std::string(g_kana_grid[3] + 18, 2), "\x81\x7C") << "the full-width hyphen-minus";
  EXPECT_EQ(std::string(g_kana_grid[1] + 14, 2), "\x81\x40") << "a full-width space";
}

// The pixels of the help line's place.
std::vector<std::uint16_t> help_pixels() {
  std::vector<std::uint16_t> out;
  const host::SurfacePixels px = host::surface_pixels(g_back_buffer);
  // Takes two 16-pixel text lines, down to the bottom edge, so text that wrapped would show too.
  // Each row is copied by width, without any padding behind it.
  for (int y = 448; y < 480; ++y) out.insert(out.end(), px.row(y), px.row(y) + px.width);
  return out;
}

// The help line's place as it shows `utf8` alone.
std::vector<std::uint16_t> bottom_line_of(const char* utf8) {
  // Clears the whole back buffer, so the picture drawn before is lost and only this line remains.
  host::fill_rect(g_back_buffer, nullptr, 0);
  host::DeviceContext* dc = begin_overlay_text(TEXT_WHITE, host::TA_LEFT);
  // The length -1 makes the call read up to the zero byte; the converted string lives until the
  // statement ends.
  host::draw_text(dc, host::cp932_from_utf8(utf8).c_str(), -1, host::Rect{32, 448, 640, 480}, host::DT_WORDBREAK);
  end_overlay_text(dc);
  return help_pixels();
}

// Which of the texts' places hold white pixels, page by page, at 640 × 480 (16-pixel font).
TEST_F(ComboMenu, EachPageDrawsItsTextsInTheirPlaces) {
  enum Place { TITLE, NAME, HELP, MENU, SLOTS, GRID, PLACES };
  const host::Rect places[PLACES] = {
      {224, 144, 640, 160},  // the title line at 9H/30
      {256, 160, 640, 176},  // the selected combo's name at 10H/30
      {32, 448, 640, 464},   // the help or status line at 28H/30
      {256, 192, 640, 272},  // the main menu's five lines from 12H/30
      {256, 240, 640, 256},  // below the three slot names: the menu's fourth line, the grid's fourth row
      {240, 192, 256, 352},  // the grid's first column, left of the menu and the slot names
  };
  const std::string named = sjis("アカ");
  struct Case {
    const char* what;
    std::int32_t game_state, page, record_state, length;
    std::vector<Place> drawn;
    const char* bottom;  // the bottom line's text; nullptr: none
  } cases[] = {
      {"main", GAME_COMBO_MENU, COMBO_PAGE_MAIN, COMBO_RECORD_OFF, 0, {TITLE, NAME, HELP, MENU}, "Z:決定 X:キャンセル"},
      {"slot list", GAME_COMBO_MENU, COMBO_PAGE_SELECT, COMBO_RECORD_OFF, 0, {TITLE, NAME, HELP, MENU},
       "Z:決定 X:キャンセル"},
      {"name page", GAME_COMBO_MENU, COMBO_PAGE_NAME, COMBO_RECORD_OFF, 0, {TITLE, NAME, HELP, MENU, SLOTS, GRID},
       "Z:決定 X:キャンセル S:END"},
      {"name page, a character entered", GAME_COMBO_MENU, COMBO_PAGE_NAME, COMBO_RECORD_OFF, 1,
       {TITLE, NAME, HELP, MENU, SLOTS, GRID}, "Z:決定 X:１文字戻る S:END"},
      {"closing", GAME_COMBO_MENU, COMBO_PAGE_CLOSE, COMBO_RECORD_OFF, 0, {TITLE, NAME}, nullptr},
      {"playing", GAME_PLAY, COMBO_PAGE_MAIN, COMBO_RECORD_OFF, 0, {HELP}, "Z:左手攻撃　X:右手攻撃　C:アイテム S:メニュー"},
      {"armed", GAME_PLAY, COMBO_PAGE_MAIN, COMBO_RECORD_ARMED, 0, {HELP}, "登録待機中･･･キーを押すと登録開始"},
      {"waiting", GAME_FADE_IN, COMBO_PAGE_MAIN, COMBO_RECORD_WAITING, 0, {HELP}, "登録待機中･･･キーを押すと登録開始"},
      {"recording", GAME_PLAY, COMBO_PAGE_MAIN, COMBO_RECORD_RUNNING, 0, {HELP},
       "コンボ登録中･･･一定時間キーを押さない状態で登録終了"},
      {"recording in the menu", GAME_COMBO_MENU, COMBO_PAGE_CLOSE, COMBO_RECORD_RUNNING, 0, {TITLE, NAME, HELP},
       "コンボ登録中･･･一定時間キーを押さない状態で登録終了"},
  };
  // One display serves all the cases, with no reset between them, so each case sets every global
  // it depends on and clears the back buffer before it draws.
  start(640, 480);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (ComboRecord& combo : g_combos) std::memcpy(combo.name, named.data(), named.size());
    g_game_state = c.game_state;
    g_combo_menu_page = c.page;
    g_combo_record_state = c.record_state;
    g_combo_name_length = c.length;
    host::fill_rect(g_back_buffer, nullptr, 0);
    draw_combo_menu_text();
    white_box();
    for (int p = 0; p < PLACES; ++p) {
      const bool expected = std::find(c.drawn.begin(), c.drawn.end(), p) != c.drawn.end();
      // A right edge of -1 means that no white pixel was found in the place.
      EXPECT_EQ(colour_box(PIXEL_WHITE, &places[p]).right != -1, expected) << "place " << p;
    }
    if (c.bottom) {
      EXPECT_EQ(help_pixels(), bottom_line_of(c.bottom));
    }
  }
}

TEST_F(ComboMenu, ASlotListNameWithoutAZeroByteStaysWithinItsTwentyBytes) {
  start(640, 480);
  std::memset(g_combos[1].name, 'Q', COMBO_NAME_BYTES);
  // These 40 bytes run on from the name into the first ten input words, so a draw that passed the
  // name's end would show more letters.
  std::memset(g_combos[1].inputs, 'Q', 40);
  g_combo_menu_page = COMBO_PAGE_SELECT;
  host::fill_rect(g_back_buffer, nullptr, 0);
  draw_combo_menu_text();
  // The second slot name, one 16-pixel line below the first at 192.
  const host::Rect line{256, 208, 640, 224};
  const host::Rect box = colour_box(PIXEL_WHITE, &line);
  EXPECT_LE(box.right - box.left, 20 * 8);
  // A half-width letter is 8 pixels wide, so 20 of them take at most 160; more than 152 shows that
  // the twentieth was drawn too.
  EXPECT_GT(box.right - box.left, 19 * 8);
}

}  // namespace
