// One full game frame through the game's own devices and the scene render, at the game's
// three sizes: a 3 000-triangle textured room, four 600-triangle characters each with its
// flattened shadow copy, thirty additive effect strips heaped in the middle of the view (the
// effect builders' quads of half-size 0.4 to 1.0), then the twenty HUD quads over it, the
// last the full-screen fade at half level. The 3D render and the HUD also run alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/effects.h"
#include "game/options.h"
#include "platform/devices.h"
#include "platform/geometry.h"
#include "platform/pictures.h"
#include "platform/scene_frames.h"
#include "platform/strip_visuals.h"

namespace {

// EFFECT_SLOT is the index in g_effect_slots that make_effects fills and the destructor destroys,
// so both must use the same one. Quad HUD_COUNT - 1 is the fade; the other nineteen are ordinary
// HUD pictures.
constexpr int EFFECT_SLOT = 40, STRIP_COUNT = 30, HUD_COUNT = 20;
enum : int { TEXTURE_GLOW = 1, TEXTURE_HUD = 2, TEXTURE_SHADOW = 3 };

// Checks are 8 texels wide, and texel (0, 0) gets `b`, since (0 / 8 + 0 / 8) % 2 is 0. The fade
// quad depends on that corner.
std::vector<std::uint16_t> checks(int size, std::uint16_t a, std::uint16_t b) {
  std::vector<std::uint16_t> t(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t[static_cast<std::size_t>(y) * size + x] = ((x / 8 + y / 8) % 2) ? a : b;
  return t;
}

// An object file's mesh of quads, each split into two triangles by the reader.
class MeshText {
 public:
  void quad(const D3DVERTEX& a, const D3DVERTEX& b, const D3DVERTEX& c, const D3DVERTEX& d) {
    // Corners are stored per quad, never shared, so quad q owns vertices 4q to 4q + 3. file()
    // builds its face list on that rule, without any index table.
    for (const D3DVERTEX* v : {&a, &b, &c, &d}) vertices_.push_back(*v);
  }
  // The whole file, with one material: face colour `face` (RGBA), emissive white, and a texture.
  std::string file(const char* face, const char* texture) const {
    std::ostringstream x;
    const std::size_t n = vertices_.size();
    x << "xof 0302txt 0032\nMesh M {\n " << n << ";\n";
    // In this text format a comma separates list items and a semicolon closes the list, so the
    // last item of each list needs a different ending.
    for (std::size_t i = 0; i < n; ++i)
      x << " " << vertices_[i].x << ";" << vertices_[i].y << ";" << vertices_[i].z << ";" << (i + 1 < n ? "," : ";") << "\n";
    x << " " << n / 4 << ";\n";
    for (std::size_t q = 0; q < n / 4; ++q)
      x << " 4;" << 4 * q << "," << 4 * q + 1 << "," << 4 * q + 2 << "," << 4 * q + 3 << ";" << (q + 1 < n / 4 ? "," : ";")
        << "\n";
    x << " MeshTextureCoords {\n  " << n << ";\n";
    for (std::size_t i = 0; i < n; ++i) x << "  " << vertices_[i].tu << ";" << vertices_[i].tv << ";" << (i + 1 < n ? "," : ";") << "\n";
    x << " }\n MeshMaterialList {\n  1;\n  " << n / 4 << ";\n";
    // One material index per face, all 0, because the list above declares a single material.
    for (std::size_t q = 0; q < n / 4; ++q) x << "  0" << (q + 1 < n / 4 ? "," : ";;") << "\n";
    x << "  Material {\n   " << face << ";;\n   0.0;\n   0.0;0.0;0.0;;\n   1.0;1.0;1.0;;\n";
    // Without a texture name the mesh is drawn in its face colour alone, as the shadow copies are.
    if (texture != nullptr) x << "   TextureFilename { \"" << texture << "\"; }\n";
    x << "  }\n }\n}\n";
    return x.str();
  }

 private:
  std::vector<D3DVERTEX> vertices_;
};

// The normal is a fixed placeholder: MeshText writes only positions and texture coordinates to the
// file.
D3DVERTEX vertex(float x, float y, float z, float u, float v) { return {x, y, z, 0, 0, 1, u, v}; }

// Six walls of 16 × 16 quads round the camera (3 072 triangles), facing inwards.
MeshText room() {
  MeshText m;
  // `o` is a corner point, while `a` and `b` are edge vectors from it, held in vertices for
  // convenience. For the floor, at(8, 8) is (-10 + 20 × 0.5, 0, -10 + 20 × 0.5), the origin, with
  // texture coordinates (2, 2): the picture repeats four times along each edge.
  auto panel = [&](D3DVERTEX o, D3DVERTEX a, D3DVERTEX b, bool flip) {
    auto at = [&](int i, int j) {
      const float s = i / 16.0f, t = j / 16.0f;
      return vertex(o.x + a.x * s + b.x * t, o.y + a.y * s + b.y * t, o.z + a.z * s + b.z * t, s * 4, t * 4);
    };
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 16; ++j) {
        // Flipping swaps the order of the corners and so the side the quad faces. Opposite walls
        // share the same edge vectors, so one of each pair has to be flipped for both to face the
        // camera.
        if (flip) m.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        else m.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
      }
  };
  // w and d are half extents and h is the full height. The camera's place, (0, 2, -8), must stay
  // inside them.
  const float w = 10, h = 6, d = 10;
  panel(vertex(-w, 0, -d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, 0, 2 * d, 0, 0), true);   // floor
  panel(vertex(-w, h, -d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, 0, 2 * d, 0, 0), false);  // ceiling
  panel(vertex(-w, 0, d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, h, 0, 0, 0), true);        // back
  panel(vertex(-w, 0, -d, 0, 0), vertex(2 * w, 0, 0, 0, 0), vertex(0, h, 0, 0, 0), false);      // front
  panel(vertex(-w, 0, -d, 0, 0), vertex(0, 0, 2 * d, 0, 0), vertex(0, h, 0, 0, 0), true);       // left
  panel(vertex(w, 0, -d, 0, 0), vertex(0, 0, 2 * d, 0, 0), vertex(0, h, 0, 0, 0), false);       // right
  return m;
}

// A closed body two units tall round the y axis: 20 sides × 15 rings, 600 triangles.
MeshText body() {
  MeshText m;
  auto at = [](int i, int j) {
    // The radius swells from 0.25 at both ends to about 0.45 at mid height. Side 20 falls back on
    // side 0 but has u = 1 instead of 0, so the texture runs once round without a backward jump at
    // the seam.
    const float a = 6.2831853f * i / 20, y = 2.0f * j / 15;
    const float r = 0.25f + 0.2f * std::sin(3.14159265f * j / 15);
    return vertex(r * std::cos(a), y, r * std::sin(a), i / 20.0f, j / 15.0f);
  };
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 15; ++j) m.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  return m;
}

