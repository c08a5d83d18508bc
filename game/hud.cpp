/*
 * Keeps the HUD as one array of quads that is laid out once, changed in place by its owners, and
 * drawn in array order inside a single device scene. init_hud_quads scales a constant layout table
 * to the screen and must run before anything is drawn; after that, visibility, corners and vertex
 * colours may change between draws. The fade is the last quad of the array, stepped by screen_fade
 * through g_fade_state and g_fade_level, so it tints all that was drawn before it.
 */
#include "game/hud.h"

#include <algorithm>

#include "game/options.h"
#include "game/resources.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "platform/strip_visuals.h"

HudQuad g_hud_quads[HUD_QUAD_COUNT];
std::int32_t g_fade_state = 0;
std::int32_t g_fade_level = 0;

namespace {

using host::RenderState;

// The depth test is off while the quads are drawn, so array order, not this value, decides which
// quad covers which.
constexpr float HUD_DEPTH = 0.9f;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::int32_t FADE_CLEAR = 255;
// The midpoint is reported only when a step lands exactly here. Fading in by 8 gets there on the
// 16th call; fading out from 255 needs a step of 1 or 127.
constexpr std::int32_t FADE_HALF = 128;

// Turns a column counted in 128ths of the texture's width into a u coordinate: q128(8) is 0.0625,
// the width of one digit cell.
constexpr float q128(int n) { return static_cast<float>(n) / 128.0f; }
constexpr float EDGE_LOW = 0.02f;
constexpr float EDGE_HIGH = 0.98f;

// A quad's place on the 320 × 240 design grid: x of its left and then its right corners, y of
// its top and then its bottom (a right below the left mirrors it), and its texture coordinates.
struct QuadLayout {
  std::int32_t texture;
  std::int32_t blend;
  std::int32_t x0, x1, y0, y1;
  float u0, u1, v0, v1;
};

// Rows are matched to the HUD_QUAD_ ids by position alone, so a new id needs its row at the same
// place. The second charge gauge runs from x 278 to 162, which draws the same picture mirrored.
// The last row is empty because screen_fade supplies its corners.
constexpr QuadLayout QUAD_LAYOUT[HUD_QUAD_COUNT] = {
    {TEXTURE_GAUGE_POW, BLEND_ADD, 42, 158, 17, 49, q128(10), q128(126), 0, 1},
    {TEXTURE_GAUGE_POW, BLEND_ADD, 278, 162, 17, 49, q128(10), q128(126), 0, 1},
    {TEXTURE_GAUGE_POW2, BLEND_ADD, 42, 158, 17, 49, q128(10), q128(126), 0, 1},
    {TEXTURE_GAUGE_POW2, BLEND_ADD, 278, 162, 17, 49, q128(10), q128(126), 0, 1},
    {TEXTURE_GAUGE_HP, BLEND_ADD, 33, 141, 25, 29, q128(1), q128(109), 0, 1},
    {TEXTURE_GAUGE_HP, BLEND_ADD, 287, 179, 25, 29, q128(1), q128(109), 0, 1},
    {TEXTURE_FIGURE, BLEND_ADD, 220, 236, 58, 74, q128(0), q128(8), 0, 1},
    {TEXTURE_FIGURE, BLEND_ADD, 232, 248, 58, 74, q128(0), q128(8), 0, 1},
    {TEXTURE_WORD, BLEND_ADD, 248, 280, 58, 74, q128(0), q128(40), 0, 1},
    {TEXTURE_FIGURE, BLEND_ADD, 208, 224, 78, 94, q128(0), q128(8), 0, 1},
    {TEXTURE_FIGURE, BLEND_ADD, 220, 236, 78, 94, q128(0), q128(8), 0, 1},
    {TEXTURE_FIGURE, BLEND_ADD, 232, 248, 78, 94, q128(0), q128(8), 0, 1},
    {TEXTURE_WORD, BLEND_ADD, 248, 312, 78, 94, q128(40), q128(128), 0, 1},
    {TEXTURE_COMPLETE, BLEND_ADD, 214, 290, 180, 200, EDGE_LOW, EDGE_HIGH, EDGE_LOW, EDGE_HIGH},
    {TEXTURE_HERO_FACE, BLEND_ALPHA, 0, 32, 0, 32, EDGE_LOW, EDGE_HIGH, EDGE_LOW, EDGE_HIGH},
    {TEXTURE_ZOMBIE_FACE, BLEND_ALPHA, 288, 320, 0, 32, EDGE_LOW, EDGE_HIGH, EDGE_LOW, EDGE_HIGH},
    {TEXTURE_WINDOW, BLEND_MODULATE, 0, 16, 0, 16, EDGE_LOW, EDGE_HIGH, EDGE_LOW, EDGE_HIGH},
    {TEXTURE_RED, BLEND_ADD, 0, 16, 0, 16, EDGE_LOW, EDGE_HIGH, EDGE_LOW, EDGE_HIGH},
    {TEXTURE_RED, BLEND_ADD, 0, 16, 0, 16, EDGE_LOW, EDGE_HIGH, EDGE_LOW, EDGE_HIGH},
    {TEXTURE_SHADOW, BLEND_MODULATE, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The layout made at creation keeps whole pixels: W × a / 320 and H × b / 240, truncated.
float screen_x(std::int32_t a) { return static_cast<float>(g_screen_width * a / 320); }
// Multiplying before dividing holds the fraction until the end: on a screen 768 high, b = 17 gives
// 13056 / 240 = 54.4, kept as 54.
float screen_y(std::int32_t b) { return static_cast<float>(g_screen_height * b / 240); }

host::TLVertex hud_vertex(float x, float y, float u, float v) { return {x, y, HUD_DEPTH, 1.0f, WHITE, 0, u, v}; }

// Moves only the corners; colours and texture coordinates stay. Zero for both sizes collapses the
// quad to a point, so it covers nothing even while visible.
void set_fade_corners(float w, float h) {
  HudQuad& fade = g_hud_quads[HUD_QUAD_FADE];
  fade.vertices[QUAD_TOP_LEFT].sx = 0, fade.vertices[QUAD_TOP_LEFT].sy = 0;
  fade.vertices[QUAD_TOP_RIGHT].sx = w, fade.vertices[QUAD_TOP_RIGHT].sy = 0;
  fade.vertices[QUAD_BOTTOM_LEFT].sx = 0, fade.vertices[QUAD_BOTTOM_LEFT].sy = h;
  fade.vertices[QUAD_BOTTOM_RIGHT].sx = w, fade.vertices[QUAD_BOTTOM_RIGHT].sy = h;
}

}  // namespace

// The screen size is read here once, so a change of resolution needs a new layout. Old material
// handles are overwritten, not released: call release_hud_materials before running this again.
void init_hud_quads() {
  for (std::int32_t k = 0; k < HUD_QUAD_COUNT; ++k) {
    HudQuad& quad = g_hud_quads[k];
    const QuadLayout& l = QUAD_LAYOUT[k];
    quad.visible = 0;
    // Without a device the quads are still laid out, with handle 0, which release_hud_materials
    // takes as no material.
    quad.material = g_d3d_device ? g_d3d_device->create_material({1, 1, 1, 0}) : 0;
    quad.texture = l.texture;
    quad.blend = l.blend;
    const float x0 = screen_x(l.x0), x1 = screen_x(l.x1), y0 = screen_y(l.y0), y1 = screen_y(l.y1);
    quad.vertices[QUAD_TOP_LEFT] = hud_vertex(x0, y0, l.u0, l.v0);
    quad.vertices[QUAD_TOP_RIGHT] = hud_vertex(x1, y0, l.u1, l.v0);
    quad.vertices[QUAD_BOTTOM_LEFT] = hud_vertex(x0, y1, l.u0, l.v1);
    quad.vertices[QUAD_BOTTOM_RIGHT] = hud_vertex(x1, y1, l.u1, l.v1);
  }
}

// Takes screen pixels, not design-grid units, and k must be a valid quad index. With x = 278 and w
// = -116 the right corners land at 162, left of the left ones.
void set_hud_quad_rect(std::int32_t k, float x, float y, float w, float h) {
  host::TLVertex* v = g_hud_quads[k].vertices;
  v[QUAD_TOP_LEFT].sx = x, v[QUAD_TOP_LEFT].sy = y;
  v[QUAD_TOP_RIGHT].sx = x + w, v[QUAD_TOP_RIGHT].sy = y;
  v[QUAD_BOTTOM_LEFT].sx = x, v[QUAD_BOTTOM_LEFT].sy = y + h;
  v[QUAD_BOTTOM_RIGHT].sx = x + w, v[QUAD_BOTTOM_RIGHT].sy = y + h;
}

bool draw_hud_quads() {
  host::RasterDevice* device = g_d3d_device;
  if (device == nullptr) return false;
  device->begin_scene();
  // With depth testing and depth writes off, the quads cover the 3D picture whatever its depth and
  // leave its depth values alone.
  device->set_render_state(RenderState::ZEnable, 0);
  device->set_render_state(RenderState::ZWriteEnable, 0);
  device->set_render_state(RenderState::AlphaBlendEnable, 1);
  device->set_render_state(RenderState::TexturePerspective, 1);
  device->set_render_state(RenderState::SpecularEnable, 0);
  device->set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::None));  // mirrored quads
  for (const HudQuad& quad : g_hud_quads) {
    if (!quad.visible) continue;
    set_blend_mode(device, quad.blend);  // an unknown blend keeps the one before it
    device->set_current_material(quad.material);
    // The handle is looked up at each draw, so a texture reloaded into the same row shows up
    // without a new layout.
    device->set_render_state(RenderState::TextureHandle, g_textures[quad.texture].handle);
    device->draw_primitive(host::Primitive::TriangleStrip, quad.vertices, 4);
  }
  // These are fixed values, not the ones found on entry; code that wants other states after the
  // HUD must set them again.
  device->set_render_state(RenderState::ZEnable, 1);
  device->set_render_state(RenderState::ZWriteEnable, 1);
  device->set_render_state(RenderState::AlphaBlendEnable, 0);
  device->set_render_state(RenderState::SrcBlend, static_cast<std::uint32_t>(host::BlendFactor::SrcAlpha));
  device->set_render_state(RenderState::DestBlend, static_cast<std::uint32_t>(host::BlendFactor::InvSrcAlpha));
  device->set_render_state(RenderState::TexturePerspective, 0);
  device->set_render_state(RenderState::SpecularEnable, 1);
  device->set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::CounterClockwise));
  return device->end_scene();
}

