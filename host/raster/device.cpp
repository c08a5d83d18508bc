/*
 * Turns fixed-function drawing calls into triangles for the rasteriser. Setters store matrices,
 * states, materials and the viewport in one DeviceState; each draw_primitive reads them, puts its
 * vertices into homogeneous screen space in a shared scratch buffer, and feeds them to a Pipeline
 * made for that call. Drawing is accepted only once set_render_target has succeeded, and between
 * begin_scene and end_scene. Clears are queued, so pixels are sure to be complete only after
 * finish_drawing, which end_scene, set_render_target and the destructor call.
 */
#include <algorithm>
#include <cmath>

#include "host/raster/device_state.h"

namespace host {

using raster_impl::ClipVertex;
using raster_impl::DeviceState;
using raster_impl::Pipeline;

namespace {

// The states a device starts with, as the game's original device had them.
constexpr std::array<std::uint32_t, 10> DEFAULT_STATES = {
    1,                                                   // ZEnable
    1,                                                   // ZWriteEnable
    0,                                                   // AlphaBlendEnable
    static_cast<std::uint32_t>(BlendFactor::One),        // SrcBlend
    static_cast<std::uint32_t>(BlendFactor::Zero),       // DestBlend
    0,                                                   // TextureHandle
    0,                                                   // TexturePerspective
    1,                                                   // SpecularEnable
    static_cast<std::uint32_t>(CullMode::CounterClockwise),  // CullMode
    static_cast<std::uint32_t>(TextureFilter::Nearest),  // TextureFilter
};

std::uint32_t get(const DeviceState& s, RenderState r) { return s.states[static_cast<std::size_t>(r)]; }

// Render states are raw 32-bit values that set_render_state stores unchecked; a value outside
// low..high becomes the fallback here, so no invalid enumerator reaches the pipeline.
template <typename E>
E as(std::uint32_t v, E low, E high, E fallback) {
  return v >= static_cast<std::uint32_t>(low) && v <= static_cast<std::uint32_t>(high) ? static_cast<E>(v) : fallback;
}

// Vertices 0..3 give (0,1,2) and (2,1,3) as a strip, (0,1,2) and (0,2,3) as a fan, and only
// (0,1,2) as a list, where leftover vertices are ignored.
void draw_assembled(Pipeline& p, Primitive prim, const ClipVertex* v, int n) {
  switch (prim) {
    case Primitive::TriangleList:
      for (int i = 0; i + 2 < n; i += 3) p.draw(v[i], v[i + 1], v[i + 2]);
      break;
    case Primitive::TriangleStrip:  // every other triangle turned round, so all keep the first's winding
      for (int i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) p.draw(v[i], v[i + 1], v[i + 2]);
        else p.draw(v[i + 1], v[i], v[i + 2]);
      }
      break;
    case Primitive::TriangleFan:
      for (int i = 1; i + 1 < n; ++i) p.draw(v[0], v[i], v[i + 1]);
      break;
  }
}

// Widens a colour byte to the rasteriser's 0..256 scale: 255 becomes 256, 128 becomes 129, and 127
// stays 127.
float channel(std::uint32_t argb, int shift) {
  return static_cast<float>(raster_impl::byte_factor((argb >> shift) & 0xFF));
}

}  // namespace

// Vertices are row vectors, so the leftmost matrix applies first and row 3 holds the translation,
// which w multiplies. With a 640 × 480 viewport at 0,0, x/w of -1 lands on 0 and +1 on 640, while
// y/w of +1 lands on row 0.
raster_impl::Mat4 DeviceState::to_screen() const {
  // Clip space -1..1 (y up) onto the viewport's pixels (y down); w is kept for perspective.
  raster_impl::Mat4 vp{};
  vp.m[0][0] = viewport.width * 0.5f;
  vp.m[1][1] = -viewport.height * 0.5f;
  vp.m[2][2] = 1;
  vp.m[3][0] = viewport.x + viewport.width * 0.5f;
  vp.m[3][1] = viewport.y + viewport.height * 0.5f;
  vp.m[3][3] = 1;
  return world * view * projection * vp;
}