host::Surface* texture_surface(int size, std::uint16_t a, std::uint16_t b) {
  host::Surface* s = host::create_surface(size, size, host::FORMAT_565, host::SurfaceKind::TEXTURE);
  const host::SurfacePixels p = host::surface_pixels(s);
  const std::vector<std::uint16_t> texels = checks(size, a, b);
  // Written through row(), so nothing here assumes that the surface's rows lie end to end in
  // memory.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) p.row(y)[x] = texels[static_cast<std::size_t>(y) * size + x];
  return s;
}

host::MeshBuilder* load_mesh(const std::string& text) {
  host::MeshBuilder* mesh = host::create_mesh_builder();
  std::string error;
  // A mesh that cannot be read stops the run with the reader's message, rather than letting a
  // scene with a piece missing be timed.
  if (!mesh->load_memory(text.data(), text.size(), &error)) throw std::runtime_error(error);
  return mesh;
}

host::Frame* hang(host::MeshBuilder* mesh, host::Vector at, float y_scale = 1) {
  host::Frame* f = host::create_frame(g_stage_frame);
  // The replacing scale comes first because it overwrites the frame's whole transform; after
  // set_position it would throw the position away. A y_scale of 0 flattens the mesh into its own
  // ground plane.
  f->add_scale(host::COMBINE_REPLACE, 1, y_scale, 1);
  f->set_position(g_scene_frame, at);
  f->add_visual(mesh);
  // The stage frame keeps its child alive, so the returned pointer is borrowed and must not be
  // released again by the caller.
  f->release();
  return f;
}

