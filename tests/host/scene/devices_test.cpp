// The viewport's defaults and refusals, the device's settings, user visuals and textures.
#include <gtest/gtest.h>

#include "host/scene/scene.h"

namespace {

// A refused setter returns false and leaves the value that was there before, whether a default or
// one set earlier: back goes from 100 to 50, and the refused 0 leaves 50.
TEST(Viewport, KeepsItsDefaultsWhenGivenZeroOrLess) {
  host::Device* device = host::create_device(640, 480);
  host::Frame* camera = host::create_frame(nullptr);
  host::Viewport* v = host::create_viewport(device, camera, 0, 0, 640, 480);
  ASSERT_NE(nullptr, v);
  EXPECT_EQ(0.5f, v->get_field());
  EXPECT_EQ(1.0f, v->get_front());
  EXPECT_EQ(100.0f, v->get_back());
  EXPECT_FALSE(v->set_front(0.0f));
  EXPECT_FALSE(v->set_front(-1.0f));
  EXPECT_EQ(1.0f, v->get_front());
  EXPECT_FALSE(v->set_field(0.0f));
  EXPECT_EQ(0.5f, v->get_field());
  EXPECT_TRUE(v->set_field(0.825f));
  EXPECT_EQ(0.825f, v->get_field());
  EXPECT_TRUE(v->set_back(50.0f));
  EXPECT_FALSE(v->set_back(0.0f));
  EXPECT_EQ(50.0f, v->get_back());
  EXPECT_EQ(640, v->get_width());
  EXPECT_EQ(camera, v->get_camera());
  // The viewport holds its camera and device.
  camera->release();
  device->release();
  // Both of the test's own references are gone by now, so this read works only because the
  // viewport took its own.
  EXPECT_EQ(480, v->get_device()->get_height());
  v->release();
}

TEST(Viewport, RefusesAMissingCameraOrARectangleOffTheDevice) {
  host::Device* device = host::create_device(320, 240);
  host::Frame* camera = host::create_frame(nullptr);
  EXPECT_EQ(nullptr, host::create_viewport(device, nullptr, 0, 0, 320, 240));
  EXPECT_EQ(nullptr, host::create_viewport(nullptr, camera, 0, 0, 320, 240));
  EXPECT_EQ(nullptr, host::create_viewport(device, camera, 0, 0, 321, 240));
  // The size alone would fit, but 10 + 320 = 330 runs past the device's width of 320.
  EXPECT_EQ(nullptr, host::create_viewport(device, camera, 10, 0, 320, 240));
  EXPECT_EQ(nullptr, host::create_viewport(device, camera, 0, 0, 0, 240));
  EXPECT_EQ(nullptr, host::create_device(0, 240));
  camera->release();
  device->release();
}

TEST(Device, TakesTheGamesSettingsAndRefusesUnknownOnes) {
  host::Device* d = host::create_device(800, 600);
  EXPECT_TRUE(d->set_quality(host::RENDER_GOURAUD));
  // Compares with the plain number, so a change to the constant's value fails here.
  EXPECT_EQ(137u, d->get_quality());
  EXPECT_TRUE(d->set_quality(host::RENDER_FLAT));
  EXPECT_FALSE(d->set_quality(host::QUALITY_SHADE_MASK));
  EXPECT_FALSE(d->set_quality(0x1000));
  // Neither refused value may disturb the last accepted one.
  EXPECT_EQ(host::RENDER_FLAT, d->get_quality());
  EXPECT_TRUE(d->set_texture_quality(host::TEXTURE_LINEAR));
  EXPECT_FALSE(d->set_texture_quality(2));
  EXPECT_EQ(host::TEXTURE_LINEAR, d->get_texture_quality());
  EXPECT_TRUE(d->set_render_mode(host::RENDER_MODE_BLENDED_TRANSPARENCY | host::RENDER_MODE_SORTED_TRANSPARENCY));
  EXPECT_FALSE(d->set_render_mode(4));
  // The two flags combine to 3, and the refused 4 adds nothing to them.
  EXPECT_EQ(3u, d->get_render_mode());
  EXPECT_TRUE(d->set_buffer_count(2));
  EXPECT_FALSE(d->set_buffer_count(0));
  EXPECT_EQ(2, d->get_buffer_count());
  d->release();
}

// The context must point to an int, since it is cast without a check. The other arguments are
// ignored, which lets the test pass null for the device and viewport.
bool count_calls(host::UserVisual*, void* context, host::UserVisualEvent, host::Device*, host::Viewport*, host::Frame*) {
  ++*static_cast<int*>(context);
  return true;
}

TEST(UserVisual, KeepsItsCallbackAndContextInFrameOrder) {
  int calls = 0;
  host::UserVisual* strip = host::create_user_visual(count_calls, &calls);
  host::MeshBuilder* mesh = host::create_mesh_builder();
  host::Frame* f = host::create_frame(nullptr);
  f->add_visual(strip);
  f->add_visual(mesh);
  ASSERT_EQ(2u, f->visuals().size());
  // The cast recovers the concrete type from the frame's list and also proves that the visual
  // added first comes first.
  auto* first = dynamic_cast<host::UserVisual*>(f->visuals()[0]);
  ASSERT_EQ(strip, first);
  EXPECT_TRUE(first->callback()(first, first->context(), host::USER_VISUAL_CAN_SEE, nullptr, nullptr, f));
  EXPECT_EQ(1, calls);
  // A context does not make up for a missing callback.
  EXPECT_EQ(nullptr, host::create_user_visual(nullptr, &calls));
  strip->release();
  mesh->release();
  f->release();
}

TEST(Texture, SizeMustMatchItsPixels) {
  // 2 × 2 needs four texels and three are given.
  EXPECT_EQ(nullptr, host::create_texture({2, 2, {1, 2, 3}}));
  // Here the pixel count does match, 0 × 0 = 0, so the empty size itself is what gets refused.
  EXPECT_EQ(nullptr, host::create_texture({0, 0, {}}));
  host::Texture* t = host::create_texture({2, 1, {0x1234, 0xFFFF}}, "pic/a.bmp");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(0xFFFF, t->pixels()[1]);
  EXPECT_FALSE(t->get_decal_transparency());
  EXPECT_EQ(0u, t->get_decal_transparent_color());
  t->set_decal_transparency(true);
  // The colour must read back whole, with all 32 bits as given.
  t->set_decal_transparent_color(0xFF00FF00u);
  EXPECT_TRUE(t->get_decal_transparency());
  EXPECT_EQ(0xFF00FF00u, t->get_decal_transparent_color());
  t->release();
}

}  // namespace
