/*
 * Holds the ring's whole state in globals and moves it along from update_item_ring, which calls
 * one handler per tick; a state set by a handler takes effect on the next tick. A build puts the
 * models of the owned entries on consecutive slot frames, lays them out in a circle and hands over
 * to opening, then selecting, from where turns return to selecting and a type change passes
 * through shrink, switch and a new build. Positions on the ring count only owned entries, so
 * entry_at translates them back to ids before anything is equipped, used or described. Closing
 * takes the models off and gives control back to play.
 */
#include "front/item_ring.h"

#include <cmath>

#include "game/actor.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/resources.h"
#include "platform/input.h"
#include "platform/scene_frames.h"
#include "platform/sound.h"

std::int32_t g_ring_type = RING_SWORD;
// Up and Down step from this value and not from g_ring_type, so the two start equal and
// ring_state_switch_type makes them equal again after each change.
std::int32_t g_ring_next_type = RING_SWORD;
std::int32_t g_ring_state = RING_BUILD;
std::int32_t g_ring_count = 0;
std::int32_t g_ring_selection = 0;
std::int32_t g_ring_right_mark = 0;
std::int32_t g_ring_left_mark = 0;
float g_ring_anim = 0;

// The order must follow the RING_ state values, because update_item_ring uses g_ring_state as the
// index: entry 1 is the select handler, entry 7 the type switch.
const RingStateHandler g_ring_states[RING_STATE_COUNT] = {
    ring_state_build, ring_state_select,     ring_state_open,  ring_state_shrink,
    ring_state_turn_left, ring_state_turn_right, ring_state_close, ring_state_switch_type,
};

const SjisTable<RING_TYPE_COUNT, 20> g_ring_names = {"SWORD RING", "SKILL RING", "ITEM RING"};

const SjisTable<18, 100> g_ring_descriptions = {
    "クレストソ－ド\n斬:22 突:17 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング",
    "リレ－トソ－ド\n斬:19 突:18 属性:無\nＬ：スラッシュビート\nＲ：ゴーストフィート",
    "トライレイピア\n斬:15 突:22 属性:無\nＬ：サウンドスピード\nＲ：ハートスルー",
    "ティフィリン\n斬:20 突:20 属性:聖\nＬ：ラストグリーブ\nＲ：ホーリーウィンド",
    "アイスブランド\n斬:24 突:19 属性:氷\nＬ：フローズシール\nＲ：アイストラブル",
    "トナルポワリ\n斬:27 突:18 属性:雷\nＬ：トートヘルメス\nＲ：ドラゴンテイル",
    "ドッペルジュガ－\n斬:25 突:25 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング",
    "クレストソ－ド\n斬:30 突:30 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング",
    "二刀流\nLv1:ダブルショック\nLv2:クロスショック\nLv3:ラストトルネード",
    "ファイア\nLv1:ジェイルブレイズ\nLv2:ダンスブレイズ\nLv3:ジャッジブレイズ",
    "サンダー\nLv1:クライムライト\nLv2:ブロウライト\nLv3:ジャッジライト",
    "グリーンハーブ\n消耗品\n緑色のハーブ。\nHPが1/4程度回復する。",
    "レッドハーブ\n消耗品\n赤色のハーブ。\nHPが1/2程度回復する。",
    "アイスバイブル\n消耗品\n青い魔道書。\n氷の魔法を使用できる。",
    "サンダーバイブル\n消耗品\n黄色い魔道書。\n雷の魔法を使用できる。",
    "ウインドバイブル\n消耗品\n黄色い魔道書。\n風の魔法を使用できる。",
    "記憶の魔石\n非消耗品\nザラフィンに伝わる秘石。\n所持品の記録ができる。",
    "螺旋の鍵\n非消耗品\nどこかの鍵。\n自動的に使用される。",
};

