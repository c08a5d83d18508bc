/*
 * Checks the picture loaders by building small BMP files in memory, writing them to a scratch
 * folder and comparing the resulting surfaces pixel by pixel. The fixture sets up the global
 * display and the measured pixel format before a test body runs, and the current folder points at
 * the scratch folder, so tests and loaders share plain relative names. Surfaces that reach the
 * fixture's member are released in teardown, while those in a local slot are released by the test
 * itself. Message boxes go to a recorder, which lets a test tell a silent failure from a reported
 * one.
 */
#include "platform/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/display/display.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "tests/host/files/unprivileged.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::uint16_t>>;

// Stores the low byte first, as BMP fields are little-endian. The vector must already reach at +
// 1, because indexing does not grow it.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
// Low half first, so 70 at offset 2 becomes the bytes 70, 0, 0, 0.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// A BMP file as the game's pictures are laid out: 14-byte file header, 40-byte information
// header, the palette (blue, green, red, reserved per entry), then `pixels` (rows bottom-up, padded).
Bytes bmp(std::int32_t width, std::int32_t height, int bits, const Bytes& palette, const Bytes& pixels) {
  Bytes b(54, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  // Taken between the two inserts, so it is where the pixels start: 54 without a palette, 62 with
  // two palette entries of 4 bytes.
  const std::uint32_t offset = static_cast<std::uint32_t>(b.size());
  b.insert(b.end(), pixels.begin(), pixels.end());
  b[0] = 'B';
  b[1] = 'M';
  // The size field counts the whole file, so it can be filled in only after the pixels are
  // appended.
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, offset);
  put32(b, 14, 40);
  // The cast keeps the two's complement bits, so a negative size reaches the file as the same
  // signed 32-bit value.
  put32(b, 18, static_cast<std::uint32_t>(width));
  put32(b, 22, static_cast<std::uint32_t>(height));
  put16(b, 26, 1);
  put16(b, 28, static_cast<std::uint32_t>(bits));
  return b;
}

