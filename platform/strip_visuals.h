// The battle effects' strips: a textured triangle strip hung in a frame as a user visual and
// drawn through the 3D device inside the scene render, in the frame's own space, with its
// element's material, its texture, its blend and its depth test.
#pragma once

#include <cstdint>

#include "platform/d3d_types.h"

// How a strip or a HUD quad is laid over the picture.
enum BlendMode : std::int32_t {
  BLEND_ALPHA = 0,     // source alpha, inverse source alpha: ordinary transparency
  BLEND_ADD = 1,       // one, one: additive glow
  BLEND_MODULATE = 2,  // zero, source colour: darkens the picture by the texture's colour
};

struct StripVisual {
  D3DVERTEX* vertices;         // the strip's own copy, freed when its frame is destroyed
  std::int32_t vertex_count;
  std::int32_t effect_slot;    // g_effect_slots row of the effect that owns the element
  std::int32_t element;        // the element whose material the strip is drawn with
  std::int32_t texture;        // g_textures row
  std::uint8_t z_test;         // 0: drawn over everything; else depth-tested (never written)
  std::int32_t blend;          // a BlendMode
};

// Sets the source and destination blend of `blend`; any other value leaves them as they are.
void set_blend_mode(host::RasterDevice* device, std::int32_t blend);

// Fills the record, copies the template and hangs the strip in `frame`, whose destruction frees
// the copy. False (nothing hung, no copy kept) when the user visual cannot be made.
bool add_strip_visual(host::Frame* frame, StripVisual* strip, std::int32_t effect_slot, std::int32_t element,
                      const D3DVERTEX* vertices, std::int32_t count, std::int32_t texture, std::int32_t blend,
                      std::uint8_t z_test);
// A new copy of `count` vertices: positions and texture coordinates of the template, normals (0, 0, 1).
void copy_strip_vertices(StripVisual* strip, const D3DVERTEX* vertices, std::int32_t count);
host::UserVisual* create_strip_user_visual(StripVisual* strip, const D3DVERTEX* vertices, std::int32_t count);
// CAN_SEE: always; RENDER: render_strip_visual on g_d3d_device.
bool strip_visual_callback(host::UserVisual* visual, void* strip, host::UserVisualEvent event, host::Device* device,
                           host::Viewport* viewport, host::Frame* frame);
// Draws the strip with the frame's transform already current and marks the screen rectangle it
// touched on the viewport; leaves its states set, but culling back on.
bool render_strip_visual(StripVisual* strip, host::RasterDevice* device, host::Viewport* viewport);
void free_strip_vertices(host::Object* frame, void* strip);  // the frame's destroy callback; clears the pointer