namespace {

const SjisTable<1, 128> g_ring_help = {"左右:選択アイテムの変更　上下:リングの変更　Z,X:決定　C:リングを閉じる"};

constexpr std::int32_t RING_NO_MARK = -1;  // a hand whose sword has no place on the ring
// Sword and magic ids count from 0, item codes from 1, so the item base is one row before the
// first item text: code 1 gives row 10 + 1 = 11.
constexpr std::int32_t SWORD_DESCRIPTION_ROW = 0, MAGIC_DESCRIPTION_ROW = 8, ITEM_DESCRIPTION_ROW = 10;
// Codes in ring_items are one above the item's index, which leaves 0 free to mean an empty slot.
constexpr std::int32_t ITEM_CODE_MEMORY_STONE = ITEM_MEMORY_STONE + 1;

// Parking moves a frame 100 units up from ref instead of detaching it, so it can be brought back
// with a single set_position.
void park(host::Frame* frame, const host::Frame* ref) {
  if (frame) frame->set_position(ref, {0, 100, 0});
}

void park_markers() {
  for (host::Frame* marker : g_ring_marker_frames) park(marker, g_scene_frame);
}

// One step of the ring in whole degrees; an empty ring has none and does not turn.
std::int32_t ring_step() { return g_ring_count > 0 ? 360 / g_ring_count : 0; }

bool is_item_code(std::int32_t code) { return code >= 1 && code <= ITEM_COUNT; }

host::MeshBuilder* sword_mesh(std::int32_t sword) {
  return sword >= 0 && sword < SWORD_MESH_COUNT ? g_sword_meshes[sword] : nullptr;
}

float sword_length(std::int32_t sword) {
  return sword >= 0 && sword < SWORD_TABLE_ROWS ? g_sword_table[sword].length : 0.0f;
}

// Turns the ring to face the hero from the camera, then by b degrees about its own vertical axis,
// and puts it in front of the camera.
void face_camera(double b) {
  host::Frame* hero = g_actors[0].frame;
  host::Vector camera;
  g_camera_frame->get_position(hero, camera);
  // The hero's frame is the reference, so the negated camera position is the direction from the
  // camera to the hero; y is dropped to keep the ring level.
  g_ring_frame->set_orientation(hero, {-camera.x, 0, -camera.z}, {0, 1, 0});
  const double radians = b * DEGREES_TO_RADIANS;
  // This turn is relative to the ring's own frame and therefore has to follow the absolute
  // orientation above; done first, it would be overwritten.
  g_ring_frame->set_orientation(g_ring_frame, {static_cast<float>(std::sin(radians)), 0, static_cast<float>(std::cos(radians))},
                                {0, 1, 0});
  g_ring_frame->set_position(g_camera_frame, {0, 0, static_cast<float>(RING_DISTANCE)});
}

// Sets the scale outright from g_ring_anim, so repeated calls do not accumulate: at t = 0.5 the
// hub is scaled by 0.15 * 0.5 = 0.075.
void scale_hub() {
  const float s = static_cast<float>(RING_SCALE * g_ring_anim);
  g_ring_hub_frame->add_scale(host::COMBINE_REPLACE, s, s, s);
}

// The slot frame of a ring position, nullptr for a position the ring does not fill.
host::Frame* slot_at(std::int32_t position) {
  return position >= 0 && position < g_ring_count ? g_ring_slot_frames[position] : nullptr;
}

// Puts a marker above a slot and spins it, or parks it when the mark has no slot.
void mark_slot(host::Frame* marker, std::int32_t position, host::Vector lift) {
  host::Frame* slot = slot_at(position);
  if (!slot) {
    park(marker, g_scene_frame);
    return;
  }
  marker->set_position(slot, lift);
  marker->set_rotation(marker, {0, 1, 0}, static_cast<float>(RING_MARKER_SPIN));
}

// The entry at ring position `position` of the current ring: its sword id, magic id, or the
// ring_items slot that holds it; -1 when there is none.
std::int32_t entry_at(std::int32_t position) {
  // p counts the owned entries passed so far and rises only on an owned one. With swords 0, 2 and
  // 5 owned, position 1 skips unowned sword 1 and returns 2. The scan order must stay the same as
  // in the fill functions, or a position would name a different model than the one shown.
  std::int32_t p = 0;
  switch (g_ring_type) {
    case RING_SWORD:
      for (std::int32_t j = 0; j < SWORD_MESH_COUNT; ++j)
        if (g_item_data.sword_owned[j] == 1 && p++ == position) return j;
      break;
    case RING_SKILL:
      for (std::int32_t j = 0; j < MAGIC_MESH_COUNT; ++j)
        if (g_item_data.magic_owned[j] == 1 && p++ == position) return j;
      break;
    case RING_ITEM:
      for (std::int32_t j = 0; j < 8; ++j)
        if (is_item_code(g_item_data.ring_items[j]) && p++ == position) return j;
      break;
    default:
      break;
  }
  return -1;
}

// Acts on the entry at the selected position; an empty position does nothing. Swords and magic
// leave the ring open, while an item that is used up closes it.
void choose_entry(const Actor& hero) {
  const std::int32_t p = g_ring_selection;
  const std::int32_t j = entry_at(p);
  if (j < 0) return;
  switch (g_ring_type) {
    case RING_SWORD:
      play_sound(SOUND_SWORD);
      // X means the right hand and wins when both buttons are down; otherwise the sword goes to
      // the left hand.
      if (hero.input & INPUT_X) {
        // Mirrors the swap inside equip_sword, so that the markers agree with the hands. With the
        // right mark at 0 and the left at 2, X on position 2 moves the left mark to 0 and the
        // right mark to 2.
        if (g_ring_left_mark == p) g_ring_left_mark = g_ring_right_mark;
        g_ring_right_mark = p;
        equip_sword(0, j);
      } else {
        if (g_ring_right_mark == p) g_ring_right_mark = g_ring_left_mark;
        g_ring_left_mark = p;
        equip_sword(1, j);
      }
      break;
    case RING_SKILL:
      g_ring_right_mark = p;
      play_sound(SOUND_CURSOR);
      g_item_data.magic = j;
      break;
    case RING_ITEM: {
      const std::int32_t code = g_item_data.ring_items[j];
      g_item_data.pending_item = code;
      if (code == ITEM_CODE_MEMORY_STONE || code == ITEM_CODE_SPIRAL_KEY) break;  // kept, and the ring stays
      // The model has to come off before the code is erased, and the ring closes because the
      // remaining items no longer match their slots until the next build.
      g_ring_slot_frames[p]->delete_visual(g_item_meshes[code - 1]);
      g_item_data.ring_items[j] = 0;
      g_ring_state = RING_CLOSE;
      break;
    }
    default:
      break;
  }
}

void clear_current_type() {
  switch (g_ring_type) {
    case RING_SWORD: clear_ring_swords(); break;
    case RING_SKILL: clear_ring_magic(); break;
    case RING_ITEM: clear_ring_items(); break;
    default: break;
  }
}

void clear_all_types() {
  clear_ring_swords();
  clear_ring_magic();
  clear_ring_items();
}

// Asks each slot to drop every mesh of the type, so no record is needed of which slot shows which
// model. Count and selection go to 0 with it, which makes slot_at answer nullptr for any position.
void clear_slots_of(host::MeshBuilder* const* meshes, int count) {
  g_ring_count = g_ring_selection = 0;
  for (host::Frame* slot : g_ring_slot_frames)
    for (int m = 0; m < count && slot; ++m) slot->delete_visual(meshes[m]);
}

}  // namespace

