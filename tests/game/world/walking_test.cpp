// Hero walking: presses start walks and runs, releases stop the hero, and the keys steer it by
// the camera or like a vehicle in first person.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actions.h"
#include "game/actor.h"
#include "game/walking.h"
#include "platform/input.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"

namespace {

// Drives walk_hero one tick at a time and checks what it does to the hero's action, animation
// time, position and heading, and to the shared tap timer. A small scene of real frames, a root
// with camera and hero beneath it, stands in for the world, while input words and game globals are
// set by hand. Position changes within the call, but a turn takes effect only when the scene root
// moves, so the steering table reads the two at different moments. The globals outlive a test and
// are reset around each one.
constexpr double DEG = 0.017453292519944444;

class WalkingTest : public testing::Test {
 protected:
  void SetUp() override {
    // Counted before the first frame is made, so that TearDown can tell whether all the frames
    // were given back.
    live_before_ = host::live_object_count();
    g_scene_frame = host::create_frame(nullptr);
    g_camera_frame = host::create_frame(g_scene_frame);
    // Cleared before the frame is stored: clearing afterwards would lose the only pointer to it,
    // and the object count would no longer balance.
    hero() = {};
    hero().frame = host::create_frame(g_scene_frame);
    hero().speed = 0.06f;
    hero().active = 1;
    // Placed relative to the hero's frame, so that frame must already exist.
    g_camera_frame->set_position(hero().frame, {0, 3, 8});
    g_walk_tap_timer = WALK_TAP_TIMER_MAX;
    g_first_person = 0;
  }
  void TearDown() override {
    // Released before the actor is zeroed, while the pointer is still there to release.
    host::release_and_clear(hero().frame);
    host::release_and_clear(g_camera_frame);
    host::release_and_clear(g_scene_frame);
    hero() = {};
    g_walk_tap_timer = WALK_TAP_TIMER_MAX;
    g_first_person = 0;
    EXPECT_EQ(host::live_object_count(), live_before_);
  }
  static Actor& hero() { return g_actors[0]; }
  // One tick's walking with this input word after `before`.
  static void walk(std::int32_t input, std::int32_t before) {
    // The pair of words decides what the tick sees: (key, 0) is a press, (0, key) a release and
    // (key, key) a key held down.
    hero().input = input;
    hero().input_history[0] = before;
    walk_hero();
  }
  static host::Vector hero_at() {
    host::Vector at;
    hero().frame->get_position(g_scene_frame, at);
    return at;
  }
  int live_before_ = 0;
};

TEST_F(WalkingTest, APressWalksAndAnotherSoonAfterTheLastWalkStartRuns) {
  walk(INPUT_UP, 0);  // the timer starts full: the first press walks
  EXPECT_EQ(hero().action, ACTION_WALK);
  EXPECT_EQ(hero().anim_time, 10.0f);
  EXPECT_EQ(g_walk_tap_timer, 0);
  // The timer counts calls, not presses: 17 held ticks bring it to 17 and the release below to 18.
  for (int i = 0; i < 17; ++i) walk(INPUT_UP, INPUT_UP);
  walk(0, INPUT_UP);  // release: idle at once, the time left alone
  EXPECT_EQ(hero().action, ACTION_IDLE);
  EXPECT_EQ(g_walk_tap_timer, 18);
  walk(INPUT_LEFT, 0);  // the 19th call since the walk start: a run
  EXPECT_EQ(hero().action, ACTION_RUN);
  EXPECT_EQ(hero().anim_time, 20.0f);
  // Starting a run leaves the timer counting; only a walk start puts it back to 0. That is why the
  // next press, two calls later, finds it at 21 and walks.
  EXPECT_EQ(g_walk_tap_timer, 19);
  walk(0, INPUT_LEFT);
  walk(INPUT_LEFT, 0);  // 21 calls: walks again and restarts the timer
  EXPECT_EQ(hero().action, ACTION_WALK);
  EXPECT_EQ(g_walk_tap_timer, 0);
  // Held long enough to reach the ceiling, where the timer stays instead of counting on.
  for (int i = 0; i < 200; ++i) walk(INPUT_LEFT, INPUT_LEFT);
  EXPECT_EQ(g_walk_tap_timer, WALK_TAP_TIMER_MAX);
}

TEST_F(WalkingTest, OnlyAPressFromNoDirectionStartsAndOnlyAFullReleaseStops) {
  hero().action = ACTION_RUN;
  // A value that neither a walk start (10) nor a run start (20) would set, so a restarted
  // animation would show.
  hero().anim_time = 25;
  walk(INPUT_UP | INPUT_LEFT, INPUT_UP);  // a key added: no new press
  EXPECT_EQ(hero().action, ACTION_RUN);
  EXPECT_EQ(hero().anim_time, 25);
  walk(INPUT_LEFT | INPUT_X, INPUT_UP);  // one held direction for another
  EXPECT_EQ(hero().action, ACTION_RUN);
  const host::Vector at = hero_at();
  // INPUT_X is still held, but it is not a direction, so this counts as a full release.
  walk(INPUT_X, INPUT_LEFT);  // no direction left: idle, and no step this tick
  EXPECT_EQ(hero().action, ACTION_IDLE);
  EXPECT_EQ(hero_at().z, at.z);
  EXPECT_EQ(hero().anim_time, 25);
}

TEST_F(WalkingTest, InAnyOtherActionTheKeysDoNothingButTheTimerRuns) {
  g_walk_tap_timer = 5;
  // Each action gets one press and one release, so four actions make eight calls and the timer
  // goes from 5 to 13.
  for (std::int32_t action : {ACTION_FLINCH, ACTION_LAUNCHED, ACTION_Z_COMBO_1, ACTION_AUTO_COMBO}) {
    hero().action = action;
    walk(INPUT_UP, 0);
    walk(0, INPUT_UP);
    EXPECT_EQ(hero().action, action);
  }
  EXPECT_EQ(g_walk_tap_timer, 13);
  EXPECT_EQ(hero_at().z, 0);
}

// One row of the steering table. The hero walks along its own -z, so a negative step is forward
// and a camera at +z is behind it. With up held and the camera behind, the turn follows the
// camera's x: 2 gives 2 degrees, 1 gives 1 degree.
struct SteerCase {
  const char* what;
  std::int32_t keys;
  float camera_x, camera_z;  // in the hero's space
  std::int32_t first_person;
  std::int32_t action;
  double turn;  // radians, applied at the scene root's move
  float step;   // along the hero's own z, at once
};

TEST_F(WalkingTest, TheKeysTurnAndStepTheHero) {
  const float s = 0.06f;
  const SteerCase cases[] = {
      {"up, camera behind", INPUT_UP, 0, 8, 0, ACTION_WALK, 0, -s},
      {"up, camera off to +x", INPUT_UP, 2, 7.7f, 0, ACTION_WALK, 2 * DEG, -s},
      {"up, camera in front", INPUT_UP, 0, -8, 0, ACTION_WALK, -2 * DEG, -s},
      {"up, running", INPUT_UP, 1, 8, 0, ACTION_RUN, 1 * DEG, -2 * s},
      {"down", INPUT_DOWN, 1, -7, 0, ACTION_WALK, -1 * DEG, -s},
      {"down, camera behind", INPUT_DOWN, 1, 7, 0, ACTION_WALK, -4 * DEG, -s},
      {"left", INPUT_LEFT, 3, 1, 0, ACTION_WALK, -2 * DEG, -s},
      {"left, camera on -x", INPUT_LEFT, -3, 1, 0, ACTION_WALK, -4 * DEG, -s},
      {"right", INPUT_RIGHT, -3, 1, 0, ACTION_WALK, 2 * DEG, -s},
      {"right, camera on +x", INPUT_RIGHT, 3, 2, 0, ACTION_WALK, 2 * DEG, -s},
      {"up and left", INPUT_UP | INPUT_LEFT, 2, 2.5f, 0, ACTION_WALK, -1 * DEG, -s},
      {"up and left, wrong side", INPUT_UP | INPUT_LEFT, 3, 1, 0, ACTION_WALK, 2 * DEG, -s},
      {"up and right", INPUT_UP | INPUT_RIGHT, -2, 1, 0, ACTION_WALK, -2 * DEG, -s},
      {"up and right, wrong side", INPUT_UP | INPUT_RIGHT, 0.5f, 0.25f, 0, ACTION_WALK, 2 * (0.75f - 1) * DEG, -s},
      {"down and left", INPUT_DOWN | INPUT_LEFT, 2, -1, 0, ACTION_WALK, -2 * DEG, -s},
      {"down and left, wrong side", INPUT_DOWN | INPUT_LEFT, 1, -3, 0, ACTION_WALK, 2 * DEG, -s},
      {"down and right", INPUT_DOWN | INPUT_RIGHT, 1, -1, 0, ACTION_WALK, -4 * DEG, -s},
      {"down and right, wrong side", INPUT_DOWN | INPUT_RIGHT, -3, -1, 0, ACTION_WALK, 2 * DEG, -s},
      {"up and down", INPUT_UP | INPUT_DOWN, 3, 1, 0, ACTION_WALK, 0, -s},
      {"left and right, running", INPUT_LEFT | INPUT_RIGHT, 3, 1, 0, ACTION_RUN, 0, -2 * s},
      {"first person: up", INPUT_UP, 3, 1, 1, ACTION_WALK, 0, -s},
      {"first person: up, running", INPUT_UP, 3, 1, 1, ACTION_RUN, 0, -2 * s},
      {"first person: down", INPUT_DOWN, 3, 1, 1, ACTION_WALK, 0, 0.5 * s},
      {"first person: down, running", INPUT_DOWN, 3, 1, 1, ACTION_RUN, 0, s},
      {"first person: left, idle", INPUT_LEFT, 3, 1, 1, ACTION_IDLE, -0.01745329238474369, 0},
      {"first person: right, running", INPUT_RIGHT, 3, 1, 1, ACTION_RUN, 0.03490658476948738, 0},
      {"first person: up and left", INPUT_UP | INPUT_LEFT, 3, 1, 1, ACTION_WALK, -0.01745329238474369, -s},
      {"first person: down and right, running", INPUT_DOWN | INPUT_RIGHT, 3, 1, 1, ACTION_RUN,
       0.03490658476948738, s},
      {"first person: up and down", INPUT_UP | INPUT_DOWN, 3, 1, 1, ACTION_WALK, 0, 0},
      {"first person: all four", 15, 3, 1, 1, ACTION_RUN, 0, 0},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new frame for each row drops the position, heading and pending turn left by the row
    // before, and puts the hero back at the origin.
    host::release_and_clear(hero().frame);
    hero().frame = host::create_frame(g_scene_frame);
    g_camera_frame->set_position(hero().frame, {c.camera_x, 3, c.camera_z});
    g_first_person = c.first_person;
    hero().action = c.action;
    // The same keys before and now: no press or release is seen, so the action set above stays and
    // only steering is tested.
    walk(c.keys, c.keys);
    EXPECT_EQ(hero().action, c.action);
    const host::Vector at = hero_at();
    EXPECT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.z, c.step);
    // The turn shows only when the scene root moves.
    host::Vector dir, up;
    hero().frame->get_orientation(g_scene_frame, dir, up);
    // The heading has not changed yet, although the turn has already been asked for.
    EXPECT_EQ(dir.x, 0);
    g_scene_frame->move(1.0f);
    hero().frame->get_orientation(g_scene_frame, dir, up);
    // An unturned frame faces +z, so this angle is 0 without a turn and positive towards +x.
    EXPECT_NEAR(std::atan2(dir.x, dir.z), static_cast<float>(c.turn), 1e-6);
  }
}

}  // namespace