// A display of the given format to make surfaces on, the pixel format measured from it, boxes
// recorded, and a scratch folder as the current directory.
class PicturesTest : public testing::Test {
 protected:
  void SetUp() override {
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("kq_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    use_display(host::FORMAT_565);
  }
  void TearDown() override {
    host::release_surface(surface);
    host::release_display(g_ddraw);
    // Cleared because the next test's use_display releases whatever this global still holds.
    g_ddraw = nullptr;
    // Leaves the scratch folder before it is deleted, so the process is not left in a folder that
    // no longer exists.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
  }
  void use_display(const host::PixelFormat& format) {
    host::release_display(g_ddraw);
    g_ddraw = host::create_display(format);
    // One pixel is enough to measure the format, and the probe can go once check_pixel_format has
    // read it.
    host::Surface* probe = host::create_surface(1, 1, format, host::SurfaceKind::PRIMARY);
    ASSERT_TRUE(check_pixel_format(probe));
    host::release_surface(probe);
  }
  void write(const char* name, const Bytes& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before a loader opens it. Opening truncates, so a shorter file leaves no tail of an
    // earlier one.
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Rows rows_of(host::Surface* s) {
    Rows out(host::surface_height(s));
    for (int y = 0; y < host::surface_height(s); ++y)
      for (int x = 0; x < host::surface_width(s); ++x) out[y].push_back(host::surface_pixels(s).row(y)[x]);
    return out;
  }
  host::BoxRecorder boxes;
  std::filesystem::path folder, previous;
  host::Surface* surface = nullptr;
};

// Each channel keeps its top bits without rounding. Green 128 gives 32 in six bits (0x0400) and 16
// in five (0x0200), so with full red the pixel is 0xFC00 on 5-6-5 and 0x7E00 on 5-5-5. Grey 8
// becomes 1, 2, 1, which is 0x0841.
TEST_F(PicturesTest, PicturesConvertToTheTopBitsOfEachChannelInTheDisplayFormat) {
  struct Case {
    const char* name;
    host::PixelFormat format;
    Bytes file;
    Rows expected;  // top row first
  } cases[] = {
      {"24-bit red 255, green 128, blue 0 on 5-6-5", host::FORMAT_565, bmp(1, 1, 24, {}, {0, 128, 255, 0}), {{0xFC00}}},
      {"the same on 5-5-5", host::FORMAT_555, bmp(1, 1, 24, {}, {0, 128, 255, 0}), {{0x7E00}}},
      {"palette white at index 0", host::FORMAT_565, bmp(2, 1, 8, {255, 255, 255, 0, 0, 0, 255, 0}, {0, 1, 0, 0}),
       {{0xFFFF, 0xF800}}},
      // Two rows of three pixels: 9 bytes and 3 bytes of padding each; the file's first row is the bottom one.
      {"24-bit rows of 3 pixels, bottom-up, padding left out", host::FORMAT_565,
       bmp(3, 2, 24, {},
           {255, 0, 0, 0, 255, 0, 0, 0, 255, 0xAA, 0xAA, 0xAA,  //
            0, 0, 0, 255, 255, 255, 8, 8, 8, 0xAA, 0xAA, 0xAA}),
       {{0x0000, 0xFFFF, 0x0841}, {0x001F, 0x07E0, 0xF800}}},
      {"16-bit files are black", host::FORMAT_565, bmp(2, 2, 16, {}, Bytes(8, 0xFF)), {{0, 0}, {0, 0}}},
      {"32-bit files are black", host::FORMAT_565, bmp(2, 1, 32, {}, Bytes(8, 0xFF)), {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use_display(c.format);
    write("pic", c.file);
    host::release_surface(surface);
    // If the load below fails without storing a surface, teardown then sees null and not the one
    // just released.
    surface = nullptr;
    ASSERT_TRUE(load_bitmap_surface("pic", &surface, false, false));
    EXPECT_EQ(rows_of(surface), c.expected);
    std::uint16_t low, high;
    // The third argument of the load was false, so no key may be set.
    EXPECT_FALSE(host::get_color_key(surface, low, high));
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PicturesTest, TheColourKeyIsTheTopLeftPixelAsShownTheFirstOfTheFilesLastRow) {
  // The file's first row is red, red and its last is blue, green, each 6 bytes plus 2 of padding.
  // Bottom-up order puts blue at the top left, so the key is 0x001F.
  write("pic", bmp(2, 2, 24, {}, {0, 0, 255, 0, 0, 255, 0, 0,  //
                                 255, 0, 0, 0, 255, 0, 0, 0}));
  ASSERT_TRUE(load_bitmap_surface("pic", &surface, true, false));
  std::uint16_t low = 0, high = 0;
  ASSERT_TRUE(host::get_color_key(surface, low, high));
  EXPECT_EQ(low, 0x001F);
  EXPECT_EQ(high, 0x001F);
  // The key pixel stays out of a keyed blit.
  host::Surface* target = host::create_surface(2, 2, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
  // The fill colour occurs nowhere in the picture, so finding it at the top left proves that the
  // blue pixel was skipped.
  host::fill_rect(target, nullptr, 0x1234);
  ASSERT_TRUE(host::blit(target, nullptr, surface, nullptr, host::BLIT_KEY_SOURCE));
  EXPECT_EQ(rows_of(target), (Rows{{0x1234, 0x07E0}, {0xF800, 0xF800}}));
  host::release_surface(target);
}

TEST_F(PicturesTest, AMissingPictureFailsWithoutABoxAndLeavesAnEmptyFileBehind) {
  EXPECT_FALSE(load_bitmap_surface("missing", &surface, true, false));
  EXPECT_EQ(surface, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
  // The loader's open creates a name that does not exist, and this test pins that side effect.
  ASSERT_TRUE(std::filesystem::exists("missing"));
  EXPECT_EQ(std::filesystem::file_size("missing"), 0u);
}

TEST_F(PicturesTest, APictureThePlayerMayOnlyReadLoads) {
  write("pic", bmp(2, 1, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0}));
  std::filesystem::permissions("pic", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  // The superuser ignores permission bits, so the load has to run without those rights to prove
  // anything. Code 1 means the load failed, 2 that the pixels are wrong.
  const int code = run_unprivileged([this] {
    if (!load_bitmap_surface("pic", &surface, false, false)) return 1;
    return rows_of(surface) == Rows{{0xF800, 0x07E0}} ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PicturesTest, MalformedFilesFailLikeAShortReadWithoutABox) {
  // A valid file of 70 bytes: 54 of headers, 8 of palette and two rows of 2 pixels padded to 4
  // bytes. The cases made from it with one changed field can fail only for that field; height 3,
  // for instance, needs 12 pixel bytes where 8 exist.
  const Bytes good = bmp(2, 2, 8, {1, 2, 3, 0, 4, 5, 6, 0}, {0, 1, 0, 0, 1, 0, 0, 0});
  auto with = [&](std::size_t at, std::uint32_t value, bool wide = true) {
    Bytes b = good;
    wide ? put32(b, at, value) : put16(b, at, value);
    return b;
  };
  Bytes short_pixels = good;
  short_pixels.resize(good.size() - 1);
  // The size field follows the cut to 69, so the file size check passes and only the missing pixel
  // byte is wrong.
  put32(short_pixels, 2, static_cast<std::uint32_t>(short_pixels.size()));
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"shorter than the file header", Bytes(good.begin(), good.begin() + 10)},
      {"file size past the end of the file", with(2, static_cast<std::uint32_t>(good.size()) + 1)},
      {"huge file size", with(2, 0xFFFFFFF0u)},
      {"pixels before the end of the information header", with(10, 30)},
      {"pixels past the file size", with(10, static_cast<std::uint32_t>(good.size()) + 4)},
      {"width 0", with(18, 0)},
      {"negative width", with(18, static_cast<std::uint32_t>(-2))},
      {"height 0", with(22, 0)},
      {"negative (top-down) height", with(22, static_cast<std::uint32_t>(-2))},
      {"absurd width", with(18, 100000)},
      {"absurd height", with(22, 0x7FFFFFFF)},
      {"more rows than the pixel block holds", with(22, 3)},
      {"the pixel block one byte short", short_pixels},
      {"a palette index past the palette", bmp(2, 1, 8, {1, 2, 3, 0}, {0, 1, 0, 0})},
      {"an 8-bit picture without a palette", bmp(1, 1, 8, {}, {0, 0, 0, 0})},
      {"a 24-bit picture wider than its rows", [] {
         // Two rows of one pixel take 4 bytes each, 8 in all. Width 2 needs 8 bytes a row, 16 in
         // all.
         Bytes b = bmp(1, 2, 24, {}, Bytes(8, 0));
         put32(b, 18, 2);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("bad", c.file);
    host::Surface* got = nullptr;
    EXPECT_FALSE(load_bitmap_surface("bad", &got, true, false));
    EXPECT_EQ(got, nullptr);
    // The texture loader must refuse the same files, also leaving its output null.
    TextureSlot slot{};
    EXPECT_FALSE(load_texture("bad", &slot, false));
    EXPECT_EQ(slot.texture, nullptr);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PicturesTest, TexturesGetAHandleTheDeviceResolvesToTheirSurface) {
  write("tex", bmp(2, 1, 24, {}, {0, 0, 255, 255, 0, 0, 0, 0}));
  TextureSlot slot{};
  ASSERT_TRUE(load_texture("tex", &slot, true));
  ASSERT_NE(slot.texture, nullptr);
  EXPECT_EQ(host::surface_kind(slot.texture), host::SurfaceKind::TEXTURE);
  EXPECT_NE(slot.handle, 0u);
  EXPECT_EQ(host::resolve_texture(slot.handle), slot.texture);
  EXPECT_EQ(rows_of(slot.texture), (Rows{{0xF800, 0x001F}}));
  // The slot is local, so teardown does not know this surface.
  host::release_surface(slot.texture);
}

TEST_F(PicturesTest, VideoMemoryIsUsedOnlyWhenAskedForAndFree) {
  write("pic", bmp(1, 1, 24, {}, {0, 0, 0, 0}));
  ASSERT_TRUE(load_bitmap_surface("pic", &surface, true, true));
  EXPECT_EQ(host::surface_kind(surface), host::SurfaceKind::VIDEO_MEMORY);
  // The next load overwrites the pointer, so the first surface has to be released here.
  host::release_surface(surface);
  ASSERT_TRUE(load_bitmap_surface("pic", &surface, true, false));
  EXPECT_EQ(host::surface_kind(surface), host::SurfaceKind::SYSTEM_MEMORY);
}

TEST_F(PicturesTest, WithoutADisplayNoSurfaceIsMadeAndTheLoaderSaysWhich) {
  host::release_display(g_ddraw);
  g_ddraw = nullptr;
  // The file is valid, so the failure comes from making the surface, which is reported in a box,
  // unlike a bad file.
  write("pic", bmp(1, 1, 24, {}, {0, 0, 0, 0}));
  EXPECT_FALSE(load_bitmap_surface("pic", &surface, true, false));
  TextureSlot slot{};
  EXPECT_FALSE(load_texture("pic", &slot, true));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, "オフバッファの作成に失敗しました。");
  EXPECT_EQ(boxes.boxes[1].text, "テクスチャサーフェイスの作成に失敗しました。");
  for (const host::BoxRecord& box : boxes.boxes) {
    EXPECT_EQ(box.caption, "警告");
    EXPECT_EQ(box.flags, host::MB_TOPMOST);
  }
}

}  // namespace
