// One game frame through the software device, at the three sizes the game runs at: a
// 3 000-triangle textured room, four 600-triangle characters with flattened shadow copies,
// thirty additive effect strips heaped in the middle of the view (fifteen four-part spark
// quads of half-size 0.4 and fifteen smoke quads of half-size 1, about 1.3 screens of
// overdraw), and the twenty HUD quads with the full-screen fade. Each part also runs alone,
// to show where the time goes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "host/raster/raster.h"
#include "platform/geometry.h"

namespace {

using host::MeshFace;
using host::RenderState;

// Texels lie row by row with no padding, size × size of them, so a row is size * 2 bytes; the
// scene's texture resolver derives its pitch from that.
struct Texture {
  std::vector<std::uint16_t> texels;
  int size;
};

// A texture of checks in two colours (5-6-5).
Texture checks(int size, std::uint16_t a, std::uint16_t b) {
  // The size is widened before the multiplication so that the product is computed as size_t rather
  // than int.
  Texture t{std::vector<std::uint16_t>(static_cast<std::size_t>(size) * size), size};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t.texels[static_cast<std::size_t>(y) * size + x] = ((x / 8 + y / 8) % 2) ? a : b;
  return t;
}

// Numbering starts at 1 because the shadow faces use handle 0 for no texture, which the scene's
// resolver does not find.
enum : host::TextureHandle { TEX_ROOM = 1, TEX_CHARACTER, TEX_GLOW, TEX_HUD };

// The normal is fixed at (0, 0, 1), so the room and the character carry the same normal at all
// their corners, whatever way the surface turns.
host::Vertex vertex(float x, float y, float z, float u, float v) { return {x, y, z, 0, 0, 1, u, v}; }

// A grid of n × n quads spanning corners o, o + a, o + b, wound so it faces the room's inside.
void add_panel(std::vector<MeshFace>& out, host::Vertex o, host::Vertex a, host::Vertex b, int n, bool flip) {
  // Here a and b are edge vectors, not points, and their texture coordinates are ignored. The
  // coordinates run from 0 to 4 across the panel: with n = 16 a quad covers a quarter of the
  // 64-texel picture, 16 texels or two checks.
  auto at = [&](int i, int j) {
    const float s = static_cast<float>(i) / n, t = static_cast<float>(j) / n;
    return vertex(o.x + a.x * s + b.x * t, o.y + a.y * s + b.y * t, o.z + a.z * s + b.z * t, s * 4, t * 4);
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      host::Vertex p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      // Swapping the two middle corners reverses the winding of both triangles at once; p00 and
      // p11 stay where they are.
      if (flip) std::swap(p10, p01);
      out.push_back({{p00, p10, p01}, 1, 1, 1, 1, TEX_ROOM});
      out.push_back({{p10, p11, p01}, 1, 1, 1, 1, TEX_ROOM});
    }
}

// Six 16 × 16 panels: 3 072 triangles; the camera stands inside.
std::vector<MeshFace> make_room() {
  std::vector<MeshFace> room;
  const float w = 10, h = 6, d = 10;
  add_panel(room, vertex(-w, 0, -d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, 0, 2 * d, 0, 0), 16, true);   // floor
  add_panel(room, vertex(-w, h, -d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, 0, 2 * d, 0, 0), 16, false);  // ceiling
  add_panel(room, vertex(-w, 0, d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, h, 0, 0, 0), 16, true);        // back
  add_panel(room, vertex(-w, 0, -d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, h, 0, 0, 0), 16, true);       // front
  add_panel(room, vertex(-w, 0, -d, 0, 0), vertex(0, 0, 2 * d, 0, 0), vertex(0, h, 0, 0, 0), 16, true);       // left
  add_panel(room, vertex(w, 0, -d, 0, 0), vertex(0, 0, 2 * d, 0, 0), vertex(0, h, 0, 0, 0), 16, false);       // right
  return room;
}

// A closed 600-triangle body 2 units tall round the y axis: 20 sides × 15 rings.
std::vector<MeshFace> make_character() {
  std::vector<MeshFace> body;
  const int sides = 20, rings = 15;
  // The radius swells from 0.25 at both ends to about 0.45 at mid-height. At i = sides the angle
  // has gone full circle, so the last column meets the first while u reaches 1 instead of falling
  // back to 0.
  auto at = [&](int i, int j) {
    const float a = 6.2831853f * static_cast<float>(i) / sides, y = 2.0f * static_cast<float>(j) / rings;
    const float r = 0.25f + 0.2f * std::sin(3.14159265f * static_cast<float>(j) / rings);
    return vertex(r * std::cos(a), y, r * std::sin(a), static_cast<float>(i) / sides, static_cast<float>(j) / rings);
  };
  for (int i = 0; i < sides; ++i)
    for (int j = 0; j < rings; ++j) {
      const host::Vertex p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      body.push_back({{p00, p01, p10}, 1, 1, 1, 1, TEX_CHARACTER});
      body.push_back({{p10, p01, p11}, 1, 1, 1, 1, TEX_CHARACTER});
    }
  return body;
}

// Writes all sixteen elements, so callers may reuse one matrix without clearing it. The offset
// sits in the last row, as row vectors need it. An sy of 0 drops the model's own height and puts
// its points at height y.
void translation(host::Matrix4& m, float x, float y, float z, float sy = 1) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
  m[1][1] = sy;
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
}

