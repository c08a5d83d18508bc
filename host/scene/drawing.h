// What the render and the scene textures share: colours packed into the raster target's
// pixels, and the handles under which scene textures are bound on a raster device.
#pragma once

#include "host/scene/scene.h"

namespace host {

// An ARGB colour in a 16-bit layout: alpha dropped, each channel cut to its width.
std::uint16_t pack_colour(std::uint32_t argb, const PixelLayout& layout);
// The texture's handle (never 0), its transparent colour packed for `layout`.
TextureHandle bind_scene_texture(Texture* texture, const PixelLayout& layout);

}  // namespace host
