// The follow camera: drawn toward the hero and held off it, on the camera floor and above the
// hero, off the camera walls, orbited, frozen, and first person.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actor.h"
#include "game/camera.h"
#include "game/game_objects.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "tests/game/world/world_fixtures.h"

namespace {

using namespace world_test;

class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    // Counted before any object is made and compared again once TearDown() has released them, so a
    // leaked object fails the very test that made it.
    live_before_ = host::live_object_count();
    g_scene_frame = host::create_frame(nullptr);
    g_camera_target_frame = host::create_frame(g_scene_frame);
    g_camera_frame = host::create_frame(g_scene_frame);
    hero() = {};
    hero().frame = host::create_frame(g_scene_frame);
    hero().speed = 0.06f;
    hero().active = 1;
    g_camera = {};
    g_camera.min_distance = 8;
    g_camera.min_height = 3;
    g_first_person = 0;
    // Level, 20 behind the hero, looking along -z.
    place_camera({0, 5, 20});
  }
  void TearDown() override {
    empty_face_set(faces_);
    host::release_and_clear(g_camera_mesh);
    host::release_and_clear(hero().frame);
    host::release_and_clear(g_camera_frame);
    host::release_and_clear(g_camera_target_frame);
    host::release_and_clear(g_scene_frame);
    hero() = {};
    g_camera = {};
    // First person averages the head height over this history, so entries left in it would shift
    // the eye in a later test.
    for (D3DVECTOR& h : g_head_history) h = {};
    g_first_person = 0;
    EXPECT_EQ(host::live_object_count(), live_before_);
  }
  static Actor& hero() { return g_actors[0]; }
  // The camera's position is held in g_camera as well as in its frame. Both are set here, or a
  // test would start from two different places.
  static void place_camera(host::Vector at) {
    g_camera_frame->set_position(g_scene_frame, at);
    g_camera_frame->set_orientation(g_scene_frame, {0, 0, -1}, {0, 1, 0});
    g_camera.position[0] = at.x;
    g_camera.position[1] = at.y;
    g_camera.position[2] = at.z;
  }
  void step(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) update_camera(&g_camera, &faces_);
  }
  static float distance_to_hero() {
    const D3DVECTOR h = hero().position;
    const float dx = g_camera.position[0] - h.x, dy = g_camera.position[1] - h.y, dz = g_camera.position[2] - h.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static host::Vector camera_frame_at() {
    host::Vector at;
    g_camera_frame->get_position(g_scene_frame, at);
    return at;
  }

  FaceSet faces_ = {};
  int live_before_ = 0;
};

TEST_F(CameraTest, ItIsDrawnInAndComesToRestAtTheLeastDistanceLookingAtTheHero) {
  step();
  EXPECT_FLOAT_EQ(g_camera.prev_position[2], 20);
  EXPECT_FLOAT_EQ(g_camera.position[2], 20 - 1.5 * 0.06f);
  EXPECT_FLOAT_EQ(g_camera.position[1], 3);  // no floor under it: the hero's y + min_height
  // At height 3 a distance of 8 leaves about 7.4 in z, so the camera has some 12.6 to go at 0.09 a
  // tick: about 140 ticks, and the rest show that it stays there.
  step(400);
  EXPECT_NEAR(distance_to_hero(), 8, 0.1);
  const host::Vector at = camera_frame_at();
  EXPECT_FLOAT_EQ(at.z, g_camera.position[2]);
  // It looks at the point 2 above the hero.
  host::Vector dir, up;
  g_camera_frame->get_orientation(g_scene_frame, dir, up);
  const float tx = -at.x, ty = 2 - at.y, tz = -at.z;
  const float t = std::sqrt(tx * tx + ty * ty + tz * tz);
  EXPECT_NEAR(dir.x, tx / t, 1e-5);
  EXPECT_NEAR(dir.y, ty / t, 1e-5);
  EXPECT_NEAR(dir.z, tz / t, 1e-5);
}

TEST_F(CameraTest, AHeroRunningAwayLeavesItBehind) {
  step(400);
  for (int i = 0; i < 100; ++i) {
    hero().position.z -= 2 * hero().speed;
    hero().frame->set_position(g_scene_frame, hero().position);
    step();
  }
  // The gap in z widens by 0.12 - 0.09 = 0.03 a tick. The check asks for 0.025 because the
  // distance also contains the height of 3 and so grows a little less than the gap.
  EXPECT_GT(distance_to_hero(), 8 + 100 * 0.025);  // 2 × s away, 1.5 × s in, a tick
}

TEST_F(CameraTest, AtTheHerosOwnPointItHasNoWayToBePushed) {
  hero().speed = 0;  // no pull: the camera stays where the hero stands
  hero().position = {0, 5, 20};
  // The camera has to end exactly on the hero for the distance to be 0: no least height lifts it,
  // and the kept floor at 5 holds its y. Dividing by that distance would give the NaN looked for
  // below.
  g_camera.min_height = 0;
  g_camera.floor_point[1] = 5;
  step();
  for (float v : g_camera.position) EXPECT_FALSE(std::isnan(v));
  EXPECT_FLOAT_EQ(g_camera.position[2], 20);
}

