// One horizontal run of pixels of a triangle: depth test, texel fetch, colour, blend and
// write, specialised at compile time for each combination of states, so the per-pixel
// loop carries no state tests and no calls.
#pragma once

#include <cstdint>

#include "host/raster/channels.h"

namespace host::raster_impl {

enum class ZMode { Off, Test, TestWrite };
enum class TexMode { None, Nearest, NearestKey, Linear, LinearKey };
enum class BlendKind { Opaque, Alpha, Add, Modulate, Other };
// White: texels (or white) as they are; Flat: times one colour; Gouraud: colour and
// specular interpolated per pixel.
enum class Shade { White, Flat, Gouraud };

// Everything constant over one triangle.
struct SpanContext {
  const Channels* channels;
  const std::uint16_t* texels;  // texture rows, tex_pitch texels apart
  int tex_width, tex_height, tex_pitch;
  std::uint16_t key;
  BlendFactor src_factor, dst_factor;  // BlendKind::Other only
  bool affine;                          // 1/w constant: texture steps linearly over the span
  std::uint32_t red, green, blue, alpha;  // flat colour factors, 0..256
  std::uint32_t solid;                    // untextured White and Flat spans: the source pixel
  // per-pixel steps along x
  float dz, dq, duq, dvq;
  float dr, dg, db, da, dsr, dsg, dsb;
};

// Values at the centre of the span's first pixel: depth 0..1, 1/w (or 1), u/w, v/w, and
// colour and specular factors 0..256 (Gouraud spans only).
struct SpanStart {
  float z, q, uq, vq;
  float r, g, b, a, sr, sg, sb;
};

using SpanFn = void (*)(const SpanContext& c, const SpanStart& s, int count, std::uint16_t* pixels,
                        std::uint16_t* depth);

SpanFn select_span(ZMode z, TexMode t, BlendKind b, Shade shade);

// A texel times a colour (factors 0..256), rounded to nearest; the spans use the same.
std::uint32_t tint(const Channels& ch, std::uint32_t t, std::uint32_t r, std::uint32_t g, std::uint32_t b);

// The texture at (u, v) as a span of that mode samples it; false where a decal texture shows
// its transparent colour. `c` holds the texture's fields.
bool sample_texture(const SpanContext& c, TexMode t, float u, float v, std::uint32_t& out);

}  // namespace host::raster_impl