void orient_item_ring() {
  g_ring_frame->set_rotation(g_ring_frame, {0, 1, 0}, 0);
  // Turning back by the selected slot's angle brings that slot to the side facing the camera: with
  // 4 entries and selection 2 the ring turns by -180 degrees.
  face_camera(-ring_step() * g_ring_selection);
  if (g_ring_type != RING_SKILL) return;
  // On the skill ring each slot is turned by the opposite angle, so the models keep facing the
  // same way whichever one is selected. With 3 entries and selection 1 the ring turns -120 degrees
  // and the slots +120.
  const double c = (ring_step() * g_ring_selection) * DEGREES_TO_RADIANS;
  for (std::int32_t i = 0; i < g_ring_count; ++i)
    g_ring_slot_frames[i]->set_orientation(g_ring_hub_frame, {static_cast<float>(std::sin(c)), 0, static_cast<float>(std::cos(c))},
                                           {0, 1, 0});
}

void place_ring_markers() {
  host::Frame* const* markers = g_ring_marker_frames;
  switch (g_ring_type) {
    case RING_SWORD:
      // Sword slots are laid on their side by layout_ring_slots, so their z axis points up and the
      // lift goes along z; the skill ring lifts along y.
      mark_slot(markers[RING_MARKER_RIGHT], g_ring_right_mark, {0, 0, static_cast<float>(RING_MARKER_LIFT)});
      mark_slot(markers[RING_MARKER_LEFT], g_ring_left_mark, {0, 0, static_cast<float>(RING_MARKER_LIFT)});
      park(markers[RING_MARKER_MAGIC], g_scene_frame);
      break;
    case RING_SKILL:
      mark_slot(markers[RING_MARKER_MAGIC], g_ring_right_mark, {0, static_cast<float>(RING_MARKER_LIFT), 0});
      park(markers[RING_MARKER_RIGHT], g_scene_frame);
      park(markers[RING_MARKER_LEFT], g_scene_frame);
      break;
    default:
      park_markers();
      break;
  }
}

