// What the device puts into the 5-6-5 picture for tiny scenes, pixel by pixel.
#include <cmath>
#include <limits>

#include "tests/host/raster/raster_fixture.h"

namespace raster_test {
namespace {

using host::BlendFactor;
using host::RenderState;

struct Probe {
  int x, y;
  std::uint16_t expected;
};


// Shorthand for device state on top of RasterTest. What the helpers set stays until it is changed,
// so a test that wants another value for one of these states sets it after the call.
class Pixels : public RasterTest {
 protected:
  void expect(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.expected) << "pixel " << p.x << "," << p.y;
  }
  void textured(host::TextureHandle t, host::TextureFilter f = host::TextureFilter::Nearest) {
    dev_.set_render_state(RenderState::TextureHandle, t);
    dev_.set_render_state(RenderState::TextureFilter, static_cast<std::uint32_t>(f));
    dev_.set_render_state(RenderState::TexturePerspective, 1);
  }
  void blend(BlendFactor src, BlendFactor dst) {
    dev_.set_render_state(RenderState::AlphaBlendEnable, 1);
    dev_.set_render_state(RenderState::SrcBlend, static_cast<std::uint32_t>(src));
    dev_.set_render_state(RenderState::DestBlend, static_cast<std::uint32_t>(dst));
  }
  void emissive(float r, float g, float b) { dev_.set_current_material(dev_.create_material({r, g, b, 1})); }
};

// The camera quad covers 80..239 × 60..179 whatever the filter; the texture's four texels
// split it into quadrants at nearest filtering.
TEST_F(Pixels, EmissiveTexturedQuadCoversItsPixels) {
  for (auto filter : {host::TextureFilter::Nearest, host::TextureFilter::Linear}) {
    fill(0);
    use_camera();
    emissive(1, 1, 1);
    textured(add_texture(four_colours(), 2, 2), filter);
    camera_quad();
    // The right and bottom edges are exclusive: the quad ends at 240 and 180, and its last pixels
    // are 239 and 179.
    for (auto [x, y] : {std::pair{80, 60}, {239, 60}, {80, 179}, {239, 179}, {160, 120}})
      EXPECT_NE(at(x, y), 0) << "inside " << x << "," << y;
    for (auto [x, y] : {std::pair{79, 60}, {240, 60}, {80, 59}, {80, 180}, {239, 180}, {240, 179}})
      EXPECT_EQ(at(x, y), 0) << "outside " << x << "," << y;
    // Linear filtering mixes texels, so exact colours are checked for nearest only. The quad is
    // 160 × 120 pixels, which puts the texel borders at x 80 + 80 = 160 and y 60 + 60 = 120.
    if (filter == host::TextureFilter::Nearest) {
      expect({{80, 60, RED}, {159, 119, RED}, {160, 60, GREEN}, {239, 119, GREEN},
              {80, 120, BLUE}, {159, 179, BLUE}, {160, 120, WHITE}, {239, 179, WHITE}});
    }
  }
}

// Small textures are tinted whole, large and decal ones per pixel: the same result.
TEST_F(Pixels, EmissiveColourTintsTheTexture) {
  // Halved red is 15.5 of 31 and comes out as 16, green is full at 63 and blue at 31: 16 << 11 |
  // 63 << 5 | 31 = 0x87FF in each case.
  const struct {
    int size;
    bool decal;
  } cases[] = {{1, false}, {65, false}, {1, true}};
  for (const auto& c : cases) {
    fill(0);
    dev_.clear_zbuffer();
    use_camera();
    emissive(0.5f, 1.0f, 2.0f);  // blue is held at 1
    // The key BLUE matches no texel, so the decal case leaves no pixel out.
    textured(add_texture(std::vector<std::uint16_t>(static_cast<std::size_t>(c.size) * c.size, WHITE), c.size, c.size,
                         c.decal, BLUE));
    camera_quad();
    expect({{160, 120, 0x87FF}});
  }
}

// A screen quad from x 0.5 to 160.5 with u 0.25..1.25 puts texel centres of the 2 × 2
// texture on pixels 0 and 80 of the top row; pixel 41 lies just past halfway.
TEST_F(Pixels, LinearFilteringBlendsNeighbouringTexels) {
  textured(add_texture(four_colours(), 2, 2), host::TextureFilter::Linear);
  // v is 0.25 at all corners, the centre of the top texel row, so blue and white do not mix in.
  // Red to green spans 80 pixels: pixel 41 has red 16 and green 32, about half of each; pixel 21,
  // a quarter of the way, has red 23 and green 16.
  screen_quad(0.5f, 0.5f, 160.5f, 10.5f, 0xFFFFFFFF, 0.5f, 0.25f, 0.25f, 1.25f, 0.25f);
  expect({{0, 0, RED}, {81, 0, GREEN}, {41, 0, 0x8400}, {21, 5, 0xBA00}});
}

TEST_F(Pixels, TextureCoordinatesOutsideTheEdgesWrap) {
  textured(add_texture(four_colours(), 2, 2));
  // Both coordinates run from -1 to 1 over 40 pixels, so the texture repeats every 20 and a texel
  // is 10 pixels wide. Pixel 15 has u near -0.25, which wraps to 0.75 and falls in the right-hand
  // texel, green.
  screen_quad(0, 0, 40, 40, 0xFFFFFFFF, 0.5f, -1, -1, 1, 1);
  expect({{0, 0, RED}, {15, 5, GREEN}, {15, 15, WHITE}, {25, 5, RED}, {35, 5, GREEN}, {5, 25, RED}, {5, 35, BLUE},
          {35, 35, WHITE}});
}

// A floor from z 2 to 6 with texel row 0 near and row 1 far: with perspective the rows meet
// at z 4 (screen row 160); interpolated across the screen they would meet near row 173.
TEST_F(Pixels, TexturePerspectiveFollowsDepth) {
  const struct {
    std::uint32_t perspective;
    std::uint16_t at_row_165;
  } cases[] = {{1, RED}, {0, BLUE}};
  for (const auto& c : cases) {
    fill(0);
    use_camera();
    emissive(1, 1, 1);
    textured(add_texture({RED, BLUE}, 1, 2));
    dev_.set_render_state(RenderState::TexturePerspective, c.perspective);
    const host::Vertex floor[4] = {{-4, -1, 6, 0, 1, 0, 0, 1},
                                   {4, -1, 6, 0, 1, 0, 1, 1},
                                   {-4, -1, 2, 0, 1, 0, 0, 0},
                                   {4, -1, 2, 0, 1, 0, 1, 0}};
    ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleStrip, floor, 4));
    // Row 165 is 45 rows below the horizon, so z is 160 / 45, about 3.6: nearer than 4 and red
    // with perspective, but above row 173 and blue without. Rows 155 and 190 have the same colour
    // either way.
    EXPECT_EQ(at(160, 165), c.at_row_165) << "perspective " << c.perspective;
    EXPECT_EQ(at(160, 155), BLUE);
    EXPECT_EQ(at(160, 190), RED);
  }
}

