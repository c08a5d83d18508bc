#include "front/event_scene.h"

#include "front/dialogue.h"
#include "front/event_scripts.h"
#include "game/actor.h"
#include "game/camera.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/options.h"
#include "game/resources.h"
#include "host/scene/scene.h"
#include "platform/devices.h"
#include "platform/fps_meter.h"
#include "platform/music.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"
#include "platform/sound.h"

std::int32_t g_event_id = 0;
host::Frame* g_event_frame = nullptr;
host::AnimationSet* g_event_animation = nullptr;
host::Frame* g_event_shadow_frame = nullptr;
host::AnimationSet* g_event_shadow_animation = nullptr;
float g_event_time = 0;
std::int32_t g_event_line = 0;
std::int32_t g_event_visible = 0;
std::int32_t g_event_cuts[EVENT_COUNT] = {};
std::int32_t g_event_cut_frames[EVENT_COUNT] = {};

const SjisTable<EVENT_COUNT, EVENT_FILE_NAME_SIZE> g_event_model_names = {
    "obj/event/event_1", "obj/event/event_2", "obj/event/event_3", "obj/event/event_4", "obj/event/event_5",
    "obj/event/event_6", "obj/event/event_7", "obj/event/event_8", "obj/event/event_9", "obj/event/event_10",
};
const SjisTable<EVENT_COUNT, EVENT_FILE_NAME_SIZE> g_event_shadow_names = {
    "obj/event/event_s_1", "obj/event/event_s_2", "obj/event/event_s_3", "obj/event/event_s_4",
    "obj/event/event_s_5", "obj/event/event_s_6", "obj/event/event_s_7", "obj/event/event_s_8",
    "obj/event/event_s_9", "obj/event/event_s_10",
};

namespace {

constexpr std::int32_t NONE = -1;
constexpr int STOPPED_MUSIC_SLOTS = 15;  // slots 0 to 14; the last six are left playing

// What each event stages: its shadow's plane, its camera frame, and what it opens with.
struct EventStaging {
  float shadow_y;            // the event model itself stands at y -100
  const char* camera_frame;  // a frame of the model file
  std::int32_t sound;        // played first, or NONE
  std::int32_t music;        // played at once, or NONE
  bool stops_music;          // music slots 0 to 14 stopped, then the sound
};

constexpr EventStaging EVENT_STAGING[EVENT_COUNT] = {
    {-99.995f, "Frame26_camera", SOUND_WIND, MUSIC_EVENT1, false},     // EVENT_OPENING
    {-99.995f, "Frame30_camera", NONE, MUSIC_EVENT2, false},           // EVENT_HUNTER_MEETING
    {-99.995f, "Frame15_camera", NONE, MUSIC_EVENT2_1, false},         // EVENT_HUNTER_RETREAT
    {-97.995f, "Frame14_camera", NONE, MUSIC_SHOUT, false},            // EVENT_MINOTAUR
    {-83.995f, "Frame15_camera", NONE, MUSIC_EVENT4, false},           // EVENT_KNIGHT_MEETING
    {-83.995f, "Frame29_camera", NONE, MUSIC_EVENT4_1, false},         // EVENT_KNIGHT_RESOLVE
    {-99.995f, "Frame14_camera", NONE, MUSIC_EVENT1, false},           // EVENT_HERO_FALLS
    {-99.995f, "Frame13_camera", SOUND_WIND, NONE, true},              // EVENT_FALLEN_HERO
    {-99.995f, "Frame26_camera", NONE, MUSIC_EVENT_LAST, false},       // EVENT_EPILOGUE
    {-99.995f, "Frame16_camera", NONE, MUSIC_EVENT5, false},           // EVENT_DARK_ENVOY
};

constexpr host::Vector ORIGIN{0, 0, 0};
constexpr host::Vector AHEAD{0, 0, 1};
constexpr host::Vector UP{0, 1, 0};
constexpr float EVENT_FIELD = 0.5f;

bool event_objects_exist() {
  return g_event_frame || g_event_animation || g_event_shadow_frame || g_event_shadow_animation;
}

// A new frame under the stage with an animation set loading `file` into it; false at the first
// failure, keeping what was made.
bool load_event_model(const char* file, host::Frame*& frame, host::AnimationSet*& animation) {
  if (!(frame = host::create_frame(g_stage_frame))) return false;
  if (!(animation = host::create_animation_set())) return false;
  return animation->load(file, frame);
}

void release_event_model(host::Frame*& frame, host::AnimationSet*& animation) {
  host::release_and_clear(animation);
  if (frame && g_stage_frame) g_stage_frame->delete_child(frame);
  host::release_and_clear(frame);
}

void detach_from_parent(host::Frame* frame) {
  if (host::Frame* parent = frame->get_parent()) parent->delete_child(frame);
}

// The event's camera frame becomes the camera target; without one the old target stays, so
// the target is never null.
void take_event_camera_target(const char* name) {
  host::Frame* camera = host::find_frame(name);
  if (!camera) return;
  if (g_camera_target_frame) {
    detach_from_parent(g_camera_target_frame);
    g_camera_target_frame->release();
  }
  g_camera_target_frame = camera;
}

void play_opening_sounds(const EventStaging& staging) {
  if (staging.stops_music)
    for (std::int32_t slot = 0; slot < STOPPED_MUSIC_SLOTS; ++slot) stop_music(slot);
  if (staging.sound != NONE) play_sound(staging.sound);
  if (staging.music != NONE) play_music_now(staging.music, 0);
}

host::Frame* hero_shadow_element_frame() {
  const EffectSlot& shadow = g_effect_slots[EFFECT_SHADOW];
  return shadow.elements != nullptr && shadow.element_count > 0 ? shadow.elements[0].frame : nullptr;
}

// With the light-map option on, the light maps are drawn from the picture's parents (the hero's
// blob shadow and the root) and go back under the map between pictures. False: they stay.
bool lift_light_maps() {
  host::Frame* shadow = hero_shadow_element_frame();
  if (g_light_map != 1 || !shadow || !g_light_m_frame || !g_light_a_frame || !g_map_frame) return false;
  g_map_frame->delete_child(g_light_m_frame);
  g_map_frame->delete_child(g_light_a_frame);
  shadow->add_child(g_light_m_frame);
  g_scene_frame->add_child(g_light_a_frame);
  return true;
}

void lay_light_maps_back() {
  g_map_frame->add_child(g_light_m_frame);
  g_map_frame->add_child(g_light_a_frame);
}

void event_tick() { step_event(g_event_id); }

void fill_black(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  const host::Rect rect{left, top, right, bottom};
  host::fill_rect(g_back_buffer, &rect, g_clear_fx.fill_color);
}

}  // namespace

