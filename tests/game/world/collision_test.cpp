// Map collision of the actors: walls slid along, the ground under them, jumps and falls, and
// actors pushed apart.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actions.h"
#include "game/actor.h"
#include "game/collision.h"
#include "game/effects.h"
#include "game/resources.h"
#include "platform/sound.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/platform/sound/audio_seams.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

using namespace world_test;

class CollisionTest : public testing::Test {
 protected:
  void SetUp() override {
    live_before_ = host::live_object_count();
    g_scene_frame = host::create_frame(nullptr);
    // Only the hero is made active and given a frame; a test that needs another active actor
    // switches it on itself.
    for (int i = 0; i < ACTOR_COUNT; ++i) {
      g_actors[i] = {};
      g_actors[i].slot = i;
      g_actors[i].radius = 0.8f;
      g_actors[i].gravity = 1.5f;
    }
    hero().frame = host::create_frame(g_scene_frame);
    hero().active = 1;
  }
  void TearDown() override {
    empty_face_set(faces_);
    host::release_and_clear(g_walk_mesh);
    host::release_and_clear(hero().frame);
    host::release_and_clear(g_scene_frame);
    for (Actor& a : g_actors) a = {};
    EXPECT_EQ(host::live_object_count(), live_before_);
  }
  static Actor& hero() { return g_actors[0]; }

  FaceSet faces_ = {};
  int live_before_ = 0;
};

void expect_at(const D3DVECTOR& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

// from becomes previous_position and to becomes position: the result depends on the movement
// between them as well as on the end point.
struct WallCase {
  const char* what;
  D3DVECTOR from, to, expected;
};

TEST_F(CollisionTest, AWallStopsWhatMovesIntoItWithinItsRadius) {
  // A wall along z = 5 between x -10 and 10, facing -z; the actor has radius 0.8.
  fill_face_set(faces_, wall_quad(-10, 5, 10, 5));
  ASSERT_EQ(faces_.wall_count, 2);
  const WallCase cases[] = {
      {"straight in: stopped 0.8 before the plane", {0, 0, 4.0f}, {0, 0, 4.5f}, {0, 0, 4.2f}},
      {"in at a slant: slides along", {0, 0, 4.0f}, {0.3f, 0, 4.5f}, {0.3f, 0, 4.2f}},
      {"along it: no push", {0, 0, 4.5f}, {0.3f, 0, 4.5f}, {0.3f, 0, 4.5f}},
      {"from behind: no push", {0, 0, 5.5f}, {0, 0, 5.3f}, {0, 0, 5.3f}},
      {"standing within reach: pushed out", {0, 0, 4.5f}, {0, 0, 4.5f}, {0, 0, 4.2f}},
      {"out of reach", {0, 0, 3.0f}, {0, 0, 4.1f}, {0, 0, 4.1f}},
      {"beside the wall's end", {11, 0, 4.0f}, {11, 0, 4.5f}, {11, 0, 4.5f}},
      {"above the wall's top", {0, 10.5f, 4.0f}, {0, 10.5f, 4.5f}, {0, 10.5f, 4.5f}},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.what);
    hero().previous_position = c.from;
    hero().position = c.to;
    push_out_of_walls(&hero(), &faces_);
    expect_at(hero().position, c.expected.x, c.expected.y, c.expected.z);
  }
}

TEST_F(CollisionTest, AfterAPushTheWallsAreScannedAgainOnlyOnce) {
  // A 30-degree wedge: the wall along z = 0 (facing +z) first, then one through the origin at
  // 30 degrees facing into the wedge. Out of the first, the actor is pushed into the second;
  // out of the second, back behind the first, which is not looked at a third time.
  const float c30 = std::cos(0.5235987755982988f), s30 = std::sin(0.5235987755982988f);
  fill_face_set(faces_, wall_quad(10, 0, -10, 0) + wall_quad(-10 * c30, -10 * s30, 10 * c30, 10 * s30));
  ASSERT_EQ(faces_.wall_count, 4);
  // The first wall pushes it to z 0.8, which is 0.19 behind the slanted wall. That wall pushes it
  // 0.99 along its own normal, to about (1.50, 0, -0.06), and there it stays.
  hero().previous_position = hero().position = {1, 0, 0.2f};
  push_out_of_walls(&hero(), &faces_);
  const D3DVECTOR p = hero().position;
  const float off_second = p.x * s30 - p.z * c30;  // distance in front of the slanted wall
  EXPECT_NEAR(off_second, 0.8f, 1e-5);
  EXPECT_LT(p.z, 0.0f);  // behind the first wall's plane again
}

