// The effects' vertex templates, value by value, and the shapes their strips make.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <span>

#include "platform/geometry.h"

namespace {

// Only position and texture coordinates differ between tables. The normal is expected to be (0, 0,
// 1) throughout, even for the floor quad and the cone.
struct Expected {
  float x, y, z, tu, tv;
};

void expect_table(std::span<const D3DVERTEX> table, std::span<const Expected> expected, const char* name) {
  // A size mismatch has to stop here because the loop indexes both spans. It leaves only this
  // helper, so the calling test carries on with its next table.
  ASSERT_EQ(table.size(), expected.size()) << name;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const D3DVERTEX& v = table[i];
    const Expected& e = expected[i];
    // The comparison is exact, so an expected value that is computed must round to the very same
    // float as the table's entry.
    EXPECT_EQ(v.x, e.x) << name << " vertex " << i;
    EXPECT_EQ(v.y, e.y) << name << " vertex " << i;
    EXPECT_EQ(v.z, e.z) << name << " vertex " << i;
    EXPECT_EQ(v.tu, e.tu) << name << " vertex " << i;
    EXPECT_EQ(v.tv, e.tv) << name << " vertex " << i;
    EXPECT_EQ(v.nx, 0.0f) << name << " vertex " << i;
    EXPECT_EQ(v.ny, 0.0f) << name << " vertex " << i;
    EXPECT_EQ(v.nz, 1.0f) << name << " vertex " << i;
  }
}

// Twice the signed area of strip triangle i in the x-y plane, turned round on odd i as a
// strip is drawn.
float strip_area2(std::span<const D3DVERTEX> t, std::size_t i) {
  // Triangle 1 is read as vertices 2, 1, 3, which undoes the alternating winding of a strip. The
  // caller must keep i + 2 below the table's size.
  const D3DVERTEX& a = t[i % 2 ? i + 1 : i];
  const D3DVERTEX& b = t[i % 2 ? i : i + 1];
  const D3DVERTEX& c = t[i + 2];
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

TEST(GeometryTables, SquareQuadsSpanTheirHalfSize) {
  const struct {
    const char* name;
    std::span<const D3DVERTEX> table;
    float s;
  } quads[] = {{"g_quad_half_005", g_quad_half_005, 0.05f}, {"g_quad_half_020", g_quad_half_020, 0.2f},
               {"g_quad_half_040", g_quad_half_040, 0.4f},  {"g_quad_half_070", g_quad_half_070, 0.7f},
               {"g_quad_half_100", g_quad_half_100, 1.0f}};
  for (const auto& q : quads) {
    const float s = q.s;
    const Expected e[] = {{s, s, 0, 0.98f, 0.02f}, {s, -s, 0, 0.98f, 0.98f}, {-s, s, 0, 0.02f, 0.02f},
                          {-s, -s, 0, 0.02f, 0.98f}};
    expect_table(q.table, e, q.name);
    // Drawn as a strip the two triangles face the same way and cover the square exactly.
    const float a0 = strip_area2(q.table, 0), a1 = strip_area2(q.table, 1);
    // A positive product means both areas have the same sign. For s = 1 both are -4, so the sum is
    // -8 and half its size is 4, the area of a 2 × 2 square.
    EXPECT_GT(a0 * a1, 0) << q.name;
    EXPECT_FLOAT_EQ(std::fabs(a0 + a1) / 2, 4 * s * s) << q.name;
  }
  // This quad lies in the x-z plane with y = 0, where strip_area2 would give zero, so only its
  // values are compared.
  const Expected floor[] = {{1, 0, 1, 0.98f, 0.02f}, {1, 0, -1, 0.98f, 0.98f}, {-1, 0, 1, 0.02f, 0.02f},
                            {-1, 0, -1, 0.02f, 0.98f}};
  expect_table(g_floor_quad_half_100, floor, "g_floor_quad_half_100");
}

TEST(GeometryTables, PointerLeansToTheLeft) {
  // The left lower corner is at -0.3 and the right one at -0.2, which makes the triangle lopsided.
  const Expected e[] = {{0, 0.2f, 0, 0.5f, 0.02f}, {0.1f, -0.2f, 0, 0.98f, 0.98f}, {-0.1f, -0.3f, 0, 0.02f, 0.98f}};
  expect_table(g_pointer, e, "g_pointer");
}

TEST(GeometryTables, FourPartQuadsMirrorTheTextureAboutBothAxes) {
  // Positions in units of s; the texture's 0.98 corner sits at the centre, 0.01 at the edges.
  const float mirror[16][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0},   {1, 0}, {1, -1}, {0, 0},  {0, -1},
                               {0, 1}, {0, 0}, {-1, 1}, {-1, 0}, {0, 0}, {0, -1}, {-1, 0}, {-1, -1}};
  // Each group of four covers the same quadrant as in mirror, but the last three groups list their
  // corners in another order.
  const float twisted[16][2] = {{1, 1},  {1, 0},  {0, 1}, {0, 0}, {0, -1}, {1, 0},  {1, -1},  {0, 0},
                                {-1, 1}, {-1, 0}, {0, 1}, {0, 0}, {0, -1}, {-1, 0}, {-1, -1}, {0, 0}};
  const struct {
    const char* name;
    std::span<const D3DVERTEX> table;
    float s;
    const float (*units)[2];
  } quads[] = {{"g_mirror_quad_half_040", g_mirror_quad_half_040, 0.4f, mirror},
               {"g_mirror_quad_half_150", g_mirror_quad_half_150, 1.5f, mirror},
               {"g_twisted_quad_half_100", g_twisted_quad_half_100, 1.0f, twisted}};
  for (const auto& q : quads) {
    Expected e[16];
    for (int i = 0; i < 16; ++i) {
      const float ux = q.units[i][0], uy = q.units[i][1];
      // A zero unit is the centre line and gets 0.98, while 1 and -1 both get 0.01. For (1, 0) and
      // s = 0.4 this gives x = 0.4, y = 0, tu = 0.01, tv = 0.98.
      e[i] = {ux * q.s, uy * q.s, 0, ux == 0 ? 0.98f : 0.01f, uy == 0 ? 0.98f : 0.01f};
    }
    expect_table(q.table, e, q.name);
  }
  // Between the second and third quadrants the strip makes two triangles of no area.
  EXPECT_EQ(strip_area2(g_mirror_quad_half_040, 6), 0.0f);
  // Vertices 6 to 9 all have x = 0, so both triangles collapse onto the y axis and the strip
  // crosses to the other half without drawing.
  EXPECT_EQ(strip_area2(g_mirror_quad_half_040, 7), 0.0f);
}