class GameFrame {
 public:
  GameFrame(int width, int height, std::int32_t texture_type) {
    g_screen_width = width;
    g_screen_height = height;
    g_texture_type = texture_type;
    reset_device_globals();
    g_back_buffer = host::create_surface(width, height, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
    check_pixel_format(g_back_buffer);
    init_d3d_device(nullptr);
    init_scene_graph();
    g_camera_frame->set_position(g_scene_frame, {0, 2, -8});

    // The loader is in place before the first mesh text naming a texture is read. "room" gets the
    // larger picture and any other name the smaller one, so no image files are needed.
    host::set_texture_loader([](const std::string& path, host::TextureImage& out) {
      out = path == "room" ? host::TextureImage{64, 64, checks(64, 0x8410, 0x4208)}
                           : host::TextureImage{32, 32, checks(32, 0xC618, 0x6B4D)};
      return true;
    });
    host::MeshBuilder* walls = load_mesh(room().file("1.0;1.0;1.0;1.0", "room"));
    host::MeshBuilder* figure = load_mesh(body().file("1.0;1.0;1.0;1.0", "body"));
    host::MeshBuilder* shadow = load_mesh(body().file("0.0;0.0;0.0;0.5", nullptr));
    hang(walls, {});
    // The figures stand at x = -3, -1, 1 and 3, with z alternating between 2 and 3. Each shadow
    // lies 0.02 above the floor, as at the same height the two would compete in the depth test.
    // All four figures share one mesh, and so do the shadows.
    for (int k = 0; k < 4; ++k) {
      const float x = -3.0f + 2.0f * k, z = 2.0f + (k % 2);
      hang(figure, {x, 0, z});
      hang(shadow, {x + 0.3f, 0.02f, z}, 0);
    }
    walls->release();
    figure->release();
    shadow->release();

    make_effects();
    make_hud();
  }

  ~GameFrame() {
    // The effect goes first, while the glow texture its strips draw with and the device still
    // exist; release_all comes last. All this state is global, so only one GameFrame may live at a
    // time.
    destroy_effect(EFFECT_SLOT);
    for (int t : {TEXTURE_GLOW, TEXTURE_HUD, TEXTURE_SHADOW}) {
      host::release_surface(g_textures[t].texture);
      g_textures[t] = {};
    }
    host::set_texture_loader({});
    release_all();
  }

  void render_3d() {
    g_viewport->clear();
    // The fill has to come before the scene render, or it would wipe out the picture just drawn.
    host::fill_rect(g_back_buffer, nullptr, g_clear_fx.fill_color);
    g_viewport->render(g_scene_frame);
    g_rm_device->update();
  }

  // As the HUD's draw does: no depth, blended, each quad with its blend, material and texture.
  void draw_hud() {
    host::RasterDevice* d = g_d3d_device;
    d->begin_scene();
    // With the depth test off, the quads cover the scene whatever lies nearer than their own depth
    // of 0.9, and their array order alone decides what is on top. The fade is last, so it dims the
    // other HUD quads too.
    d->set_render_state(host::RenderState::ZEnable, 0);
    d->set_render_state(host::RenderState::ZWriteEnable, 0);
    d->set_render_state(host::RenderState::AlphaBlendEnable, 1);
    d->set_render_state(host::RenderState::TexturePerspective, 1);
    d->set_render_state(host::RenderState::SpecularEnable, 0);
    d->set_render_state(host::RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::None));
    for (int k = 0; k < HUD_COUNT; ++k) {
      const bool fade = k == HUD_COUNT - 1;
      set_blend_mode(d, fade ? BLEND_MODULATE : BLEND_ADD);
      d->set_current_material(hud_material_);
      d->set_render_state(host::RenderState::TextureHandle, g_textures[fade ? TEXTURE_SHADOW : TEXTURE_HUD].handle);
      d->draw_primitive(host::Primitive::TriangleStrip, hud_[k], 4);
    }
    // The scene render uses the same device, so depth, blending and culling are put back for the
    // next frame. When the HUD runs alone nothing clears the buffer, and each pass blends over the
    // one before.
    d->set_render_state(host::RenderState::ZEnable, 1);
    d->set_render_state(host::RenderState::ZWriteEnable, 1);
    d->set_render_state(host::RenderState::AlphaBlendEnable, 0);
    d->set_render_state(host::RenderState::CullMode, static_cast<std::uint32_t>(host::CullMode::CounterClockwise));
    d->end_scene();
  }

  const void* pixels() const { return host::surface_pixels(g_back_buffer).pixels; }