// At x 5 the hero is over both floors, so the step competes with the floor at 0. A step of exactly
// 1 is still taken and 1.01 is not; at -0.5 the floor at 0 is the higher one and wins.
TEST_F(CollisionTest, TheGroundIsTheHighestFloorAtMostOneAboveTheFeet) {
  struct Case {
    float step;
    float ground;
  } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.01f, 0.0f}, {-0.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    fill_face_set(faces_, floor_quad(-10, -10, 10, 10, 0) + floor_quad(0, -10, 10, 10, c.step));
    hero().position = {5, 0, 0};
    // Starting far below both floors shows that the ground was found by this call and not kept
    // from the case before.
    hero().ground_point = {0, -50, 0};
    find_ground(&hero(), &faces_);
    expect_at(hero().ground_point, 5, c.ground, 0);
  }
}

// The ceiling at 3 is over the hero but is sorted apart from the floors and gives no ground. The
// old point is kept whole, its x and z included.
TEST_F(CollisionTest, WithNoFloorUnderItTheGroundKeepsItsLastPoint) {
  fill_face_set(faces_, floor_quad(-10, -10, 0, 10, 0) + ceiling_quad(0, -10, 10, 10, 3));
  EXPECT_EQ(faces_.floor_count, 2);
  EXPECT_EQ(faces_.ceiling_count, 2);
  hero().position = {5, 0, 0};
  hero().ground_point = {1, 2, 3};
  find_ground(&hero(), &faces_);
  expect_at(hero().ground_point, 1, 2, 3);
}

// One tick advances the flight by 0.04, so the height at time t is 2t - 0.75t². After 66 ticks, t
// = 2.64, it is still 0.05 up; after 67, t = 2.68, it would be 0.03 under the ground, so the actor
// lands. Landing sets rise_speed to 0, which ends the loop; the limit of 1000 stops a flight that
// does not land.
TEST_F(CollisionTest, AFlightFollowsItsParabolaAndEndsOnTheGround) {
  Actor& a = hero();
  a.rise_speed = 2;
  int ticks = 0;
  while (a.rise_speed != 0 && ticks < 1000) {
    update_vertical_motion(&a);
    ++ticks;
    if (ticks == 1) {
      EXPECT_FLOAT_EQ(a.position.y, 0.04f * 2 - 0.04f * (0.04f * 1.5f) * 0.5);
    }
  }
  EXPECT_EQ(ticks, 67);  // its vertical speed is then -2.02
  EXPECT_EQ(a.position.y, 0);
  EXPECT_EQ(a.base_height, 0);
  EXPECT_EQ(a.air_time, 0);

  // Standing: it sinks 0.0012 and is set back on the ground every tick.
  update_vertical_motion(&a);
  EXPECT_EQ(a.position.y, 0);
  EXPECT_EQ(a.air_time, 0);

  // Off a ledge: the ground is lower now and the fall starts from the old height.
  a.base_height = a.position.y = a.ground_point.y = 2;
  // Only the ground drops; base_height stays at 2, so the first tick takes 0.0012 off the old
  // height instead of putting the actor down at 0.
  a.ground_point.y = 0;
  update_vertical_motion(&a);
  EXPECT_FLOAT_EQ(a.position.y, 2 - 0.04f * (0.04f * 1.5f) * 0.5);
  EXPECT_FLOAT_EQ(a.air_time, 0.04f);
}

TEST_F(CollisionTest, AHardLandingRaisesDustAndALaunchedActorIsHeardHittingTheGround) {
  AudioSeams audio;
  ASSERT_TRUE(init_sound(nullptr));
  {
    InFolder in(test_data_set());
    ASSERT_EQ(load_wave(g_sound_files[SOUND_DOWN], SOUND_DOWN), WaveLoad::LOADED);
  }
  // At -2.02 both actions raise dust but only ACTION_LAUNCHED is heard. A start at 1.9 lands after
  // 64 ticks at 1.9 - 1.5 × 2.56 = -1.94, too slow for either, so the action alone does not bring
  // the sound.
  struct Case {
    float rise_speed;
    std::int32_t action;
    bool dust, sound;
  } cases[] = {
      {2, ACTION_LAUNCHED, true, true},   // lands at -2.02
      {2, ACTION_BLOWN_AWAY, true, false},
      {1.9f, ACTION_LAUNCHED, false, false},  // lands at -1.9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rise_speed);
    SCOPED_TRACE(c.action);
    Actor& a = g_actors[2];
    a.rise_speed = c.rise_speed;
    a.action = c.action;
    for (EffectSlot& e : g_effect_slots) e.state = EFFECT_STATE_IDLE;
    const std::size_t calls = audio.recorder.calls().size();
    while (a.rise_speed != 0) update_vertical_motion(&a);
    // Every slot is looked at, so dust raised in another actor's slot fails the case too.
    for (int i = 0; i < EFFECT_SLOT_COUNT; ++i)
      EXPECT_EQ(g_effect_slots[i].state, i == EFFECT_DUST + 2 && c.dust ? EFFECT_STATE_START : EFFECT_STATE_IDLE) << i;
    const std::vector<host::AudioCallRecord> after = audio.recorder.calls();
    ASSERT_EQ(after.size(), calls + (c.sound ? 1 : 0));
    if (c.sound) {
      EXPECT_EQ(after.back().call, host::AudioCall::SOUND_PLAYED);
      EXPECT_EQ(after.back().object, g_sound_buffers[SOUND_DOWN]);
    }
  }
  // The effect slots are global and TearDown() does not reset them.
  for (EffectSlot& e : g_effect_slots) e.state = EFFECT_STATE_IDLE;
  release_sound();
}

