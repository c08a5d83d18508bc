/*
 * Reduces a draw call's states to a few span routines once, then turns each clip-space triangle
 * into queued jobs. Data runs from clipping, through the choice of one look for the whole polygon,
 * to projection and culling; a surviving polygon is queued as triangles sharing that look. The
 * flat colour and tinted texture worked out last are kept between triangles, so a run of faces in
 * one colour pays for them once. Projection also widens the caller's clip status, even for
 * polygons that are never queued.
 */
#include "host/raster/pipeline.h"

#include <algorithm>

namespace host::raster_impl {
namespace {

BlendKind blend_kind(const DrawStates& s) {
  using F = BlendFactor;
  // One and Zero leave the source pixel unchanged, so that pair counts as opaque even with
  // blending on.
  if (!s.blend || (s.src == F::One && s.dst == F::Zero)) return BlendKind::Opaque;
  if (s.src == F::SrcAlpha && s.dst == F::InvSrcAlpha) return BlendKind::Alpha;
  if (s.src == F::One && s.dst == F::One) return BlendKind::Add;
  if (s.src == F::Zero && s.dst == F::SrcColor) return BlendKind::Modulate;
  return BlendKind::Other;
}

TexMode tex_mode(const DrawStates& s) {
  if (!s.texture) return TexMode::None;
  const bool key = s.texture->decal;
  if (s.filter == TextureFilter::Linear) return key ? TexMode::LinearKey : TexMode::Linear;
  return key ? TexMode::NearestKey : TexMode::Nearest;
}

bool same_colour(const ClipVertex& a, const ClipVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.sr == b.sr && a.sg == b.sg && a.sb == b.sb;
}

bool has_specular(const ClipVertex& v) { return v.sr > 0 || v.sg > 0 || v.sb > 0; }

// Texture coordinates that are the same at every corner (the fade quad's are all 0).
bool same_texel(const ClipVertex* const* poly, int n) {
  for (int i = 1; i < n; ++i)
    if (poly[i]->u != poly[0]->u || poly[i]->v != poly[0]->v) return false;
  return true;
}

// Clamps before the cast, so a negative never reaches the unsigned conversion, then rounds to
// nearest: 127.5 gives 128 and 300 gives 256.
std::uint32_t factor(float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 256.0f) + 0.5f); }

// Textures up to this many texels are tinted whole rather than per pixel; a decal texture
// never is, since its transparent colour must be matched before tinting.
constexpr int PRETINT_TEXELS = 64 * 64;

}  // namespace

bool usable(const TextureView& t) {
  // Pitch is in bytes and is halved to texels later, so it must be even and cover a row: a width
  // of 64 needs at least 128.
  return t.texels && t.width > 0 && t.height > 0 && t.pitch % 2 == 0 && t.pitch / 2 >= t.width;
}

// Keeps references to the target, viewport and clip status and the texture's pointer, so all four
// must outlive the pipeline; the states are only read here.
Pipeline::Pipeline(const Channels& channels, const DrawStates& states, const SpanTarget& target,
                   const ViewportRect& viewport, ClipStatus& clip)
    : texture_(states.texture),
      tex_mode_(tex_mode(states)),
      cull_(states.cull),
      perspective_(states.perspective),
      target_(target),
      viewport_(viewport),
      clip_(clip),
      call_(next_draw_call()) {
  use_target(target);
  // Depth is written only together with the test: z_write without z_test gives Off, as does a
  // target with no z-buffer.
  const ZMode z = !target.depth || !states.z_test ? ZMode::Off : states.z_write ? ZMode::TestWrite : ZMode::Test;
  const BlendKind b = blend_kind(states);
  for (Shade shade : {Shade::White, Shade::Flat, Shade::Gouraud})
    spans_[static_cast<int>(shade)] = select_span(z, tex_mode_, b, shade);
  // Untextured, because choose_look has already put the tinted texel in look.solid.
  solid_span_ = select_span(z, TexMode::None, b, Shade::Flat);
  ctx_.channels = &channels;
  ctx_.src_factor = states.src;
  ctx_.dst_factor = states.dst;
  if (states.texture) {
    ctx_.texels = states.texture->texels;
    ctx_.tex_width = states.texture->width;
    ctx_.tex_height = states.texture->height;
    ctx_.tex_pitch = states.texture->pitch / 2;
    ctx_.key = states.texture->transparent;
  }
}

void Pipeline::draw(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
  ClipVertex cut[MAX_CLIPPED];
  const ClipVertex* poly[MAX_CLIPPED];
  const int n = clip_triangle(a, b, c, viewport_, cut, poly);
  if (n == 0) return;
  TriangleLook look;
  if (!choose_look(poly, n, look)) {  // nothing shows, but the clip status still counts it
    Corner corners[MAX_CLIPPED];
    project(poly, n, corners);
    return;
  }

  if (n == 3) {  // most triangles: set up in the queue's room
    TriangleJob& job = triangle_room(target_, call_, ctx_);
    if (!project(poly, n, job.corners)) return;
    dress(job, look, poly[0], poly[1], poly[2]);
    queue_triangle();
    return;
  }
  Corner corners[MAX_CLIPPED];
  if (!project(poly, n, corners)) return;
  // A fan from corner 0 covers the convex polygon: five corners give 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < n; ++i) {
    TriangleJob& job = triangle_room(target_, call_, ctx_);
    job.corners[0] = corners[0];
    job.corners[1] = corners[i];
    job.corners[2] = corners[i + 1];
    dress(job, look, poly[0], poly[i], poly[i + 1]);
    queue_triangle();
  }
}

