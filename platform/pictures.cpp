/*
 * Turns BMP files into surfaces and object textures in the display's 16-bit format.
 * read_bitmap_file splits a file into a header block and a pixel block and checks them,
 * convert_bitmap maps the pixels through g_pixel_format, and the callers turn the bottom-up rows
 * over when they copy them out. Surfaces are made on g_ddraw, and the conversion needs the
 * measured pixel format, so the display set-up must have run before a picture is loaded. The
 * converters index without checks of their own and rely on bitmap_is_sound having passed.
 */
#include "platform/pictures.h"

#include <algorithm>

#include "host/display/display.h"
#include "host/files/files.h"
#include "host/system/system.h"
#include "platform/devices.h"

DisplayPixelFormat g_pixel_format;
TextureSlot g_textures[TEXTURE_SLOT_COUNT];

namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr std::size_t PALETTE_ENTRY_SIZE = 4;
constexpr std::size_t MAX_PALETTE_ENTRIES = 256;

std::uint32_t le32(const std::uint8_t* p) {
  // The top byte is cast before its shift because a value of 128 or more would not fit a signed
  // int after moving up 24 bits.
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Offsets into the header block count from the information header, since the 14-byte file header
// is not kept in it.
std::int32_t bit_count(const BitmapBlocks& bitmap) { return le16(&bitmap.header[14]); }

// File rows are padded to a multiple of 4 bytes.
std::size_t row_bytes(const BitmapBlocks& bitmap) {
  const std::size_t width = static_cast<std::size_t>(bitmap_width(bitmap));
  // A 5-pixel row takes 5 bytes at 8 bits, padded to 8, and 15 bytes at 24 bits, padded to 16.
  // Other depths give 0, which convert_bitmap takes as nothing to read.
  const std::size_t bytes = bit_count(bitmap) == 8 ? width : bit_count(bitmap) == 24 ? width * 3 : 0;
  return (bytes + 3) & ~std::size_t{3};
}

std::size_t palette_entries(const BitmapBlocks& bitmap) {
  // The header block must already be known to hold 40 bytes, or the unsigned subtraction would
  // wrap round to a huge count. Beyond 256 entries an 8-bit index could not reach, hence the cap.
  return std::min((bitmap.header.size() - INFO_HEADER_SIZE) / PALETTE_ENTRY_SIZE, MAX_PALETTE_ENTRIES);
}

// Whether the blocks hold a picture of a size a surface can have, with every pixel row there
// and every palette index inside the palette. Bit counts but 8 and 24 need no pixels: they convert to black.
bool bitmap_is_sound(const BitmapBlocks& bitmap) {
  if (bitmap.header.size() < INFO_HEADER_SIZE) return false;
  const std::int32_t width = bitmap_width(bitmap), height = bitmap_height(bitmap);
  // A negative height, the BMP mark for rows stored top first, is refused here too, so later code
  // can count on bottom-up rows.
  if (width < 1 || height < 1 || width > host::MAX_SURFACE_SIDE || height > host::MAX_SURFACE_SIDE) return false;
  const std::size_t row = row_bytes(bitmap);
  if (bitmap.pixels.size() < row * static_cast<std::size_t>(height)) return false;
  if (bit_count(bitmap) != 8) return true;
  const std::size_t entries = palette_entries(bitmap);
  // Only the picture's own pixels are tested; the padding bytes at the end of a row may hold
  // anything.
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      if (bitmap.pixels[y * row + x] >= entries) return false;
  return true;
}

// Reads exactly n bytes; a short read is a failure.
bool read_block(host::File* file, std::vector<std::uint8_t>& block, std::size_t n) {
  block.resize(n);
  std::size_t moved = 0;
  return host::read_file(file, block.data(), n, &moved) && moved == n;
}

std::uint16_t display_pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const DisplayPixelFormat& f = g_pixel_format;
  // Each channel drops its low bits and moves to its place in the word. With 5-6-5 bits at shifts
  // 11, 5 and 0, red 255, green 128, blue 0 becomes 31 << 11 plus 32 << 5, which is 64512.
  return static_cast<std::uint16_t>(((red >> (8 - f.red_bits)) << f.red_shift) +
                                    ((green >> (8 - f.green_bits)) << f.green_shift) +
                                    ((blue >> (8 - f.blue_bits)) << f.blue_shift));
}

