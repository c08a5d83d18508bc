#include "game/walking.h"

#include "game/actions.h"
#include "game/actor.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"

std::int32_t g_walk_tap_timer = WALK_TAP_TIMER_MAX;

namespace {

constexpr std::int32_t RUN_TAP_CALLS = 20;  // a press sooner than this after a walk start runs
constexpr double WALK_START_TIME = 10.0;
constexpr double RUN_START_TIME = 20.0;
constexpr double WRONG_SIDE = -0.5;

// Follow-camera steering, by the four direction bits. The camera lies on the right side when
// test_x·x + test_z·z (its place in the hero's space) is not below -0.5; the turn, in degrees,
// is then scale·L with L = line_x·x + line_z·z, and 2 (L - 1) on the wrong side.
struct CameraSteering {
  bool turns;
  float test_x, test_z;
  float line_x, line_z;
  float scale;
};
constexpr CameraSteering CAMERA_STEERING[16] = {
    {false, 0, 0, 0, 0, 0},     // none
    {true, 0, 1, 1, 0, 1},      // up: the camera behind, on +z
    {true, 0, -1, -1, 0, 1},    // down: on -z
    {false, 0, 0, 0, 0, 0},     // up and down
    {true, 1, 0, 0, -1, 2},     // left: on +x
    {true, -1, 1, 1, -1, 2},    // up and left
    {true, 1, 1, -1, -1, 2},    // down and left
    {false, 0, 0, 0, 0, 0},     // up, down and left
    {true, -1, 0, 0, 1, 2},     // right: on -x
    {true, -1, -1, 1, 1, 2},    // up and right
    {true, 1, -1, -1, 1, 2},    // down and right
    {false, 0, 0, 0, 0, 0},     // up, down and right
    {false, 0, 0, 0, 0, 0},     // left and right
    {false, 0, 0, 0, 0, 0},
    {false, 0, 0, 0, 0, 0},
    {false, 0, 0, 0, 0, 0},
};

// First-person steering, by the four direction bits: left and right turn in place, up steps
// forward and down back; a run doubles both.
enum FirstPersonStep { STEP_NONE, STEP_FORWARD, STEP_BACK };
struct FirstPersonSteering {
  int turn;  // -1 left, +1 right
  FirstPersonStep step;
};
constexpr FirstPersonSteering FIRST_PERSON_STEERING[16] = {
    {0, STEP_NONE},     // none
    {0, STEP_FORWARD},  // up
    {0, STEP_BACK},     // down
    {0, STEP_NONE},     // up and down
    {-1, STEP_NONE},    // left
    {-1, STEP_FORWARD}, // up and left
    {-1, STEP_BACK},    // down and left
    {0, STEP_NONE},     // up, down and left
    {1, STEP_NONE},     // right
    {1, STEP_FORWARD},  // up and right
    {1, STEP_BACK},     // down and right
    {0, STEP_NONE},     // up, down and right
    {0, STEP_NONE},     // left and right
    {0, STEP_NONE},
    {0, STEP_NONE},
    {0, STEP_NONE},
};
constexpr double FIRST_PERSON_WALK_TURN = 0.01745329238474369;  // one degree as a float
constexpr double FIRST_PERSON_RUN_TURN = 0.03490658476948738;   // two degrees as a float

const host::Vector UP_AXIS = {0, 1, 0};

void steer_by_camera(Actor& hero, int d, float x, float z) {
  const CameraSteering& s = CAMERA_STEERING[d];
  if (s.turns) {
    const float test = s.test_x * x + s.test_z * z;
    const float line = s.line_x * x + s.line_z * z;
    const float degrees = test < WRONG_SIDE ? 2 * (line - 1) : s.scale * line;
    hero.frame->set_rotation(hero.frame, UP_AXIS, degrees * DEGREES_TO_RADIANS);
  }
  const float step = hero.action == ACTION_RUN ? -2 * hero.speed : -hero.speed;
  hero.frame->set_position(hero.frame, {0, 0, step});
}

void steer_first_person(Actor& hero, int d) {
  const FirstPersonSteering& s = FIRST_PERSON_STEERING[d];
  const bool run = hero.action == ACTION_RUN;
  if (s.turn != 0)
    hero.frame->set_rotation(hero.frame, UP_AXIS, s.turn * (run ? FIRST_PERSON_RUN_TURN : FIRST_PERSON_WALK_TURN));
  if (s.step == STEP_FORWARD)
    hero.frame->set_position(hero.frame, {0, 0, run ? -2 * hero.speed : -hero.speed});
  else if (s.step == STEP_BACK)
    hero.frame->set_position(hero.frame, {0, 0, static_cast<float>(run ? hero.speed : 0.5 * hero.speed)});
}

}  // namespace

void walk_hero() {
  g_walk_tap_timer += 1;
  if (g_walk_tap_timer > WALK_TAP_TIMER_MAX) g_walk_tap_timer = WALK_TAP_TIMER_MAX;

  Actor& hero = g_actors[0];
  if (hero.action > ACTION_RUN) return;

  const int d = hero.input & INPUT_DIRECTIONS;
  const int before = hero.input_history[0] & INPUT_DIRECTIONS;
  if (d != 0 && before == 0) {
    if (g_walk_tap_timer >= RUN_TAP_CALLS) {
      hero.action = ACTION_WALK;
      hero.anim_time = WALK_START_TIME;
      g_walk_tap_timer = 0;
    } else {
      hero.action = ACTION_RUN;
      hero.anim_time = RUN_START_TIME;
    }
  } else if (d == 0 && before != 0) {
    hero.action = ACTION_IDLE;
  }

  host::Vector camera;
  g_camera_frame->get_position(hero.frame, camera);
  if (d == 0) return;

  if (g_first_person == 0)
    steer_by_camera(hero, d, camera.x, camera.z);
  else
    steer_first_person(hero, d);
}
