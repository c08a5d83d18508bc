#include "effect_fixture.h"
#include "game/effect_numbers.h"

namespace {

using EffectNumbers = Effects;

struct Columns {
  int value;
  int digits[3];  // units, tens, hundreds; -1 hidden
};

TEST_F(EffectNumbers, DigitColumnsByValue) {
  const Columns cases[] = {{7, {7, -1, -1}}, {42, {2, 4, -1}}, {365, {5, 6, 3}}, {1230, {0, 3, 2}}};
  for (const Columns& c : cases) {
    SCOPED_TRACE(c.value);
    start_damage_number(1, c.value);
    tick();
    const EffectSlot& s = slot(damage_number_id(1, 0));
    for (int d = 0; d < 3; ++d) {
      // Digit n shows the columns n × 0.1 (the quad's +x side) to (n + 1) × 0.1; a hidden one samples u 0.
      const float left = c.digits[d] < 0 ? 0 : static_cast<float>(c.digits[d] * 0.1);
      const float right = c.digits[d] < 0 ? 0 : static_cast<float>((c.digits[d] + 1) * 0.1);
      const D3DVERTEX* v = s.elements[d].strip.vertices;
      EXPECT_EQ(std::vector<float>({v[0].tu, v[1].tu, v[2].tu, v[3].tu}), std::vector<float>({left, left, right, right}))
          << d;
    }
    slot(damage_number_id(1, 0)).state = 0;
    slot(damage_number_id(1, 0)).elements[0].life = 0;
  }
}

TEST_F(EffectNumbers, ANumberRisesForTwentyFourTicksAndASixthHitShowsNone) {
  g_camera_frame->set_position(g_scene_frame, {0, 1, -8});  // level with the number: it rises straight up
  for (int hit = 1; hit <= 6; ++hit) start_damage_number(2, hit);
  for (int k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k) EXPECT_EQ(slot(damage_number_id(2, k)).state, k + 1);
  tick();
  const EffectSlot& s = slot(damage_number_id(2, 0));
  const float start_y = scene_position(s.frame).y;
  EXPECT_NEAR(start_y, 1.0 + 0.2 - 0.3 * 0.06, 1e-5);
  for (int t = 2; t <= 24; ++t) tick();
  EXPECT_EQ(s.state, 1);
  EXPECT_GT(scene_position(s.frame).y, start_y);
  tick();
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.elements[0].life, 0);
  EXPECT_FLOAT_EQ(scene_position(s.frame).y, 100);
}

// Facing the camera, the number's +x side (the hundreds) lies on the viewer's left.
TEST_F(EffectNumbers, HundredsStandOnTheViewersLeft) {
  g_camera_frame->set_position(g_scene_frame, {3, 1, -8});  // straight in front of actor 1, looking along +z
  start_damage_number(1, 123);
  tick();
  const EffectSlot& s = slot(damage_number_id(1, 0));
  const float units = scene_position(s.elements[0].frame).x, hundreds = scene_position(s.elements[2].frame).x;
  EXPECT_LT(hundreds, units);  // the camera's right is the scene's +x
  EXPECT_NEAR(units - hundreds, 0.4, 1e-5);
}

// A removed enemy's frame is released and cleared: its numbers park above the scene instead.
TEST_F(EffectNumbers, NumbersOfARemovedActorEndWithoutItsFrame) {
  start_damage_number(3, 12);
  tick();
  g_stage_frame->delete_child(g_actors[3].frame);
  host::release_and_clear(g_actors[3].frame);
  --baseline_;
  g_actors[3].active = 0;
  tick();
  const EffectSlot& s = slot(damage_number_id(3, 0));
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.elements[0].life, 0);
  EXPECT_FLOAT_EQ(scene_position(s.frame).y, 100);
}

}  // namespace