// The device keeps a pointer into pixels and the resolver captures this, so a Scene must stay
// where it was built and pixels must not be resized. Building it is the costly setup; the draw
// methods then only set state and submit geometry.
struct Scene {
  int width, height;
  std::vector<std::uint16_t> pixels;
  host::RasterDevice dev;
  std::map<host::TextureHandle, Texture> textures;
  std::vector<MeshFace> room = make_room(), character = make_character();
  std::vector<host::Vertex> spark, smoke;
  host::MaterialHandle glow = 0;
  host::TLVertex hud[20][4];

  Scene(int w, int h, host::TextureFilter filter) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {
    dev.set_render_target({pixels.data(), w * 2, w, h, host::LAYOUT_565}, true);
    textures[TEX_ROOM] = checks(64, 0x8410, 0x4208);
    textures[TEX_CHARACTER] = checks(32, 0xC618, 0x6B4D);
    textures[TEX_GLOW] = checks(32, 0x39E7, 0x18E3);
    textures[TEX_HUD] = checks(64, 0xFFE0, 0x07FF);
    // The view points straight into the stored texels, without a copy, so the textures must stay
    // unchanged while the device may read them.
    dev.set_texture_resolver([this](host::TextureHandle t, host::TextureView& v) {
      const auto it = textures.find(t);
      if (it == textures.end()) return false;
      v = {it->second.texels.data(), it->second.size * 2, it->second.size, it->second.size, false, 0};
      return true;
    });
    dev.set_render_state(RenderState::TextureFilter, static_cast<std::uint32_t>(filter));
    host::Matrix4 m;
    host::perspective_from_field(0.5f, w, h, 1.0f, 100.0f, m);
    dev.set_transform(host::TransformKind::Projection, m);
    // A world point is moved by (0, -2, 8), so the room's z range of -10 to 10 becomes -2 to 18 in
    // view space: part of it lies behind the camera and has to be clipped.
    translation(m, 0, -2, 8);  // the camera at (0, 2, -8) looking along +z
    dev.set_transform(host::TransformKind::View, m);
    for (const D3DVERTEX& v : g_mirror_quad_half_040) spark.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.tu, v.tv});
    for (const D3DVERTEX& v : g_quad_half_100) smoke.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.tu, v.tv});
    glow = dev.create_material({0.8f, 0.6f, 0.4f, 1});
    // HUD quads at the sizes of the game's layout, scaled from 320 × 240; the last is the fade.
    const float sx = w / 320.0f, sy = h / 240.0f;
    // Four quads to a row, five rows. At 640 × 480 both scales are 2, so k = 5 lands in column 1,
    // row 1 and spans 160 to 300 across and 80 to 128 down.
    for (int k = 0; k < 20; ++k) {
      float x0 = (k % 4) * 80.0f * sx, y0 = (k / 4) * 40.0f * sy, x1 = x0 + 70 * sx, y1 = y0 + 24 * sy;
      // The comma operators keep all the assignments under the if; split into statements without
      // braces, they would stretch the other quads too.
      if (k == 19) x0 = y0 = 0, x1 = static_cast<float>(w), y1 = static_cast<float>(h);
      const std::uint32_t c = k == 19 ? 0xC0C0C0C0 : 0xFFFFFFFF;
      // The HUD's texture coordinates stay inside its picture; the fade's are all 0.
      const float t0 = k == 19 ? 0.0f : 0.02f, t1 = k == 19 ? 0.0f : 0.98f;
      // Corners go top left, top right, bottom left, bottom right, the order a four-vertex
      // triangle strip needs to fill a rectangle.
      hud[k][0] = {x0, y0, 0.9f, 1, c, 0, t0, t0};
      hud[k][1] = {x1, y0, 0.9f, 1, c, 0, t1, t0};
      hud[k][2] = {x0, y1, 0.9f, 1, c, 0, t0, t1};
      hud[k][3] = {x1, y1, 0.9f, 1, c, 0, t1, t1};
    }
  }

  void clear() {
    dev.clear_target(0);
    dev.clear_zbuffer();
  }

  void draw_room() {
    host::Matrix4 m;
    // The identity has to be set again because the previous frame's effects leave their last
    // offset in the world transform.
    translation(m, 0, 0, 0);
    dev.set_transform(host::TransformKind::World, m);
    dev.draw_faces(room.data(), static_cast<int>(room.size()));
  }

  void draw_characters() {
    host::Matrix4 m;
    // The copy is made on each call, so its cost is part of the measured time.
    std::vector<MeshFace> shadow = character;
    for (MeshFace& f : shadow) f = {{f.corners[0], f.corners[1], f.corners[2]}, 0, 0, 0, 0.5f, 0};
    for (int k = 0; k < 4; ++k) {
      // The bodies stand at x = -3, -1, 1 and 3, with z alternating between 2 and 3.
      const float x = -3.0f + 2.0f * k, z = 2.0f + (k % 2);
      translation(m, x, 0, z);
      dev.set_transform(host::TransformKind::World, m);
      dev.draw_faces(character.data(), static_cast<int>(character.size()));
      // The height of 0.02 lifts the shadow off the floor plane at y = 0; at equal depth the two
      // would contend for the same pixels.
      translation(m, x + 0.3f, 0.02f, z, 0);  // flattened onto the floor
      dev.set_transform(host::TransformKind::World, m);
      dev.draw_faces(shadow.data(), static_cast<int>(shadow.size()));
    }
  }

  void draw_effects() {
    dev.set_render_state(RenderState::ZEnable, 1);
    // Depth is tested but not written, so room and characters can hide a strip while overlapping
    // strips do not hide one another and all add up.
    dev.set_render_state(RenderState::ZWriteEnable, 0);
    dev.set_render_state(RenderState::AlphaBlendEnable, 1);
    dev.set_render_state(RenderState::TexturePerspective, 1);
    dev.set_render_state(RenderState::SpecularEnable, 0);
    dev.set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::None));
    dev.set_render_state(RenderState::SrcBlend, static_cast<std::uint32_t>(host::BlendFactor::One));
    dev.set_render_state(RenderState::DestBlend, static_cast<std::uint32_t>(host::BlendFactor::One));
    dev.set_render_state(RenderState::TextureHandle, TEX_GLOW);
    dev.set_current_material(glow);
    host::Matrix4 m;
    // Even k draws smoke and odd k spark. The heap drifts from x = -1.5, z = 1 at k = 0 to x =
    // 1.4, z = 3.9 at k = 29.
    for (int k = 0; k < 30; ++k) {
      translation(m, -1.5f + 0.1f * static_cast<float>(k), 1.0f + 0.05f * static_cast<float>(k % 7), 1.0f + 0.1f * k);
      dev.set_transform(host::TransformKind::World, m);
      const std::vector<host::Vertex>& strip = k % 2 ? spark : smoke;
      dev.draw_primitive(host::Primitive::TriangleStrip, strip.data(), static_cast<int>(strip.size()));
    }
    // Culling is switched back on here because it was turned off above for the flat strips.
    dev.set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::CounterClockwise));
  }

  void draw_hud() {
    dev.set_render_state(RenderState::ZEnable, 0);
    dev.set_render_state(RenderState::AlphaBlendEnable, 1);
    dev.set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::None));
    for (int k = 0; k < 20; ++k) {
      // The fade must come last: Zero and SrcColor multiply what is already drawn by the source
      // colour and add nothing, so it darkens the scene and the other nineteen quads, which are
      // added with One and One.
      const bool fade = k == 19;
      dev.set_render_state(RenderState::SrcBlend,
                           static_cast<std::uint32_t>(fade ? host::BlendFactor::Zero : host::BlendFactor::One));
      dev.set_render_state(RenderState::DestBlend,
                           static_cast<std::uint32_t>(fade ? host::BlendFactor::SrcColor : host::BlendFactor::One));
      dev.set_render_state(RenderState::TextureHandle, fade ? TEX_ROOM : TEX_HUD);
      dev.draw_primitive(host::Primitive::TriangleStrip, hud[k], 4);
    }
  }

  // Solid geometry goes first so that the effects find its depths to test against; the HUD follows
  // in a scene of its own, without a depth test, and covers everything.
  void frame() {
    clear();
    dev.begin_scene();
    draw_room();
    draw_characters();
    draw_effects();
    dev.end_scene();
    dev.begin_scene();
    draw_hud();
    dev.end_scene();
  }
};

