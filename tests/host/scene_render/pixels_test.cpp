// What the retained-mode render puts into the 5-6-5 picture for tiny scenes, pixel by pixel.
#include "tests/host/scene_render/render_fixture.h"

namespace render_test {
namespace {

struct Probe {
  int x, y;
  std::uint16_t expected;
};

}  // namespace

class Pixels : public SceneRender {
 protected:
  void expect(const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.expected) << what << ": pixel " << p.x << "," << p.y;
  }
};

// A texture of a black and a white texel side by side over the quad's 160 columns (80..239):
// nearest filtering splits it at column 160; linear filtering blends the two around there,
// and at the left edge wraps round to the white texel.
TEST_F(Pixels, EmissiveTexturedQuadAtNearestAndLinearFiltering) {
  const struct {
    std::uint32_t quality;
    std::uint16_t at_80, at_159, at_160;
  } cases[] = {{host::TEXTURE_NEAREST, BLACK, BLACK, WHITE}, {host::TEXTURE_LINEAR, 0x8410, 0x7BCF, 0x8410}};
  add_picture("pic/halves.bmp", 2, 1, {BLACK, WHITE});
  hang(load_quad({.texture = "pic/halves.bmp"}), {});
  for (const auto& c : cases) {
    ASSERT_TRUE(device_->set_texture_quality(c.quality));
    ASSERT_TRUE(draw(0xFF0000FF));
    const std::string what = c.quality == host::TEXTURE_LINEAR ? "linear" : "nearest";
    expect({{80, 60, c.at_80}, {120, 120, BLACK}, {159, 120, c.at_159}, {160, 120, c.at_160}, {200, 179, WHITE},
            {79, 120, BLUE}, {240, 120, BLUE}, {160, 59, BLUE}, {160, 180, BLUE}},
           what);
  }
}

// The emissive colour, held to 0..1, times the texture; no light changes it.
TEST_F(Pixels, FacesShowTheirMaterialsEmissiveColourTimesTheirTexture) {
  const struct {
    host::Colour emissive;
    bool textured;
    std::uint16_t expected;
  } cases[] = {
      {{1, 1, 1}, false, WHITE},
      {{0.5f, 1, 2}, false, 0x87FF},
      {{-1, 0, 1}, false, BLUE},
      {{0.5f, 1, 1}, true, 0x801F},  // the texel is red and blue
      {{0, 0, 0}, true, BLACK},
  };
  add_picture("pic/magenta.bmp", 1, 1, {RED | BLUE});
  for (const auto& c : cases) {
    host::Frame* f = hang(load_quad({.emissive = c.emissive, .texture = c.textured ? "pic/magenta.bmp" : ""}), {});
    ASSERT_TRUE(draw());
    EXPECT_EQ(at(160, 120), c.expected) << c.emissive.r << " " << c.emissive.g << " " << c.emissive.b;
    root_->delete_child(f);
  }
}

// Texels of a decal texture's transparent colour are not drawn.
TEST_F(Pixels, DecalTexturesLeaveOutTheirTransparentColour) {
  add_picture("pic/halves.bmp", 2, 1, {BLACK, WHITE});
  host::MeshBuilder* mesh = load_quad({.texture = "pic/halves.bmp"});
  host::Texture* texture = mesh->get_face(0)->get_texture();
  texture->set_decal_transparency(true);
  texture->set_decal_transparent_color(0xFFFFFFFF);
  hang(mesh, {});
  ASSERT_TRUE(draw(0xFF00FF00));
  expect({{120, 120, BLACK}, {200, 120, GREEN}}, "white left out");
}