TEST(GeometryTables, RibbonRunsFiveUnitsUpFromTheOrigin) {
  const float stretched_tv[11] = {0.98f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.02f};
  const float tiled_tv[4] = {0.98f, 0.5f, 0.02f, 0.5f};
  ASSERT_EQ(std::size(g_ribbon_corners), 22u);
  Expected stretched[22], tiled[22];
  // Eleven rows of two corners make the 22 vertices, left corner first. For k = 3 and side = 1 the
  // index is 7, at x = 0.5, y = 1.5, with tv 0.7 stretched and 0.5 tiled.
  for (int k = 0; k <= 10; ++k) {
    const float y = 0.5f * static_cast<float>(k);
    for (int side = 0; side < 2; ++side) {
      const float x = side ? 0.5f : -0.5f, tu = side ? 0.02f : 0.98f;
      const D3DVECTOR& c = g_ribbon_corners[2 * k + side];
      EXPECT_EQ(c.x, x);
      EXPECT_EQ(c.y, y);
      EXPECT_EQ(c.z, 0.0f);
      stretched[2 * k + side] = {x, y, 0, tu, stretched_tv[k]};
      // The four values run down and back up, so row 4 starts again at 0.98 without a jump. Row 10
      // takes entry 2, which is 0.02.
      tiled[2 * k + side] = {x, y, 0, tu, tiled_tv[k % 4]};
    }
  }
  expect_table(g_ribbon_stretched, stretched, "g_ribbon_stretched");
  expect_table(g_ribbon_tiled, tiled, "g_ribbon_tiled");
  EXPECT_EQ(g_ribbon_tiled[21].tv, 0.02f) << "the tiled texture ends on its far edge";
}

TEST(GeometryTables, ConeIsClosedWithRoundedCosines) {
  // The ring goes round in steps of 30 degrees, and entry 12 repeats entry 0 to close it. The
  // tables hold 0.86 and not a computed cosine, so std::cos would fail the exact comparison.
  const float xs[13] = {0.86f, 0.5f, 0, -0.5f, -0.86f, -1, -0.86f, -0.5f, 0, 0.5f, 0.86f, 1, 0.86f};
  const float zs[13] = {-0.5f, -0.86f, -1, -0.86f, -0.5f, 0, 0.5f, 0.86f, 1, 0.86f, 0.5f, 0, -0.5f};
  const float tus[4] = {0.98f, 0.5f, 0.02f, 0.5f};
  Expected e[26];
  for (int k = 0; k < 13; ++k) {
    e[2 * k] = {xs[k], 1, zs[k], tus[k % 4], 0.02f};
    // The lower ring has half the upper one's radius. Since 12 % 4 is 0, the closing pair also
    // gets the first pair's tu, and the texture meets itself at the seam.
    e[2 * k + 1] = {xs[k] / 2, 0, zs[k] / 2, tus[k % 4], 0.98f};
  }
  expect_table(g_cone, e, "g_cone");
  EXPECT_EQ(g_cone[1].x, 0.43f);
}

}  // namespace
