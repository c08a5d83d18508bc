/*
 * Composes one picture on the back buffer and copies it to the primary surface. Frames are
 * reparented for the 3D render and put back at the end. The gauge and hit counter functions mostly
 * draw nothing themselves: they set positions, texture columns and visibility in the shared
 * g_hud_quads, which draw_hud_quads then draws, so they must run before it. Their timers step once
 * per rendered picture, so they run at the picture rate.
 */
#include "game/render_pass.h"

#include <algorithm>

#include "front/combo_menu.h"
#include "front/item_ring.h"
#include "front/skill_names.h"
#include "front/text_overlay.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/resources.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"

std::int32_t g_gauge_enemy = 0;
std::int32_t g_enemy_gauge_timer = 0;
std::int32_t g_enemy_last_hp[3] = {};
std::int32_t g_hit_display_timer = 0;
std::int32_t g_hit_pop_timer = 0;
std::int32_t g_last_hit_count = 0;

namespace {

constexpr std::int32_t GAUGE_LENGTH = 108;     // design units of a full HP bar
constexpr std::int32_t HERO_GAUGE_LEFT = 33;   // the hero's bar grows from here to the right
constexpr std::int32_t ENEMY_GAUGE_RIGHT = 287;  // the enemy's bar, mirrored, from here to the left
constexpr std::int32_t CHARGE_Z_INNER = 158;
constexpr std::int32_t CHARGE_X_INNER = 162;
constexpr std::int32_t CHARGE_TOP = 17;
constexpr std::int32_t CHARGE_BOTTOM = 49;
constexpr std::int32_t CHARGE_FULL = 100;
constexpr float BLANK_DIGIT_U = 0.01f;   // a texel column of the digit strip that shows nothing

// The per-pass positions keep fractions: design × size, times 1/320 or 1/240 in single precision.
float pass_x(std::int32_t a) { return static_cast<float>(a * g_screen_width) * 0.003125f; }
// Design row 17 on a display 360 high gives 6120 / 240 = 25.5, and the half pixel is kept.
float pass_y(std::int32_t b) { return static_cast<float>(b * g_screen_height) * 0.004166667f; }
float u128(std::int32_t n) { return static_cast<float>(n) / 128.0f; }

host::TLVertex* corners(std::int32_t quad) { return g_hud_quads[quad].vertices; }

// Position and texture column move together, so a bar is cropped as it shortens instead of having
// its picture squeezed.
void set_left_side(std::int32_t quad, float x, float u) {
  host::TLVertex* v = corners(quad);
  v[QUAD_TOP_LEFT].sx = v[QUAD_BOTTOM_LEFT].sx = x;
  v[QUAD_TOP_LEFT].tu = v[QUAD_BOTTOM_LEFT].tu = u;
}

void set_right_side(std::int32_t quad, float x, float u) {
  host::TLVertex* v = corners(quad);
  v[QUAD_TOP_RIGHT].sx = v[QUAD_BOTTOM_RIGHT].sx = x;
  v[QUAD_TOP_RIGHT].tu = v[QUAD_BOTTOM_RIGHT].tu = u;
}

// The quad's corners at the design rectangle (left, top)-(right, bottom), in pass positions.
void place_quad(std::int32_t quad, std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
  host::TLVertex* v = corners(quad);
  v[QUAD_TOP_LEFT].sx = v[QUAD_BOTTOM_LEFT].sx = pass_x(left);
  v[QUAD_TOP_RIGHT].sx = v[QUAD_BOTTOM_RIGHT].sx = pass_x(right);
  v[QUAD_TOP_LEFT].sy = v[QUAD_TOP_RIGHT].sy = pass_y(top);
  v[QUAD_BOTTOM_LEFT].sy = v[QUAD_BOTTOM_RIGHT].sy = pass_y(bottom);
}

void set_colour(std::int32_t quad, std::uint32_t colour) {
  for (host::TLVertex& v : g_hud_quads[quad].vertices) v.color = colour;
}

void show_quads(std::int32_t first, std::int32_t last, std::uint8_t visible) {
  for (std::int32_t k = first; k <= last; ++k) g_hud_quads[k].visible = visible;
}

// The charge bar's outer end E(n) and its texture column U(n) in 128ths, for a hold counter of
// 0 to 100: three steps of 20 ticks, full from 61 on. False above 100 (nothing changes).
bool charge_bar_end(std::int32_t n, std::int32_t& edge, std::int32_t& column) {
  // The pieces meet at their ends: the edge is 158 at 0, 134 at 20, 95 at 40 and 42 at 60. The
  // column stays 32 below the edge throughout. For n = 30, (780 - 1170) / 20 truncates to -19,
  // giving edge 115 and column 83.
  std::int32_t e, u;
  if (n < 0 || n > CHARGE_FULL) return false;
  if (n <= 20) {
    e = 158 - 24 * n / 20, u = 126 - 24 * n / 20;
  } else if (n <= 40) {
    e = 134 + (780 - 39 * n) / 20, u = 102 + (780 - 39 * n) / 20;
  } else if (n <= 60) {
    e = 95 + (40 - n) * 53 / 20, u = 63 + (40 - n) * 53 / 20;
  } else {
    e = 42, u = 10;
  }
  edge = e, column = u;
  return true;
}

// bar and mark are quad indices. inner is already a final design x, so unlike the outer edge it is
// not mirrored again.
struct ChargeGauge {
  std::int32_t bar, mark;
  bool mirrored;  // the X gauge, on the right half
  std::int32_t inner;
};

// Sets the bar's outer end and, for 20 ticks after a step fills, a mark that shrinks onto the bar
// while it brightens. The outer end is held by the quad's left corners even in the mirrored gauge,
// where edge 95 lands at 320 - 95 = 225.
void draw_charge_gauge(const ChargeGauge& g, std::int32_t n) {
  const auto x_of = [&](std::int32_t design) { return pass_x(g.mirrored ? 320 - design : design); };
  std::int32_t edge, column;
  if (charge_bar_end(n, edge, column)) set_left_side(g.bar, x_of(edge), u128(column));
  // Steps fill at 20, 40 and 60, so the marks run over 21-40, 41-60 and 61-80; outside that the
  // mark stays hidden as draw_charge_gauges left it.
  if (n < 21 || n > 80) return;
  const std::int32_t base = n <= 40 ? 20 : n <= 60 ? 40 : 60;
  // At n = 45 the base is 40, so k is 5 and the mark reaches 15 units past the finished step; at n
  // = 60 grow is 0 and it fits exactly.
  const std::int32_t k = n - base, grow = 20 - k;
  std::int32_t base_edge, base_column;
  // The result needs no check, since base is 20, 40 or 60 and so within range.
  charge_bar_end(base, base_edge, base_column);
  // k = 5 gives 64, while k = 20 would give 256 and overflow a byte, hence the limit of 255.
  const std::uint32_t level = static_cast<std::uint32_t>(std::min(255, k * 256 / 20));
  // The multiplication copies the level into all four bytes, so 0x40 becomes 0x40404040 and alpha
  // rises with the colour.
  set_colour(g.mark, level * 0x01010101u);
  host::TLVertex* v = corners(g.mark);
  v[QUAD_TOP_LEFT].sx = v[QUAD_BOTTOM_LEFT].sx = x_of(base_edge - grow);
  v[QUAD_TOP_RIGHT].sx = v[QUAD_BOTTOM_RIGHT].sx = pass_x(g.inner);
  v[QUAD_TOP_LEFT].sy = v[QUAD_TOP_RIGHT].sy = pass_y(CHARGE_TOP - 2 * grow);
  v[QUAD_BOTTOM_LEFT].sy = v[QUAD_BOTTOM_RIGHT].sy = pass_y(CHARGE_BOTTOM + 2 * grow);
  v[QUAD_TOP_LEFT].tu = v[QUAD_BOTTOM_LEFT].tu = u128(base_column);
}

// Digit d of the ten-digit strip, or a blank one.
void show_digit(std::int32_t quad, bool shown, std::int32_t d) {
  if (!shown) {
    // With one column at all corners the quad stays visible but shows only that empty strip, so
    // its visible flag need not change.
    for (host::TLVertex& v : g_hud_quads[quad].vertices) v.tu = BLANK_DIGIT_U;
    return;
  }
  const float left = static_cast<float>(0.1 * d);
  const float right = static_cast<float>(0.1 * d + 0.1);
  // The quad's own x is passed back so that only the texture column changes; place_quad has
  // already set the position. Digit 7 spans 0.7 to 0.8.
  set_left_side(quad, corners(quad)[QUAD_TOP_LEFT].sx, left);
  set_right_side(quad, corners(quad)[QUAD_TOP_RIGHT].sx, right);
}

// Asked by both attach and detach, so g_ring_type must not change between them or the ring frame
// would be left under the wrong parent.
bool ring_shown_from_root() { return g_ring_type != RING_SWORD && g_ring_type != RING_ITEM; }

}  // namespace

