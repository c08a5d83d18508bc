// The HUD quads: the layout made at creation for the screen size, moving a quad, the screen
// fade's levels and results, and what drawing the quads does to the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/hud.h"
#include "game/resources.h"
#include "platform/strip_visuals.h"
#include "tests/game/game_world.h"

namespace {

// Checks the HUD through its two shared globals, the g_hud_quads array and the fade's level and
// state. Layout tests build the quads for a screen size and read their vertices back, fade tests
// call screen_fade repeatedly, and drawing tests look at single pixels of the back buffer after
// draw_hud_quads. The fade and rectangle tests need no devices, since they work on plain data. The
// fade keeps its state between calls, so each fade test begins by setting g_fade_state to 0.
struct Corners {
  float left, right, top, bottom;  // x of the left-hand and right-hand vertices, y of the top and bottom
};

// Besides reading the corners it checks that the quad is an upright rectangle, as two vertices
// share each edge. A mirrored quad comes back with left greater than right, so callers must not
// take right - left as a positive width.
Corners corners_of(std::int32_t k) {
  const host::TLVertex* v = g_hud_quads[k].vertices;
  EXPECT_EQ(v[QUAD_TOP_LEFT].sx, v[QUAD_BOTTOM_LEFT].sx);
  EXPECT_EQ(v[QUAD_TOP_RIGHT].sx, v[QUAD_BOTTOM_RIGHT].sx);
  EXPECT_EQ(v[QUAD_TOP_LEFT].sy, v[QUAD_TOP_RIGHT].sy);
  EXPECT_EQ(v[QUAD_BOTTOM_LEFT].sy, v[QUAD_BOTTOM_RIGHT].sy);
  return {v[QUAD_TOP_LEFT].sx, v[QUAD_TOP_RIGHT].sx, v[QUAD_TOP_LEFT].sy, v[QUAD_BOTTOM_LEFT].sy};
}

using HudLayout = GameWorld;

TEST_F(HudLayout, IsTheDesignGridAt320x240AndWholePixelsOfItAt480x360) {
  struct Case {
    std::int32_t quad;
    Corners at_320, at_480;
  };
  // The larger size is the grid times 1.5 with the fraction cut off, not rounded: the hero's bar
  // at 33 gives 49.5 and lands on 49, and its top edge at 25 gives 37.5 and lands on 37. The fade
  // quad has no area until a fade stretches it over the screen.
  const Case cases[] = {
      {HUD_QUAD_CHARGE_Z, {42, 158, 17, 49}, {63, 237, 25, 73}},
      {HUD_QUAD_CHARGE_X, {278, 162, 17, 49}, {417, 243, 25, 73}},  // mirrored: the left-hand side on the right
      {HUD_QUAD_HERO_HP, {33, 141, 25, 29}, {49, 211, 37, 43}},
      {HUD_QUAD_ENEMY_HP, {287, 179, 25, 29}, {430, 268, 37, 43}},
      {HUD_QUAD_DAMAGE_LABEL, {248, 312, 78, 94}, {372, 468, 117, 141}},
      {HUD_QUAD_COMPLETE, {214, 290, 180, 200}, {321, 435, 270, 300}},
      {HUD_QUAD_ENEMY_FACE, {288, 320, 0, 32}, {432, 480, 0, 48}},
      {HUD_QUAD_FADE, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const bool large : {false, true}) {
    start_devices(large ? 480 : 320, large ? 360 : 240);
    init_hud_quads();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "quad " << c.quad << (large ? " at 480" : " at 320"));
      const Corners want = large ? c.at_480 : c.at_320;
      const Corners got = corners_of(c.quad);
      EXPECT_EQ(got.left, want.left);
      EXPECT_EQ(got.right, want.right);
      EXPECT_EQ(got.top, want.top);
      EXPECT_EQ(got.bottom, want.bottom);
    }
    // Every quad starts hidden and white, so drawing shows its texture untinted until someone sets
    // a colour. Depth and rhw are the same for all, as the vertices are already in screen
    // coordinates.
    for (const HudQuad& quad : g_hud_quads) {
      EXPECT_EQ(quad.visible, 0);
      EXPECT_NE(quad.material, 0u);
      for (const host::TLVertex& v : quad.vertices) {
        EXPECT_EQ(v.sz, 0.9f);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
      }
    }
    // The devices of one size must be released before the loop starts them again at the other.
    release_all();
  }
}

