// One draw call's path from clip space to pixels: clipping, projection, the clip-status
// extents, culling and the choice of span routine, made once per call or per texture.
#pragma once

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
  void draw(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);

 private:
  SpanContext ctx_{};
  SpanFn flat_, gouraud_;
  CullMode cull_;
  bool perspective_;
  const SpanTarget& target_;
  const ViewportRect& viewport_;
  ClipStatus& clip_;
};

// A valid texture view, or false (drawn untextured).
bool usable(const TextureView& t);

}  // namespace host::raster_impl