 private:
  // One slot holding the thirty strips, each in its own element frame under the slot frame.
  void make_effects() {
    g_textures[TEXTURE_GLOW].texture = texture_surface(32, 0x39E7, 0x18E3);
    g_textures[TEXTURE_GLOW].handle = host::texture_handle(g_textures[TEXTURE_GLOW].texture);
    EffectSlot& slot = g_effect_slots[EFFECT_SLOT];
    slot.frame = host::create_frame(g_scene_frame);
    slot.element_count = STRIP_COUNT;
    // The braces zero every element before its fields are filled in.
    slot.elements = new EffectElement[STRIP_COUNT]{};
    const struct {
      const D3DVERTEX* table;
      int count;
    } shapes[] = {{g_mirror_quad_half_040, 16}, {g_quad_half_070, 4}, {g_quad_half_100, 4}, {g_quad_half_040, 4}};
    for (int k = 0; k < STRIP_COUNT; ++k) {
      EffectElement& e = slot.elements[k];
      e.material = g_d3d_device->create_material({0.8f, 0.6f, 0.4f});
      e.frame = host::create_frame(slot.frame);
      // The strips step 0.1 to the right and 0.1 deeper each time: strip 0 is at (-1.5, 1, 1) and
      // strip 29 at (1.4, 1.05, 3.9). Since they are 0.8 to 2 units wide they overlap heavily,
      // which makes blending the main load.
      e.frame->set_position(g_scene_frame, {-1.5f + 0.1f * k, 1.0f + 0.05f * (k % 7), 1.0f + 0.1f * k});
      const auto& shape = shapes[k % 4];
      add_strip_visual(e.frame, &e.strip, EFFECT_SLOT, k, shape.table, shape.count, TEXTURE_GLOW, BLEND_ADD, 1);
    }
  }

  // Quads of the HUD's sizes on the 320 × 240 design grid, scaled; the last is the fade, whose
  // texture coordinates are all 0: it takes the white corner texel of the shadow texture.
  void make_hud() {
    g_textures[TEXTURE_HUD].texture = texture_surface(64, 0xFFE0, 0x07FF);
    g_textures[TEXTURE_HUD].handle = host::texture_handle(g_textures[TEXTURE_HUD].texture);
    // White must be the second colour, the one checks() puts at the corner texel.
    g_textures[TEXTURE_SHADOW].texture = texture_surface(32, 0x8410, 0xFFFF);
    g_textures[TEXTURE_SHADOW].handle = host::texture_handle(g_textures[TEXTURE_SHADOW].texture);
    hud_material_ = g_d3d_device->create_material({1, 1, 1});
    const float sx = g_screen_width / 320.0f, sy = g_screen_height / 240.0f;
    for (int k = 0; k < HUD_COUNT; ++k) {
      const bool fade = k == HUD_COUNT - 1;
      // Four columns on an 80 × 40 grid. At 640 × 480 the scale is 2, so quad 5, in column 1 and
      // row 1, spans x 160 to 300 and y 80 to 128.
      float x0 = (k % 4) * 80.0f * sx, y0 = (k / 4) * 40.0f * sy, x1 = x0 + 70 * sx, y1 = y0 + 24 * sy;
      if (fade) x0 = y0 = 0, x1 = static_cast<float>(g_screen_width), y1 = static_cast<float>(g_screen_height);
      const std::uint32_t c = fade ? 0x80808080 : 0xFFFFFFFF;
      const float u0 = fade ? 0 : 0.02f, u1 = fade ? 0 : 0.98f;
      // Vertices are already in screen pixels with a reciprocal w of 1, so no transform applies.
      // The order top left, top right, bottom left, bottom right makes four vertices a
      // two-triangle strip.
      hud_[k][0] = {x0, y0, 0.9f, 1, c, 0, u0, u0};
      hud_[k][1] = {x1, y0, 0.9f, 1, c, 0, u1, u0};
      hud_[k][2] = {x0, y1, 0.9f, 1, c, 0, u0, u1};
      hud_[k][3] = {x1, y1, 0.9f, 1, c, 0, u1, u1};
    }
  }

  host::MaterialHandle hud_material_ = 0;
  host::TLVertex hud_[HUD_COUNT][4];
};

enum Part { WHOLE_FRAME, SCENE_RENDER, HUD_QUADS };

void run(benchmark::State& state, Part part, std::int32_t texture_type) {
  // Built outside the loop, so loading meshes and creating textures is not timed.
  GameFrame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), texture_type);
  for (auto _ : state) {
    // The two tests exclude one part each, so WHOLE_FRAME passes both and draws the scene before
    // the HUD.
    if (part != HUD_QUADS) game.render_3d();
    if (part != SCENE_RENDER) game.draw_hud();
    benchmark::DoNotOptimize(game.pixels());
  }
  // A rate counter is divided by the elapsed time: 100 iterations in half a second show as 200.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({320, 240})->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The last argument ends up in g_texture_type: 0 for nearest filtering, 1 for linear.
BENCHMARK_CAPTURE(run, frame_nearest, WHOLE_FRAME, 0)->Apply(sizes);
BENCHMARK_CAPTURE(run, frame_linear, WHOLE_FRAME, 1)->Apply(sizes);
BENCHMARK_CAPTURE(run, scene_render_nearest, SCENE_RENDER, 0)->Apply(sizes);
BENCHMARK_CAPTURE(run, hud_quads, HUD_QUADS, 0)->Apply(sizes);

}  // namespace