TEST_F(Pixels, DepthTestKeepsTheNearerQuad) {
  // The quads overlap on pixels 30..49, red at depth 0.2 drawn first and green at 0.8 second. Red
  // survives only when the test is on and its depth was stored; otherwise the later quad wins.
  const struct {
    std::uint32_t z_enable, z_write;
    std::uint16_t expected;
  } cases[] = {{1, 1, RED}, {0, 1, GREEN}, {1, 0, GREEN}};
  for (const auto& c : cases) {
    fill(0);
    dev_.clear_zbuffer();
    dev_.set_render_state(RenderState::ZEnable, c.z_enable);
    dev_.set_render_state(RenderState::ZWriteEnable, c.z_write);
    screen_quad(10, 10, 50, 50, 0xFFFF0000, 0.2f);
    dev_.set_render_state(RenderState::ZWriteEnable, 1);
    screen_quad(30, 30, 70, 70, 0xFF00FF00, 0.8f);
    EXPECT_EQ(at(40, 40), c.expected) << "z " << c.z_enable << " write " << c.z_write;
    EXPECT_EQ(at(60, 60), GREEN);
  }
}

// Each case: the picture's colour, the render states and the quad's colour, and the result.
TEST_F(Pixels, BlendingCombinesQuadAndPicture) {
  // Grey 0x8410 is 16, 32, 16; adding 0xA0A050, about 19, 40, 10, gives 35, 72, 26, held to 31,
  // 63, 26 = 0xFFFA. Alpha 0x7F is 127 / 255: red 31 * 0.498 gives 15 and blue 31 * 0.502 gives
  // 16, so 0x7810.
  const struct {
    const char* name;
    host::PixelLayout layout;
    std::uint32_t enable;
    BlendFactor src, dst;
    std::uint16_t picture;
    std::uint32_t argb;
    std::uint16_t expected;
  } cases[] = {
      {"additive saturates red and green", host::LAYOUT_565, 1, BlendFactor::One, BlendFactor::One, GREY, 0xFFA0A050, 0xFFFA},
      {"additive in 5-5-5", host::LAYOUT_555, 1, BlendFactor::One, BlendFactor::One, 0x4210, 0xFFA0A050, 0x7FFA},
      {"modulate by white keeps grey", host::LAYOUT_565, 1, BlendFactor::Zero, BlendFactor::SrcColor, WHITE, 0xFF808080, GREY},
      {"modulate darkens grey", host::LAYOUT_565, 1, BlendFactor::Zero, BlendFactor::SrcColor, GREY, 0xFF808080, 0x4208},
      {"modulate by black", host::LAYOUT_565, 1, BlendFactor::Zero, BlendFactor::SrcColor, WHITE, 0xFF000000, 0x0000},
      {"alpha 0x7F over blue", host::LAYOUT_565, 1, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BLUE, 0x7FFF0000, 0x7810},
      {"alpha 0 leaves the picture", host::LAYOUT_565, 1, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BLUE, 0x00FF0000, BLUE},
      {"source alpha plus picture", host::LAYOUT_565, 1, BlendFactor::SrcAlpha, BlendFactor::One, 0x8000, 0x40FF0000, 0xC000},
      {"blending off draws opaque", host::LAYOUT_565, 0, BlendFactor::One, BlendFactor::One, GREY, 0xFF00FF00, GREEN},
  };
  for (const auto& c : cases) {
    use_layout(c.layout);
    fill(c.picture);
    // The cases redraw one square at one depth without clearing the z-buffer, so depth must not
    // decide.
    dev_.set_render_state(RenderState::ZEnable, 0);
    blend(c.src, c.dst);
    // blend() turns blending on, so the case's own setting has to come after it.
    dev_.set_render_state(RenderState::AlphaBlendEnable, c.enable);
    screen_quad(0, 0, 8, 8, c.argb);
    EXPECT_EQ(at(4, 4), c.expected) << c.name;
    EXPECT_EQ(at(9, 4), c.picture) << c.name;
  }
}

