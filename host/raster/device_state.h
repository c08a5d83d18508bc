// What a RasterDevice holds, shared by its state calls, its primitive drawing and its face lists.
#pragma once

#include <array>
#include <vector>

#include "host/raster/matrix.h"
#include "host/raster/pipeline.h"

namespace host::raster_impl {

struct DeviceState {
  RenderTarget target;
  Channels channels;
  bool has_target = false;
  std::vector<std::uint16_t> zbuffer;  // the target's size, its pitch in pixels
  SpanTarget span_target{};

  TextureResolver resolver;
  std::array<std::uint32_t, 10> states{};
  Mat4 world, view, projection;
  ViewportRect viewport;

  std::vector<EmissiveMaterial> materials;  // handle h is entry h - 1
  std::vector<bool> material_live;
  MaterialHandle current_material = 0;

  bool in_scene = false;
  ClipStatus clip;

  // A blended mesh face waiting for end_scene, already in clip space.
  struct QueuedFace {
    ClipVertex corners[3];
    TextureHandle texture;
    float depth;
  };
  std::vector<QueuedFace> blended;
  struct BlendedPlace {
    float depth;
    std::uint32_t index;  // in `blended`
  };
  std::vector<BlendedPlace> blended_order;  // farthest first, at end_scene
  std::vector<ClipVertex> scratch;

  Mat4 to_screen() const;  // world · view · projection · the viewport's mapping
  DrawStates draw_states(TextureView& view) const;  // from the render states
  TextureFilter filter() const;
  bool resolve(TextureHandle h, TextureView& view) const;
  void draw_blended_faces();
};

// An untransformed vertex in clip space, with its colour factors.
inline ClipVertex to_clip(const Mat4& m, const Vertex& v, float r, float g, float b, float a) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
          v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3],
          v.tu, v.tv, r, g, b, a, 0, 0, 0};
}

}  // namespace host::raster_impl
