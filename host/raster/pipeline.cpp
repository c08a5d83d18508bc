#include "host/raster/pipeline.h"

#include <algorithm>

namespace host::raster_impl {
namespace {

BlendKind blend_kind(const DrawStates& s) {
  using F = BlendFactor;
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

bool same_colour(const ScreenVertex& a, const ScreenVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.sr == b.sr && a.sg == b.sg && a.sb == b.sb;
}

bool has_specular(const ScreenVertex& v) { return v.sr > 0 || v.sg > 0 || v.sb > 0; }

// Texture coordinates that are the same at every corner (the fade quad's are all 0).
bool same_texel(const ClipVertex* poly, int n) {
  for (int i = 1; i < n; ++i)
    if (poly[i].u != poly[0].u || poly[i].v != poly[0].v) return false;
  return true;
}

std::uint32_t factor(float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 256.0f) + 0.5f); }

// Textures up to this many texels are tinted whole rather than per pixel; a decal texture
// never is, since its transparent colour must be matched before tinting.
constexpr int PRETINT_TEXELS = 64 * 64;

}  // namespace

bool usable(const TextureView& t) {
  return t.texels && t.width > 0 && t.height > 0 && t.pitch % 2 == 0 && t.pitch / 2 >= t.width;
}

Pipeline::Pipeline(const Channels& channels, const DrawStates& states, const SpanTarget& target,
                   const ViewportRect& viewport, ClipStatus& clip)
    : texture_(states.texture),
      tex_mode_(tex_mode(states)),
      cull_(states.cull),
      perspective_(states.perspective),
      target_(target),
      viewport_(viewport),
      clip_(clip) {
  const ZMode z = !target.depth || !states.z_test ? ZMode::Off : states.z_write ? ZMode::TestWrite : ZMode::Test;
  const BlendKind b = blend_kind(states);
  for (Shade shade : {Shade::White, Shade::Flat, Shade::Gouraud})
    spans_[static_cast<int>(shade)] = select_span(z, tex_mode_, b, shade);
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
  ClipVertex poly[MAX_CLIPPED];
  const int n = clip_triangle(a, b, c, viewport_, poly);
  if (n == 0) return;

  ScreenVertex sv[MAX_CLIPPED];
  const float vx0 = static_cast<float>(viewport_.x), vx1 = static_cast<float>(viewport_.x + viewport_.width);
  const float vy0 = static_cast<float>(viewport_.y), vy1 = static_cast<float>(viewport_.y + viewport_.height);
  for (int i = 0; i < n; ++i) {
    const ClipVertex& p = poly[i];
    const float iw = 1.0f / p.w;
    const float q = perspective_ ? iw : 1.0f;
    sv[i] = {p.x * iw, p.y * iw, p.z * iw, q, p.u * q, p.v * q, p.r, p.g, p.b, p.a, p.sr, p.sg, p.sb};
    const float x = std::clamp(sv[i].x, vx0, vx1), y = std::clamp(sv[i].y, vy0, vy1);
    clip_.x_min = std::min(clip_.x_min, x);
    clip_.x_max = std::max(clip_.x_max, x);
    clip_.y_min = std::min(clip_.y_min, y);
    clip_.y_max = std::max(clip_.y_max, y);
    clip_.z_min = std::min(clip_.z_min, sv[i].z);
    clip_.z_max = std::max(clip_.z_max, sv[i].z);
  }

  float area = 0;
  for (int i = 1; i + 1 < n; ++i) area += signed_area2(sv[0], sv[i], sv[i + 1]);
  if ((cull_ == CullMode::CounterClockwise && area < 0) || (cull_ == CullMode::Clockwise && area > 0)) return;

  bool gouraud = has_specular(sv[0]);
  for (int i = 1; i < n && !gouraud; ++i) gouraud = !same_colour(sv[0], sv[i]);
  SpanFn span;
  if (texture_ && !gouraud && same_texel(poly, n)) {
    if (!use_texel(poly[0], sv[0])) return;  // a decal texture's transparent colour
    span = solid_span_;
  } else {
    Shade shade = Shade::Gouraud;
    use_colour(gouraud, sv[0], shade);
    span = spans_[static_cast<int>(shade)];
  }
  for (int i = 1; i + 1 < n; ++i) queue_triangle(sv[0], sv[i], sv[i + 1], span, gouraud, ctx_, target_);
}

// One texel over the whole triangle: drawn as that texel tinted by the flat colour.
bool Pipeline::use_texel(const ClipVertex& at, const ScreenVertex& v) {
  ctx_.texels = texture_->texels;
  ctx_.tex_pitch = texture_->pitch / 2;
  std::uint32_t texel;
  if (!sample_texture(ctx_, tex_mode_, at.u, at.v, texel)) return false;
  ctx_.red = factor(v.r);
  ctx_.green = factor(v.g);
  ctx_.blue = factor(v.b);
  ctx_.alpha = factor(v.a);
  ctx_.solid = tint(*ctx_.channels, texel, ctx_.red, ctx_.green, ctx_.blue);
  return true;
}

void Pipeline::use_colour(bool gouraud, const ScreenVertex& v, Shade& shade) {
  if (texture_) {
    ctx_.texels = texture_->texels;
    ctx_.tex_pitch = texture_->pitch / 2;
  }
  if (gouraud) return;
  ctx_.red = factor(v.r);
  ctx_.green = factor(v.g);
  ctx_.blue = factor(v.b);
  ctx_.alpha = factor(v.a);
  shade = ctx_.red == 256 && ctx_.green == 256 && ctx_.blue == 256 ? Shade::White : Shade::Flat;
  ctx_.solid = tint(*ctx_.channels, ctx_.channels->white, ctx_.red, ctx_.green, ctx_.blue);
  if (shade == Shade::White || !texture_ || texture_->decal || texture_->width * texture_->height > PRETINT_TEXELS) return;

  const std::uint32_t colour = ctx_.red | ctx_.green << 9 | ctx_.blue << 18;
  const int w = texture_->width, h = texture_->height;
  if (colour != tinted_colour_) {
    tinted_ = texture_copy(static_cast<std::size_t>(w) * h);  // the triangles waiting may read the last one
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        tinted_[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint16_t>(
            tint(*ctx_.channels, texture_->texels[static_cast<std::size_t>(y) * ctx_.tex_pitch + x], ctx_.red,
                 ctx_.green, ctx_.blue));
    tinted_colour_ = colour;
  }
  ctx_.texels = tinted_;
  ctx_.tex_pitch = w;
  shade = Shade::White;
}

}  // namespace host::raster_impl