// A quad whose texture coordinates are the same at every corner (the fade quad's are all 0)
// shows one texel, drawn as one colour: over a picture of every colour it must give what a
// one-texel texture sampled per pixel gives.
TEST_F(Pixels, AQuadOfOneTexelMatchesThatTexelSampledPerPixel) {
  const struct {
    const char* name;
    BlendFactor src, dst;
    std::uint32_t argb;
  } cases[] = {
      {"modulate at half fade", BlendFactor::Zero, BlendFactor::SrcColor, 0x80808080},
      {"additive", BlendFactor::One, BlendFactor::One, 0xFFC08040},
      {"alpha", BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, 0x60FFFFFF},
  };
  // Its channels differ in both layouts, 24, 45, 7 in 5-6-5 and 17, 13, 7 in 5-5-5, so exchanged
  // channels would show.
  constexpr std::uint16_t TEXEL = 0xC5A7;
  for (const host::PixelLayout& layout : {host::LAYOUT_565, host::LAYOUT_555}) {
    use_layout(layout);
    dev_.set_render_state(RenderState::ZEnable, 0);
    // All-zero coordinates pick the first texel of corner, so its other three colours must not
    // appear. single holds that texel alone and is drawn with coordinates that vary over the quad.
    const host::TextureHandle corner = add_texture({TEXEL, RED, GREEN, BLUE}, 2, 2);
    const host::TextureHandle single = add_texture({TEXEL}, 1, 1);
    for (const auto& c : cases) {
      blend(c.src, c.dst);
      std::vector<std::uint16_t> results[2];
      for (int k = 0; k < 2; ++k) {
        host::finish_drawing();
        // The value depends on i alone, so both passes start from the same scattered picture; the
        // mask keeps it within the layout's channels.
        for (std::size_t i = 0; i < pixels_.size(); ++i)
          pixels_[i] = static_cast<std::uint16_t>(((i * 2654435761u) >> 13) &
                                                  (layout.red_mask | layout.green_mask | layout.blue_mask));
        textured(k == 0 ? corner : single);
        if (k == 0) screen_quad(3, 2, 250, 237, c.argb, 0.5f, 0, 0, 0, 0);
        else screen_quad(3, 2, 250, 237, c.argb);
        host::finish_drawing();
        results[k] = pixels_;
      }
      EXPECT_TRUE(results[0] == results[1]) << c.name;
    }
  }
}

