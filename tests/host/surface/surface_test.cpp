/*
 * Checks 16-bit surfaces: creation limits, locks, fills and blits, colour keys, the written hook,
 * attachment, texture handles and the bitmap file writer. The drawing tests put small numbers into
 * a TestSurface, run one operation and compare all its rows with a literal picture, so a stray
 * write shows as well as a missing one. The lifetime tests hold raw Surface pointers instead,
 * because the moment of each release is what they examine.
 */
#include "host/surface/surface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using host::Rect;
using host::Surface;

// A surface that frees itself; pixels set row by row from a picture of small numbers.
struct TestSurface {
  explicit TestSurface(int w, int h, host::SurfaceKind kind = host::SurfaceKind::SYSTEM_MEMORY)
      : s(host::create_surface(w, h, host::FORMAT_565, kind)) {}
  ~TestSurface() { host::release_surface(s); }
  std::uint16_t at(int x, int y) const { return host::surface_pixels(s).row(y)[x]; }
  // Writes through the pixel view without a lock. The rows must fit the surface; pixels they don't
  // reach keep their value.
  void set(const std::vector<std::vector<std::uint16_t>>& rows) {
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x) host::surface_pixels(s).row(int(y))[x] = rows[y][x];
  }
  // Copies pixels only, so padding at the end of a row never enters a comparison.
  std::vector<std::vector<std::uint16_t>> rows() const {
    std::vector<std::vector<std::uint16_t>> out(host::surface_height(s));
    for (int y = 0; y < host::surface_height(s); ++y)
      for (int x = 0; x < host::surface_width(s); ++x) out[y].push_back(at(x, y));
    return out;
  }
  Surface* s;
};

using Rows = std::vector<std::vector<std::uint16_t>>;

TEST(Surface, SizesOutsideTheLimitsAreRefusedAndRowsMayBeWiderThanThePixels) {
  EXPECT_EQ(host::create_surface(0, 5, host::FORMAT_565, host::SurfaceKind::SYSTEM_MEMORY), nullptr);
  EXPECT_EQ(host::create_surface(5, -1, host::FORMAT_565, host::SurfaceKind::SYSTEM_MEMORY), nullptr);
  EXPECT_EQ(host::create_surface(host::MAX_SURFACE_SIDE + 1, 1, host::FORMAT_565, host::SurfaceKind::SYSTEM_MEMORY),
            nullptr);
  TestSurface narrow(3, 2);
  host::SurfacePixels px;
  ASSERT_TRUE(host::lock_surface(narrow.s, px));
  // The pitch is in bytes: three 16-bit pixels need 6, and anything above that is padding.
  EXPECT_GE(px.pitch, 6);
  EXPECT_FALSE(host::lock_surface(narrow.s, px)) << "a second lock while the first is held";
  EXPECT_FALSE(host::fill_rect(narrow.s, nullptr, 1)) << "a locked surface takes no blit";
  host::unlock_surface(narrow.s);
  // Succeeds only because the lock was given back. A null rectangle means the whole surface.
  ASSERT_TRUE(host::fill_rect(narrow.s, nullptr, 7));
  EXPECT_EQ(narrow.rows(), (Rows{{7, 7, 7}, {7, 7, 7}}));
}