TEST_F(HudLayout, TextureCoordinatesAreInHundredTwentyEighthsOrPlainFractions) {
  start_devices(320, 240);
  init_hud_quads();
  const host::TLVertex* gauge = g_hud_quads[HUD_QUAD_CHARGE_X].vertices;
  // Dividing by 128 is exact in binary floating point, so these can be compared with EXPECT_EQ.
  // The label runs from 40/128 to 128/128, while the faces keep 0.02 clear of the texture's edges.
  EXPECT_EQ(gauge[QUAD_TOP_LEFT].tu, 10 / 128.0f);
  EXPECT_EQ(gauge[QUAD_BOTTOM_RIGHT].tu, 126 / 128.0f);
  EXPECT_EQ(gauge[QUAD_BOTTOM_RIGHT].tv, 1.0f);
  const host::TLVertex* label = g_hud_quads[HUD_QUAD_DAMAGE_LABEL].vertices;
  EXPECT_EQ(label[QUAD_TOP_LEFT].tu, 40 / 128.0f);
  EXPECT_EQ(label[QUAD_TOP_RIGHT].tu, 1.0f);
  const host::TLVertex* face = g_hud_quads[HUD_QUAD_HERO_FACE].vertices;
  EXPECT_EQ(face[QUAD_TOP_LEFT].tu, 0.02f);
  EXPECT_EQ(face[QUAD_BOTTOM_RIGHT].tv, 0.98f);
  EXPECT_EQ(g_hud_quads[HUD_QUAD_ENEMY_FACE].texture, TEXTURE_ZOMBIE_FACE);
  EXPECT_EQ(g_hud_quads[HUD_QUAD_WINDOW].blend, BLEND_MODULATE);
}

TEST(HudQuadRect, PlacesTheFourCornersAndANegativeWidthMirrors) {
  HudQuad& quad = g_hud_quads[HUD_QUAD_CURSOR];
  quad.vertices[QUAD_TOP_RIGHT].tu = 0.5f;
  quad.vertices[QUAD_TOP_RIGHT].color = 0x12345678u;
  // The arguments are x, y, width and height: a width of -4 from x 10 puts the right-hand vertices
  // at 6, and a height of 6 from y 20 puts the bottom at 26. Texture coordinates and colours must
  // survive, since moving a quad rewrites positions only.
  set_hud_quad_rect(HUD_QUAD_CURSOR, 10, 20, -4, 6);
  const Corners c = corners_of(HUD_QUAD_CURSOR);
  EXPECT_EQ(c.left, 10);
  EXPECT_EQ(c.right, 6);
  EXPECT_EQ(c.top, 20);
  EXPECT_EQ(c.bottom, 26);
  EXPECT_EQ(quad.vertices[QUAD_TOP_RIGHT].tu, 0.5f);
  EXPECT_EQ(quad.vertices[QUAD_TOP_RIGHT].color, 0x12345678u);
}

// Runs a fade to its end, recording every result and the level after each call.
struct FadeRun {
  // Both lists get one entry per call, so index 31 in either belongs to the 32nd call.
  std::vector<std::int32_t> results, levels;
};
// Direction 1 fades out to black and 0 fades in, 4 levels a call. It doesn't reset g_fade_state,
// so the caller decides where the fade starts, and 100 calls are the limit if FADE_DONE never
// comes.
FadeRun run_fade(std::int32_t direction) {
  FadeRun run;
  for (int call = 0; call < 100; ++call) {
    run.results.push_back(screen_fade(direction, 4));
    run.levels.push_back(g_fade_level);
    if (run.results.back() == FADE_DONE) break;
  }
  return run;
}

TEST(ScreenFade, OutTakesSixtyFiveCallsToBlackAndInReportsItsMidpointOnTheThirtySecond) {
  // The fade quad is stretched to the screen size. No devices are started here, so the size is set
  // by hand and cleared again at the end.
  g_screen_width = 320;
  g_screen_height = 240;
  g_fade_state = 0;
  HudQuad& fade = g_hud_quads[HUD_QUAD_FADE];
  const FadeRun out = run_fade(1);
  // From 255, 63 calls leave 3, the 64th is held at 0, and only the 65th reports FADE_DONE. The
  // extra call means the black level is reached one call before the end is reported.
  ASSERT_EQ(out.results.size(), 65u);
  EXPECT_EQ(std::count(out.results.begin(), out.results.end(), FADE_MIDPOINT), 0);
  EXPECT_EQ(out.levels[0], 251);
  EXPECT_EQ(out.levels[63], 0);
  EXPECT_EQ(fade.visible, 1);
  EXPECT_EQ(corners_of(HUD_QUAD_FADE).right, 320);
  EXPECT_EQ(corners_of(HUD_QUAD_FADE).bottom, 240);
  for (const host::TLVertex& v : fade.vertices) EXPECT_EQ(v.color, 0u);

  const FadeRun in = run_fade(0);
  ASSERT_EQ(in.results.size(), 65u);
  for (std::size_t call = 0; call < in.results.size(); ++call) {
    SCOPED_TRACE(call + 1);
    // The midpoint is reported once, when the level reaches 128 after 32 steps of 4 from 0. The
    // level is held at 255 on the 64th call, and the end again follows one call later.
    EXPECT_EQ(in.results[call], call == 31 ? FADE_MIDPOINT : call == 64 ? FADE_DONE : FADE_RUNNING);
  }
  EXPECT_EQ(in.levels[31], 128);
  for (const host::TLVertex& v : fade.vertices) EXPECT_EQ(v.color, 0xFFFFFFFFu);
  EXPECT_EQ(fade.visible, 1);
  EXPECT_EQ(corners_of(HUD_QUAD_FADE).right, 0) << "a finished fade-in collapses the quad to a point";
  EXPECT_EQ(corners_of(HUD_QUAD_FADE).bottom, 0);
  g_screen_width = g_screen_height = 0;
}