TEST_F(Pixels, DecalTexturesLeaveOutTheirTransparentColour) {
  constexpr std::uint16_t KEY = 0xF81F;
  for (auto filter : {host::TextureFilter::Nearest, host::TextureFilter::Linear}) {
    fill(GREY);
    textured(add_texture({RED, KEY, BLUE, WHITE}, 2, 2, true, KEY), filter);
    // Neighbouring texel centres are 80 pixels apart. Pixel 75 is about 15/16 of the way from red
    // to the key and is left out by both filters; pixel 30 is about 3/8 of the way, nearer red,
    // and is drawn.
    screen_quad(0.5f, 0.5f, 160.5f, 160.5f, 0xFFFFFFFF, 0.5f, 0.25f, 0.25f, 1.25f, 1.25f);
    // Texel centres sit on pixels 0 and 80 of rows 0 and 80.
    expect({{0, 0, RED}, {81, 0, GREY}, {75, 3, GREY}, {0, 81, BLUE}, {81, 81, WHITE}});
    // Next to the key, linear filtering takes the drawn texel's colour, never the key's.
    EXPECT_EQ(at(30, 0), RED);
  }
}

// One vertex behind the camera: the floor triangle must reach down to the bottom of the
// screen and nothing may appear above its far edge (row 152), where a triangle projected
// through w <= 0 would land.
TEST_F(Pixels, TriangleCrossingTheNearPlaneIsClipped) {
  use_camera();
  emissive(1, 1, 1);
  // The far edge at z 5 projects to row 120 + 160 / 5 = 152. Cut at the front plane, z 1, the
  // floor reaches row 120 + 160 = 280, past the bottom, so y_max is held to 240. At row 230 it
  // spans roughly x 89..231, which leaves 5 and 315 empty.
  const host::Vertex tri[3] = {{-1, -1, 5, 0, 1, 0, 0, 0}, {1, -1, 5, 0, 1, 0, 0, 0}, {0, -1, -5, 0, 1, 0, 0, 0}};
  ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleList, tri, 3));
  expect({{160, 153, WHITE}, {160, 239, WHITE}, {130, 239, WHITE}, {160, 151, 0}, {160, 20, 0}, {5, 230, 0}, {315, 230, 0}});
  const host::ClipStatus cs = dev_.clip_status();
  EXPECT_FLOAT_EQ(cs.y_max, 240.0f);
  EXPECT_NEAR(cs.y_min, 152.0f, 0.01f);

  // Wholly between the camera and the front plane: nothing.
  fill(0);
  const host::Vertex close[3] = {{-1, 1, 0.5f, 0, 0, 1, 0, 0}, {1, 1, 0.5f, 0, 0, 1, 0, 0}, {0, -1, 0.5f, 0, 0, 1, 0, 0}};
  ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleList, close, 3));
  EXPECT_TRUE(untouched(0));
}

