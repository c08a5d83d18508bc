// The head-up display of the 3D scenes: twenty screen-space quads drawn over the rendered scene
// (gauges, counters, faces, the combo menu's window and cursor, and a full-screen fade), laid
// out on a 320 × 240 design grid scaled to the screen.
#pragma once

#include <cstdint>

#include "host/raster/raster.h"

enum : std::int32_t {
  HUD_QUAD_CHARGE_Z = 0,
  HUD_QUAD_CHARGE_X = 1,
  HUD_QUAD_CHARGE_Z_LEVEL = 2,
  HUD_QUAD_CHARGE_X_LEVEL = 3,
  HUD_QUAD_HERO_HP = 4,
  HUD_QUAD_ENEMY_HP = 5,
  HUD_QUAD_HITS_TENS = 6,
  HUD_QUAD_HITS_ONES = 7,
  HUD_QUAD_HITS_LABEL = 8,
  HUD_QUAD_DAMAGE_HUNDREDS = 9,
  HUD_QUAD_DAMAGE_TENS = 10,
  HUD_QUAD_DAMAGE_ONES = 11,
  HUD_QUAD_DAMAGE_LABEL = 12,
  HUD_QUAD_COMPLETE = 13,
  HUD_QUAD_HERO_FACE = 14,
  HUD_QUAD_ENEMY_FACE = 15,
  HUD_QUAD_WINDOW = 16,
  HUD_QUAD_CURSOR = 17,
  HUD_QUAD_CARET = 18,
  HUD_QUAD_FADE = 19,
  HUD_QUAD_COUNT = 20,
};

// Vertex order of every quad: top-left, top-right, bottom-left, bottom-right (a strip).
enum : std::int32_t { QUAD_TOP_LEFT = 0, QUAD_TOP_RIGHT = 1, QUAD_BOTTOM_LEFT = 2, QUAD_BOTTOM_RIGHT = 3 };

// What screen_fade reports.
enum : std::int32_t { FADE_RUNNING = 0, FADE_MIDPOINT = 50, FADE_DONE = 100 };

struct HudQuad {
  host::TLVertex vertices[4];       // screen pixels, sz 0.9, rhw 1, white unless the owner tints it
  host::MaterialHandle material;    // owned, on g_d3d_device
  std::int32_t texture;             // g_textures row
  std::uint8_t visible;             // non-zero: drawn
  std::int32_t blend;               // a BlendMode
};

extern HudQuad g_hud_quads[HUD_QUAD_COUNT];
extern std::int32_t g_fade_state;  // 0: the next screen_fade sets up a new fade; 1: one is running
extern std::int32_t g_fade_level;  // 0 (black) to 255 (clear)

void init_hud_quads();  // every material made and every quad laid out, all hidden
// Quad k's corners at (x, y) to (x + w, y + h); a negative width mirrors it. Nothing else changes.
void set_hud_quad_rect(std::int32_t k, float x, float y, float w, float h);
bool draw_hud_quads();  // every visible quad in order, in one scene of the device; the scene's end result
// One fade step: direction 1 fades to black, 0 back in, by `step` levels. FADE_DONE when it has
// finished, FADE_MIDPOINT when the level is exactly 128, else FADE_RUNNING.
std::int32_t screen_fade(std::int32_t direction, std::int32_t step);
void release_hud_materials();  // the twenty materials, each once
