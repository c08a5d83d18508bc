// Surface creation, references, locks and the colour key.
#include "host/raster/raster.h"
#include "host/surface/internal.h"

namespace host {

namespace {
// Rows start on 8-byte boundaries, so a pitch is not always width × 2 and nothing may assume it.
constexpr std::int32_t ROW_ALIGNMENT = 8;
}  // namespace

Surface* create_surface(std::int32_t width, std::int32_t height, const PixelFormat& format, SurfaceKind kind) {
  if (width < 1 || height < 1 || width > MAX_SURFACE_SIDE || height > MAX_SURFACE_SIDE) return nullptr;
  auto* s = new Surface;
  s->width = width;
  s->height = height;
  // Rounds the row's bytes up to the next multiple of 8: a width of 5 needs 10 bytes, and (10 + 7)
  // / 8 * 8 gives 16, so three spare pixels end each row.
  s->pitch = (width * 2 + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
  s->format = format;
  s->kind = kind;
  // The vector counts 16-bit units; the pitch is a multiple of 8, so halving it loses nothing.
  s->storage.assign(static_cast<std::size_t>(s->pitch / 2) * static_cast<std::size_t>(height), 0);
  return s;
}

void add_ref(Surface* s) {
  if (s) ++s->references;
}

void release_surface(Surface* s) {
  if (!s || --s->references > 0) return;
  finish_drawing();  // the 3D device may still be drawing into it, or from it
  // Empties the surface's slot in the handle table, so resolve_texture answers nullptr for the
  // handle instead of a freed pointer.
  forget_texture(s);
  // Gives back the references attach_surface took. An attached surface that somebody else still
  // holds lives on; otherwise the release recurses into its own attachments.
  for (Surface* a : s->attached) release_surface(a);
  delete s;
}

std::int32_t surface_width(const Surface* s) { return s->width; }
std::int32_t surface_height(const Surface* s) { return s->height; }
SurfaceKind surface_kind(const Surface* s) { return s->kind; }
PixelFormat surface_format(const Surface* s) { return s->format; }

// The view borrows the surface's storage and takes no reference, so it must not be used after the
// surface is freed.
SurfacePixels surface_pixels(Surface* s) {
  return SurfacePixels{s->storage.data(), s->pitch, s->width, s->height, s->format};
}

bool lock_surface(Surface* s, SurfacePixels& out) {
  // Refused before anything else happens: `out` keeps its old contents.
  if (s->locked) return false;
  finish_drawing();
  s->locked = true;
  out = surface_pixels(s);
  return true;
}

void unlock_surface(Surface* s) {
  if (!s->locked) return;
  // Cleared before the hook runs, so the hook finds the surface unlocked and can lock it itself.
  s->locked = false;
  report_written(s);
}

bool surface_locked(const Surface* s) { return s->locked; }

bool attach_surface(Surface* s, Surface* attached) {
  if (!attached || attached == s) return false;
  // One surface per kind keeps the lookup in attached_surface unambiguous; a refusal leaves the
  // reference count alone.
  for (Surface* a : s->attached)
    if (a->kind == attached->kind) return false;
  add_ref(attached);
  s->attached.push_back(attached);
  return true;
}

Surface* attached_surface(Surface* s, SurfaceKind kind) {
  for (Surface* a : s->attached)
    if (a->kind == kind) {
      // The caller owns this reference and must give it back with release_surface.
      add_ref(a);
      return a;
    }
  return nullptr;
}

void set_color_key(Surface* s, std::uint16_t low, std::uint16_t high) {
  s->keyed = true;
  s->key_low = low;
  s->key_high = high;
}

bool get_color_key(const Surface* s, std::uint16_t& low, std::uint16_t& high) {
  if (!s->keyed) return false;
  low = s->key_low;
  high = s->key_high;
  return true;
}

void set_written_hook(Surface* s, SurfaceWrittenHook hook, void* context) {
  s->written_hook = hook;
  s->written_context = context;
}

void report_written(Surface* s) {
  if (s->written_hook) s->written_hook(s, s->written_context);
}

}  // namespace host