TEST_F(Pixels, OffScreenAndDegenerateTrianglesDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Dropping a triangle is not an error: draw_primitive returns true for each of these, and only
  // the picture shows that nothing was drawn.
  const struct {
    const char* name;
    float x[3], y[3], z, rhw;
  } cases[] = {
      {"right of the screen", {400, 500, 450}, {10, 10, 90}, 0.5f, 1},
      {"above the screen", {10, 90, 50}, {-90, -90, -10}, 0.5f, 1},
      {"zero area", {10, 50, 90}, {10, 50, 90}, 0.5f, 1},
      {"a point", {20, 20, 20}, {20, 20, 20}, 0.5f, 1},
      {"behind the far plane", {10, 90, 10}, {10, 10, 90}, 1.5f, 1},
      {"far outside the guard band", {1e30f, 2e30f, 1e30f}, {1e30f, 1e30f, 2e30f}, 0.5f, 1},
      {"infinite", {inf, 10, 90}, {10, 10, 90}, 0.5f, 1},
      {"not a number", {nan, 10, 90}, {10, 10, 90}, 0.5f, 1},
      {"no reciprocal w", {10, 90, 10}, {10, 10, 90}, 0.5f, 0},
  };
  for (const auto& c : cases) {
    fill(GREY);
    // Starts from a default status, whose x_min is 2048; that value still standing after the loop
    // shows that no bounds were written.
    dev_.set_clip_status({});
    host::TLVertex v[3];
    for (int i = 0; i < 3; ++i) v[i] = {c.x[i], c.y[i], c.z, c.rhw, 0xFFFFFFFF, 0, 0, 0};
    ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleList, v, 3)) << c.name;
    EXPECT_TRUE(untouched(GREY)) << c.name;
  }
  // The clip status is left alone when nothing survives clipping.
  EXPECT_EQ(dev_.clip_status().x_min, 2048.0f);
}

