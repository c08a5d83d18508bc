// The game scene's picture: what the gauges and the hit counter make of the game's state pass
// after pass, the frames that leave the stage for the render and come back, the keyed gauge
// frame over the scene, and that nothing is drawn once the scene has changed.
#include <gtest/gtest.h>

#include <vector>

#include "front/item_ring.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "game/render_pass.h"
#include "game/resources.h"
#include "platform/scenes.h"
#include "tests/game/game_world.h"

namespace {

// A design y in this pass's positions on a 240-row screen: not rounded, so not always whole.
float pass_y(std::int32_t b) { return static_cast<float>(b * 240) * 0.004166667f; }

// The game's objects on a w × h screen, the scene being the game's, the HUD's state fresh.
class RenderPass : public GameWorld {
 protected:
  // The devices and objects are made in start(), not here, so a test picks the screen size and can
  // first set state that object creation should meet, as the light map test does.
  void SetUp() override { GameWorld::SetUp(); }
  void start(int w, int h) {
    start_devices(w, h);
    g_animation_frame_counter = 0;
    g_item_data = ItemData{};
    ASSERT_TRUE(create_game_objects());
    g_scene = SCENE_GAME;
    g_game_state = GAME_PLAY;
    g_practice_mode = 0;
    g_enemy_gauge_timer = g_gauge_enemy = 0;
    for (std::int32_t& hp : g_enemy_last_hp) hp = 0;
    g_hit_counter_request = HIT_COUNTER_HIDE;
    g_hit_count = g_hit_damage = 0;
    g_hold_x_ticks = g_hold_z_ticks = 0;
    g_ring_type = RING_SWORD;
  }
  // These globals outlive the fixture and would carry over into the next test. Slot 0 is the hero:
  // of it only the invincibility is cleared, so a test that alters the hero's HP puts it back
  // itself.
  void TearDown() override {
    for (int k = 1; k < ACTOR_COUNT; ++k) g_actors[k] = Actor{};
    g_actors[0].invincible_ticks = 0;
    g_scene = SCENE_TITLE;
    g_light_map = 0;
    g_ring_type = RING_SWORD;
    GameWorld::TearDown();
  }
  static const host::TLVertex& at(std::int32_t quad, int corner) { return g_hud_quads[quad].vertices[corner]; }
};

TEST_F(RenderPass, DrawsAndPresentsNothingOnceATickHasLeftTheScene) {
  start(320, 240);
  const int before = capture_.frames();
  ASSERT_TRUE(render_game_frame());
  EXPECT_EQ(capture_.frames(), before + 1);
  g_scene = SCENE_GAME_OVER;
  // A marker: setting the gauges would turn this flag back to 1, so a 0 after the call shows that
  // the pass ended before reaching them.
  g_hud_quads[HUD_QUAD_HERO_HP].visible = 0;
  EXPECT_TRUE(render_game_frame());
  EXPECT_EQ(capture_.frames(), before + 1);
  EXPECT_EQ(g_hud_quads[HUD_QUAD_HERO_HP].visible, 0) << "no gauge was set either";
}

// The bar starts at design x 33 and its width is 108 × hp / 100 in whole numbers. The end is then
// scaled by 480 / 320 = 1.5: 50 HP gives 54, design 87, x 130.5. The texture column is the width
// plus 1, so 55 / 128. On a 320-pixel screen the scale would be 1 and the missing rounding could
// not be seen.
TEST_F(RenderPass, TheHeroGaugeEndsAtItsShareOfTheBarWithoutRounding) {
  start(480, 360);
  struct Case {
    std::int32_t hp;
    float x, u;  // the right-hand end and its texture column
  };
  const Case cases[] = {
      {100, 211.5f, 109 / 128.0f},  // design 141 × 480 / 320
      {50, 130.5f, 55 / 128.0f},    // 108 × 50 / 100 = 54: design 87
      {1, 51.0f, 2 / 128.0f},       // 108 / 100 truncates to 1: design 34
      {0, 49.5f, 1 / 128.0f},       // a bar of no width at design 33
      {150, 292.5f, 163 / 128.0f},  // not clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    g_actors[0].hp = c.hp;
    draw_hp_gauges();
    for (int corner : {QUAD_TOP_RIGHT, QUAD_BOTTOM_RIGHT}) {
      EXPECT_EQ(at(HUD_QUAD_HERO_HP, corner).sx, c.x);
      EXPECT_EQ(at(HUD_QUAD_HERO_HP, corner).tu, c.u);
    }
    // 33 × 1.5 is 49.5, but the layout holds the whole pixel 49, so at 0 HP half a pixel remains
    // between the two ends.
    EXPECT_EQ(at(HUD_QUAD_HERO_HP, QUAD_TOP_LEFT).sx, 49.0f) << "the left end stays as laid out";
    EXPECT_EQ(g_hud_quads[HUD_QUAD_HERO_FACE].visible, 1);
  }
  // TearDown() does not restore the hero's HP, and the last case set it to 150.
  g_actors[0].hp = 100;
}

// A pass compares the enemies' HP with g_enemy_last_hp in slot order; the first drop found picks
// the enemy and sets the timer to 120, and a pass without a pick counts it down by one. Because
// the scan stops at the pick, the second enemy's change stays unrecorded and gets its turn one
// pass later.
TEST_F(RenderPass, TheEnemyGaugeFollowsTheEnemyWhoseHpChangedForAHundredAndTwentyPasses) {
  start(320, 240);
  for (int k : {1, 2}) {
    Actor& enemy = g_actors[k];
    enemy.active = 1;
    enemy.max_hp = enemy.hp = 200;
    enemy.kind = 3 + k;
  }
  struct Pass {
    std::int32_t hp1, hp2;
    bool practice;
    std::int32_t gauge_enemy, timer;  // after the pass
    bool shown;
    float right;  // the mirrored bar's moving end
  };
  // From full health (never shown) through two hits in one tick to the gauge running out.
  const Pass passes[] = {
      {200, 200, false, 0, 0, false, 0},
      {100, 150, false, 1, 120, true, 233},   // 287 - 54: the lower slot first, the scan stops
      {100, 150, false, 2, 120, true, 206},   // the other, whose change was not yet seen
      {100, 150, false, 2, 119, true, 206},
      {100, 150, true, 2, 118, true, 206},    // practice: recorded, never chosen
      {90, 150, true, 2, 117, true, 206},
  };
  for (std::size_t i = 0; i < std::size(passes); ++i) {
    SCOPED_TRACE(i);
    const Pass& p = passes[i];
    g_actors[1].hp = p.hp1;
    g_actors[2].hp = p.hp2;
    g_practice_mode = p.practice ? 1 : 0;
    draw_hp_gauges();
    EXPECT_EQ(g_enemy_gauge_timer, p.timer);
    EXPECT_EQ(g_gauge_enemy, p.gauge_enemy);
    EXPECT_EQ(g_hud_quads[HUD_QUAD_ENEMY_HP].visible, p.shown ? 1 : 0);
    EXPECT_EQ(g_hud_quads[HUD_QUAD_ENEMY_FACE].visible, p.shown ? 1 : 0);
    if (p.shown) {
      // The quad is mirrored, so its right-hand corner carries the moving end: 150 of 200 HP is
      // 108 × 150 / 200 = 81 wide and ends at 287 - 81 = 206.
      EXPECT_EQ(at(HUD_QUAD_ENEMY_HP, QUAD_BOTTOM_RIGHT).sx, p.right);
      EXPECT_EQ(g_hud_quads[HUD_QUAD_ENEMY_FACE].texture, TEXTURE_ZOMBIE_FACE + g_actors[p.gauge_enemy].kind);
    }
  }
  EXPECT_EQ(g_enemy_last_hp[0], 90) << "practice records the HP all the same";
  g_practice_mode = 0;
  // The 90 HP must already be recorded here: with practice off, a change seen now would set the
  // timer back to 120 instead of letting it reach 0.
  g_enemy_gauge_timer = 1;
  draw_hp_gauges();
  EXPECT_EQ(g_hud_quads[HUD_QUAD_ENEMY_HP].visible, 1) << "the pass that counts the last one down keeps it";
  draw_hp_gauges();
  EXPECT_EQ(g_hud_quads[HUD_QUAD_ENEMY_HP].visible, 0);
}

TEST_F(RenderPass, ChargeBarsFillInThreeStepsAndEachStepsMarkShrinksOntoIt) {
  start(320, 240);
  struct Case {
    std::int32_t n;
    float edge, u;          // the Z bar's outer end; the X bar's is 320 - edge
    std::int32_t light;     // the mark's brightness; -1: no mark
    float mark_left;
    std::int32_t mark_top, mark_bottom;
    float mark_u;
  };
  // The mark trails the bar by one step of 20 ticks and settles, at full brightness, on the end
  // the bar had 20 ticks earlier: at 60 it stands at 95, the bar's end at 40. Until then it is
  // larger, by one unit outward and two upward for each tick still to go: at 50 its left end is 95
  // - 10 = 85 and its top 17 - 20 = -3.
  const Case cases[] = {
      {0, 158, 126, -1, 0, 0, 0, 0},
      {10, 146, 114, -1, 0, 0, 0, 0},
      {21, 133, 101, 12, 115, -21, 87, 102},
      {30, 115, 83, 128, 124, -3, 69, 102},
      {40, 95, 63, 255, 134, 17, 49, 102},
      {50, 69, 37, 128, 85, -3, 69, 63},
      {60, 42, 10, 255, 95, 17, 49, 63},
      {80, 42, 10, 255, 42, 17, 49, 10},
      {81, 42, 10, -1, 0, 0, 0, 0},
      {100, 42, 10, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    g_hold_z_ticks = g_hold_x_ticks = c.n;
    draw_charge_gauges();
    EXPECT_EQ(at(HUD_QUAD_CHARGE_Z, QUAD_TOP_LEFT).sx, c.edge);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_Z, QUAD_BOTTOM_LEFT).tu, c.u / 128);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_X, QUAD_BOTTOM_LEFT).sx, 320 - c.edge);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_Z, QUAD_TOP_RIGHT).sx, 158.0f);
    // The flag is 1 even when there is no mark to see; such a mark is moved to -1 and given colour
    // 0 instead.
    for (std::int32_t k = HUD_QUAD_CHARGE_Z; k <= HUD_QUAD_CHARGE_X_LEVEL; ++k) EXPECT_EQ(g_hud_quads[k].visible, 1);
    const host::TLVertex& mark = at(HUD_QUAD_CHARGE_Z_LEVEL, QUAD_TOP_LEFT);
    if (c.light < 0) {
      EXPECT_EQ(mark.color, 0u);
      EXPECT_EQ(mark.sx, -1.0f);
      EXPECT_EQ(at(HUD_QUAD_CHARGE_X_LEVEL, QUAD_BOTTOM_RIGHT).sy, -1.0f);
      continue;
    }
    // The multiplication copies the brightness into all four bytes, alpha included: 12 becomes
    // 0x0C0C0C0C.
    EXPECT_EQ(mark.color, static_cast<std::uint32_t>(c.light) * 0x01010101u);
    EXPECT_EQ(mark.sx, c.mark_left);
    EXPECT_EQ(mark.sy, pass_y(c.mark_top));
    EXPECT_EQ(mark.tu, c.mark_u / 128);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_Z_LEVEL, QUAD_BOTTOM_RIGHT).sx, 158.0f);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_Z_LEVEL, QUAD_BOTTOM_RIGHT).sy, pass_y(c.mark_bottom));
    EXPECT_EQ(at(HUD_QUAD_CHARGE_Z_LEVEL, QUAD_BOTTOM_RIGHT).tu, 126 / 128.0f);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_X_LEVEL, QUAD_TOP_LEFT).sx, 320 - c.mark_left);
    EXPECT_EQ(at(HUD_QUAD_CHARGE_X_LEVEL, QUAD_TOP_RIGHT).sx, 162.0f);
  }
  g_hold_z_ticks = 101;
  draw_charge_gauges();
  EXPECT_EQ(at(HUD_QUAD_CHARGE_Z, QUAD_TOP_LEFT).sx, 42.0f) << "above 100 the bar stays";
}