// Seen from y 5, a floor at 5.1 is 0.1 up and is taken; one at 5.25 is 0.25 up and is not. The
// kept floor then counts, unless it lies below the hero's y plus 3: a kept 1 gives 3.
TEST_F(CameraTest, ItStandsOnTheHighestCameraFloorAtMostAFifthAboveIt) {
  struct Case {
    const char* what;
    Triangles floors;
    float kept, y;
  } cases[] = {
      {"a floor just above", floor_quad(-5, 15, 5, 25, 5.1f), 0, 5.1f},
      {"too far above: the last floor is kept", floor_quad(-5, 15, 5, 25, 5.25f), 6, 6},
      {"too far above, and the last floor below the least height", floor_quad(-5, 15, 5, 25, 5.25f), 1, 3},
      {"the higher of two", floor_quad(-5, 15, 5, 25, 4) + floor_quad(-5, 15, 5, 25, 5.1f), 0, 5.1f},
      {"none under it", floor_quad(-5, -5, 5, 5, 5), 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill_face_set(faces_, c.floors, COLLISION_CAMERA_MESH);
    place_camera({0, 5, 20});
    g_camera.floor_point[1] = c.kept;
    step();
    EXPECT_FLOAT_EQ(g_camera.position[1], c.y);
    // The least height lifts the camera without becoming its floor: in the row that ends at 3,
    // floor_point still holds 1.
    EXPECT_FLOAT_EQ(g_camera.floor_point[1], c.y == 3 ? c.kept : c.y);
  }
}

// Unhindered, the tick would end at 20 - 0.09 = 19.91, just 0.06 from the wall at 19.85, so the
// camera is set back to 20.05. With its ends swapped the same wall faces away and does not count,
// nor does a wall 0.1 to the side that the camera moves along.
TEST_F(CameraTest, ItIsKeptAFifthInFrontOfTheWallsItMovesInto) {
  struct Case {
    const char* what;
    Triangles walls;
    float z;
  } cases[] = {
      {"facing it", wall_quad(5, 19.85f, -5, 19.85f), 19.85 + 0.2},
      {"seen from behind", wall_quad(-5, 19.85f, 5, 19.85f), 20 - 1.5 * 0.06f},
      {"along its movement", wall_quad(0.1f, 15, 0.1f, 25), 20 - 1.5 * 0.06f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill_face_set(faces_, c.walls, COLLISION_CAMERA_MESH);
    place_camera({0, 5, 20});
    step();
    EXPECT_FLOAT_EQ(g_camera.position[2], c.z);
    EXPECT_FLOAT_EQ(g_camera.position[0], 0);
  }
}

TEST_F(CameraTest, AAndDOrbitItAndSHeldFreezesIt) {
  struct Case {
    const char* what;
    std::int32_t input, before;
    float x, z;
  } cases[] = {
      // Looking along -z, the camera's own +x is the world's -x.
      {"A", INPUT_A, 0, -2 * 0.06f, 20 - 1.5 * 0.06f},
      {"D", INPUT_D, 0, 2 * 0.06f, 20 - 1.5 * 0.06f},
      {"A and D", INPUT_A | INPUT_D, 0, 0, 20 - 1.5 * 0.06f},
      {"S this tick only", INPUT_S, 0, 0, 20 - 1.5 * 0.06f},
      {"S held", INPUT_S, INPUT_S, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place_camera({0, 3, 20});
    hero().input = c.input;
    // S counts as held when the previous tick's input has it too; on its first tick the camera
    // still follows.
    hero().input_history[0] = c.before;
    step();
    EXPECT_NEAR(g_camera.position[0], c.x, 1e-6);
    EXPECT_FLOAT_EQ(g_camera.position[2], c.z);
    EXPECT_NEAR(camera_frame_at().z, c.z, 1e-5);
  }
}

// The eye height is the mean of four head heights plus 0.1: with the head at 1.6 the first tick
// gives 1.6 / 4 + 0.1 = 0.5, and from the fourth on it is 1.7. The eye's z is 0.5 from the start,
// without such a run-in. The hero faces along its frame's -z, so +0.5 is behind.
TEST_F(CameraTest, InFirstPersonTheEyeSitsBehindTheAveragedHeadAndLooksAlongTheHero) {
  hero().frame->set_orientation(g_scene_frame, {1, 0, 0}, {0, 1, 0});  // facing -x
  g_hero_head_frame = host::create_frame(hero().frame);
  g_hero_head_frame->set_position(hero().frame, {0, 1.6f, -0.1f});
  g_first_person = 1;
  // A fresh history averages in its zero entries for three ticks.
  const float eyes[] = {1.6f * 0.25f + 0.1f, 3.2f * 0.25f + 0.1f, 4.8f * 0.25f + 0.1f, 6.4f * 0.25f + 0.1f,
                        6.4f * 0.25f + 0.1f};
  for (float eye : eyes) {
    step();
    host::Vector at, target;
    g_camera_frame->get_position(hero().frame, at);
    g_camera_target_frame->get_position(hero().frame, target);
    EXPECT_NEAR(at.x, 0, 1e-6);
    EXPECT_NEAR(at.y, eye, 1e-6);
    EXPECT_NEAR(at.z, 0.5f, 1e-6);
    EXPECT_NEAR(target.y, eye, 1e-6);
    EXPECT_NEAR(target.z, 0, 1e-6);
  }
  host::Vector dir, up;
  g_camera_frame->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(dir.x, -1, 1e-6);
  // The follow steps still run on position (held at the least height), only it is not applied.
  EXPECT_FLOAT_EQ(g_camera.position[1], 3);
  // TearDown() does not release the head frame, and its object count would find it still alive.
  host::release_and_clear(g_hero_head_frame);
}

}  // namespace