// Spreads the filled slots over the circle and passes the machine on to RING_OPEN, so the fill
// functions must have set g_ring_count, g_ring_selection and the visuals before calling it.
void layout_ring_slots() {
  for (std::int32_t i = 0; i < g_ring_count; ++i) {
    host::Frame* slot = g_ring_slot_frames[i];
    // Slot 0 lies at -z, the side toward the camera, and the others follow by angle: 4 entries
    // stand at 0, 90, 180 and 270 degrees.
    const double a = ((360 * i) / g_ring_count) * DEGREES_TO_RADIANS;
    slot->set_position(g_ring_hub_frame, {static_cast<float>(-RING_RADIUS * std::sin(a)), 0,
                                          static_cast<float>(-RING_RADIUS * std::cos(a))});
    if (g_ring_type == RING_SWORD)
      slot->set_orientation(g_ring_hub_frame, {0, 1, 0}, {0, 0, 1});  // the blades stand upright
    else
      slot->set_orientation(g_ring_hub_frame, {0, 0, 1}, {0, 1, 0});
  }
  face_camera(-ring_step() * g_ring_selection);
  // The ring starts at zero size, matching the g_ring_anim of 0 set by the build, and grows from
  // there.
  g_ring_hub_frame->add_scale(host::COMBINE_REPLACE, 0, 0, 0);
  g_ring_state = RING_OPEN;
}

// Gives each owned sword the next free slot, so the slots have no gaps. The selection starts on
// the right-hand sword, or on slot 0 when that sword is not owned, and a hand whose sword is
// missing keeps RING_NO_MARK.
void fill_ring_swords() {
  g_ring_count = g_ring_selection = 0;
  g_ring_right_mark = g_ring_left_mark = RING_NO_MARK;
  for (std::int32_t j = 0; j < SWORD_MESH_COUNT; ++j) {
    if (g_item_data.sword_owned[j] != 1) continue;
    g_ring_slot_frames[g_ring_count]->add_visual(g_sword_meshes[j]);
    if (j == g_item_data.right_sword)
      g_ring_right_mark = g_ring_selection = g_ring_count;
    else if (j == g_item_data.left_sword)
      g_ring_left_mark = g_ring_count;
    ++g_ring_count;
  }
  layout_ring_slots();
}