bool Pipeline::project(const ClipVertex* const* poly, int n, Corner* corners) {
  const float vx0 = static_cast<float>(viewport_.x), vx1 = static_cast<float>(viewport_.x + viewport_.width);
  const float vy0 = static_cast<float>(viewport_.y), vy1 = static_cast<float>(viewport_.y + viewport_.height);
  ClipStatus extents = clip_;  // kept in registers, not read back through the reference for every corner
  for (int i = 0; i < n; ++i) {
    const ClipVertex& p = *poly[i];
    const float iw = 1.0f / p.w;
    // With perspective, u/w, v/w and 1/w are what vary linearly over the screen; a q of 1 makes u
    // and v themselves do so.
    const float q = perspective_ ? iw : 1.0f;
    corners[i] = {p.x * iw, p.y * iw, p.z * iw, q, p.u * q, p.v * q};
    const float x = std::clamp(corners[i].x, vx0, vx1), y = std::clamp(corners[i].y, vy0, vy1);
    extents.x_min = std::min(extents.x_min, x);
    extents.x_max = std::max(extents.x_max, x);
    extents.y_min = std::min(extents.y_min, y);
    extents.y_max = std::max(extents.y_max, y);
    extents.z_min = std::min(extents.z_min, corners[i].z);
    extents.z_max = std::max(extents.z_max, corners[i].z);
  }
  // Stored before the culling test, so culled polygons count in the extents too.
  clip_ = extents;

  // The fan's areas add up to the whole polygon's, so it is kept or culled as one piece. Positive
  // is clockwise on screen, and a zero area is not culled here.
  float area = 0;
  for (int i = 1; i + 1 < n; ++i) area += signed_area2(corners[0], corners[i], corners[i + 1]);
  return !((cull_ == CullMode::CounterClockwise && area < 0) || (cull_ == CullMode::Clockwise && area > 0));
}

void Pipeline::dress(TriangleJob& job, const TriangleLook& look, const ClipVertex* a, const ClipVertex* b,
                     const ClipVertex* c) const {
  job.look = look;
  if (!look.gouraud) return;
  CornerColour* colours = corner_colours();
  for (const ClipVertex* v : {a, b, c}) *colours++ = {v->r, v->g, v->b, v->a, v->sr, v->sg, v->sb};
}

bool Pipeline::choose_look(const ClipVertex* const* poly, int n, TriangleLook& look) {
  // Checking corner 0 for specular is enough: if only another corner has some, same_colour finds
  // the difference.
  look.gouraud = has_specular(*poly[0]);
  for (int i = 1; i < n && !look.gouraud; ++i) look.gouraud = !same_colour(*poly[0], *poly[i]);
  look.texels = ctx_.texels;
  look.tex_pitch = ctx_.tex_pitch;
  look.red = look.green = look.blue = look.alpha = look.solid = 0;  // unused by Gouraud spans
  if (look.gouraud) {
    look.span = spans_[static_cast<int>(Shade::Gouraud)];
    return true;
  }
  const ClipVertex& v = *poly[0];
  look.red = static_cast<std::uint16_t>(factor(v.r));
  look.green = static_cast<std::uint16_t>(factor(v.g));
  look.blue = static_cast<std::uint16_t>(factor(v.b));
  look.alpha = static_cast<std::uint16_t>(factor(v.a));
  if (texture_ && same_texel(poly, n)) {  // one texel over the whole triangle: that texel tinted
    std::uint32_t texel;
    if (!sample_texture(ctx_, tex_mode_, v.u, v.v, texel)) return false;  // a decal texture's transparent colour
    look.solid = static_cast<std::uint16_t>(tint(*ctx_.channels, texel, look.red, look.green, look.blue));
    look.span = solid_span_;
    return true;
  }
  const bool white = look.red == 256 && look.green == 256 && look.blue == 256;
  // Nine bits a channel, since a factor can be 256: red 256, green 128 and blue 0 pack to 65792.
  // The result stays within 27 bits, so it can never equal the ~0u that marks an empty cache.
  const std::uint32_t colour = look.red | static_cast<std::uint32_t>(look.green) << 9 | static_cast<std::uint32_t>(look.blue) << 18;
  if (colour != solid_colour_) {  // runs of faces share their colour
    solid_ = static_cast<std::uint16_t>(tint(*ctx_.channels, ctx_.channels->white, look.red, look.green, look.blue));
    solid_colour_ = colour;
  }
  look.solid = solid_;
  look.span = spans_[static_cast<int>(white ? Shade::White : Shade::Flat)];
  if (white || !texture_ || texture_->decal || texture_->width * texture_->height > PRETINT_TEXELS) return true;

  const int w = texture_->width, h = texture_->height;
  // Only the last colour's copy is kept, so faces alternating between two colours tint the texture
  // again each time.
  if (colour != tinted_colour_) {
    tinted_ = texture_copy(static_cast<std::size_t>(w) * h);  // the triangles waiting may read the last one
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        tinted_[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint16_t>(tint(
            *ctx_.channels, texture_->texels[static_cast<std::size_t>(y) * ctx_.tex_pitch + x], look.red, look.green,
            look.blue));
    tinted_colour_ = colour;
  }
  look.texels = tinted_;
  // The copy is packed without row padding, so its pitch is the width and not the texture's own.
  look.tex_pitch = w;
  // The colour is already in the texels; a Flat span would multiply by it twice.
  look.span = spans_[static_cast<int>(Shade::White)];
  return true;
}

}  // namespace host::raster_impl