TEST_F(CollisionTest, ACollisionStepPlacesTheFrameWhereTheActorEndedUp) {
  fill_face_set(faces_, floor_quad(-10, -10, 10, 10, 0.5f) + wall_quad(-10, 5, 10, 5));
  hero().previous_position = {0, 0.5f, 4.0f};
  hero().position = {0, 0.5f, 4.5f};
  hero().base_height = 0.5f;
  collide_actor_with_map(&hero(), &faces_);
  expect_at(hero().position, 0, 0.5f, 4.2f);
  host::Vector placed;
  // The frame has a position of its own, so the actor's being right does not prove that the frame
  // was moved; it is read back separately.
  ASSERT_TRUE(hero().frame->get_position(g_scene_frame, placed));
  expect_at(placed, 0, 0.5f, 4.2f);
}

// Two radii of 0.8 reach 1.6. At a distance of 1 the overlap is 0.6 and each actor moves by all of
// it, so they end 2.2 apart. At exactly 1.6 nothing moves, and on one shared point there is no
// direction to push in.
TEST_F(CollisionTest, OverlappingActorsArePushedApart) {
  struct Case {
    const char* what;
    D3DVECTOR a, b, a_after, b_after;
  } cases[] = {
      {"side by side", {0, 0, 0}, {1, 0, 0}, {-0.6f, 0, 0}, {1.6f, 0, 0}},
      {"stacked in y", {0, 0, 0}, {0, 1, 0}, {0, -0.6f, 0}, {0, 1.6f, 0}},
      {"far enough apart", {0, 0, 0}, {0, 0, 1.6f}, {0, 0, 0}, {0, 0, 1.6f}},
      {"on the same point: no way to part", {2, 0, 2}, {2, 0, 2}, {2, 0, 2}, {2, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_actors[0].position = c.a;
    g_actors[2].position = c.b;
    g_actors[2].active = 1;
    g_actors[1].position = c.a;  // inactive: never pushed nor pushing
    separate_actors();
    expect_at(g_actors[0].position, c.a_after.x, c.a_after.y, c.a_after.z);
    expect_at(g_actors[2].position, c.b_after.x, c.b_after.y, c.b_after.z);
    expect_at(g_actors[1].position, c.a.x, c.a.y, c.a.z);
  }
}

// The six numbers are the corners' x and z in pairs. (1, 1) lies on the edge x + z = 2 and counts
// as inside. A triangle without area holds no point, not even one on its line, as (1, 1) is in the
// sixth case.
TEST(PointTests, TheTriangleTestsCountTheEdgesAsInside) {
  struct Case {
    const char* what;
    float v[6];
    float px, pz;
    bool inside;
  } cases[] = {
      {"inside", {0, 0, 0, 2, 2, 0}, 0.5f, 0.5f, true},
      {"on an edge", {0, 0, 0, 2, 2, 0}, 1, 1, true},
      {"on a corner", {0, 0, 0, 2, 2, 0}, 2, 0, true},
      {"outside", {0, 0, 0, 2, 2, 0}, 1.5f, 1.5f, false},
      {"first pivot has no x extent", {0, 0, 2, 0, 0, 2}, 0.5f, 0.5f, true},
      {"no area", {0, 0, 1, 1, 2, 2}, 1, 1, false},
      {"all on one point", {1, 1, 1, 1, 1, 1}, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(point_in_triangle_xz(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.px, c.pz), c.inside);
  }
  // The same rule seen along a normal: a floor triangle from above.
  EXPECT_TRUE(point_in_face(0.5f, 3, 0.5f, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 1, 0));
  // The point is 3 above the triangle's plane: its distance along the normal does not matter, just
  // where it falls when seen along it.
  EXPECT_TRUE(point_in_face(1, 3, 1, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 1, 0));
  EXPECT_FALSE(point_in_face(1.5f, 3, 1.5f, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 1, 0));
}

}  // namespace