// The end is tested before the level moves, so FADE_DONE comes one call after the last change.
// Fading out by 51 gives 204, 153, 102, 51 and 0, and the sixth call reports the end. The step
// must be positive or the fade never finishes. A direction changed midway carries on from the
// current level.
std::int32_t screen_fade(std::int32_t direction, std::int32_t step) {
  HudQuad& fade = g_hud_quads[HUD_QUAD_FADE];
  if (g_fade_state == 0) {
    fade.visible = 1;
    g_fade_level = direction == 0 ? 0 : FADE_CLEAR;
    set_fade_corners(static_cast<float>(g_screen_width), static_cast<float>(g_screen_height));
    g_fade_state = 1;
  }
  if (direction == 0) {
    if (g_fade_level >= FADE_CLEAR) {
      g_fade_state = 0;
      set_fade_corners(0, 0);  // still visible, covering nothing
      return FADE_DONE;
    }
    g_fade_level = std::min(g_fade_level + step, FADE_CLEAR);
  } else {
    if (g_fade_level <= 0) {
      g_fade_state = 0;
      return FADE_DONE;  // the screen stays black
    }
    g_fade_level = std::max(g_fade_level - step, 0);
  }
  // Copies the level into all four colour bytes: 128 becomes 0x80808080. The clamps above keep it
  // within 0 to 255, so no byte carries into the next.
  const std::uint32_t colour = static_cast<std::uint32_t>(g_fade_level) * 0x01010101u;
  for (host::TLVertex& v : fade.vertices) v.color = colour;
  return g_fade_level == FADE_HALF ? FADE_MIDPOINT : FADE_RUNNING;
}

// Needs the device still alive to free anything. Clearing each handle makes a second call
// harmless.
void release_hud_materials() {
  for (HudQuad& quad : g_hud_quads) {
    if (quad.material != 0 && g_d3d_device != nullptr) g_d3d_device->release_material(quad.material);
    quad.material = 0;
  }
}
