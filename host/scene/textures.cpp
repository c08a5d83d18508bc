// Scene textures, and the handles that let a raster device's resolver find their pixels.
#include <bit>

#include "host/scene/drawing.h"

namespace host {
namespace {

// Keeps one static table that links 16-bit scene textures to numeric handles. Binding a texture
// gives it an entry on first use and repacks its transparent colour for the target's pixel layout.
// The resolver turns that handle back into a view of the pixels, and passes handles without the
// scene bit to another resolver. Destroying a texture empties its entry, so its old handle stops
// resolving until the slot is reused.
struct Binding {
  Texture* texture;           // null once the texture is gone
  std::uint16_t transparent;  // packed for the target it was last drawn on
};

// Handle SCENE_TEXTURE_BIT | n is entry n - 1; a destroyed texture leaves a hole for the next.
std::vector<Binding>& bindings() {
  static std::vector<Binding> table;
  return table;
}

std::uint16_t pack_channel(std::uint32_t value, std::uint16_t mask) {
  if (mask == 0) return 0;
  const int bits = std::popcount(mask);
  // Keeps the top bits of an 8-bit value: for mask 0xF800, 255 becomes 255 >> 3 = 31, then moves
  // up 11 places to 0xF800.
  const std::uint32_t cut = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return static_cast<std::uint16_t>((cut << std::countr_zero(mask)) & mask);
}

}  // namespace

Texture* create_texture(TextureImage image, std::string file_name) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    return nullptr;
  Texture* t = new Texture();
  t->image_ = std::move(image);
  t->file_name_ = std::move(file_name);
  return t;
}

Texture::~Texture() {
  finish_drawing();  // queued triangles may read its pixels
  if (handle_ != 0) bindings()[(handle_ & ~SCENE_TEXTURE_BIT) - 1].texture = nullptr;
}

std::uint16_t pack_colour(std::uint32_t argb, const PixelLayout& layout) {
  return static_cast<std::uint16_t>(pack_channel((argb >> 16) & 0xFF, layout.red_mask) |
                                    pack_channel((argb >> 8) & 0xFF, layout.green_mask) |
                                    pack_channel(argb & 0xFF, layout.blue_mask));
}

TextureHandle bind_scene_texture(Texture* texture, const PixelLayout& layout) {
  std::vector<Binding>& table = bindings();
  if (texture->handle_ == 0) {
    std::size_t slot = 0;
    while (slot < table.size() && table[slot].texture != nullptr) ++slot;
    if (slot == table.size()) table.push_back({});
    table[slot].texture = texture;
    texture->handle_ = SCENE_TEXTURE_BIT | static_cast<TextureHandle>(slot + 1);
  }
  // Repacked on every bind, because the entry holds one packed value and layouts can differ
  // between targets.
  table[(texture->handle_ & ~SCENE_TEXTURE_BIT) - 1].transparent =
      pack_colour(texture->get_decal_transparent_color(), layout);
  return texture->handle_;
}

TextureResolver scene_texture_resolver(TextureResolver others) {
  return [others = std::move(others)](TextureHandle handle, TextureView& view) {
    if ((handle & SCENE_TEXTURE_BIT) == 0) return others ? others(handle, view) : false;
    // A handle of just the scene bit wraps to the largest size_t, which the range check below
    // rejects.
    const std::size_t slot = (handle & ~SCENE_TEXTURE_BIT) - std::size_t{1};
    const std::vector<Binding>& table = bindings();
    if (slot >= table.size() || table[slot].texture == nullptr) return false;
    const Texture& t = *table[slot].texture;
    view = {t.pixels().data(), t.get_width() * 2, t.get_width(), t.get_height(), t.get_decal_transparency(),
            table[slot].transparent};
    return true;
  };
}

}  // namespace host