bool start_event(std::int32_t n) {
  // One event at a time: a start while an event's objects exist (a second qualifying hit in
  // the ticks still owed) changes nothing.
  if (n < 0 || n >= EVENT_COUNT || event_objects_exist()) return false;
  const EventStaging& staging = EVENT_STAGING[n];
  g_scene = SCENE_EVENT;
  for (HudQuad& quad : g_hud_quads) quad.visible = 0;
  if (g_map_frame) g_map_frame->set_position(g_scene_frame, {0, -100, 0});
  // Set before anything can fail, so that a failed start still plays this event's script.
  g_event_id = n;

  if (!load_event_model(g_event_shadow_names[n], g_event_shadow_frame, g_event_shadow_animation)) return false;
  // The copy's frames are renamed before the model loads, so the camera's name finds the model's.
  name_animation_frames(g_event_shadow_frame);
  g_event_shadow_frame->add_scale(host::COMBINE_REPLACE, 1, 0, 1);
  if (!g_event_shadow_frame->set_position(g_scene_frame, {0, staging.shadow_y, 0})) return false;

  if (!load_event_model(g_event_model_names[n], g_event_frame, g_event_animation)) return false;
  if (!g_event_frame->set_position(g_scene_frame, {0, -100, 0})) return false;
  if (!g_event_frame->set_orientation(g_scene_frame, AHEAD, UP)) return false;

  take_event_camera_target(staging.camera_frame);
  if (!g_camera_target_frame || !g_camera_frame) return false;
  if (!g_camera_frame->set_position(g_camera_target_frame, ORIGIN)) return false;
  if (!g_camera_frame->set_orientation(g_camera_target_frame, AHEAD, UP)) return false;

  play_opening_sounds(staging);
  return true;
}

bool event_scene() {
  if (!run_owed_ticks(event_tick)) return true;  // less than a step owed: nothing drawn either
  render_event_frame();
  update_fps_meter();
  return true;
}

bool step_event(std::int32_t n) {
  if (g_scene != SCENE_EVENT) return true;  // a script handed over earlier in this call
  if (g_viewport) g_viewport->set_field(EVENT_FIELD);
  if (g_event_animation) g_event_animation->set_time(g_event_time);
  if (g_event_shadow_animation) g_event_shadow_animation->set_time(g_event_time);
  // The view looks along the animated camera frame from a quarter unit in front of it.
  if (g_camera_frame && g_camera_target_frame) {
    g_camera_frame->set_position(g_camera_target_frame, {0, 0, 0.25f});
    g_camera_frame->set_orientation(g_camera_target_frame, AHEAD, UP);
  }
  if (n >= 0 && n < EVENT_COUNT) g_event_scripts[n]();
  if (g_scene_frame) g_scene_frame->move(1.0f);
  return true;
}

bool render_event_frame() {
  if (g_scene != SCENE_EVENT || g_event_visible == 0) return true;
  const bool lifted = lift_light_maps();
  g_viewport->clear();
  host::fill_rect(g_back_buffer, nullptr, g_clear_fx.fill_color);
  g_viewport->render(g_scene_frame);
  g_rm_device->update();
  const std::int32_t w = host::surface_width(g_back_buffer), h = host::surface_height(g_back_buffer);
  fill_black(0, 0, w, 5 * h / 60);  // the letterbox bars
  fill_black(0, 55 * h / 60, w, h);
  draw_hud_quads();
  draw_dialogue_line(g_event_line);
  host::blit(g_primary, nullptr, g_back_buffer, nullptr, 0);
  if (lifted) lay_light_maps_back();
  return true;
}

void release_event_objects() {
  release_event_model(g_event_shadow_frame, g_event_shadow_animation);
  release_event_model(g_event_frame, g_event_animation);
}

void end_event() {
  release_event_objects();
  // The camera frame has lost its parent with the model; a target kept from the game has not.
  if (g_camera_target_frame) {
    detach_from_parent(g_camera_target_frame);
    host::release_and_clear(g_camera_target_frame);
  }
  if (!g_scene_frame) return;
  g_camera_target_frame = host::create_frame(g_scene_frame);
  if (g_map_frame) g_map_frame->set_position(g_scene_frame, ORIGIN);
  if (!g_camera_frame || !g_camera_target_frame) return;
  g_camera_frame->set_position(g_scene_frame, {g_camera.position[0], 30, g_camera.position[2]});
  if (g_actors[0].frame) g_camera_target_frame->set_position(g_actors[0].frame, {0, 2, 0});
  g_camera_frame->look_at(g_camera_target_frame, g_scene_frame);
}