// The display timer starts at 40 and the pop timer at 10, and the pass that starts them already
// takes one off, hence 39 and 9. The pop timer's value is how far the digit's edges are pushed
// out.
TEST_F(RenderPass, TheHitCounterShowsItsDigitsForFortyPassesPoppingOverTheFirstTen) {
  start(320, 240);
  const auto left_u = [](std::int32_t quad) { return at(quad, QUAD_TOP_LEFT).tu; };
  const auto right_u = [](std::int32_t quad) { return at(quad, QUAD_BOTTOM_RIGHT).tu; };
  draw_hit_counter();  // the new game's request hides it
  for (std::int32_t k = HUD_QUAD_HITS_TENS; k <= HUD_QUAD_DAMAGE_LABEL; ++k) EXPECT_EQ(g_hud_quads[k].visible, 0);
  EXPECT_EQ(g_hit_counter_request, 0);

  g_hit_count = 5;
  g_hit_damage = 37;
  draw_hit_counter();
  for (std::int32_t k = HUD_QUAD_HITS_TENS; k <= HUD_QUAD_DAMAGE_LABEL; ++k) EXPECT_EQ(g_hud_quads[k].visible, 1);
  EXPECT_EQ(g_hit_display_timer, 39);
  EXPECT_EQ(g_hit_pop_timer, 9);
  EXPECT_EQ(at(HUD_QUAD_HITS_ONES, QUAD_TOP_LEFT).sx, 223.0f);  // 232 - 9
  EXPECT_EQ(at(HUD_QUAD_HITS_ONES, QUAD_BOTTOM_RIGHT).sy, pass_y(83));  // 74 + 9
  struct Digit {
    std::int32_t quad;
    float left, right;
  };
  // Digit d is the strip of the texture from d / 10 to (d + 1) / 10. A leading zero gets both
  // edges at 0.01, a strip of no width, so 37 damage shows no hundreds.
  for (const Digit& d : {Digit{HUD_QUAD_HITS_TENS, 0.01f, 0.01f}, Digit{HUD_QUAD_HITS_ONES, 0.5f, 0.6f},
                         Digit{HUD_QUAD_DAMAGE_HUNDREDS, 0.01f, 0.01f}, Digit{HUD_QUAD_DAMAGE_TENS, 0.3f, 0.4f},
                         Digit{HUD_QUAD_DAMAGE_ONES, 0.7f, static_cast<float>(0.7 + 0.1)}}) {
    SCOPED_TRACE(d.quad);
    EXPECT_EQ(left_u(d.quad), d.left);
    EXPECT_EQ(right_u(d.quad), d.right);
  }
  // The new count restarts both timers. Ten passes leave 30 of the display's 40, which the 30
  // passes below use up exactly; without the restart the digits would be hidden one pass earlier.
  g_hit_count = 12;
  g_hit_damage = 205;
  for (int pass = 2; pass <= 11; ++pass) draw_hit_counter();
  EXPECT_EQ(g_hit_pop_timer, 0);
  EXPECT_EQ(at(HUD_QUAD_HITS_ONES, QUAD_TOP_LEFT).sx, 232.0f) << "back to its size";
  EXPECT_EQ(left_u(HUD_QUAD_HITS_TENS), 0.1f);
  EXPECT_EQ(left_u(HUD_QUAD_DAMAGE_HUNDREDS), 0.2f);
  EXPECT_EQ(left_u(HUD_QUAD_DAMAGE_TENS), 0.0f);
  for (int pass = 0; pass < 30; ++pass) draw_hit_counter();
  EXPECT_EQ(g_hit_display_timer, 0);
  EXPECT_EQ(g_hud_quads[HUD_QUAD_HITS_ONES].visible, 1) << "the pass that reaches 0 keeps the digits";
  draw_hit_counter();
  EXPECT_EQ(g_hud_quads[HUD_QUAD_HITS_ONES].visible, 0);
  // The count is still 12, so there is no change to start the counter; the request does it.
  g_hit_counter_request = 1;  // a new chain of the same count shows it again
  draw_hit_counter();
  EXPECT_EQ(g_hit_display_timer, 39);
  EXPECT_EQ(g_hud_quads[HUD_QUAD_DAMAGE_LABEL].visible, 1);
}