TEST(Surface, RectanglesThatLeaveTheSurfaceOrAreEmptyAreRefusedAndTouchNothing) {
  // The first four cross the left, top, right and bottom edge of a 4 by 3 surface in turn; the
  // fifth has no width and the last has its bottom above its top.
  const Rect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, 5, 2}, {0, 0, 2, 4}, {2, 0, 2, 2}, {0, 2, 2, 1}};
  TestSurface dst(4, 3), src(4, 3);
  src.set({{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}});
  for (const Rect& r : bad) {
    SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    EXPECT_FALSE(host::fill_rect(dst.s, &r, 5));
    EXPECT_FALSE(host::blit(dst.s, &r, src.s, nullptr, 0));
    EXPECT_FALSE(host::blit(dst.s, nullptr, src.s, &r, 0));
  }
  // A new surface starts at zero, so a rectangle clipped to fit instead of refused would leave 5s
  // or 9s here.
  EXPECT_EQ(dst.rows(), (Rows{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST(Surface, BlitsCopyStretchByNearestNeighbourAndLeaveKeyPixelsOut) {
  constexpr std::uint16_t K = 0x1234;  // the key colour
  struct Case {
    const char* name;
    Rect src, dst;
    unsigned flags;
    // Expected values follow the source pixel under each destination pixel's centre. Stretching 2
    // columns to 4 samples at 0.25, 0.75, 1.25 and 1.75, giving columns 0, 0, 1, 1; shrinking 2 by
    // 2 to one pixel samples at 1, 1 and so takes the 4.
    Rows expected;
  } cases[] = {
      {"copy", {0, 0, 2, 2}, {1, 0, 3, 2}, 0, {{8, 1, K, 8}, {8, 3, 4, 8}, {8, 8, 8, 8}}},
      {"keyed copy", {0, 0, 2, 2}, {1, 0, 3, 2}, host::BLIT_KEY_SOURCE, {{8, 1, 8, 8}, {8, 3, 4, 8}, {8, 8, 8, 8}}},
      {"stretch", {0, 0, 2, 1}, {0, 0, 4, 3}, 0, {{1, 1, K, K}, {1, 1, K, K}, {1, 1, K, K}}},
      {"keyed stretch", {0, 0, 2, 1}, {0, 0, 4, 3}, host::BLIT_KEY_SOURCE, {{1, 1, 8, 8}, {1, 1, 8, 8}, {1, 1, 8, 8}}},
      {"shrink", {0, 0, 2, 2}, {0, 0, 1, 1}, 0, {{4, 8, 8, 8}, {8, 8, 8, 8}, {8, 8, 8, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface src(2, 2), dst(4, 3);
    src.set({{1, K}, {3, 4}});
    // The key is set in every case, yet the unkeyed ones still copy K: it counts only with
    // BLIT_KEY_SOURCE.
    host::set_color_key(src.s, K, K);
    // The 8s mark what the blit left alone, both outside its rectangle and under key pixels.
    ASSERT_TRUE(host::fill_rect(dst.s, nullptr, 8));
    ASSERT_TRUE(host::blit(dst.s, &c.dst, src.s, &c.src, c.flags));
    EXPECT_EQ(dst.rows(), c.expected);
  }
}

TEST(Surface, KeyRangeLeavesOutEveryValueBetweenLowAndHigh) {
  TestSurface src(4, 1), dst(4, 1);
  src.set({{4, 5, 6, 7}});
  // Both ends belong to the range: 5 and 6 are left out and the target keeps its zeros there,
  // while 4 and 7 are copied.
  host::set_color_key(src.s, 5, 6);
  ASSERT_TRUE(host::blit(dst.s, nullptr, src.s, nullptr, host::BLIT_KEY_SOURCE));
  EXPECT_EQ(dst.rows(), (Rows{{4, 0, 0, 7}}));
}

TEST(Surface, ABlitWithinOneSurfaceReadsTheSourceAsItWasBefore) {
  TestSurface s(4, 1);
  s.set({{1, 2, 3, 4}});
  // The rectangles overlap by two pixels. Copying left to right in place would read pixels already
  // overwritten and give 1, 1, 1, 1.
  const Rect from{0, 0, 3, 1}, to{1, 0, 4, 1};
  ASSERT_TRUE(host::blit(s.s, &to, s.s, &from, 0));
  EXPECT_EQ(s.rows(), (Rows{{1, 1, 2, 3}}));
}

TEST(Surface, TheWrittenHookRunsAfterEveryWriteButNotAfterALockAlone) {
  TestSurface shown(2, 2), other(2, 2);
  int writes = 0;
  host::set_written_hook(
      shown.s, [](Surface*, void* count) { ++*static_cast<int*>(count); }, &writes);
  host::fill_rect(shown.s, nullptr, 1);
  host::blit(shown.s, nullptr, other.s, nullptr, 0);
  // Here the hooked surface is only read, so this blit adds nothing to the count.
  host::blit(other.s, nullptr, shown.s, nullptr, 0);
  host::SurfacePixels px;
  host::lock_surface(shown.s, px);
  // Two so far, from the fill and the first blit. The open lock is counted at its unlock, when the
  // caller's writes are complete.
  EXPECT_EQ(writes, 2);
  host::unlock_surface(shown.s);
  EXPECT_EQ(writes, 3);
}

TEST(Surface, AttachedSurfacesLiveAsLongAsTheSurfaceTheyAreAttachedTo) {
  Surface* primary = host::create_surface(2, 2, host::FORMAT_565, host::SurfaceKind::PRIMARY);
  Surface* back = host::create_surface(2, 2, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
  ASSERT_TRUE(host::attach_surface(primary, back));
  // Gives up the creator's reference; the attachment keeps the back buffer alive, as the lookup
  // below shows.
  host::release_surface(back);
  Surface* second = host::create_surface(2, 2, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
  EXPECT_FALSE(host::attach_surface(primary, second)) << "one back buffer only";
  // The refused attachment took no hold of this surface, so its creator still has to release it.
  host::release_surface(second);
  Surface* got = host::attached_surface(primary, host::SurfaceKind::BACK_BUFFER);
  EXPECT_EQ(got, back);
  EXPECT_EQ(host::attached_surface(primary, host::SurfaceKind::Z_BUFFER), nullptr);
  // The lookup handed out a reference of its own, which must be returned before the primary goes.
  host::release_surface(got);
  host::release_surface(primary);  // frees the back buffer too: the sanitizer build sees any leak
}

TEST(Surface, TextureHandlesResolveUntilTheTextureIsReleased) {
  TestSurface plain(2, 2);
  // Only surfaces of the texture kind get a handle; 0 stands for none and resolves to nothing.
  EXPECT_EQ(host::texture_handle(plain.s), 0u);
  Surface* a = host::create_surface(2, 2, host::FORMAT_565, host::SurfaceKind::TEXTURE);
  Surface* b = host::create_surface(2, 2, host::FORMAT_565, host::SurfaceKind::TEXTURE);
  const std::uint32_t ha = host::texture_handle(a), hb = host::texture_handle(b);
  EXPECT_NE(ha, 0u);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(host::texture_handle(a), ha) << "a texture keeps its handle";
  EXPECT_EQ(host::resolve_texture(hb), b);
  host::release_surface(a);
  // A handle stops resolving once its texture is released, so holding a handle doesn't keep the
  // texture alive.
  EXPECT_EQ(host::resolve_texture(ha), nullptr);
  EXPECT_EQ(host::resolve_texture(0), nullptr);
  EXPECT_EQ(host::resolve_texture(1000), nullptr);
  std::uint16_t colour = 0;
  EXPECT_FALSE(host::decal_transparency(b, colour));
  host::set_decal_transparency(b, true, 0xF800);
  ASSERT_TRUE(host::decal_transparency(b, colour));
  EXPECT_EQ(colour, 0xF800);
  host::release_surface(b);
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Lowest byte first. The top byte is widened to unsigned before its shift, since a value of 0x80
  // or more would otherwise reach the sign bit of an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

TEST(Surface, Bmp16FilesHoldBitFieldMasksAndPaddedRowsBottomUp) {
  Surface* s = host::create_surface(3, 2, host::FORMAT_555, host::SurfaceKind::SYSTEM_MEMORY);
  const std::uint16_t rows[2][3] = {{0x7C00, 0x03E0, 0x001F}, {0x0001, 0x0002, 0x0003}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) host::surface_pixels(s).row(y)[x] = rows[y][x];
  const char* path = "bmp16_test.bmp";
  ASSERT_TRUE(host::write_bmp16(path, host::surface_pixels(s)));
  host::release_surface(s);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses stop this from being parsed as a function declaration.
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  // Headers take 14 + 40 bytes and the three masks 12, so pixels start at 66. A row of three
  // pixels is 6 bytes, padded to 8 because bitmap rows end on a multiple of four.
  ASSERT_EQ(b.size(), 66u + 2 * 8);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le32(b, 2), b.size());
  EXPECT_EQ(le32(b, 10), 66u);
  EXPECT_EQ(le32(b, 18), 3u);
  // A positive height marks the rows as stored bottom-up.
  EXPECT_EQ(le32(b, 22), 2u);
  EXPECT_EQ(b[28], 16);
  EXPECT_EQ(le32(b, 30), 3u) << "BI_BITFIELDS";
  EXPECT_EQ(le32(b, 54), 0x7C00u);
  EXPECT_EQ(le32(b, 58), 0x03E0u);
  EXPECT_EQ(le32(b, 62), 0x001Fu);
  const std::vector<std::uint8_t> pixels(b.begin() + 66, b.end());
  // The bottom row 1, 2, 3 comes first with two bytes of padding, then the top row; each pixel is
  // low byte first, so 0x7C00 appears as 0x00, 0x7C.
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 0, 2, 0, 3, 0, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0, 0, 0}));
}

}  // namespace
