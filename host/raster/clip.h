// Clipping of one triangle in homogeneous space, after the viewport mapping (x/w and y/w
// are pixels, z/w the depth 0..1): against the near and far planes and a guard band around
// the viewport, so everything that reaches the scan converter is finite and in range.
#pragma once

#include "host/raster/raster.h"

namespace host::raster_impl {

// Attributes ride along unprojected: texture coordinates and colours 0..256.
struct ClipVertex {
  float x, y, z, w;
  float u, v;
  float r, g, b, a, sr, sg, sb;
};

constexpr int MAX_CLIPPED = 9;  // a triangle cut by six planes
constexpr float GUARD_BAND = 2048.0f;  // pixels around the viewport drawn without clipping

// Points `poly` at the corners of what is left of the triangle and returns their count (0:
// nothing left). A triangle that needs no cut keeps its own corners; the corners of a cut one
// are written to `out`.
int clip_triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const ViewportRect& vp,
                  ClipVertex out[MAX_CLIPPED], const ClipVertex* poly[MAX_CLIPPED]);

}  // namespace host::raster_impl