bool render_game_frame() {
  if (g_scene != SCENE_GAME) return true;
  // From here to detach_render_frames there must be no early return, or the moved frames would
  // stay under their render parents.
  attach_render_frames();
  g_viewport->clear();
  host::fill_rect(g_back_buffer, nullptr, g_clear_fx.fill_color);
  g_viewport->render(g_scene_frame);
  g_rm_device->update();
  draw_hp_gauges();
  draw_charge_gauges();
  draw_hit_counter();
  // Looks at the enemy slots only, from 1 up; the completion quad shows exactly when none of them
  // is active.
  bool enemy_left = false;
  for (int k = 1; k < ACTOR_COUNT; ++k) enemy_left = enemy_left || g_actors[k].active;
  g_hud_quads[HUD_QUAD_COMPLETE].visible = enemy_left ? 0 : 1;
  const OverlayPicture& frame = g_overlay_pictures[OVERLAY_GAUGE_FRAME];
  // Copied before draw_hud_quads, so the bars and faces lie over the frame picture.
  host::blit(g_back_buffer, &frame.dest_rect, frame.surface, &frame.source_rect, host::BLIT_KEY_SOURCE);
  draw_skill_name();
  if (g_game_state == GAME_RING_MENU) {
    draw_ring_description();
    draw_ring_labels();
  }
  draw_hud_quads();
  if (g_practice_mode == 1 && g_game_state != GAME_RING_MENU) draw_combo_menu_text();
  // The copy to the primary surface comes after all drawing, so no half-finished picture is shown.
  host::blit(g_primary, nullptr, g_back_buffer, nullptr, 0);
  detach_render_frames();
  return true;
}

