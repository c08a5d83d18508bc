#include "host/raster/clip.h"

#include <cmath>

namespace host::raster_impl {
namespace {

constexpr int PLANES = 6;

struct Bounds {
  float left, right, top, bottom;
};

// Signed distance to plane p; inside where it is not negative.
inline float distance(const ClipVertex& v, int p, const Bounds& b) {
  switch (p) {
    case 0: return v.z;                    // near
    case 1: return v.w - v.z;              // far
    // The test x / w >= left multiplied through by w, so no division is needed.
    case 2: return v.x - b.left * v.w;
    case 3: return b.right * v.w - v.x;
    case 4: return v.y - b.top * v.w;
    default: return b.bottom * v.w - v.y;
  }
}

// The planes a vertex lies outside of, bit p for plane p: `distance` below 0, written out.
inline unsigned outside(const ClipVertex& v, const Bounds& b) {
  return static_cast<unsigned>(v.z < 0) | static_cast<unsigned>(v.w - v.z < 0) << 1 |
         static_cast<unsigned>(v.x - b.left * v.w < 0) << 2 | static_cast<unsigned>(b.right * v.w - v.x < 0) << 3 |
         static_cast<unsigned>(v.y - b.top * v.w < 0) << 4 | static_cast<unsigned>(b.bottom * v.w - v.y < 0) << 5;
}

inline float mix(float a, float b, float t) { return a + (b - a) * t; }

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t) {
  return {mix(p.x, q.x, t),   mix(p.y, q.y, t),   mix(p.z, q.z, t),   mix(p.w, q.w, t),   mix(p.u, q.u, t),
          mix(p.v, q.v, t),   mix(p.r, q.r, t),   mix(p.g, q.g, t),   mix(p.b, q.b, t),   mix(p.a, q.a, t),
          mix(p.sr, q.sr, t), mix(p.sg, q.sg, t), mix(p.sb, q.sb, t)};
}

// A NaN distance would compare as not outside and slip through the rejection tests.
bool finite(const ClipVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

int clip_triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const ViewportRect& vp,
                  ClipVertex out[MAX_CLIPPED], const ClipVertex* poly[MAX_CLIPPED]) {
  if (!finite(a) || !finite(b) || !finite(c)) return 0;
  const Bounds bounds{vp.x - GUARD_BAND, vp.x + vp.width + GUARD_BAND, vp.y - GUARD_BAND, vp.y + vp.height + GUARD_BAND};
  // A triangle wholly beyond one edge of the viewport itself covers no pixel, even where the
  // guard band would have kept it.
  const Bounds view{static_cast<float>(vp.x), static_cast<float>(vp.x + vp.width), static_cast<float>(vp.y),
                    static_cast<float>(vp.y + vp.height)};
  // Bit p of a vertex's code: outside plane p. A triangle with all three outside one plane is
  // gone; one with no vertex outside any is kept whole. The view lies within the guard band, so
  // a triangle within the view needs no guard codes.
  const unsigned va = outside(a, view), vb = outside(b, view), vc = outside(c, view);
  if ((va & vb & vc) != 0) return 0;
  const unsigned any_out = (va | vb | vc) == 0 ? 0 : outside(a, bounds) | outside(b, bounds) | outside(c, bounds);
  if (any_out == 0) {  // most triangles: kept as they are, without a copy
    poly[0] = &a;
    poly[1] = &b;
    poly[2] = &c;
    return 3;
  }
  out[0] = a;
  out[1] = b;
  out[2] = c;
  int n = 3;
  ClipVertex scratch[MAX_CLIPPED];
  for (int p = 0; p < PLANES && n > 0; ++p) {
    if (!(any_out & (1u << p))) continue;
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVertex& cur = out[i];
      const ClipVertex& next = out[(i + 1) % n];
      const float dc = distance(cur, p, bounds), dn = distance(next, p, bounds);
      if (dc >= 0) scratch[m++] = cur;
      if ((dc >= 0) != (dn >= 0) && m < MAX_CLIPPED) scratch[m++] = lerp(cur, next, dc / (dc - dn));
    }
    n = m;
    for (int i = 0; i < n; ++i) out[i] = scratch[i];
  }
  for (int i = 0; i < n; ++i) poly[i] = &out[i];
  return n >= 3 ? n : 0;
}

}  // namespace host::raster_impl
