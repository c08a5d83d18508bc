// One draw call's path from clip space to pixels: clipping, projection, the clip-status
// extents, culling and the choice of span routine, made once per call or per texture. The
// triangles set up are queued for scan conversion (host::finish_drawing waits for them).
#pragma once

#include "host/raster/bands.h"
#include "host/raster/clip.h"
#include "host/raster/triangle.h"

namespace host::raster_impl {

struct DrawStates {
  bool z_test = false, z_write = false;
  bool blend = false;
  BlendFactor src = BlendFactor::One, dst = BlendFactor::Zero;
  CullMode cull = CullMode::None;
  bool perspective = true;
  TextureFilter filter = TextureFilter::Nearest;
  const TextureView* texture = nullptr;  // null: untextured
};

class Pipeline {
 public:
  Pipeline(const Channels& channels, const DrawStates& states, const SpanTarget& target, const ViewportRect& viewport,
           ClipStatus& clip);
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  void draw(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);

 private:
  void use_colour(bool gouraud, const ScreenVertex& v, Shade& shade);
  bool use_texel(const ClipVertex& at, const ScreenVertex& v);

  SpanContext ctx_{};
  SpanFn spans_[3];   // by Shade
  SpanFn solid_span_;  // for a triangle that shows one colour
  const TextureView* texture_;
  TexMode tex_mode_;
  // A small texture drawn in one flat colour is tinted once, so its spans skip the multiply.
  std::uint16_t* tinted_ = nullptr;
  std::uint32_t tinted_colour_ = ~0u;
  CullMode cull_;
  bool perspective_;
  const SpanTarget& target_;
  const ViewportRect& viewport_;
  ClipStatus& clip_;
};

// A valid texture view, or false (drawn untextured).
bool usable(const TextureView& t);

}  // namespace host::raster_impl
