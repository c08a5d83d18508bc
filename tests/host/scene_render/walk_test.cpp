// The order of the render's walk, user visuals and the frame transforms they draw in, and the
// device and viewport calls around the render.
#include "tests/host/scene_render/render_fixture.h"

namespace render_test {
namespace {

struct Call {
  int marker;
  host::UserVisualEvent event;
  host::Frame* frame;
  bool operator==(const Call&) const = default;
};

// A user visual that logs its calls and draws a quad of half-size 0.1 round its frame's
// origin, in the frame's space, with a one-texel texture of its own.
struct Marker {
  int id;
  host::TextureHandle texture;
  host::MaterialHandle white;
  std::vector<Call>* log;
  bool can_see = true, renders = true;
};

bool marker_callback(host::UserVisual*, void* context, host::UserVisualEvent event, host::Device* device,
                     host::Viewport*, host::Frame* frame) {
  Marker& m = *static_cast<Marker*>(context);
  m.log->push_back({m.id, event, frame});
  if (event == host::USER_VISUAL_CAN_SEE) return m.can_see;
  host::RasterDevice* raster = device->get_raster_device();
  raster->set_render_state(host::RenderState::TextureHandle, m.texture);
  raster->set_current_material(m.white);
  const host::Vertex quad[4] = {{-0.1f, 0.1f, 0, 0, 0, 1, 0, 0},
                                {0.1f, 0.1f, 0, 0, 0, 1, 1, 0},
                                {-0.1f, -0.1f, 0, 0, 0, 1, 0, 1},
                                {0.1f, -0.1f, 0, 0, 0, 1, 1, 1}};
  raster->draw_primitive(host::Primitive::TriangleStrip, quad, 4);
  return m.renders;
}

class Walk : public SceneRender {
 protected:
  void SetUp() override {
    SceneRender::SetUp();
    others_[1] = {RED};
    others_[2] = {GREEN};
    others_[3] = {BLUE};
    white_ = raster_.create_material({1, 1, 1});
  }
  Marker marker(int id) { return {id, static_cast<host::TextureHandle>(id), white_, &log_}; }
  host::UserVisual* visual(Marker& m) { return host::create_user_visual(marker_callback, &m); }

  host::MaterialHandle white_ = 0;
  std::vector<Call> log_;
};

// A (scaled by 2, at x 1, z 4) carries marker 1 and has a child B half a unit up in A's
// space; C (at x -1, z 4) carries marker 3 and then marker 1 again. Each marker is asked
// CAN_SEE then RENDER where it is met, and draws round its own frame's origin at A's scale.
TEST_F(Walk, UserVisualsAreCalledInTreeOrderWithTheirFramesTransform) {
  Marker m1 = marker(1), m2 = marker(2), m3 = marker(3);
  host::UserVisual* v1 = visual(m1);
  host::Frame* a = host::create_frame(root_);
  a->release();
  a->add_scale(host::COMBINE_REPLACE, 2, 2, 2);
  a->set_position(root_, {1, 0, 4});
  a->add_visual(v1);
  host::Frame* b = hang(visual(m2), {0, 0.5f, 0}, a);
  host::Frame* c = hang(visual(m3), {-1, 0, 4});
  c->add_visual(v1);
  v1->release();

  ASSERT_TRUE(draw());
  using E = host::UserVisualEvent;
  const std::vector<Call> expected = {
      {1, E::USER_VISUAL_CAN_SEE, a}, {1, E::USER_VISUAL_RENDER, a}, {2, E::USER_VISUAL_CAN_SEE, b},
      {2, E::USER_VISUAL_RENDER, b},  {3, E::USER_VISUAL_CAN_SEE, c}, {3, E::USER_VISUAL_RENDER, c},
      {1, E::USER_VISUAL_CAN_SEE, c}, {1, E::USER_VISUAL_RENDER, c}};
  EXPECT_EQ(log_, expected);
  // A's origin is at pixel 200, 120 and its quad 16 pixels wide; B's is 40 rows higher.
  EXPECT_EQ(at(200, 120), RED);
  EXPECT_EQ(at(192, 120), RED);
  EXPECT_EQ(at(191, 120), BLACK);
  EXPECT_EQ(at(200, 80), GREEN);
  EXPECT_EQ(at(120, 120), RED);  // marker 1 drew over marker 3
  EXPECT_EQ(at(124, 120), BLACK);
}

// A visual that cannot be seen is not drawn; one whose draw fails makes the render report
// it, and the visuals after it are still drawn.
TEST_F(Walk, AVisualNotSeenIsSkippedAndAFailedDrawIsReported) {
  Marker hidden = marker(1), failing = marker(2), last = marker(3);
  hidden.can_see = false;
  failing.renders = false;
  hang(visual(hidden), {1, 0, 4});
  hang(visual(failing), {-1, 0, 4});
  hang(visual(last), {0, 0, 4});

  EXPECT_FALSE(draw());
  ASSERT_EQ(log_.size(), 5u);
  EXPECT_EQ(log_[0].marker, 1);
  EXPECT_EQ(log_[1].marker, 2);
  EXPECT_EQ(log_[4].marker, 3);
  EXPECT_EQ(at(200, 120), BLACK);
  EXPECT_EQ(at(120, 120), GREEN);
  EXPECT_EQ(at(160, 120), BLUE);
}

TEST_F(Walk, ADeviceFromARasterDeviceTakesItsTargetsSize) {
  EXPECT_EQ(device_->get_raster_device(), &raster_);
  EXPECT_EQ(device_->get_width(), W);
  EXPECT_EQ(device_->get_height(), H);
  EXPECT_TRUE(device_->update());
  host::RasterDevice no_target;
  EXPECT_EQ(host::create_device_from_raster(&no_target), nullptr);
  EXPECT_EQ(host::create_device_from_raster(nullptr), nullptr);
}

// Nothing is drawn, and false comes back, without a raster device, with a camera flattened
// to no volume, or while a scene is already open on the raster device.
TEST_F(Walk, TheRenderRefusesWhatItCannotDraw) {
  Marker m = marker(1);
  hang(visual(m), {0, 0, 4});

  host::Device* sizes_only = host::create_device(W, H);
  host::Viewport* blind = host::create_viewport(sizes_only, camera_, 0, 0, W, H);
  EXPECT_FALSE(blind->clear());
  EXPECT_FALSE(blind->render(root_));
  blind->release();
  sizes_only->release();

  ASSERT_TRUE(raster_.begin_scene());
  EXPECT_FALSE(viewport_->render(root_));
  ASSERT_TRUE(raster_.end_scene());

  camera_->add_scale(host::COMBINE_REPLACE, 1, 0, 1);
  EXPECT_FALSE(draw());
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(at(160, 120), BLACK);
}

// Marked rectangles add up until the next clear; an inverted one is refused.
TEST_F(Walk, ForceUpdateKeepsTheUnionOfItsRectanglesUntilTheNextClear) {
  int x1, y1, x2, y2;
  EXPECT_FALSE(viewport_->get_forced_update(x1, y1, x2, y2));
  EXPECT_TRUE(viewport_->force_update(10, 20, 30, 40));
  EXPECT_TRUE(viewport_->force_update(5, 25, 20, 60));
  EXPECT_FALSE(viewport_->force_update(2048, 2048, 0, 0));
  ASSERT_TRUE(viewport_->get_forced_update(x1, y1, x2, y2));
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({5, 20, 30, 60}));
  ASSERT_TRUE(viewport_->clear());
  EXPECT_FALSE(viewport_->get_forced_update(x1, y1, x2, y2));
}

}  // namespace
}  // namespace render_test
