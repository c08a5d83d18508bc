// The shared vertex templates of the battle effects' strips. Constant for the whole run:
// an effect element copies the table it needs and animates its own copy.
#pragma once

#include "platform/d3d_types.h"

// Radians in a degree, as the game turns things: pi taken as 3.14159265359.
constexpr double DEGREES_TO_RADIANS = 0.017453292519944444;

extern const D3DVERTEX g_pointer[3];
extern const D3DVERTEX g_quad_half_005[4];
extern const D3DVERTEX g_quad_half_020[4];
extern const D3DVERTEX g_quad_half_040[4];
extern const D3DVERTEX g_quad_half_070[4];
extern const D3DVERTEX g_quad_half_100[4];
extern const D3DVERTEX g_floor_quad_half_100[4];
extern const D3DVERTEX g_mirror_quad_half_040[16];
extern const D3DVERTEX g_mirror_quad_half_150[16];
extern const D3DVERTEX g_twisted_quad_half_100[16];
extern const D3DVECTOR g_ribbon_corners[22];
extern const D3DVERTEX g_ribbon_stretched[22];
extern const D3DVERTEX g_ribbon_tiled[22];
extern const D3DVERTEX g_cone[26];