// The picture in the display's format, rows in the file's order (bottom row first).
std::vector<std::uint16_t> convert_bitmap(const BitmapBlocks& bitmap) {
  const std::int32_t width = bitmap_width(bitmap), height = bitmap_height(bitmap);
  std::vector<std::uint16_t> out(static_cast<std::size_t>(width) * height, 0);
  const std::uint8_t* palette = bitmap.header.data() + INFO_HEADER_SIZE;
  const std::size_t stride = row_bytes(bitmap);
  // With a stride of 0 the loop is skipped, so the zero-filled output stays black and the pixel
  // block, which may be empty, is not indexed.
  for (std::int32_t y = 0; y < height && stride > 0; ++y) {
    const std::uint8_t* row = &bitmap.pixels[y * stride];
    std::uint16_t* converted = &out[static_cast<std::size_t>(y) * width];
    if (bit_count(bitmap) == 8) {
      for (std::int32_t x = 0; x < width; ++x) {
        const std::uint8_t* entry = palette + row[x] * PALETTE_ENTRY_SIZE;
        // Palette entries and 24-bit pixels are stored blue, green, red, so the bytes are passed
        // in reverse.
        converted[x] = display_pixel(entry[2], entry[1], entry[0]);
      }
    } else if (bit_count(bitmap) == 24) {
      for (std::int32_t x = 0; x < width; ++x) converted[x] = display_pixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
  }
  return out;
}

// A picture file into a new off-screen surface (in video memory only when asked and when twice
// the picture's pixels and some to spare are free) or a new texture surface.
bool load_picture(const char* path, host::Surface** out, bool color_key, bool texture, bool video_memory) {
  BitmapBlocks bitmap;
  if (!read_bitmap_file(path, bitmap)) return false;
  const std::int32_t width = bitmap_width(bitmap), height = bitmap_height(bitmap);
  if (texture) {
    *out = create_texture_surface(width, height);
  } else {
    // A 640 by 480 picture needs more than 624400 free bytes: 2 * 307200 + 10000. With less, it
    // goes to system memory instead of failing.
    const bool room = get_free_video_memory() > 2u * static_cast<std::uint32_t>(width * height) + 10000;
    *out = create_offscreen_surface(width, height, video_memory && room);
  }
  if (!*out) {
    host::message_box(texture ? "テクスチャサーフェイスの作成に失敗しました。" : "オフバッファの作成に失敗しました。", "警告",
                      host::MB_TOPMOST);
    return false;
  }
  if (!fill_surface_from_bitmap(*out, bitmap, color_key)) {
    host::message_box("サーフェイスへの書き込みに失敗しました。", "警告", host::MB_TOPMOST);
    // The new surface stays in *out although the result is false, so releasing it is up to the
    // caller, as load_texture does.
    return false;
  }
  return true;
}

}  // namespace

std::int32_t bitmap_width(const BitmapBlocks& bitmap) { return static_cast<std::int32_t>(le32(&bitmap.header[4])); }

bool read_object_texture(const std::string& path, host::TextureImage& out) {
  BitmapBlocks bitmap;
  if (!read_bitmap_file(path.c_str(), bitmap)) return false;
  const std::int32_t width = bitmap_width(bitmap), height = bitmap_height(bitmap);
  const std::vector<std::uint16_t> bottom_up = convert_bitmap(bitmap);
  out.width = width;
  out.height = height;
  out.pixels.clear();
  out.pixels.reserve(bottom_up.size());
  // Copies the last file row first: with a height of 3 the order is 2, 1, 0, which puts the top
  // row at the front.
  for (std::int32_t y = height - 1; y >= 0; --y) {
    const auto row = bottom_up.begin() + static_cast<std::ptrdiff_t>(y) * width;
    out.pixels.insert(out.pixels.end(), row, row + width);
  }
  return true;
}

