// Inside host/surface only: the surface record its files share.
#pragma once

#include <vector>

#include "host/surface/surface.h"

namespace host {

struct Surface {
  std::int32_t width = 0, height = 0;
  std::int32_t pitch = 0;  // bytes
  PixelFormat format;
  SurfaceKind kind = SurfaceKind::SYSTEM_MEMORY;
  std::vector<std::uint16_t> storage;
  int references = 1;
  bool locked = false;
  bool keyed = false;
  std::uint16_t key_low = 0, key_high = 0;
  SurfaceWrittenHook written_hook = nullptr;
  void* written_context = nullptr;
  std::uint32_t texture_handle = 0;  // 0 until asked for
  bool decal = false;
  std::uint16_t decal_colour = 0;
  std::vector<Surface*> attached;  // each holds one reference from this surface
};

void report_written(Surface* s);     // runs the surface's written hook
void forget_texture(Surface* s);     // retires the texture's handle before the surface is freed

}  // namespace host
