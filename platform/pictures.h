// The game's pictures: uncompressed 8- and 24-bit BMP files read whole, converted to the
// display's 16-bit pixel format and written into off-screen surfaces (the 2D pictures) or
// texture surfaces (the rows of the texture table), optionally keyed on their top-left pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/scene/scene.h"
#include "host/surface/surface.h"

// The display's 16-bit pixel, measured once from the primary surface (check_pixel_format).
struct DisplayPixelFormat {
  std::int32_t red_shift, green_shift, blue_shift;
  std::int32_t red_bits, green_bits, blue_bits;
  std::uint32_t red_mask, green_mask, blue_mask;
};
extern DisplayPixelFormat g_pixel_format;

// One row of the texture table: the texture surface, and the handle the 3D device binds it by.
struct TextureSlot {
  host::Surface* texture;  // nullptr while the slot is empty; the slot owns it
  std::uint32_t handle;
};
constexpr int TEXTURE_SLOT_COUNT = 40;
extern TextureSlot g_textures[TEXTURE_SLOT_COUNT];

// A BMP file as read: the block after the 14-byte file header up to the pixels (the 40-byte
// information header and the palette), and the pixel block.
struct BitmapBlocks {
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> pixels;
};

// Reads the three blocks of a BMP file (a missing file is created empty). False, with no
// message, on a short read or when the blocks do not describe a picture that can be read whole.
bool read_bitmap_file(const char* path, BitmapBlocks& out);
std::int32_t bitmap_width(const BitmapBlocks& bitmap);
std::int32_t bitmap_height(const BitmapBlocks& bitmap);

bool load_bitmap_surface(const char* path, host::Surface** out, bool color_key, bool video_memory);
host::Surface* create_offscreen_surface(std::int32_t width, std::int32_t height, bool video_memory);
bool fill_surface_from_bitmap(host::Surface* surface, const BitmapBlocks& bitmap, bool color_key);
bool load_texture(const char* path, TextureSlot* slot, bool color_key);
bool load_texture_surface(const char* path, host::Surface** out, bool color_key);
host::Surface* create_texture_surface(std::int32_t width, std::int32_t height);

// The textures that object files name: read as pictures are, top row first, in the display's format.
bool read_object_texture(const std::string& path, host::TextureImage& out);
void install_object_texture_loader();  // object-file loads read their textures with read_object_texture
