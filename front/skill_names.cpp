/*
 * Chooses each frame between two sources for one plate. A combo playback claims it through
 * g_combo_name_shown, which outlives the playback itself; otherwise the hero's action is looked up
 * in a table parallel to the names, and an action without a row draws nothing.
 */
#include "front/skill_names.h"

#include <cstring>

#include "front/combo_files.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/options.h"
#include "game/resources.h"
#include "platform/devices.h"

// Row order must match SKILL_NAME_ACTIONS, since skill_name_row returns one index for both. These
// characters take two bytes each in Shift-JIS, so a row holds at most 31 of them.
const SjisTable<SKILL_NAME_COUNT, 64> g_skill_names = {
    "サーキットエラー", "マッドゲイル",     "ゴーストダンス",   "ヘルズスピン",     "ブルーインパクト",
    "イデュアルソング", "スラッシュビート", "ゴーストフィート", "ダブルショック",   "ラストトルネード",
    "クロスショック",   "サウンドスピード", "ハートスルー",     "ラストグリーブ",   "ホーリーウィンド",
    "フローズシール",   "アイストラブル",   "トートヘルメス",   "ドラゴンテイル",   "ジェイルブレイズ",
    "ダンスブレイズ",   "ジャッジブレイズ", "クライムライト",   "ブロウライト",     "ジャッジライト",
};

std::int32_t g_combo_name_shown = 0;
std::int32_t g_combo_name_action = 0;

namespace {

// The action each row names.
constexpr std::int32_t SKILL_NAME_ACTIONS[SKILL_NAME_COUNT] = {
    ACTION_CIRCUIT_ERROR, ACTION_MAD_GALE,    ACTION_GHOST_DANCE,  ACTION_HELLS_SPIN,    ACTION_BLUE_IMPACT,
    ACTION_IDUAL_SONG,    ACTION_SLASH_BEAT,  ACTION_GHOST_FEET,   ACTION_DOUBLE_SHOCK,  ACTION_LAST_TORNADO,
    ACTION_CROSS_SHOCK,   ACTION_SOUND_SPEED, ACTION_HEART_THROUGH, ACTION_LAST_GREAVE,  ACTION_HOLY_WIND,
    ACTION_FROZE_SEAL,    ACTION_ICE_TROUBLE, ACTION_THOTH_HERMES, ACTION_DRAGON_TAIL,   ACTION_JAIL_BLAZE,
    ACTION_DANCE_BLAZE,   ACTION_JUDGE_BLAZE, ACTION_CLIMB_LIGHT,  ACTION_BLOW_LIGHT,    ACTION_JUDGE_LIGHT,
};

// The plate first, then the name in black at its centre; `length` bytes of it.
void draw_name_plate(const char* name, std::int32_t length) {
  const OverlayPicture& plate = g_overlay_pictures[OVERLAY_NAME_PLATE];
  // Without its picture the plate is skipped, but the name is still written.
  if (plate.surface && g_back_buffer)
    host::blit(g_back_buffer, &plate.dest_rect, plate.surface, &plate.source_rect, host::BLIT_KEY_SOURCE);
  host::DeviceContext* dc = begin_overlay_text(TEXT_BLACK, host::TA_CENTER | host::TA_TOP);
  if (!dc) return;
  // With TA_CENTER x is the middle of the text: 176, 16 on a 640 x 480 screen. The length counts
  // bytes, not characters.
  host::text_out(dc, 11 * g_screen_width / 40, g_screen_height / 30, name, length);
  end_overlay_text(dc);
}

}  // namespace

std::int32_t skill_name_row(std::int32_t action) {
  for (std::int32_t row = 0; row < SKILL_NAME_COUNT; ++row)
    if (SKILL_NAME_ACTIONS[row] == action) return row;
  return -1;
}

void draw_skill_name() {
  const std::int32_t action = g_actors[0].action;
  if (g_combo_play_state > 0) g_combo_name_shown = 1;
  if (g_combo_name_shown == 1) {
    // While the playback runs, the remembered action follows the hero. Once the state is 0 it
    // stands still: if it last held 25, the combo name stays as long as the action is 25, and the
    // first other action clears both variables.
    if (g_combo_play_state != 0) {
      g_combo_name_action = action;
    } else if (g_combo_name_action != action) {
      g_combo_name_shown = 0;  // this frame still shows the combo's name
      g_combo_name_action = 0;
    }
    const ComboRecord& combo = selected_combo();
    draw_name_plate(combo.name, combo_name_bytes(combo));
    return;
  }
  const std::int32_t row = skill_name_row(action);
  // Most often the hero is doing something without a name, which leaves the screen untouched.
  if (row < 0) return;
  draw_name_plate(g_skill_names[row], static_cast<std::int32_t>(std::strlen(g_skill_names[row])));
}
