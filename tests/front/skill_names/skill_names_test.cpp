// The name plate at the top left: which name it shows for which action, and the combo name's
// latch around a playback.
#include "front/skill_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../overlay_display.h"
#include "front/combo_files.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/combo_playback.h"
#include "game/resources.h"

namespace {

constexpr std::uint16_t BACKGROUND = 0x001F;  // blue
constexpr std::uint16_t PLATE = 0x07E0;       // green
constexpr std::uint16_t PLATE_KEY = 0xF800;   // red: the plate's transparent border

// A plate of 20 × 6 design pixels with a keyed border, centred on 11W/40 at the top.
class NamePlate : public OverlayDisplay {
 protected:
  // The destination is 24/80 of the width and 8/60 of the height, centred on 11w/40. At 640 x 480
  // that is columns 80 to 272 and rows 0 to 64, so each source pixel covers 8 x 8; at 320 x 240 it
  // is columns 40 to 136 and rows 0 to 32. The back buffer is left blue, ready for a first draw.
  void start_with_plate(std::int32_t w, std::int32_t h) {
    start(w, h);
    host::Surface* plate = host::create_surface(24, 8, host::FORMAT_565, host::SurfaceKind::SYSTEM_MEMORY);
    host::fill_rect(plate, nullptr, PLATE_KEY);
    const host::Rect inner{2, 1, 22, 7};
    host::fill_rect(plate, &inner, PLATE);
    host::set_color_key(plate, PLATE_KEY, PLATE_KEY);
    OverlayPicture& picture = g_overlay_pictures[OVERLAY_NAME_PLATE];
    picture.surface = plate;
    picture.source_rect = {0, 0, 24, 8};
    picture.dest_rect = {11 * w / 40 - 12 * w / 80, 0, 11 * w / 40 + 12 * w / 80, 8 * h / 60};
    clear();
  }
  void clear() { host::fill_rect(g_back_buffer, nullptr, BACKGROUND); }
  // A box whose right is -1 is the empty one: no pixel differs from the blue background.
  bool untouched() { return box_of([](std::uint16_t p) { return p != BACKGROUND; }).right == -1; }
  // The plate is drawn and black text lies on it.
  std::int32_t text_width() {
    const OverlayPicture& picture = g_overlay_pictures[OVERLAY_NAME_PLATE];
    EXPECT_EQ(colour_box(PLATE_KEY).right, -1) << "the key colour stays out";
    const host::Rect plate = colour_box(PLATE);
    EXPECT_GE(plate.left, picture.dest_rect.left);
    EXPECT_LE(plate.right, picture.dest_rect.right);
    const host::Rect text = colour_box(PIXEL_BLACK, &picture.dest_rect);
    return text.right < 0 ? 0 : text.right - text.left;
  }
  // The clear lets each picture be measured alone, but the combo name's latch stays as the last
  // draw left it, so consecutive calls act as consecutive frames.
  void draw(std::int32_t action) {
    g_actors[0].action = action;
    clear();
    draw_skill_name();
  }
  // These globals outlive a test, so a latch or a combo name left by one would show up in the
  // next.
  void SetUp() override {
    g_combo_play_state = COMBO_PLAY_OFF;
    g_combo_name_shown = g_combo_name_action = 0;
    g_combo_slot = 0;
    for (ComboRecord& combo : g_combos) combo = ComboRecord{};
  }
};

TEST(SkillNames, RowsFollowTheirActions) {
  struct Case {
    std::int32_t action, row;
    const char* name;
  } cases[] = {
      {ACTION_CIRCUIT_ERROR, 0, "サーキットエラー"}, {ACTION_CROSS_SHOCK, 10, "クロスショック"},
      {ACTION_SOUND_SPEED, 11, "サウンドスピード"},  {ACTION_ICE_TROUBLE, 16, "アイストラブル"},
      {ACTION_THOTH_HERMES, 17, "トートヘルメス"},   {ACTION_DRAGON_TAIL, 18, "ドラゴンテイル"},
      {ACTION_JAIL_BLAZE, 19, "ジェイルブレイズ"},   {ACTION_JUDGE_LIGHT, 24, "ジャッジライト"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(skill_name_row(c.action), c.row) << c.action;
    EXPECT_EQ(host::utf8_from_cp932(g_skill_names[c.row]), c.name);
  }
}

TEST_F(NamePlate, ANamedActionShowsThePlateAndItsNameAndAnyOtherNothing) {
  start_with_plate(640, 480);
  for (std::int32_t action = 0; action < 52; ++action) {
    SCOPED_TRACE(action);
    draw(action);
    // Ranges of 11 and 12 actions and two single ones make 25 names, matching rows 0 to 24. The
    // loop also visits the gaps at 31 to 33 and 46, where neither plate nor text may appear.
    const bool named = (action >= 20 && action <= 30) || (action >= 34 && action <= 45) || action == 47 || action == 48;
    if (!named) {
      EXPECT_TRUE(untouched());
      continue;
    }
    // These names are Shift-JIS with two bytes a character, so half the byte length counts the
    // characters. At 640 wide a full-width cell is 16 pixels: seven characters must measure 97 to
    // 112, the slack being the blank edges of the outer glyphs.
    const std::int32_t chars = static_cast<std::int32_t>(std::strlen(g_skill_names[skill_name_row(action)])) / 2;
    const std::int32_t width = text_width();
    EXPECT_LE(width, chars * 16);
    EXPECT_GT(width, (chars - 1) * 16);
    const host::Rect text = colour_box(PIXEL_BLACK);
    EXPECT_LE(std::abs((text.left + text.right) / 2 - 11 * 640 / 40), 9);
    EXPECT_GE(text.top, 480 / 30);
  }
}

TEST_F(NamePlate, ThePlaybackShowsTheComboNameUntilTheActionChangesAfterIt) {
  start_with_plate(320, 240);
  std::memcpy(g_combos[1].name, "AB", 3);
  g_combo_slot = 1;
  struct Frame {
    std::int32_t play_state, action;
    bool combo_name;  // the combo's name, or else the action's own
  } frames[] = {
      {COMBO_PLAY_OFF, ACTION_JUDGE_LIGHT, false},
      {COMBO_PLAY_START, ACTION_JUDGE_LIGHT, true},   // requested during a technique: the combo's name
      {COMBO_PLAY_RUNNING, ACTION_X_COMBO_1, true},
      {COMBO_PLAY_RUNNING, ACTION_MAD_GALE, true},
      {COMBO_PLAY_OFF, ACTION_MAD_GALE, true},        // ended: stays while the action does
      {COMBO_PLAY_OFF, ACTION_MAD_GALE, true},
      {COMBO_PLAY_OFF, ACTION_IDLE, true},            // the frame of the change still shows it
      {COMBO_PLAY_OFF, ACTION_MAD_GALE, false},
  };
  // The order of the frames matters, because the latch carries over from one draw to the next.
  // Frame 6 turns idle, which still draws the combo name but clears the latch, so frame 7 shows
  // the action's own name although its action is the same as in frame 5.
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    g_combo_play_state = frames[i].play_state;
    draw(frames[i].action);
    const std::int32_t width = text_width();
    if (frames[i].combo_name) {
      EXPECT_GT(width, 4);
      EXPECT_LE(width, 8) << "two half-width letters";
    } else {
      // At 320 wide a full-width cell is 8 pixels, so the seven characters of ACTION_JUDGE_LIGHT
      // come to more than 40, while two half-width letters cannot pass 8.
      EXPECT_GT(width, 40);
    }
  }
  EXPECT_EQ(g_combo_name_shown, 0);
  EXPECT_EQ(g_combo_name_action, 0);
}

TEST_F(NamePlate, AnEmptyOrUnterminatedComboNameIsDrawnWithinItsTwentyBytes) {
  start_with_plate(640, 480);
  g_combo_play_state = COMBO_PLAY_RUNNING;
  draw(ACTION_IDLE);
  EXPECT_EQ(text_width(), 0) << "an empty name: the plate alone";
  EXPECT_NE(colour_box(PLATE).right, -1);

  // Twenty letters and no zero byte, followed in memory by the first input word.
  std::memset(g_combos[0].name, 'W', COMBO_NAME_BYTES);
  // 0x57 is 'W', so reading on past the name would add four letters and widen the text from at
  // most 160 pixels to about 192.
  g_combos[0].inputs[0] = 0x57575757;
  draw(ACTION_IDLE);
  const host::Rect text = colour_box(PIXEL_BLACK);
  EXPECT_LE(text.right - text.left, 20 * 8);
  EXPECT_GT(text.right - text.left, 19 * 8);
}

TEST_F(NamePlate, WithoutAPlatePictureTheNameIsStillDrawn) {
  start_with_plate(640, 480);
  host::release_surface(g_overlay_pictures[OVERLAY_NAME_PLATE].surface);
  g_overlay_pictures[OVERLAY_NAME_PLATE].surface = nullptr;
  draw(ACTION_BLUE_IMPACT);
  EXPECT_NE(colour_box(PIXEL_BLACK).right, -1);
}

}  // namespace
