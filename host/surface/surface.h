// Stands in for DirectDraw's surfaces: 16-bit pictures of any size with a row pitch, in a
// pixel format given by three channel masks, with whole-surface locks, a source colour key,
// colour fills and copying, stretching and colour-keyed blits. No call touches a pixel outside
// a surface: a rectangle that leaves its surface is refused.
#pragma once

#include <cstdint>

namespace host {

// The three channel masks of a 16-bit pixel.
struct PixelFormat {
  std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
};
constexpr PixelFormat FORMAT_565{0xF800, 0x07E0, 0x001F};
constexpr PixelFormat FORMAT_555{0x7C00, 0x03E0, 0x001F};

// A rectangle of pixels: right and bottom lie just outside it, as in the game's RECT.
struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What a surface is for. All kinds are plain memory; the kind decides which calls accept it.
enum class SurfaceKind { SYSTEM_MEMORY, VIDEO_MEMORY, TEXTURE, PRIMARY, BACK_BUFFER, Z_BUFFER };

constexpr std::int32_t MAX_SURFACE_SIDE = 8192;  // wider or taller surfaces are refused

struct Surface;  // an opaque, reference-counted surface

// The pixels of a surface as a plain view: what a lock hands out, and what the 3D device
// draws into or samples from. Rows are `pitch` bytes apart; pitch may exceed width × 2.
struct SurfacePixels {
  std::uint16_t* pixels = nullptr;  // the top-left pixel
  std::int32_t pitch = 0;           // bytes from the start of one row to the next
  std::int32_t width = 0, height = 0;
  PixelFormat format;
  std::uint16_t* row(std::int32_t y) const {
    return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(pixels) + y * pitch);
  }
};

// A new surface, all pixels 0, one reference; nullptr when a side is below 1 or above MAX_SURFACE_SIDE.
Surface* create_surface(std::int32_t width, std::int32_t height, const PixelFormat& format, SurfaceKind kind);
void add_ref(Surface* s);          // one more reference (nullptr allowed)
void release_surface(Surface* s);  // drops one reference; the last one frees the surface (nullptr allowed)

std::int32_t surface_width(const Surface* s);
std::int32_t surface_height(const Surface* s);
SurfaceKind surface_kind(const Surface* s);
PixelFormat surface_format(const Surface* s);  // the surface description's pixel format
SurfacePixels surface_pixels(Surface* s);      // the device's own access, outside the lock protocol

// Whole-surface lock: false when the surface is locked already (a held text context locks it too).
bool lock_surface(Surface* s, SurfacePixels& out);
void unlock_surface(Surface* s);  // ends a lock; the pixels count as written
bool surface_locked(const Surface* s);

// Attached surfaces (a primary's back buffer, a back buffer's z-buffer): s holds a reference to
// each until it is freed; one of each kind.
bool attach_surface(Surface* s, Surface* attached);        // false when one of that kind is attached
Surface* attached_surface(Surface* s, SurfaceKind kind);    // one more reference to it; nullptr when none

// Source colour key: a blit with BLIT_KEY_SOURCE leaves out every source pixel in [low, high].
void set_color_key(Surface* s, std::uint16_t low, std::uint16_t high);
bool get_color_key(const Surface* s, std::uint16_t& low, std::uint16_t& high);  // false: no key set

enum : unsigned { BLIT_KEY_SOURCE = 1 };

// Colour fill of `rect` (nullptr: the whole surface). False when the rectangle is empty or leaves
// the surface, or the surface is locked.
bool fill_rect(Surface* dst, const Rect* rect, std::uint16_t colour);
// Copies src_rect of src onto dst_rect of dst (nullptr: whole surface), stretching by nearest
// neighbour when the sizes differ, leaving key pixels out with BLIT_KEY_SOURCE. False when a
// rectangle is empty or leaves its surface, or either surface is locked. src may be dst.
bool blit(Surface* dst, const Rect* dst_rect, Surface* src, const Rect* src_rect, unsigned flags);

// The hook a display puts on the surface it shows: called after every fill, blit or unlock that
// wrote the surface. nullptr removes it.
using SurfaceWrittenHook = void (*)(Surface* s, void* context);
void set_written_hook(Surface* s, SurfaceWrittenHook hook, void* context);

// Textures: a TEXTURE surface gets a small handle (1, 2, ...) that the 3D device binds and
// resolves back to the surface. Decal transparency makes the device skip texels of one colour.
std::uint32_t texture_handle(Surface* texture);  // 0 for a surface that is no texture
Surface* resolve_texture(std::uint32_t handle);  // nullptr for 0, an unknown or a released texture
void set_decal_transparency(Surface* texture, bool on, std::uint16_t transparent_colour);
bool decal_transparency(const Surface* texture, std::uint16_t& transparent_colour);  // false: off

// Writes the pixels as a 16-bit BMP with bit-field masks (rows bottom-up, padded to 4 bytes),
// a form common viewers read. False when the file cannot be written.
bool write_bmp16(const char* path, const SurfacePixels& pixels);

}  // namespace host