void fill_ring_magic() {
  g_ring_count = g_ring_selection = 0;
  g_ring_right_mark = RING_NO_MARK;
  for (std::int32_t j = 0; j < MAGIC_MESH_COUNT; ++j) {
    if (g_item_data.magic_owned[j] != 1) continue;
    g_ring_slot_frames[g_ring_count]->add_visual(g_magic_meshes[j]);
    if (j == g_item_data.magic) g_ring_right_mark = g_ring_selection = g_ring_count;
    ++g_ring_count;
  }
  layout_ring_slots();
}

// Slots follow the order of ring_items with the empty places left out: codes 3, 0, 1 fill slots 0
// and 1 with items 3 and 1.
void fill_ring_items() {
  g_ring_count = g_ring_selection = g_ring_right_mark = 0;
  for (const std::int32_t code : g_item_data.ring_items) {
    if (!is_item_code(code)) continue;  // empty, or no item the game knows
    g_ring_slot_frames[g_ring_count++]->add_visual(g_item_meshes[code - 1]);
  }
  layout_ring_slots();
}

void clear_ring_swords() { clear_slots_of(g_sword_meshes, SWORD_MESH_COUNT); }
void clear_ring_magic() { clear_slots_of(g_magic_meshes, MAGIC_MESH_COUNT); }
void clear_ring_items() { clear_slots_of(g_item_meshes, ITEM_MESH_COUNT); }

void ring_state_build() {
  g_ring_count = g_ring_selection = 0;
  g_ring_anim = 0;
  // Slots that the fill leaves unused stay parked; layout_ring_slots brings back only the first
  // g_ring_count.
  for (host::Frame* slot : g_ring_slot_frames) park(slot, g_ring_hub_frame);
  clear_all_types();
  switch (g_ring_type) {
    case RING_SWORD: fill_ring_swords(); break;
    case RING_SKILL: fill_ring_magic(); break;
    case RING_ITEM: fill_ring_items(); break;
    default: break;
  }
}

// Grows by 0.05 a tick, so opening takes about twenty ticks; t is held at exactly 1 before the
// scale is set, so the ring ends at its full size.
void ring_state_open() {
  park_markers();
  g_ring_anim += RING_GROW_STEP;
  if (g_ring_anim > 1) {
    g_ring_anim = 1;
    g_ring_state = RING_SELECT;
  }
  scale_hub();
  orient_item_ring();
}

void ring_state_select() {
  orient_item_ring();
  place_ring_markers();
  const Actor& hero = g_actors[0];
  // The whole direction mask is compared, so two directions held together match no case and the
  // ring stays still.
  switch (hero.input & INPUT_DIRECTIONS) {
    case INPUT_UP:
      // Only the next type changes here. g_ring_type keeps naming the old ring while it shrinks,
      // and the early return ignores the other buttons for this tick.
      g_ring_next_type = g_ring_next_type - 1 < 0 ? RING_TYPE_COUNT - 1 : g_ring_next_type - 1;
      g_ring_state = RING_SHRINK;
      return;
    case INPUT_DOWN:
      g_ring_next_type = g_ring_next_type + 1 >= RING_TYPE_COUNT ? 0 : g_ring_next_type + 1;
      g_ring_state = RING_SHRINK;
      return;
    case INPUT_LEFT:
      if (g_ring_count == 0) break;  // an empty ring has nothing to turn to
      // The selection jumps to its new position at once and wraps, from 7 to 0 on a full ring of
      // 8; the turn state then animates up to it from the old position.
      g_ring_selection = g_ring_selection + 1 > g_ring_count - 1 ? 0 : g_ring_selection + 1;
      g_ring_anim = 0;
      g_ring_state = RING_TURN_LEFT;
      play_sound(SOUND_RING_SWING);
      break;
    case INPUT_RIGHT:
      if (g_ring_count == 0) break;
      g_ring_selection = g_ring_selection - 1 < 0 ? g_ring_count - 1 : g_ring_selection - 1;
      g_ring_anim = 0;
      g_ring_state = RING_TURN_RIGHT;
      play_sound(SOUND_RING_SWING);
      break;
    default:
      break;
  }
  // Only buttons absent from input_history[0] count as pressed, so holding X or Z does not equip
  // or use again on each tick.
  const std::int32_t pressed = hero.input & ~hero.input_history[0];
  if (pressed & (INPUT_X | INPUT_Z)) choose_entry(hero);
  // Comes last so that closing overrides a turn started in the same tick.
  if (hero.input & INPUT_C) g_ring_state = RING_CLOSE;
}

