// The event scene's pace on the fake clock: the steps the clock owes, then one picture and one
// count of the frame-rate meter; nothing at all in a call that owes no step; and after a
// hand-over in the middle of a call, only polling and no picture.
#include <gtest/gtest.h>

#include "front/event_scene.h"
#include "platform/fps_meter.h"
#include "tests/front/event_scene/event_world.h"

namespace {

class EventPacing : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    host::set_clock(&clock_);
    host::set_input(&keys_);
  }
  void TearDown() override {
    EventWorld::TearDown();
    host::set_input(nullptr);
    host::set_clock(nullptr);
    g_fps_measuring = 0;
    g_fps_frames = 0;
  }
  // The clock `owed_ms` past the last step; a pass of the scene reads it more than once, and
  // every read after the first costs a millisecond, so the counts leave a few to spare.
  void owe(std::uint32_t owed_ms) {
    g_tick_clock = clock_.peek();
    clock_.advance(owed_ms);
  }
  host::FakeClock clock_{0};
  host::ScriptedInput keys_;
};

TEST_F(EventPacing, TheStepsOwedRunThenOnePictureIsPresentedAndMeasured) {
  const struct {
    std::uint32_t owed_ms;
    int steps;
  } calls[] = {{0, 0}, {10, 0}, {20, 1}, {37, 2}, {55, 3}};
  start_world();
  ASSERT_TRUE(start_event(EVENT_OPENING));
  keys_.press('F');  // the meter counts every picture while F is held
  g_fps_measuring = 1;
  g_fps_second_start = clock_.peek();
  for (const auto& c : calls) {
    SCOPED_TRACE(c.owed_ms);
    g_event_time = 0;
    const int presented = capture_.frames();
    const std::int32_t counted = g_fps_frames;
    owe(c.owed_ms);
    EXPECT_TRUE(g_scene_table[SCENE_EVENT]());
    // The opening's time starts at 1.0 and grows by 0.06 a step, each sum a float.
    float expected = 0;
    for (int step = 0; step < c.steps; ++step) expected = step == 0 ? 1.0f : static_cast<float>(expected + 0.06);
    EXPECT_EQ(g_event_time, expected);
    EXPECT_EQ(capture_.frames(), presented + (c.steps > 0 ? 1 : 0));
    EXPECT_EQ(g_fps_frames, counted + (c.steps > 0 ? 1 : 0));
  }
}

TEST_F(EventPacing, AfterAHandOverTheStepsStillOwedOnlyPollAndNothingIsPresented) {
  start_world();
  ASSERT_TRUE(start_event(EVENT_DARK_ENVOY));
  g_event_cuts[EVENT_DARK_ENVOY] = 24;  // ends at once, in the first step
  g_actors[0].input = 0x7;
  for (std::int32_t& word : g_actors[0].input_history) word = 0;
  const int presented = capture_.frames();
  owe(55);  // three steps
  EXPECT_TRUE(event_scene());
  EXPECT_EQ(g_scene, SCENE_GAME);
  EXPECT_EQ(g_event_time, 0.0f);  // nothing stepped after the ending
  EXPECT_EQ(g_actors[0].input_history[2], 0x7);  // polled three times
  EXPECT_EQ(capture_.frames(), presented);
}

}  // namespace