// The triangle surrounds the whole screen and the picture starts at 0, so untouched(WHITE) here
// means that every pixel was drawn.
TEST_F(Pixels, HugeTriangleIsClippedToTheScreen) {
  const host::TLVertex v[3] = {{-1e7f, -1e7f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                               {1e7f, -1e7f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                               {0, 1e7f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
  ASSERT_TRUE(dev_.draw_primitive(host::Primitive::TriangleList, v, 3));
  EXPECT_TRUE(untouched(WHITE));
}

TEST_F(Pixels, MirroredScreenQuadNeedsCullingOff) {
  const struct {
    host::CullMode cull;
    std::uint16_t expected;
  } cases[] = {{host::CullMode::None, WHITE}, {host::CullMode::CounterClockwise, 0}, {host::CullMode::Clockwise, WHITE}};
  // Running from x 100 to 60 reverses the strip's winding, so CounterClockwise culling removes it
  // and Clockwise keeps it. It covers pixels 60..99 × 50..89.
  for (const auto& c : cases) {
    fill(0);
    dev_.set_render_state(RenderState::CullMode, static_cast<std::uint32_t>(c.cull));
    screen_quad(100, 50, 60, 90, 0xFFFFFFFF);  // negative width: right to left
    expect({{60, 50, c.expected}, {99, 89, c.expected}, {59, 50, 0}, {100, 50, 0}});
  }
}

TEST_F(Pixels, ClipStatusRecordsTheStripsScreenRectangle) {
  const struct {
    float x0, y0, x1, y1;
    host::ClipStatus expected;
  } cases[] = {
      {10, 20, 50, 60, {10, 50, 20, 60, 0, 0.5f}},
      {-30, 200, 50, 300, {0, 50, 200, 240, 0, 0.5f}},  // held to the viewport
  };
  for (const auto& c : cases) {
    dev_.set_clip_status({});
    screen_quad(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFF);
    const host::ClipStatus s = dev_.clip_status();
    EXPECT_FLOAT_EQ(s.x_min, c.expected.x_min);
    EXPECT_FLOAT_EQ(s.x_max, c.expected.x_max);
    EXPECT_FLOAT_EQ(s.y_min, c.expected.y_min);
    EXPECT_FLOAT_EQ(s.y_max, c.expected.y_max);
    EXPECT_FLOAT_EQ(s.z_max, c.expected.z_max);
  }
  use_camera();
  dev_.set_clip_status({});
  camera_quad();
  const host::ClipStatus s = dev_.clip_status();
  // The bounds are the quad's edges and not its last pixels: 240 and 180, where the pixels end at
  // 239 and 179.
  EXPECT_FLOAT_EQ(s.x_min, 80);
  EXPECT_FLOAT_EQ(s.x_max, 240);
  EXPECT_FLOAT_EQ(s.y_min, 60);
  EXPECT_FLOAT_EQ(s.y_max, 180);
}

// Mesh faces: a triangle at depth z over the same pixels whatever z (80..239 × 60..179).
class Faces : public Pixels {
 protected:
  static host::MeshFace face(float z, float r, float g, float b, float alpha, bool clockwise = true) {
    // Scaling the corners with z cancels the projection's division: x lands 160 * s / z = 80
    // pixels either side of 160, and y lands 160 * 0.75 * s / z = 60 either side of 120.
    const float s = z / 2;
    host::MeshFace f{};
    f.corners[0] = {-s, 0.75f * s, z, 0, 0, -1, 0, 0};
    f.corners[1] = {s, 0.75f * s, z, 0, 0, -1, 1, 0};
    f.corners[2] = {-s, -0.75f * s, z, 0, 0, -1, 0, 1};
    if (!clockwise) std::swap(f.corners[1], f.corners[2]);
    f.red = r;
    f.green = g;
    f.blue = b;
    f.alpha = alpha;
    return f;
  }
};

TEST_F(Faces, BlendedFacesAreDrawnFarthestFirstAfterTheOpaqueOnes) {
  constexpr float HALF = 127.0f / 255.0f;  // face colour alpha 0x7F
  // Half white over red leaves red 31, green 63 * 0.498 = 31 and blue 15: 0xFBEF. Far green over
  // black gives 31; near blue then scales it by 0.502 to 16 and adds blue 15: 0x020F.
  const struct {
    const char* name;
    std::vector<host::MeshFace> faces;
    std::uint16_t expected;
  } cases[] = {
      {"half-transparent white in front of opaque red", {face(2, 1, 1, 1, HALF), face(4, 1, 0, 0, 1)}, 0xFBEF},
      {"half-transparent white behind opaque red", {face(4, 1, 1, 1, HALF), face(2, 1, 0, 0, 1)}, RED},
      {"near blue listed before far green", {face(2, 0, 0, 1, HALF), face(4, 0, 1, 0, HALF)}, 0x020F},
      {"counter-clockwise face is culled", {face(2, 1, 1, 1, 1, false)}, 0},
  };
  use_camera();
  for (const auto& c : cases) {
    fill(0);
    dev_.clear_zbuffer();
    ASSERT_TRUE(dev_.draw_faces(c.faces.data(), static_cast<int>(c.faces.size())));
    // The picture is read after the scene has ended, so it holds any faces kept back until then.
    // The scene is opened again below because the next case draws too.
    ASSERT_TRUE(dev_.end_scene());
    EXPECT_EQ(at(100, 80), c.expected) << c.name;
    ASSERT_TRUE(dev_.begin_scene());
  }
}

TEST_F(Faces, TexturedFaceShowsItsTextureTimesItsColour) {
  use_camera();
  host::MeshFace f = face(2, 0.5f, 1, 1, 1);
  f.texture = add_texture({WHITE}, 1, 1);
  // This face is opaque and is read back with the scene still open. Half of white's red gives 16
  // of 31, hence 0x87FF.
  ASSERT_TRUE(dev_.draw_faces(&f, 1));
  EXPECT_EQ(at(100, 80), 0x87FF);
}

}  // namespace
}  // namespace raster_test