// The tests run in order: handle 0 means no texture, an unset resolver is not called, and a view
// is checked for use only after the resolver has filled it.
bool DeviceState::resolve(TextureHandle h, TextureView& view) const {
  return h != 0 && resolver && resolver(h, view) && raster_impl::usable(view);
}

TextureFilter DeviceState::filter() const {
  return get(*this, RenderState::TextureFilter) == static_cast<std::uint32_t>(TextureFilter::Linear)
             ? TextureFilter::Linear
             : TextureFilter::Nearest;
}

// Takes a snapshot of the states for one draw call. The result's texture pointer refers to the
// caller's `view`, which must therefore outlive the result and whatever is built from it.
raster_impl::DrawStates DeviceState::draw_states(TextureView& view) const {
  raster_impl::DrawStates d;
  d.z_test = get(*this, RenderState::ZEnable) != 0;
  d.z_write = get(*this, RenderState::ZWriteEnable) != 0;
  d.blend = get(*this, RenderState::AlphaBlendEnable) != 0;
  d.src = as(get(*this, RenderState::SrcBlend), BlendFactor::Zero, BlendFactor::InvDestColor, BlendFactor::One);
  d.dst = as(get(*this, RenderState::DestBlend), BlendFactor::Zero, BlendFactor::InvDestColor, BlendFactor::Zero);
  d.cull = as(get(*this, RenderState::CullMode), CullMode::None, CullMode::CounterClockwise, CullMode::None);
  d.perspective = get(*this, RenderState::TexturePerspective) != 0;
  d.filter = filter();
  d.texture = resolve(get(*this, RenderState::TextureHandle), view) ? &view : nullptr;
  return d;
}

RasterDevice::RasterDevice() : state_(std::make_unique<DeviceState>()) {
  state_->states = DEFAULT_STATES;
  state_->world = state_->view = state_->projection = raster_impl::identity();
}

// Queued jobs hold raw pointers to the depth buffer and the target's pixels, so they must be drawn
// before state_ is destroyed.
RasterDevice::~RasterDevice() { finish_drawing(); }

bool RasterDevice::set_render_target(const RenderTarget& target, bool with_zbuffer) {
  // The old depth buffer is about to be reallocated or refilled, and queued jobs may still point
  // into it.
  finish_drawing();
  DeviceState& s = *state_;
  raster_impl::Channels channels;
  // Everything is checked before any state changes, so a refused target leaves the previous one in
  // use. The pitch is in bytes and the pixels are 16 bits, so it must be even and at least twice
  // the width.
  if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitch % 2 != 0 ||
      target.pitch / 2 < target.width || !raster_impl::make_channels(target.layout, channels)) {
    return false;
  }
  s.target = target;
  s.channels = channels;
  s.has_target = true;
  // From here the pitch counts pixels: 1280 bytes become 640. The depth buffer uses the same
  // pitch, padding included, so one row offset serves both buffers.
  const int pitch = target.pitch / 2;
  s.zbuffer.assign(with_zbuffer ? static_cast<std::size_t>(pitch) * target.height : 0, 0xFFFF);
  s.span_target = {target.pixels, with_zbuffer ? s.zbuffer.data() : nullptr, pitch, 0, 0, 0, 0};
  // Fills in the span rectangle left empty above; it clamps to s.target, so the new target must
  // already be stored.
  set_viewport({0, 0, target.width, target.height});
  return true;
}

const RenderTarget& RasterDevice::render_target() const { return state_->target; }

void RasterDevice::set_texture_resolver(TextureResolver resolver) { state_->resolver = std::move(resolver); }
const TextureResolver& RasterDevice::texture_resolver() const { return state_->resolver; }

void RasterDevice::set_render_state(RenderState r, std::uint32_t value) { state_->states[static_cast<std::size_t>(r)] = value; }
std::uint32_t RasterDevice::render_state(RenderState r) const { return get(*state_, r); }

