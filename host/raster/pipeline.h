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
  // False when the triangle shows nothing (one transparent texel of a decal texture).
  bool choose_look(const ClipVertex* const* poly, int n, TriangleLook& look);
  // The corners in pixels, into the clip status; false when the polygon is culled.
  bool project(const ClipVertex* const* poly, int n, Corner* corners);
  // The look, and a Gouraud-shaded triangle's corner colours, for the triangle a, b, c.
  void dress(TriangleJob& job, const TriangleLook& look, const ClipVertex* a, const ClipVertex* b,
             const ClipVertex* c) const;

  SpanContext ctx_{};  // the call's: the per-triangle fields are each triangle's look
  SpanFn spans_[3];   // by Shade
  SpanFn solid_span_;  // for a triangle that shows one colour
  const TextureView* texture_;
  TexMode tex_mode_;
  std::uint32_t solid_colour_ = ~0u;  // white in the last flat colour
  std::uint16_t solid_ = 0;
  // A small texture drawn in one flat colour is tinted once, so its spans skip the multiply.
  std::uint16_t* tinted_ = nullptr;
  std::uint32_t tinted_colour_ = ~0u;
  CullMode cull_;
  bool perspective_;
  const SpanTarget& target_;
  const ViewportRect& viewport_;
  ClipStatus& clip_;
  std::uint64_t call_;  // this draw call's number in the queue
};

// A valid texture view, or false (drawn untextured).
bool usable(const TextureView& t);

}  // namespace host::raster_impl