void attach_render_frames() {
  for (const Actor& actor : g_actors)
    if (actor.active && actor.invincible_ticks > 0) g_scene_frame->add_child(actor.frame);
  if (g_light_map == 1) {
    g_effect_slots[EFFECT_SHADOW].elements[0].frame->add_child(g_light_m_frame);  // under the hero's blob shadow
    g_scene_frame->add_child(g_light_a_frame);
  }
  if (ring_shown_from_root()) g_scene_frame->add_child(g_ring_frame);
  const Actor& hero = g_actors[0];
  for (int p = 0; p < PICKUP_SLOT_COUNT; ++p) {
    if (g_pickup_kinds[p] != PICKUP_MAGIC) continue;
    // Only a standing book is turned to the view; one being collected keeps its spin.
    if (g_pickup_phases[p] == 0) {
      host::Vector camera;
      g_camera_frame->get_position(hero.frame, camera);
      // The direction runs from camera to hero in the hero's space, with height dropped so that
      // the book stays upright: a camera at (3, 4, -5) gives (-3, 0, 5).
      g_pickup_frames[p]->set_orientation(hero.frame, {-camera.x, 0, -camera.z}, {0, 1, 0});
    }
    g_scene_frame->add_child(g_pickup_frames[p]);
  }
}

// Repeats the conditions of attach_render_frames, so active flags, invincible ticks, g_light_map
// and pickup kinds must be unchanged since then.
void detach_render_frames() {
  for (const Actor& actor : g_actors)
    if (actor.active && actor.invincible_ticks > 0) g_stage_frame->add_child(actor.frame);
  if (g_light_map == 1) {
    g_stage_frame->add_child(g_light_m_frame);
    g_stage_frame->add_child(g_light_a_frame);
  }
  if (ring_shown_from_root()) g_stage_frame->add_child(g_ring_frame);
  for (int p = 0; p < PICKUP_SLOT_COUNT; ++p)
    if (g_pickup_kinds[p] == PICKUP_MAGIC) g_stage_frame->add_child(g_pickup_frames[p]);
}

void draw_hp_gauges() {
  g_hud_quads[HUD_QUAD_HERO_FACE].visible = 1;
  g_hud_quads[HUD_QUAD_HERO_HP].visible = 1;
  const Actor& hero = g_actors[0];
  // Multiplying first keeps the integer division useful: 50 of 120 HP gives 45, so the bar ends at
  // design x 78. max_hp must not be 0.
  const std::int32_t g = GAUGE_LENGTH * hero.hp / hero.max_hp;
  set_right_side(HUD_QUAD_HERO_HP, pass_x(g + HERO_GAUGE_LEFT), u128(g + 1));

  if (g_enemy_gauge_timer > 0) {
    --g_enemy_gauge_timer;
    draw_enemy_name(g_gauge_enemy);
  } else {
    g_hud_quads[HUD_QUAD_ENEMY_FACE].visible = 0;
    g_hud_quads[HUD_QUAD_ENEMY_HP].visible = 0;
  }
  // Takes the first enemy whose HP changed and is below full, then stops. If slots 1 and 2 are hit
  // together, slot 2 still differs from its stored HP and takes over the gauge on the next pass.
  for (int k = 1; k < ACTOR_COUNT; ++k) {
    const Actor& enemy = g_actors[k];
    if (!enemy.active) continue;
    if (g_practice_mode != 1 && enemy.hp == g_enemy_last_hp[k - 1]) continue;
    g_enemy_last_hp[k - 1] = enemy.hp;
    // HP is stored before this test, so a fresh enemy at full health, or any enemy in practice
    // mode, is recorded without bringing up the gauge.
    if (enemy.hp == enemy.max_hp || g_practice_mode == 1) continue;
    g_gauge_enemy = k;
    g_hud_quads[HUD_QUAD_ENEMY_FACE].visible = 1;
    g_hud_quads[HUD_QUAD_ENEMY_HP].visible = 1;
    // Relies on the face textures following each other in the order of the enemy kinds.
    g_hud_quads[HUD_QUAD_ENEMY_FACE].texture = TEXTURE_ZOMBIE_FACE + enemy.kind;
    g_enemy_gauge_timer = ENEMY_GAUGE_PASSES;
    const std::int32_t e = GAUGE_LENGTH * enemy.hp / enemy.max_hp;
    // The bar is mirrored, so the quad's right corners hold its left end: at half HP e is 54 and
    // that end sits at 287 - 54 = 233.
    set_right_side(HUD_QUAD_ENEMY_HP, pass_x(ENEMY_GAUGE_RIGHT - e), u128(e + 1));
    break;
  }
}

