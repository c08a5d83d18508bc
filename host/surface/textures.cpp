// The texture handles the 3D device binds: small numbers that resolve back to texture surfaces.
#include <vector>

#include "host/surface/internal.h"

namespace host {

namespace {
std::vector<Surface*> g_handle_table;  // handle h is entry h - 1; released textures leave a hole
}  // namespace

std::uint32_t texture_handle(Surface* texture) {
  if (!texture || texture->kind != SurfaceKind::TEXTURE) return 0;
  if (texture->texture_handle) return texture->texture_handle;
  std::size_t slot = 0;
  while (slot < g_handle_table.size() && g_handle_table[slot]) ++slot;
  if (slot == g_handle_table.size()) g_handle_table.push_back(nullptr);
  g_handle_table[slot] = texture;
  texture->texture_handle = static_cast<std::uint32_t>(slot + 1);
  return texture->texture_handle;
}

Surface* resolve_texture(std::uint32_t handle) {
  if (handle == 0 || handle > g_handle_table.size()) return nullptr;
  return g_handle_table[handle - 1];
}

void forget_texture(Surface* s) {
  if (s->texture_handle) g_handle_table[s->texture_handle - 1] = nullptr;
}

void set_decal_transparency(Surface* texture, bool on, std::uint16_t transparent_colour) {
  texture->decal = on;
  texture->decal_colour = transparent_colour;
}

bool decal_transparency(const Surface* texture, std::uint16_t& transparent_colour) {
  if (!texture->decal) return false;
  transparent_colour = texture->decal_colour;
  return true;
}

}  // namespace host