void ring_state_shrink() {
  park_markers();
  g_ring_anim -= RING_GROW_STEP;
  if (g_ring_anim < 0) {
    g_ring_anim = 0;
    g_ring_state = RING_SWITCH;
  }
  scale_hub();
  orient_item_ring();
}

void ring_state_switch_type() {
  // The clearing goes by g_ring_type, so it must run before the new type is taken over.
  clear_current_type();
  g_ring_state = RING_BUILD;
  g_ring_type = g_ring_next_type;
}

void ring_state_turn_left() {
  // The step grows with the count so that the ring turns at about 3.6 degrees a tick whatever its
  // size: 8 entries cross 45 degrees in 13 ticks, 4 entries cross 90 in about 25.
  g_ring_anim += 0.01 * g_ring_count;
  if (g_ring_anim >= 1) {
    g_ring_anim = 1;
    g_ring_state = RING_SELECT;
  }
  // Starts one position before the new selection and ends on it. With 4 entries and a wrap from 3
  // to 0 it starts at position -1, which is +90 degrees and the same place as the old -270.
  face_camera((g_ring_selection - (1 - g_ring_anim)) * -ring_step());
  place_ring_markers();
}

void ring_state_turn_right() {
  g_ring_anim += 0.01 * g_ring_count;
  if (g_ring_anim >= 1) {
    g_ring_anim = 1;
    g_ring_state = RING_SELECT;
  }
  // The mirror of the left turn: it starts one position after the new selection. Going from 0 to 3
  // of 4 begins at position 4, a full circle and thus the old place.
  face_camera((g_ring_selection + (1 - g_ring_anim)) * -ring_step());
  place_ring_markers();
}

void ring_state_close() {
  park_markers();
  g_ring_anim -= RING_GROW_STEP;
  scale_hub();
  orient_item_ring();
  // Everything below runs once, when t has dropped below 0; until then the game state is left
  // alone and play does not resume.
  if (g_ring_anim >= 0) return;
  // The next opening starts with a fresh build and so picks up whatever the hero owns by then.
  g_ring_state = RING_BUILD;
  g_ring_anim = 0;
  g_game_state = GAME_PLAY;
  clear_all_types();
  g_ring_hub_frame->add_scale(host::COMBINE_REPLACE, 1, 1, 1);
  park(g_ring_frame, g_scene_frame);
  g_ring_frame->set_rotation(g_ring_frame, {0, 1, 0}, 0);
  g_ring_frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
}

void update_item_ring() {
  if (g_ring_state >= 0 && g_ring_state < RING_STATE_COUNT) g_ring_states[g_ring_state]();
}

void reset_item_ring() {
  clear_all_types();
  park_markers();
  park(g_ring_frame, g_scene_frame);
  for (host::Frame* slot : g_ring_slot_frames) park(slot, g_scene_frame);
  g_ring_next_type = g_ring_count = g_ring_selection = 0;
  // With the count at 0 no mark has a slot, so 0 parks the markers just as RING_NO_MARK would.
  g_ring_right_mark = g_ring_left_mark = 0;
  g_ring_type = RING_SWORD;
  g_ring_state = RING_BUILD;
  g_ring_anim = 0;
}