void draw_charge_gauges() {
  show_quads(HUD_QUAD_CHARGE_Z, HUD_QUAD_CHARGE_X_LEVEL, 1);
  for (std::int32_t mark : {HUD_QUAD_CHARGE_Z_LEVEL, HUD_QUAD_CHARGE_X_LEVEL}) {
    // Both marks start colourless and collapsed to a point off the display, so one that
    // draw_charge_gauge does not place shows nothing.
    set_colour(mark, 0);
    for (host::TLVertex& v : g_hud_quads[mark].vertices) v.sx = v.sy = -1;
  }
  draw_charge_gauge({HUD_QUAD_CHARGE_Z, HUD_QUAD_CHARGE_Z_LEVEL, false, CHARGE_Z_INNER}, g_hold_z_ticks);
  draw_charge_gauge({HUD_QUAD_CHARGE_X, HUD_QUAD_CHARGE_X_LEVEL, true, CHARGE_X_INNER}, g_hold_x_ticks);
}

void draw_hit_counter() {
  if (g_hit_counter_request == HIT_COUNTER_HIDE) {
    g_hit_counter_request = g_hit_display_timer = g_hit_pop_timer = g_last_hit_count = 0;
    show_quads(HUD_QUAD_HITS_TENS, HUD_QUAD_DAMAGE_LABEL, 0);
    return;
  }
  // A changed count restarts the display by itself; request 1 restarts it even when the count is
  // the same.
  if (g_last_hit_count != g_hit_count || g_hit_counter_request == 1) {
    g_hit_counter_request = 0;
    g_hit_display_timer = HIT_DISPLAY_PASSES;
    g_hit_pop_timer = HIT_POP_PASSES;
  }
  // Set to 40, the timer already reads 39 on the same pass. At 0 the digits are no longer updated
  // but the quads stay, and the next pass hides them.
  if (--g_hit_display_timer < 0) {
    g_hit_display_timer = 0;
    show_quads(HUD_QUAD_HITS_TENS, HUD_QUAD_DAMAGE_LABEL, 0);
  }
  if (--g_hit_pop_timer < 0) g_hit_pop_timer = 0;
  // The pop starts at 9 and falls to 0, so a 16-unit digit square first appears 34 units wide and
  // shrinks around its centre.
  const std::int32_t e = g_hit_pop_timer;
  place_quad(HUD_QUAD_HITS_TENS, 220 - e, 236 + e, 58 - e, 74 + e);
  place_quad(HUD_QUAD_HITS_ONES, 232 - e, 248 + e, 58 - e, 74 + e);
  place_quad(HUD_QUAD_DAMAGE_HUNDREDS, 208 - e, 224 + e, 78 - e, 94 + e);
  place_quad(HUD_QUAD_DAMAGE_TENS, 220 - e, 236 + e, 78 - e, 94 + e);
  place_quad(HUD_QUAD_DAMAGE_ONES, 232 - e, 248 + e, 78 - e, 94 + e);
  if (g_hit_display_timer > 0) {
    show_quads(HUD_QUAD_HITS_TENS, HUD_QUAD_DAMAGE_LABEL, 1);
    // Leading zeros are blanked: 7 hits show a lone 7, while 105 damage keeps its middle 0. Only
    // the last three digits of damage are shown, so 1234 reads 234.
    show_digit(HUD_QUAD_HITS_ONES, true, g_hit_count % 10);
    show_digit(HUD_QUAD_HITS_TENS, g_hit_count >= 10, g_hit_count / 10 % 10);
    show_digit(HUD_QUAD_DAMAGE_ONES, true, g_hit_damage % 10);
    show_digit(HUD_QUAD_DAMAGE_TENS, g_hit_damage >= 10, g_hit_damage / 10 % 10);
    show_digit(HUD_QUAD_DAMAGE_HUNDREDS, g_hit_damage > 99, g_hit_damage / 100 % 10);
  }
  g_last_hit_count = g_hit_count;
}