void RasterDevice::set_transform(TransformKind kind, const Matrix4& m) {
  switch (kind) {
    case TransformKind::World: state_->world = raster_impl::from(m); break;
    case TransformKind::View: state_->view = raster_impl::from(m); break;
    case TransformKind::Projection: state_->projection = raster_impl::from(m); break;
  }
}

// The viewport is cut to the target, and the cut rectangle also becomes the one to_screen maps
// onto. On a 640-wide target, x = -10 with width 100 gives x0 = 0, x1 = 90 and a width of 90.
// Negative sizes count as 0.
void RasterDevice::set_viewport(const ViewportRect& v) {
  DeviceState& s = *state_;
  const int x0 = std::clamp(v.x, 0, s.target.width), y0 = std::clamp(v.y, 0, s.target.height);
  const int x1 = std::clamp(v.x + std::max(v.width, 0), x0, s.target.width);
  const int y1 = std::clamp(v.y + std::max(v.height, 0), y0, s.target.height);
  s.viewport = {x0, y0, x1 - x0, y1 - y0};
  s.span_target.x0 = x0;
  s.span_target.y0 = y0;
  s.span_target.x1 = x1;
  s.span_target.y1 = y1;
}

const ViewportRect& RasterDevice::viewport() const { return state_->viewport; }

// A handle is the slot's index plus one, keeping 0 free for "no material". The lowest released
// slot is reused first: with 1, 2 and 3 live, releasing 2 makes the next call return 2.
MaterialHandle RasterDevice::create_material(const EmissiveMaterial& m) {
  DeviceState& s = *state_;
  const auto free = std::find(s.material_live.begin(), s.material_live.end(), false);
  const std::size_t i = static_cast<std::size_t>(free - s.material_live.begin());
  if (free == s.material_live.end()) {
    s.materials.push_back(m);
    s.material_live.push_back(true);
  } else {
    s.materials[i] = m;
    s.material_live[i] = true;
  }
  return static_cast<MaterialHandle>(i + 1);
}

bool RasterDevice::set_material(MaterialHandle h, const EmissiveMaterial& m) {
  DeviceState& s = *state_;
  if (h == 0 || h > s.materials.size() || !s.material_live[h - 1]) return false;
  s.materials[h - 1] = m;
  return true;
}

bool RasterDevice::get_material(MaterialHandle h, EmissiveMaterial& out) const {
  const DeviceState& s = *state_;
  if (h == 0 || h > s.materials.size() || !s.material_live[h - 1]) return false;
  out = s.materials[h - 1];
  return true;
}

void RasterDevice::release_material(MaterialHandle h) {
  DeviceState& s = *state_;
  if (h == 0 || h > s.materials.size()) return;
  s.material_live[h - 1] = false;
  // Otherwise a later create_material that reuses the slot would silently make its new material
  // the current one.
  if (s.current_material == h) s.current_material = 0;
}

// The handle is not checked here; draw_primitive looks it up at each call and falls back to its
// default when it is 0 or not live.
void RasterDevice::set_current_material(MaterialHandle h) { state_->current_material = h; }

// Clears the viewport's rectangle, not the whole target, since that is what span_target covers.
// The clear is queued in order with the triangles, so earlier ones are covered and later ones
// stay.
void RasterDevice::clear_target(std::uint16_t colour) {
  const DeviceState& s = *state_;
  if (s.has_target) raster_impl::queue_clear(s.span_target, false, colour);
}

void RasterDevice::clear_zbuffer() {
  const DeviceState& s = *state_;
  // The same value a new depth buffer is filled with. An empty buffer means the target was set
  // without one, and nothing is queued.
  if (!s.zbuffer.empty()) raster_impl::queue_clear(s.span_target, true, 0xFFFF);
}

bool RasterDevice::begin_scene() {
  if (state_->in_scene) return false;
  state_->in_scene = true;
  return true;
}