// Ids outside the mesh table and hands other than 0 and 1 are ignored.
void equip_sword(std::int32_t hand, std::int32_t sword) {
  if ((hand != 0 && hand != 1) || sword < 0 || sword >= SWORD_MESH_COUNT) return;
  Actor& hero = g_actors[0];
  host::Frame* const hand_frames[2] = {g_right_hand_frame, g_left_hand_frame};
  host::Frame* const weapon_frames[2] = {hero.right_weapon_frame, hero.left_weapon_frame};
  std::int32_t* const swords[2] = {&g_item_data.right_sword, &g_item_data.left_sword};
  // Takes hand h's sword off, gives it `next` and puts its weapon frame at the new blade's tip;
  // before the hero exists only the record changes.
  const auto change = [&](std::int32_t h, std::int32_t next) {
    if (hand_frames[h]) hand_frames[h]->delete_visual(sword_mesh(*swords[h]));
    *swords[h] = next;
    if (hand_frames[h]) hand_frames[h]->add_visual(sword_mesh(next));
    if (hand_frames[h] && weapon_frames[h]) weapon_frames[h]->set_position(hand_frames[h], {0, 0, -sword_length(next)});
  };
  const std::int32_t other = 1 - hand;
  // The other hand must change first, while this hand's record still holds the old sword. With
  // right 3 and left 5, equip_sword(0, 5) gives 3 to the left and then 5 to the right.
  if (*swords[other] == sword) change(other, *swords[hand]);  // the two hands swap
  change(hand, sword);
}

// The 0 for an empty position is also the id of the first sword and the first magic, so a caller
// that must tell them apart checks g_ring_count, as draw_ring_description does.
std::int32_t get_ring_selection_id() {
  const std::int32_t j = entry_at(g_ring_selection);
  if (j < 0) return 0;
  return g_ring_type == RING_ITEM ? g_item_data.ring_items[j] : j;
}

void draw_ring_description() {
  if (g_ring_count == 0) return;  // an empty ring describes nothing
  const std::int32_t id = get_ring_selection_id();
  std::int32_t row = -1;
  switch (g_ring_type) {
    case RING_SWORD: row = id >= 0 && id < SWORD_MESH_COUNT ? SWORD_DESCRIPTION_ROW + id : -1; break;
    case RING_SKILL: row = id >= 0 && id < MAGIC_MESH_COUNT ? MAGIC_DESCRIPTION_ROW + id : -1; break;
    case RING_ITEM: row = is_item_code(id) ? ITEM_DESCRIPTION_ROW + id : -1; break;
    default: break;
  }
  if (row < 0) return;
  host::DeviceContext* dc = begin_overlay_text(TEXT_WHITE, host::TA_LEFT | host::TA_TOP);
  if (!dc) return;
  const std::int32_t w = g_screen_width, h = g_screen_height;
  // The screen is treated as a grid of 40 by 30 cells: at 640 x 480 the block runs from (32, 368)
  // to (640, 448), and the help line starts at 448.
  draw_overlay_block(dc, g_ring_descriptions[row], host::Rect{2 * w / 40, 23 * h / 30, 40 * w / 40, 28 * h / 30});
  end_overlay_text(dc);
}

void draw_ring_labels() {
  host::DeviceContext* dc = begin_overlay_text(TEXT_WHITE, host::TA_LEFT | host::TA_TOP);
  if (!dc) return;
  const std::int32_t w = g_screen_width, h = g_screen_height;
  draw_overlay_line(dc, 2 * w / 40, 28 * h / 30, g_ring_help[0]);
  if (g_ring_type >= 0 && g_ring_type < RING_TYPE_COUNT) draw_overlay_line(dc, 2 * w / 40, 21 * h / 30, g_ring_names[g_ring_type]);
  end_overlay_text(dc);
}
