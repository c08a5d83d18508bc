// Posing frames from an animation set: at a key, between keys, past the last key, and closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "host/scene/scene.h"
#include "tests/host/scene/fixtures.h"

namespace {

struct Hero : testing::Test {
  host::Frame* stage = host::create_frame(nullptr);
  host::AnimationSet* walk = host::create_animation_set();
  host::Frame* body = nullptr;
  host::Frame* arm = nullptr;

  void SetUp() override {
    host::set_texture_loader([](const std::string&, host::TextureImage& out) {
      out.width = out.height = 1;
      out.pixels = {0};
      return true;
    });
    const std::string text = scene_test::HERO_TEXT;
    std::string error;
    ASSERT_TRUE(walk->load_memory(text.data(), text.size(), stage, &error)) << error;
    body = host::find_frame("Body");
    arm = host::find_frame("Arm");
    ASSERT_NE(nullptr, arm);
  }
  void TearDown() override {
    host::release_and_clear(arm);
    host::release_and_clear(body);
    walk->release();
    stage->release();
    host::set_texture_loader({});
  }
  host::Vector arm_position() const {
    host::Vector v;
    EXPECT_TRUE(arm->get_position(body, v));
    return v;
  }
  host::Vector body_direction() const {
    host::Vector dir, up;
    EXPECT_TRUE(body->get_orientation(stage, dir, up));
    return dir;
  }
};

struct Pose {
  float time;
  host::Vector arm;         // the arm's position in the body
  host::Vector body_facing; // the body's +z in the stage
};

// Position keys (0: y 1) (10: y 3) (20: x 2, y 3), open; rotation keys (0: none) (10: 90° about y).
const Pose POSES[] = {
    {0, {0, 1, 0}, {0, 0, 1}},
    {10, {0, 3, 0}, {1, 0, 0}},
    {5, {0, 2, 0}, {0.70710678f, 0, 0.70710678f}},  // halfway: linear, and slerp's half turn
    {15, {1, 3, 0}, {1, 0, 0}},
    {35, {2, 3, 0}, {1, 0, 0}},  // past the last key the end key holds
    {-4, {0, 1, 0}, {0, 0, 1}},  // before the first key the first holds
};

TEST_F(Hero, SetTimePosesEveryBoundFrame) {
  for (const Pose& p : POSES) {
    ASSERT_TRUE(walk->set_time(p.time));
    const host::Vector a = arm_position(), d = body_direction();
    EXPECT_NEAR(p.arm.x, a.x, 1e-5f) << p.time;
    EXPECT_NEAR(p.arm.y, a.y, 1e-5f) << p.time;
    EXPECT_NEAR(p.arm.z, a.z, 1e-5f) << p.time;
    EXPECT_NEAR(p.body_facing.x, d.x, 1e-5f) << p.time;
    EXPECT_NEAR(p.body_facing.z, d.z, 1e-5f) << p.time;
  }
}

TEST_F(Hero, ChannelsWithoutKeysKeepTheFramesOwn) {
  body->set_position(stage, {4, 0, 0});  // the body has rotation keys only
  walk->set_time(10);
  host::Vector p;
  ASSERT_TRUE(body->get_position(stage, p));
  EXPECT_EQ(4.0f, p.x);
  // The arm has position keys only: a turn given to it stays.
  arm->set_orientation(body, {1, 0, 0}, {0, 1, 0});
  walk->set_time(3);
  host::Vector dir, up;
  ASSERT_TRUE(arm->get_orientation(body, dir, up));
  EXPECT_NEAR(1.0f, dir.x, 1e-6f);
}

const char CLOSED_SPIN[] = R"(xof 0302txt 0032
Frame Top { }
AnimationSet {
 Animation {
  { Top }
  AnimationOptions { 0; 1; }
  AnimationKey { 2; 2; 0; 3; 0,0,0;;, 10; 3; 10,0,0;;; }
 }
 Animation {
  { Top }
  AnimationKey { 1; 2; 0; 3; 1,1,1;;, 10; 3; 3,1,1;;; }
 }
}
)";

TEST(AnimationSetClosed, TimeWrapsOverTheKeyRange) {
  host::Frame* stage = host::create_frame(nullptr);
  host::AnimationSet* set = host::create_animation_set();
  ASSERT_TRUE(set->load_memory(CLOSED_SPIN, sizeof CLOSED_SPIN - 1, stage));
  host::Frame* top = stage->children()[0];
  ASSERT_TRUE(set->animations()[0]->is_closed());
  ASSERT_TRUE(set->animations()[0]->set_time(13));
  EXPECT_NEAR(3.0f, top->get_transform().m[3][0], 1e-5f);
  ASSERT_TRUE(set->animations()[0]->set_time(-2));
  EXPECT_NEAR(8.0f, top->get_transform().m[3][0], 1e-5f);
  // The second animation (open by default) scales along x and keeps the position it was given.
  ASSERT_TRUE(set->animations()[1]->set_time(25));
  EXPECT_NEAR(3.0f, top->get_transform().m[0][0], 1e-5f);
  EXPECT_NEAR(8.0f, top->get_transform().m[3][0], 1e-5f);
  EXPECT_FALSE(set->set_time(NAN));
  set->release();
  stage->release();
}

}  // namespace