bool RasterDevice::end_scene() {
  DeviceState& s = *state_;
  if (!s.in_scene) return false;
  // Comes before finish_drawing, so that whatever it queues is also on the target when the scene
  // ends.
  s.draw_blended_faces();
  finish_drawing();
  s.in_scene = false;
  return true;
}

bool RasterDevice::draw_primitive(Primitive p, const Vertex* vertices, int count) {
  DeviceState& s = *state_;
  if (!s.in_scene || !s.has_target || !vertices) return false;
  // Too few vertices for a triangle is a successful call that draws nothing, unlike a missing
  // scene, target or vertex array.
  if (count < 3) return true;

  // No lights: every vertex shows the material's emissive colour.
  EmissiveMaterial lit{0, 0, 0, 1};
  const MaterialHandle h = s.current_material;
  if (h != 0 && h <= s.materials.size() && s.material_live[h - 1]) lit = s.materials[h - 1];
  // Each factor goes through an 8-bit step: 0.5 becomes byte 128, then 129 of 256.
  const auto r = static_cast<float>(raster_impl::unit_factor(lit.red));
  const auto g = static_cast<float>(raster_impl::unit_factor(lit.green));
  const auto b = static_cast<float>(raster_impl::unit_factor(lit.blue));
  const auto a = static_cast<float>(raster_impl::unit_factor(lit.alpha));

  const raster_impl::Mat4 m = s.to_screen();
  s.scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) s.scratch[static_cast<std::size_t>(i)] = raster_impl::to_clip(m, vertices[i], r, g, b, a);
  // Declared before the pipeline because the draw states may point at it while triangles are
  // drawn.
  TextureView view;
  Pipeline pipeline(s.channels, s.draw_states(view), s.span_target, s.viewport, s.clip);
  draw_assembled(pipeline, p, s.scratch.data(), count);
  return true;
}

// These vertices are already in screen space, so the matrices and the current material play no
// part; colours come from each vertex.
bool RasterDevice::draw_primitive(Primitive p, const TLVertex* vertices, int count) {
  DeviceState& s = *state_;
  if (!s.in_scene || !s.has_target || !vertices) return false;
  if (count < 3) return true;

  const bool specular = get(s, RenderState::SpecularEnable) != 0;
  s.scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TLVertex& v = vertices[i];
    ClipVertex& c = s.scratch[static_cast<std::size_t>(i)];
    // Back to homogeneous form so clipping treats both vertex kinds alike; a vertex
    // without a positive reciprocal w is not drawable and its triangles are dropped.
    const float w = v.rhw > 0 && std::isfinite(v.rhw) ? 1.0f / v.rhw : NAN;
    // Multiplying by w undoes the projection: sx = 100 with rhw = 0.5 gives w = 2 and x = 200, and
    // x / w is 100 again. A NAN w makes every coordinate NAN, which clip_triangle rejects as not
    // finite.
    c.x = v.sx * w;
    c.y = v.sy * w;
    c.z = v.sz * w;
    c.w = w;
    c.u = v.tu;
    c.v = v.tv;
    c.a = channel(v.color, 24);
    c.r = channel(v.color, 16);
    c.g = channel(v.color, 8);
    c.b = channel(v.color, 0);
    // With SpecularEnable off the factors are 0, so the vertex's specular colour is ignored.
    c.sr = specular ? channel(v.specular, 16) : 0;
    c.sg = specular ? channel(v.specular, 8) : 0;
    c.sb = specular ? channel(v.specular, 0) : 0;
  }
  TextureView view;
  Pipeline pipeline(s.channels, s.draw_states(view), s.span_target, s.viewport, s.clip);
  draw_assembled(pipeline, p, s.scratch.data(), count);
  return true;
}

void RasterDevice::set_clip_status(const ClipStatus& c) { state_->clip = c; }
ClipStatus RasterDevice::clip_status() const { return state_->clip; }

}  // namespace host
