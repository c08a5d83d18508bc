// Mesh faces for the scene graph: flat-shaded and z-buffered; faces with alpha below 1
// wait in clip space until end_scene and are then drawn farthest first over everything.
#include <algorithm>
#include <optional>

#include "host/raster/device_state.h"

namespace host {

using raster_impl::ClipVertex;
using raster_impl::DeviceState;
using raster_impl::DrawStates;
using raster_impl::Pipeline;

namespace {

// Only the filter comes from the device's render states; the rest is fixed for mesh faces. Blended
// faces test depth but do not write it, so they never hide one another.
DrawStates face_states(const DeviceState& s, bool blended, const TextureView* texture) {
  DrawStates d;
  d.z_test = true;
  d.z_write = !blended;
  d.blend = blended;
  d.src = BlendFactor::SrcAlpha;
  d.dst = BlendFactor::InvSrcAlpha;
  d.cull = CullMode::CounterClockwise;
  d.perspective = true;
  d.filter = s.filter();
  d.texture = texture;
  return d;
}

// Draws a run of faces, building the pipeline again only when the texture changes.
class FaceDrawer {
 public:
  FaceDrawer(DeviceState& s, bool blended) : s_(s), blended_(blended) {}
  void draw(TextureHandle texture, const ClipVertex (&c)[3]) {
    // The empty pipeline is tested too because texture_ starts at 0, so a first face without a
    // texture would otherwise look like no change. A handle that does not resolve draws
    // untextured.
    if (!pipeline_ || texture != texture_) {
      texture_ = texture;
      const bool textured = s_.resolve(texture, view_);
      pipeline_.emplace(s_.channels, face_states(s_, blended_, textured ? &view_ : nullptr), s_.span_target,
                        s_.viewport, s_.clip);
    }
    pipeline_->draw(c[0], c[1], c[2]);
  }

 private:
  DeviceState& s_;
  bool blended_;
  TextureHandle texture_ = 0;
  TextureView view_;
  std::optional<Pipeline> pipeline_;
};

}  // namespace

void DeviceState::draw_blended_faces() {
  // Sorted by depth and place rather than as whole records, which a stable sort moves many times.
  blended_order.clear();
  for (std::size_t i = 0; i < blended.size(); ++i) blended_order.push_back({blended[i].depth, static_cast<std::uint32_t>(i)});
  std::stable_sort(blended_order.begin(), blended_order.end(),
                   [](const BlendedPlace& a, const BlendedPlace& b) { return a.depth > b.depth; });
  FaceDrawer drawer(*this, true);
  for (const BlendedPlace& p : blended_order) drawer.draw(blended[p.index].texture, blended[p.index].corners);
  blended.clear();
}

bool RasterDevice::draw_faces(const MeshFace* faces, int count) {
  DeviceState& s = *state_;
  if (!s.in_scene || !s.has_target || (!faces && count > 0)) return false;
  const raster_impl::Mat4 m = s.to_screen();
  FaceDrawer opaque(s, false);
  for (int f = 0; f < count; ++f) {
    const MeshFace& face = faces[f];
    ClipVertex c[3];
    const auto r = static_cast<float>(raster_impl::unit_factor(face.red));
    const auto g = static_cast<float>(raster_impl::unit_factor(face.green));
    const auto b = static_cast<float>(raster_impl::unit_factor(face.blue));
    const auto a = static_cast<float>(raster_impl::unit_factor(face.alpha));
    for (int i = 0; i < 3; ++i) c[i] = raster_impl::to_clip(m, face.corners[i], r, g, b, a);
    // 256 is the full factor, so anything lower is blended.
    if (a >= 256) {
      opaque.draw(face.texture, c);
    } else {
      // The corners already include the transforms and viewport of this call, so later changes to
      // those do not move the face; its texture is resolved only in end_scene. Depth is the mean
      // w, so corners at 2, 4 and 6 sort as 4.
      s.blended.push_back({{c[0], c[1], c[2]}, face.texture, (c[0].w + c[1].w + c[2].w) / 3});
    }
  }
  return true;
}

}  // namespace host
