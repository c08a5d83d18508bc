#include "game/camera.h"

#include <cmath>

#include "game/actor.h"
#include "game/collision.h"
#include "game/game_objects.h"
#include "game/maps.h"
#include "platform/input.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"

CameraState g_camera = {};
D3DVECTOR g_head_history[HEAD_HISTORY_LENGTH] = {};

namespace {

constexpr double CAMERA_PULL = 1.5;        // × speed a tick toward what the camera looks at
constexpr double CAMERA_ORBIT = 2;         // × speed a tick sideways with A or D
constexpr int CAMERA_MAX_PUSH_BACK = 5;    // × speed a tick at most away from the hero
constexpr double CAMERA_WALL_GAP = 0.2;    // kept in front of a wall's plane
constexpr double CAMERA_WALL_LIFT = 0.1;   // the projected point is tested this far up
constexpr double CAMERA_FLOOR_REACH = 0.2; // a floor this far above the camera still holds it
constexpr double TARGET_HEIGHT = 2;        // the follow camera looks this far above the hero
constexpr double EYE_LIFT = 0.1;           // first person: above the averaged head height
constexpr double EYE_BEHIND = 0.5;         // first person: behind the head point

D3DVECTOR to_vector(const float v[3]) { return {v[0], v[1], v[2]}; }
void store(float out[3], const D3DVECTOR& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

}  // namespace

void update_camera(CameraState* camera, FaceSet* faces) {
  const Actor& hero = g_actors[0];
  const float s = hero.speed;
  const D3DVECTOR h = hero.position;

  g_camera_frame->set_position(g_camera_frame, {0, 0, static_cast<float>(CAMERA_PULL * s)});
  if (hero.input & INPUT_A) g_camera_frame->set_position(g_camera_frame, {static_cast<float>(CAMERA_ORBIT * s), 0, 0});
  if (hero.input & INPUT_D) g_camera_frame->set_position(g_camera_frame, {static_cast<float>(-CAMERA_ORBIT * s), 0, 0});

  for (int i = 0; i < 3; ++i) camera->prev_position[i] = camera->position[i];
  D3DVECTOR position;
  g_camera_frame->get_position(g_scene_frame, position);
  store(camera->position, position);

  // Held off the hero, straight away from it; a camera right on the hero has no way to go.
  const D3DVECTOR to_hero = {h.x - camera->position[0], h.y - camera->position[1], h.z - camera->position[2]};
  const float d = std::sqrt(to_hero.x * to_hero.x + to_hero.y * to_hero.y + to_hero.z * to_hero.z);
  if (d < camera->min_distance && d != 0) {
    float k = camera->min_distance - d;
    if (k >= CAMERA_MAX_PUSH_BACK * s) k = CAMERA_MAX_PUSH_BACK * s;
    camera->position[0] -= k * to_hero.x / d;
    camera->position[1] -= k * to_hero.y / d;
    camera->position[2] -= k * to_hero.z / d;
  }

  slide_camera_along_walls(camera, faces);
  find_camera_floor(camera, faces);

  camera->position[1] = camera->floor_point[1];
  if (camera->position[1] < h.y + camera->min_height) camera->position[1] = h.y + camera->min_height;

  if ((hero.input & INPUT_S) && (hero.input_history[0] & INPUT_S))
    for (int i = 0; i < 3; ++i) camera->position[i] = camera->prev_position[i];

  if (g_first_person == 0) {
    g_camera_frame->set_position(g_scene_frame, to_vector(camera->position));
    g_camera_target_frame->set_position(hero.frame, {0, static_cast<float>(TARGET_HEIGHT), 0});
  } else {
    for (int i = HEAD_HISTORY_LENGTH - 1; i > 0; --i) g_head_history[i] = g_head_history[i - 1];
    g_hero_head_frame->get_position(hero.frame, g_head_history[0]);
    float sum = 0;
    for (const D3DVECTOR& head : g_head_history) sum += head.y;
    const float eye = sum * 0.25 + EYE_LIFT;
    g_camera_frame->set_position(hero.frame, {0, eye, static_cast<float>(EYE_BEHIND)});
    g_camera_target_frame->set_position(hero.frame, {0, eye, 0});
  }
  g_camera_frame->look_at(g_camera_target_frame, g_scene_frame);
}

void slide_camera_along_walls(CameraState* camera, FaceSet* faces) {
  D3DVECTOR position = to_vector(camera->position);
  slide_out_of_walls(position, to_vector(camera->prev_position), *faces, CAMERA_WALL_GAP, CAMERA_WALL_LIFT);
  store(camera->position, position);
}

void find_camera_floor(CameraState* camera, FaceSet* faces) {
  float height;
  if (find_floor_under(*faces, to_vector(camera->position), CAMERA_FLOOR_REACH, height)) {
    camera->floor_point[0] = camera->position[0];
    camera->floor_point[1] = height;
    camera->floor_point[2] = camera->position[2];
  }
}
