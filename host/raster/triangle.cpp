/*
 * Solves the per-pixel steps of the attributes, then walks the band's rows from top to bottom,
 * finding where the long edge and a short one cross each row's centre and passing the pixels
 * between to the span routine. The steps are written into ctx before the first span, so calls
 * running at the same time each need their own.
 */
#include "host/raster/triangle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host::raster_impl {
namespace {

// Below this (twice the area in square pixels) a triangle is taken as a line or a point.
constexpr float MIN_AREA2 = 1e-4f;

struct Plane {
  float dx = 0, dy = 0;
};

}  // namespace

void fill_triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SpanFn span, bool gouraud,
                   SpanContext& ctx, const SpanTarget& target, const RowBand& band) {
  const float area = signed_area2(a, b, c);
  // Written as a negated comparison so that a NaN area is turned away too.
  if (!(std::fabs(area) > MIN_AREA2)) return;
  const float inv = 1.0f / area;
  const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
  // Solves for the steps that take a's value to b's and c's. With corners (0,0), (4,0), (0,4) and
  // values 0, 8, 0 the area is 16 and dx is 8 * 4 / 16 = 2.
  auto plane = [&](float va, float vb, float vc) {
    const float d1 = vb - va, d2 = vc - va;
    return Plane{(d1 * e2y - d2 * e1y) * inv, (d2 * e1x - d1 * e2x) * inv};
  };
  const Plane z = plane(a.z, b.z, c.z), q = plane(a.q, b.q, c.q), uq = plane(a.uq, b.uq, c.uq),
              vq = plane(a.vq, b.vq, c.vq);
  Plane col[7];
  if (gouraud) {
    col[0] = plane(a.r, b.r, c.r);
    col[1] = plane(a.g, b.g, c.g);
    col[2] = plane(a.b, b.b, c.b);
    col[3] = plane(a.a, b.a, c.a);
    col[4] = plane(a.sr, b.sr, c.sr);
    col[5] = plane(a.sg, b.sg, c.sg);
    col[6] = plane(a.sb, b.sb, c.sb);
  }
  ctx.dz = z.dx;
  ctx.dq = q.dx;
  ctx.duq = uq.dx;
  ctx.dvq = vq.dx;
  ctx.dr = col[0].dx;
  ctx.dg = col[1].dx;
  ctx.db = col[2].dx;
  ctx.da = col[3].dx;
  ctx.dsr = col[4].dx;
  ctx.dsg = col[5].dx;
  ctx.dsb = col[6].dx;
  ctx.affine = a.q == b.q && b.q == c.q;

  const ScreenVertex* top = &a;
  const ScreenVertex* mid = &b;
  const ScreenVertex* bottom = &c;
  if (mid->y < top->y) std::swap(mid, top);
  if (bottom->y < top->y) std::swap(bottom, top);
  if (bottom->y < mid->y) std::swap(bottom, mid);

  // The first row whose centre is at or below the top: 2.5 gives row 2, 2.6 gives row 3. The
  // bottom is rounded the same way but excluded, so triangles meeting at a height do not both draw
  // that row.
  const int y_begin = std::max(static_cast<int>(std::ceil(top->y - 0.5f)), target.y0);
  const int y_end = std::min(static_cast<int>(std::ceil(bottom->y - 0.5f)), target.y1);
  // Past this test bottom is strictly below top, so their height can be divided by; either half
  // can still be flat, hence the guards on the short slopes.
  if (y_begin >= y_end) return;

  const float long_slope = (bottom->x - top->x) / (bottom->y - top->y);
  const float upper_slope = mid->y > top->y ? (mid->x - top->x) / (mid->y - top->y) : 0.0f;
  const float lower_slope = bottom->y > mid->y ? (bottom->x - mid->x) / (bottom->y - mid->y) : 0.0f;
  const bool mid_on_left = mid->x < top->x + (mid->y - top->y) * long_slope;

  for (int y = band_row_from(y_begin, band); y < y_end; y = band_row_from(y + 1, band)) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float x_long = top->x + (yc - top->y) * long_slope;
    const float x_short = yc < mid->y ? top->x + (yc - top->y) * upper_slope : mid->x + (yc - mid->y) * lower_slope;
    const float xl = mid_on_left ? x_short : x_long;
    const float xr = mid_on_left ? x_long : x_short;
    const int x0 = std::max(static_cast<int>(std::ceil(xl - 0.5f)), target.x0);
    const int x1 = std::min(static_cast<int>(std::ceil(xr - 0.5f)), target.x1);
    if (x0 >= x1) continue;

    // Measured afresh from a, where the planes start, so rows skipped for other bands and pixels
    // cut off at the left do not shift the values.
    const float dx = static_cast<float>(x0) + 0.5f - a.x, dy = yc - a.y;
    SpanStart s{};
    s.z = a.z + z.dx * dx + z.dy * dy;
    s.q = a.q + q.dx * dx + q.dy * dy;
    s.uq = a.uq + uq.dx * dx + uq.dy * dy;
    s.vq = a.vq + vq.dx * dx + vq.dy * dy;
    if (gouraud) {
      s.r = a.r + col[0].dx * dx + col[0].dy * dy;
      s.g = a.g + col[1].dx * dx + col[1].dy * dy;
      s.b = a.b + col[2].dx * dx + col[2].dy * dy;
      s.a = a.a + col[3].dx * dx + col[3].dy * dy;
      s.sr = a.sr + col[4].dx * dx + col[4].dy * dy;
      s.sg = a.sg + col[5].dx * dx + col[5].dy * dy;
      s.sb = a.sb + col[6].dx * dx + col[6].dy * dy;
    }
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * target.pitch + x0;
    span(ctx, s, x1 - x0, target.pixels + at, target.depth ? target.depth + at : nullptr);
  }
}

}  // namespace host::raster_impl