TEST(ScreenFade, TurningRoundMidwayGoesOnFromTheLevelReached) {
  g_fade_state = 0;
  // Ten calls take 40 off 255, leaving 215. The change of direction then adds 4 to that level
  // instead of starting again from 0.
  for (int i = 0; i < 10; ++i) screen_fade(1, 4);
  EXPECT_EQ(g_fade_level, 215);
  EXPECT_EQ(screen_fade(0, 4), FADE_RUNNING);
  EXPECT_EQ(g_fade_level, 219);
  // 219 + 100 would be 319, so the level is held at 255. The result is still FADE_RUNNING, because
  // the end is reported only by a call that finds the level already there.
  EXPECT_EQ(screen_fade(0, 100), FADE_RUNNING);
  EXPECT_EQ(g_fade_level, 255) << "held at 255";
  EXPECT_EQ(screen_fade(0, 4), FADE_DONE);
  EXPECT_EQ(g_fade_state, 0);
}

class HudDrawing : public GameWorld {
 protected:
  static constexpr std::uint16_t GREY = 0x8410;
  void SetUp() override {
    GameWorld::SetUp();
    start_devices(320, 240);
    load_all_textures();
    init_hud_quads();
    // A plain grey background makes any pixel touched by a quad recognisable, and it is bright
    // enough to show darkening yet leaves room for added light.
    host::fill_rect(g_back_buffer, nullptr, GREY);
  }
};

TEST_F(HudDrawing, AFinishedFadeOutBlacksOutThePictureAndAFinishedFadeInLeavesIt) {
  g_fade_state = 0;
  while (screen_fade(1, 4) != FADE_DONE) {
  }
  EXPECT_TRUE(draw_hud_quads());
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{160, 120}, std::pair{319, 239}}) EXPECT_EQ(back_pixel(x, y), 0);

  g_fade_state = 0;
  // One call with a step of 255 reaches full level without reporting the end, so the quad hasn't
  // collapsed yet. That way the drawing itself is tested at full level, not a quad without area.
  screen_fade(0, 255);  // level 255, still full-screen: the white corner texel multiplies by one
  host::fill_rect(g_back_buffer, nullptr, GREY);
  EXPECT_TRUE(draw_hud_quads());
  EXPECT_EQ(back_pixel(160, 120), GREY);
}

TEST_F(HudDrawing, AFaceSkipsItsKeyColourAndAnUnknownBlendDrawsWithTheOneBefore) {
  g_hud_quads[HUD_QUAD_HERO_FACE].visible = 1;
  // Two red quads tinted dark: the first adds itself, the second has a blend of no meaning.
  for (std::int32_t k : {HUD_QUAD_CURSOR, HUD_QUAD_CARET}) {
    HudQuad& quad = g_hud_quads[k];
    quad.visible = 1;
    for (host::TLVertex& v : quad.vertices) v.color = 0xFF404040u;
  }
  // Both quads have the same size and are sampled 8 pixels in from their corner, so equal pixels
  // mean equal blending. The caret's blend of 7 matches no mode, so it keeps the one set for the
  // cursor drawn before it.
  set_hud_quad_rect(HUD_QUAD_CURSOR, 100, 100, 16, 16);
  set_hud_quad_rect(HUD_QUAD_CARET, 200, 100, 16, 16);
  g_hud_quads[HUD_QUAD_CARET].blend = 7;
  EXPECT_TRUE(draw_hud_quads());
  EXPECT_EQ(back_pixel(1, 1), GREY) << "the face's corner is its key colour";
  EXPECT_NE(back_pixel(16, 20), GREY);
  const std::uint16_t added = back_pixel(108, 108);
  EXPECT_GT(added >> 11, GREY >> 11) << "the red adds to the grey";
  EXPECT_EQ(back_pixel(208, 108), added);
  // The draw must leave culling and the depth test switched on. Mirrored quads wind the other way
  // round, so the cull mode matters to them too.
  EXPECT_EQ(g_d3d_device->render_state(host::RenderState::CullMode),
            static_cast<std::uint32_t>(host::CullMode::CounterClockwise));
  EXPECT_EQ(g_d3d_device->render_state(host::RenderState::ZEnable), 1u);
}

}  // namespace