// Must run before an object file is loaded; init_d3d_device calls it as its first step.
void install_object_texture_loader() { host::set_texture_loader(read_object_texture); }
std::int32_t bitmap_height(const BitmapBlocks& bitmap) { return static_cast<std::int32_t>(le32(&bitmap.header[8])); }

bool read_bitmap_file(const char* path, BitmapBlocks& out) {
  host::File* file = host::open_always(path, host::Access::READ);
  if (!file) return false;
  std::vector<std::uint8_t> file_header;
  bool read = read_block(file, file_header, FILE_HEADER_SIZE);
  if (read) {
    const std::uint32_t file_size = le32(&file_header[2]);
    const std::uint32_t pixels_at = le32(&file_header[10]);
    // Blocks the file cannot hold would be short reads: refuse them before making room for them.
    const std::int64_t real_size = host::file_size(file);
    // The comparisons come first because the block sizes below are unsigned differences. With
    // pixels at 1078 the header block is 1064 bytes, a 40-byte header and 256 palette entries. The
    // two reads run on from the file header without seeking, so their order matters.
    read = pixels_at >= FILE_HEADER_SIZE + INFO_HEADER_SIZE && file_size >= pixels_at && real_size >= file_size &&
           read_block(file, out.header, pixels_at - FILE_HEADER_SIZE) &&
           read_block(file, out.pixels, file_size - pixels_at);
  }
  host::close_file(file);
  return read && bitmap_is_sound(out);
}

bool load_bitmap_surface(const char* path, host::Surface** out, bool color_key, bool video_memory) {
  return load_picture(path, out, color_key, false, video_memory);
}

host::Surface* create_offscreen_surface(std::int32_t width, std::int32_t height, bool video_memory) {
  if (!g_ddraw) return nullptr;
  return host::create_display_surface(g_ddraw, width, height,
                                      video_memory ? host::SurfaceKind::VIDEO_MEMORY : host::SurfaceKind::SYSTEM_MEMORY);
}

bool fill_surface_from_bitmap(host::Surface* surface, const BitmapBlocks& bitmap, bool color_key) {
  // Checked again because a caller can pass blocks that did not come from read_bitmap_file. A
  // surface larger than the picture is accepted, and only its top-left part is written.
  if (!bitmap_is_sound(bitmap) || host::surface_width(surface) < bitmap_width(bitmap) ||
      host::surface_height(surface) < bitmap_height(bitmap))
    return false;
  const std::vector<std::uint16_t> converted = convert_bitmap(bitmap);
  const std::int32_t width = bitmap_width(bitmap), height = bitmap_height(bitmap);
  host::SurfacePixels px;
  if (!host::lock_surface(surface, px)) return false;
  for (std::int32_t r = 0; r < height; ++r)
    std::copy_n(&converted[static_cast<std::size_t>(height - 1 - r) * width], width, px.row(r));
  host::unlock_surface(surface);
  if (color_key) {
    if (!host::lock_surface(surface, px)) return false;
    // The key is read back from the surface, so it is already in display format and matches the
    // stored pixels exactly. Low and high bounds are equal: one colour is keyed, wherever it
    // occurs in the picture.
    const std::uint16_t top_left = px.row(0)[0];
    host::unlock_surface(surface);
    host::set_color_key(surface, top_left, top_left);
    host::set_decal_transparency(surface, true, top_left);  // a keyed texture skips its key colour when drawn
  }
  return true;
}

bool load_texture(const char* path, TextureSlot* slot, bool color_key) {
  host::Surface* surface = nullptr;
  if (!load_texture_surface(path, &surface, color_key)) {
    host::release_surface(surface);  // nothing else would ever hold it
    return false;
  }
  // The slot is written only after everything has succeeded, so a failed load leaves its old
  // contents alone.
  slot->texture = surface;
  slot->handle = host::texture_handle(surface);
  return true;
}

bool load_texture_surface(const char* path, host::Surface** out, bool color_key) {
  return load_picture(path, out, color_key, true, false);
}

host::Surface* create_texture_surface(std::int32_t width, std::int32_t height) {
  if (!g_ddraw) return nullptr;
  return host::create_display_surface(g_ddraw, width, height, host::SurfaceKind::TEXTURE);
}
