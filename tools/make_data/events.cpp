// The ten cut-scenes: two characters each, moving over the event's time, and the event's own
// camera frame, which keeps both in view. The camera looks along its frame's +z, and every one
// of its keys gives position, rotation and scale, so that posing the event overrides anything
// the game did to the frame in between.
#include <algorithm>
#include <cmath>

#include "tools/make_data/characters.h"

namespace make_data {

namespace {

constexpr Vec3 Y_AXIS{0, 1, 0};
constexpr int CAMERA_KEY_STEP = 5;

struct EventActor {
  const char* character;  // a file of "obj/chr/"
  Vec3 from, to;          // above the scene's floor, moving from `from` to `to`
  int move_from, move_to;
  double facing;  // degrees: 0 faces −z, 90 faces −x
  double lying;   // degrees the actor is tipped onto its back
};

struct EventScene {
  const char* camera_frame;
  double floor_y;  // where its characters stand, in the map's coordinates
  int last_time;   // the keys cover 0 to this
};

struct EventRow {
  EventScene scene;
  EventActor actors[2];
  double camera_bearing;  // degrees around the characters at the first key, 0 looking from −z
};

constexpr EventRow EVENTS[10] = {
    {{"Frame26_camera", 0, 70},
     {{"KV", {0, 0, -10}, {0, 0, -2}, 1, 34, 180, 0}, {"knight2", {0, 0, 3}, {0, 0, 3}, 0, 0, 0, 0}},
     110},
    {{"Frame30_camera", 0, 68},
     {{"KV", {0, 0, -3}, {0, 0, -3}, 0, 0, 180, 0}, {"hunter", {0, 0, 10}, {0, 0, 3}, 1, 30, 0, 0}},
     250},
    {{"Frame15_camera", 0, 20},
     {{"KV", {0, 0, -3}, {0, 0, -3}, 0, 0, 180, 0}, {"hunter", {0, 0, 3}, {6, 0, 12}, 1, 15, 150, 0}},
     70},
    {{"Frame14_camera", 2, 15},
     {{"KV", {0, 0, -4}, {0, 0, -4}, 0, 0, 180, 0}, {"minotaur", {0, 0, 5}, {0, 0, 4}, 1, 11, 0, 0}},
     290},
    {{"Frame15_camera", 16, 36},
     {{"KV", {0, 0, -8}, {0, 0, -3}, 0, 18, 180, 0}, {"knight", {0, 0, 3}, {0, 0, 3}, 0, 0, 0, 0}},
     100},
    {{"Frame29_camera", 16, 35},
     {{"KV", {0, 0, -3}, {0, 0, -3}, 0, 0, 180, 0}, {"knight", {0, 0, 3}, {0, 0, 5}, 1, 22, 0, 0}},
     260},
    {{"Frame14_camera", 0, 15},
     {{"KV", {0, 0, 0}, {0, 0, -2}, 1, 10, 200, 0}, {"knight", {0, 0, 4}, {0, 0, 4}, 0, 0, 0, 0}},
     80},
    {{"Frame13_camera", 0, 5},
     {{"KV", {0, 0, 0}, {0, 0, 0}, 0, 0, 180, 90}, {"knight", {3, 0, 5}, {3, 0, 5}, 0, 0, 20, 0}},
     120},
    {{"Frame26_camera", 0, 62},
     {{"KV", {-1.5, 0, -2}, {-1.5, 0, 0}, 1, 58, 240, 0}, {"knight2", {1.5, 0, -2}, {1.5, 0, 0}, 1, 58, 120, 0}},
     90},
    {{"Frame16_camera", 0, 48},
     {{"KV", {0, 0, -3}, {0, 0, -3}, 0, 0, 180, 0}, {"Death2", {0, 0, 6}, {0, 0, 3}, 1, 45, 0, 0}},
     240},
};

Vec3 position_at(const EventActor& a, double floor_y, int t) {
  double f = 0;
  if (a.move_to > a.move_from)
    f = std::clamp(static_cast<double>(t - a.move_from) / (a.move_to - a.move_from), 0.0, 1.0);
  const Vec3 p = lerp(a.from, a.to, f);
  return {p.x, floor_y + p.y + (a.lying > 0 ? 0.15 : 0), p.z};
}

std::vector<int> key_times(int last) {
  std::vector<int> times;
  for (int t = 0; t < last; t += CAMERA_KEY_STEP) times.push_back(t);
  times.push_back(last);
  return times;
}

// Frame names are made unique within the file: "e3_KV_hips" for the hero's hips in event 2.
std::string prefix(int event) { return "e" + std::to_string(event + 1); }

ObjectFile event_file(int event, bool shadow) {
  const EventRow& row = EVENTS[event];
  const std::vector<int> times = key_times(row.scene.last_time);
  ObjectFile file;
  auto root = std::make_unique<Frame>();
  root->name = prefix(event) + "_stage";
  AnimationSet anim{prefix(event) + "_play", true, {}};

  for (int i = 0; i < 2; ++i) {
    const EventActor& a = row.actors[i];
    Build build = character_build(a.character);
    build.name = prefix(event) + "_" + a.character;
    build.right_weapon_mesh = build.left_weapon_mesh = "";
    Frame& place = root->add_child(build.name + "_place");
    place.children.push_back(build_character(build, shadow));
    FrameTrack track{place.name, {}, {}};
    const Quat turn = then(axis_angle({1, 0, 0}, a.lying), axis_angle(Y_AXIS, a.facing));
    for (int t : times) {
      track.times.push_back(t);
      track.poses.push_back({{1, 1, 1}, turn, position_at(a, row.scene.floor_y, t)});
    }
    anim.tracks.push_back(std::move(track));
    for (FrameTrack& bone : character_tracks(build.name, STILL_TIMELINE, build.scale))
      anim.tracks.push_back(std::move(bone));
  }

  // The camera keeps both characters in view: it looks at the point between them from far
  // enough off to the side, turning slowly round them over the event.
  if (!shadow) {
    Frame& camera = root->add_child(row.scene.camera_frame);
    FrameTrack track{camera.name, {}, {}};
    for (int t : times) {
      const Vec3 a = position_at(row.actors[0], row.scene.floor_y, t);
      const Vec3 b = position_at(row.actors[1], row.scene.floor_y, t);
      const Vec3 target = (a + b) * 0.5 + Vec3{0, 1.1, 0};
      const double away = 4 + 1.3 * length(b - a);
      const double bearing = radians(row.camera_bearing + 40.0 * t / row.scene.last_time);
      const Vec3 eye = target + Vec3{std::sin(bearing) * away, 1.6, -std::cos(bearing) * away};
      track.times.push_back(t);
      track.poses.push_back({{1, 1, 1}, look_rotation(target - eye, Y_AXIS), eye});
    }
    anim.tracks.push_back(std::move(track));
  }
  file.frames.push_back(std::move(root));
  file.animations.push_back(std::move(anim));
  return file;
}

}  // namespace

void write_events(Output& out) {
  for (int e = 0; e < 10; ++e) {
    const std::string n = std::to_string(e + 1);
    out.write("obj/event/event_" + n, write_object_file(event_file(e, false)));
    out.write("obj/event/event_s_" + n, write_object_file(event_file(e, true)));
  }
}

}  // namespace make_data
