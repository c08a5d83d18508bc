/*
 * Hangs textured triangle strips in scene frames and draws them when the scene render reaches
 * them. add_strip_visual gives the address of the caller's record to both the user visual and the
 * frame's destroy callback, so the record must live as long as the frame. On a render event
 * strip_visual_callback passes the record to render_strip_visual, which looks up texture and
 * material by the stored indexes, so those table rows must still be filled then.
 */
#include "platform/strip_visuals.h"

#include "game/effects.h"
#include "platform/devices.h"
#include "platform/pictures.h"

namespace {

using host::BlendFactor;
using host::RenderState;

// The drawn colour is the strip's colour times source plus the picture's colour times destination.
// With a source alpha of 0.25, the alpha row mixes a quarter of the strip with three quarters of
// the picture.
struct BlendFactors {
  BlendFactor source, destination;
};
// By BlendMode.
constexpr BlendFactors BLEND_FACTORS[] = {
    {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
    {BlendFactor::One, BlendFactor::One},
    {BlendFactor::Zero, BlendFactor::SrcColor},
};

template <class E>
void set_state(host::RasterDevice* device, RenderState state, E value) {
  device->set_render_state(state, static_cast<std::uint32_t>(value));
}

}  // namespace

void set_blend_mode(host::RasterDevice* device, std::int32_t blend) {
  // Values such as -1 or 3 stop here, which also keeps the index inside the table.
  if (blend < BLEND_ALPHA || blend > BLEND_MODULATE) return;
  set_state(device, RenderState::SrcBlend, BLEND_FACTORS[blend].source);
  set_state(device, RenderState::DestBlend, BLEND_FACTORS[blend].destination);
}

bool add_strip_visual(host::Frame* frame, StripVisual* strip, std::int32_t effect_slot, std::int32_t element,
                      const D3DVERTEX* vertices, std::int32_t count, std::int32_t texture, std::int32_t blend,
                      std::uint8_t z_test) {
  strip->effect_slot = effect_slot;
  strip->vertex_count = count;
  strip->element = element;
  strip->texture = texture;
  strip->blend = blend;
  strip->z_test = z_test;
  host::UserVisual* visual = create_strip_user_visual(strip, vertices, count);
  if (visual == nullptr) {
    // Nothing will free the copy later: no frame carries it.
    free_strip_vertices(frame, strip);
    return false;
  }
  frame->add_visual(visual);
  frame->add_destroy_callback(free_strip_vertices, strip);
  // Gives up the reference held since creation; the frame keeps the visual from here on.
  visual->release();
  return true;
}

void copy_strip_vertices(StripVisual* strip, const D3DVERTEX* vertices, std::int32_t count) {
  // A count of 0 or less leaves a null pointer and the loop does not run. The previous pointer is
  // overwritten, so the record must not own a copy when this is called.
  strip->vertices = count > 0 ? new D3DVERTEX[static_cast<std::size_t>(count)] : nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    const D3DVERTEX& v = vertices[i];
    strip->vertices[i] = {v.x, v.y, v.z, 0.0f, 0.0f, 1.0f, v.tu, v.tv};
  }
}

// The copy is made before the visual, so it exists even when the result is null and the caller has
// to free it.
host::UserVisual* create_strip_user_visual(StripVisual* strip, const D3DVERTEX* vertices, std::int32_t count) {
  copy_strip_vertices(strip, vertices, count);
  return host::create_user_visual(strip_visual_callback, strip);
}

bool strip_visual_callback(host::UserVisual*, void* strip, host::UserVisualEvent event, host::Device*,
                           host::Viewport* viewport, host::Frame*) {
  switch (event) {
    case host::USER_VISUAL_CAN_SEE: return true;  // never culled
    case host::USER_VISUAL_RENDER: return render_strip_visual(static_cast<StripVisual*>(strip), g_d3d_device, viewport);
  }
  return false;
}

bool render_strip_visual(StripVisual* strip, host::RasterDevice* device, host::Viewport* viewport) {
  device->set_viewport({viewport->get_x(), viewport->get_y(), viewport->get_width(), viewport->get_height()});
  device->set_clip_status({});  // extents from 2048 down and from 0 up: the drawing below widens them

  set_state(device, RenderState::ZEnable, strip->z_test != 0 ? 1u : 0u);
  // Without depth writes, a translucent strip does not hide things drawn behind it afterwards.
  set_state(device, RenderState::ZWriteEnable, 0u);
  set_state(device, RenderState::AlphaBlendEnable, 1u);
  set_state(device, RenderState::TexturePerspective, 1u);
  set_state(device, RenderState::SpecularEnable, 0u);
  set_state(device, RenderState::CullMode, host::CullMode::None);
  set_blend_mode(device, strip->blend);
  set_state(device, RenderState::TextureHandle, g_textures[strip->texture].handle);
  device->set_current_material(g_effect_slots[strip->effect_slot].elements[strip->element].material);

  device->draw_primitive(host::Primitive::TriangleStrip, strip->vertices, strip->vertex_count);

  // The strip was drawn past the retained-mode renderer, which has to be told which pixels
  // changed. The casts drop fractions, so an extent from 10.7 to 50.2 is marked as 10 to 50.
  const host::ClipStatus touched = device->clip_status();
  viewport->force_update(static_cast<int>(touched.x_min), static_cast<int>(touched.y_min),
                         static_cast<int>(touched.x_max), static_cast<int>(touched.y_max));
  set_state(device, RenderState::CullMode, host::CullMode::CounterClockwise);
  return true;
}

void free_strip_vertices(host::Object*, void* strip) {
  StripVisual* s = static_cast<StripVisual*>(strip);
  delete[] s->vertices;
  // Makes a repeated call harmless, as delete[] does nothing on null. The record itself is not
  // freed.
  s->vertices = nullptr;
}
