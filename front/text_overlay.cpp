/*
 * Brackets text drawing between begin_overlay_text, which takes the back buffer's context and sets
 * it up, and end_overlay_text, which returns it. A caller draws only when it got a context, and
 * owes one end for each such begin. Positions are fractions of the screen size, so the layout
 * scales with the resolution.
 */
#include "front/text_overlay.h"

#include <cstdio>
#include <cstring>

#include "front/results_scene.h"
#include "game/actor.h"
#include "game/options.h"
#include "platform/devices.h"

host::Font* g_font = nullptr;

// The actor's kind is the row index, so the order must follow the enemy kinds.
const SjisTable<8, 64> g_enemy_names = {
    "ゾンビ",        // ENEMY_ZOMBIE
    "デュラハン",    // ENEMY_DULLAHAN
    "デス",          // ENEMY_DEATH
    "ファントム",    // ENEMY_DEATH2
    "ヴェロック",    // ENEMY_KNIGHT
    "ナイト",        // ENEMY_KNIGHT2
    "ミノタウロス",  // ENEMY_MINOTAUR
    "セドラ",        // ENEMY_HUNTER
};

namespace {
// The longer format takes 24 bytes once converted, within the 31 a row can hold.
const SjisTable<2, 32> g_clear_stat_formats = {"クリアタイム %4d'%4d'%4d", "倒した敵の数 %4d"};
}  // namespace

void create_game_font() {
  // The height comes from the screen width, 16 at 640, so the size must be set before the font is
  // made.
  g_font = host::create_font(host::FontRequest{g_screen_width / 40, host::FW_NORMAL, false, host::SHIFTJIS_CHARSET,
                                               host::FIXED_PITCH | host::FF_MODERN, "ＭＳ ゴシック"});
}

void delete_game_font() {
  host::delete_font(g_font);
  g_font = nullptr;
}

host::DeviceContext* begin_overlay_text(std::uint32_t colour, std::uint32_t align) {
  host::DeviceContext* dc = g_back_buffer ? host::get_dc(g_back_buffer) : nullptr;
  if (!dc) return nullptr;
  host::select_font(dc, g_font);
  host::set_text_color(dc, colour);
  host::set_bk_mode(dc, host::TRANSPARENT);
  host::set_text_align(dc, align);
  return dc;
}

void end_overlay_text(host::DeviceContext* dc) { host::release_dc(g_back_buffer, dc); }

void draw_overlay_line(host::DeviceContext* dc, std::int32_t x, std::int32_t y, const char* text) {
  host::text_out(dc, x, y, text, static_cast<std::int32_t>(std::strlen(text)));
}

void draw_overlay_block(host::DeviceContext* dc, const char* text, const host::Rect& rect) {
  host::draw_text(dc, text, -1, rect, host::DT_WORDBREAK);
}

void draw_enemy_name(std::int32_t k) {
  // Both range checks come before the context is taken, so the early returns owe no
  // end_overlay_text.
  if (k < 0 || k >= ACTOR_COUNT) return;
  const std::int32_t kind = g_actors[k].kind;
  if (kind < 0 || kind >= static_cast<std::int32_t>(g_enemy_names.size())) return;
  host::DeviceContext* dc = begin_overlay_text(TEXT_WHITE, host::TA_RIGHT | host::TA_TOP);
  if (!dc) return;
  const std::int32_t w = g_screen_width, h = g_screen_height;
  // TA_RIGHT makes x the right edge: 560, 24 at 640 x 480, with longer names growing to the left.
  draw_overlay_line(dc, 35 * w / 40, 3 * h / 60, g_enemy_names[kind]);
  end_overlay_text(dc);
}

void format_clear_stats(ClearStatLines& out) {
  const std::uint32_t t = g_clear_time_ms;
  // Hours, minutes and seconds: 3723000 ms gives 1, 2 and 3. The hours start again from 0 at 100.
  std::snprintf(out.lines[0], sizeof out.lines[0], g_clear_stat_formats[0], static_cast<int>(t / 3600000 % 100),
                static_cast<int>(t / 60000 % 60), static_cast<int>(t / 1000 % 60));
  std::snprintf(out.lines[1], sizeof out.lines[1], g_clear_stat_formats[1], g_kill_count);
  out.count = 2;
  // The count is 2 here, so the line goes to lines[2] and the count becomes 3.
  if (g_clear_item_unlocked == 1) std::snprintf(out.lines[out.count++], sizeof out.lines[0], "Get New Item !!!");
}

void draw_clear_stats() {
  host::DeviceContext* dc = begin_overlay_text(TEXT_WHITE, host::TA_LEFT | host::TA_TOP);
  if (!dc) return;
  ClearStatLines stats;
  format_clear_stats(stats);
  const std::int32_t w = g_screen_width, h = g_screen_height;
  // The reward line leaves one row free above it: 128, 144 and 176 at a height of 480.
  const std::int32_t rows[3] = {8 * h / 30, 9 * h / 30, 11 * h / 30};
  for (int i = 0; i < stats.count; ++i) draw_overlay_line(dc, 8 * w / 40, rows[i], stats.lines[i]);
  end_overlay_text(dc);
}