// Records, each time the scene is drawn, the parent of the frame that carries it.
struct ParentSpy {
  static bool callback(host::UserVisual*, void* context, host::UserVisualEvent event, host::Device*,
                       host::Viewport*, host::Frame* frame) {
    // The parent has to be read during the render, because by the time render_game_frame() returns
    // the frames are back under the stage.
    if (event == host::USER_VISUAL_RENDER) static_cast<ParentSpy*>(context)->parents.push_back(frame->get_parent());
    return true;
  }
  // One entry per draw, in order, so comparing the whole list with a single frame also proves that
  // it was drawn just once.
  std::vector<host::Frame*> parents;
};

// Invincibility moves the hero, RING_SKILL the ring and light map 1 the two layers. The first pass
// has all three conditions set, the second none, and the same spies watch both.
TEST_F(RenderPass, FramesLeaveTheStageForTheRenderAndComeBackAfterIt) {
  g_light_map = 1;
  start(320, 240);
  host::Frame* layer_m = g_light_m_frame;
  host::Frame* layer_a = g_light_a_frame;
  g_actors[0].invincible_ticks = 5;
  g_ring_type = RING_SKILL;
  ParentSpy hero_spy, ring_spy, layer_a_spy, layer_m_spy;
  struct Spied {
    host::Frame* frame;
    ParentSpy& spy;
  };
  std::vector<host::UserVisual*> visuals;
  for (const Spied& s : {Spied{g_actors[0].frame, hero_spy}, Spied{g_ring_frame, ring_spy},
                         Spied{layer_a, layer_a_spy}, Spied{layer_m, layer_m_spy}}) {
    visuals.push_back(host::create_user_visual(ParentSpy::callback, &s.spy));
    s.frame->add_visual(visuals.back());
  }
  ASSERT_TRUE(render_game_frame());
  EXPECT_EQ(hero_spy.parents, std::vector<host::Frame*>{g_scene_frame});
  EXPECT_EQ(ring_spy.parents, std::vector<host::Frame*>{g_scene_frame});
  EXPECT_EQ(layer_a_spy.parents, std::vector<host::Frame*>{g_scene_frame});
  EXPECT_EQ(layer_m_spy.parents, std::vector<host::Frame*>{g_effect_slots[EFFECT_SHADOW].elements[0].frame})
      << "under the hero's blob shadow";
  for (host::Frame* f : {g_actors[0].frame, g_ring_frame, layer_a, layer_m}) EXPECT_EQ(f->get_parent(), g_stage_frame);

  g_actors[0].invincible_ticks = 0;
  g_ring_type = RING_SWORD;
  g_light_map = 2;
  ASSERT_TRUE(render_game_frame());
  EXPECT_EQ(hero_spy.parents.back(), g_stage_frame);
  EXPECT_EQ(ring_spy.parents.back(), g_stage_frame);
  EXPECT_EQ(layer_m_spy.parents.back(), g_stage_frame) << "only light map 1 moves the layers";
  for (host::UserVisual* v : visuals) v->release();
}

TEST_F(RenderPass, TheGaugeFrameIsCopiedOverTheSceneLeavingOutItsKeyColour) {
  start(320, 240);
  // Looking up into the empty sky: the scene is the black background.
  g_camera_frame->set_position(g_scene_frame, {0, 1000, 0});
  // The view direction is +y, so the up vector has to be another axis, here +z.
  g_camera_frame->set_orientation(g_scene_frame, {0, 1, 0}, {0, 0, 1});
  const int before = capture_.frames();
  ASSERT_TRUE(render_game_frame());
  ASSERT_EQ(capture_.frames(), before + 1);
  // A captured pixel has 5 bits of red, 6 of green and 5 of blue, the low bits cut off: 216, 176,
  // 80 become 27, 44, 10, together 0xDD8A.
  const std::uint16_t gold = (216 >> 3) << 11 | (176 >> 2) << 5 | (80 >> 3);
  EXPECT_EQ(capture_.pixel(100, 15), gold) << "the frame's top edge: picture row 7, 8 rows down";
  EXPECT_EQ(capture_.pixel(100, 68), 0) << "its key colour lets the scene show";
  EXPECT_EQ(capture_.pixel(100, 200), 0);
}

}  // namespace