enum Part { WHOLE_FRAME, ROOM, CHARACTERS, EFFECTS, HUD };

// The scene is built before the loop, so textures, meshes and device setup stay out of the timing.
void run(benchmark::State& state, Part part, host::TextureFilter filter) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), filter);
  for (auto _ : state) {
    switch (part) {
      case WHOLE_FRAME: scene.frame(); break;
      // Among the single parts this one alone clears; the parts below draw over what the previous
      // iteration left, and their times hold no clearing cost.
      case ROOM: scene.clear(); scene.dev.begin_scene(); scene.draw_room(); scene.dev.end_scene(); break;
      case CHARACTERS: scene.dev.begin_scene(); scene.draw_characters(); scene.dev.end_scene(); break;
      case EFFECTS: scene.dev.begin_scene(); scene.draw_effects(); scene.dev.end_scene(); break;
      case HUD: scene.dev.begin_scene(); scene.draw_hud(); scene.dev.end_scene(); break;
    }
    benchmark::DoNotOptimize(scene.pixels.data());
  }
  // As a rate, the iteration count is divided by the elapsed time, which UseRealTime makes
  // wall-clock time; one iteration of the whole-frame runs is one frame.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void sizes(benchmark::internal::Benchmark* b) {
  // The pairs arrive in run as range(0) for the width and range(1) for the height.
  b->Args({320, 240})->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The parts below use nearest filtering, so their times compare with this run and not with the
// linear one.
BENCHMARK_CAPTURE(run, frame_nearest, WHOLE_FRAME, host::TextureFilter::Nearest)->Apply(sizes);
BENCHMARK_CAPTURE(run, frame_linear, WHOLE_FRAME, host::TextureFilter::Linear)->Apply(sizes);
BENCHMARK_CAPTURE(run, room_with_clear, ROOM, host::TextureFilter::Nearest)->Apply(sizes);
BENCHMARK_CAPTURE(run, characters_and_shadows, CHARACTERS, host::TextureFilter::Nearest)->Apply(sizes);
BENCHMARK_CAPTURE(run, thirty_effects, EFFECTS, host::TextureFilter::Nearest)->Apply(sizes);
BENCHMARK_CAPTURE(run, hud_quads, HUD, host::TextureFilter::Nearest)->Apply(sizes);

}  // namespace