// An opaque red quad on the left at z 2 and a white one with face alpha 0x7F behind it over
// the whole quad area at z 4, on blue. Where the red one is in front it hides the other,
// whichever was added first; elsewhere the white one is half-transparent. Without blended
// transparency on the device the white one is opaque.
TEST_F(Pixels, AFaceWithAlpha7FIsDrawnHalfTransparentBehindAnOpaqueOne) {
  const struct {
    bool blended_first;
    std::uint32_t mode;
    std::uint16_t left, right;
  } cases[] = {
      {false, host::RENDER_MODE_BLENDED_TRANSPARENCY | host::RENDER_MODE_SORTED_TRANSPARENCY, RED, 0x7BFF},
      {true, host::RENDER_MODE_BLENDED_TRANSPARENCY | host::RENDER_MODE_SORTED_TRANSPARENCY, RED, 0x7BFF},
      {false, 0, RED, WHITE},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(device_->set_render_mode(c.mode));
    host::Frame* holder = host::create_frame(root_);
    const Quad opaque{.x0 = -1, .x1 = 0, .emissive = {1, 0, 0}};
    const Quad glass{.x0 = -2, .y0 = 1.5f, .x1 = 2, .y1 = -1.5f, .z = 4, .face_argb = 0x7FFFFFFF};
    hang(load_quad(c.blended_first ? glass : opaque), {}, holder);
    hang(load_quad(c.blended_first ? opaque : glass), {}, holder);
    ASSERT_TRUE(draw(0xFF0000FF));
    EXPECT_EQ(at(120, 120), c.left) << c.blended_first << " " << c.mode;
    EXPECT_EQ(at(200, 120), c.right) << c.blended_first << " " << c.mode;
    EXPECT_EQ(at(40, 120), BLUE);
    root_->delete_child(holder);
    holder->release();
  }
}

// A green face at z 2 and a red one at z 4, both with alpha 0x7F, over black: drawn farthest
// first the red is half covered by the green (0x43E0); nearest first it would be 0x7A00.
TEST_F(Pixels, BlendedFacesAreDrawnBackToFront) {
  for (bool near_first : {true, false}) {
    host::Frame* holder = host::create_frame(root_);
    const Quad near{.face_argb = 0x7FFFFFFF, .emissive = {0, 1, 0}};
    const Quad far{.x0 = -2, .y0 = 1.5f, .x1 = 2, .y1 = -1.5f, .z = 4, .face_argb = 0x7FFFFFFF, .emissive = {1, 0, 0}};
    hang(load_quad(near_first ? near : far), {}, holder);
    hang(load_quad(near_first ? far : near), {}, holder);
    ASSERT_TRUE(draw());
    EXPECT_EQ(at(160, 120), 0x43E0) << "near first " << near_first;
    root_->delete_child(holder);
    holder->release();
  }
}

// The quad from x -1 to 1 at z 2 through viewports of other fields and clip planes.
TEST_F(Pixels, TheProjectionFollowsTheViewportsFieldAndClipPlanes) {
  const struct {
    float field, front, back;
    int left, right;  // first and last column covered on row 120; -1: none
  } cases[] = {
      {1, 1, 100, 80, 239},
      {2, 1, 100, 120, 199},
      {0.5f, 1, 100, 0, 319},
      {1, 1, 1.5f, -1, -1},  // beyond the back plane
      {1, 3, 100, -1, -1},   // before the front plane
  };
  hang(load_quad({}), {});
  for (const auto& c : cases) {
    ASSERT_TRUE(viewport_->set_field(c.field));
    ASSERT_TRUE(viewport_->set_back(c.back));
    ASSERT_TRUE(viewport_->set_front(c.front));
    ASSERT_TRUE(draw());
    int left = -1, right = -1;
    for (int x = 0; x < W; ++x)
      if (at(x, 120) == WHITE) {
        if (left < 0) left = x;
        right = x;
      }
    EXPECT_EQ(left, c.left) << "field " << c.field << " front " << c.front << " back " << c.back;
    EXPECT_EQ(right, c.right) << "field " << c.field << " front " << c.front << " back " << c.back;
  }
}

// Clear fills only the viewport's rectangle with the background of the camera's root, packed
// into 5-6-5, and empties its depth so the next picture's far faces show again.
TEST_F(Pixels, ClearFillsTheViewportWithTheRootsBackgroundAndEmptiesItsDepth) {
  host::Viewport* corner = host::create_viewport(device_, camera_, 10, 20, 100, 50);
  ASSERT_NE(corner, nullptr);
  pixels_.assign(pixels_.size(), GREEN);
  root_->set_scene_background(0xFF0080FF);
  ASSERT_TRUE(corner->clear());
  expect({{10, 20, 0x041F}, {109, 69, 0x041F}, {9, 20, GREEN}, {110, 20, GREEN}, {10, 70, GREEN}}, "corner");
  corner->release();

  host::Frame* near = hang(load_quad({.emissive = {1, 0, 0}}), {});
  ASSERT_TRUE(draw());
  root_->delete_child(near);
  hang(load_quad({.x0 = -2, .y0 = 1.5f, .x1 = 2, .y1 = -1.5f, .z = 4}), {});
  ASSERT_TRUE(draw());
  EXPECT_EQ(at(160, 120), WHITE);
}

}  // namespace render_test
