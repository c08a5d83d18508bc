// The event scene: the story's ten cut-scenes, each a pre-animated object file played with its
// flattened shadow copy over the current map, framed by black bars with one dialogue line.
#pragma once

#include <cstdint>

#include "front/text_overlay.h"

namespace host {
class Frame;
class AnimationSet;
}  // namespace host

enum : std::int32_t {
  EVENT_OPENING = 0,
  EVENT_HUNTER_MEETING = 1,
  EVENT_HUNTER_RETREAT = 2,
  EVENT_MINOTAUR = 3,
  EVENT_KNIGHT_MEETING = 4,
  EVENT_KNIGHT_RESOLVE = 5,
  EVENT_HERO_FALLS = 6,
  EVENT_FALLEN_HERO = 7,
  EVENT_EPILOGUE = 8,
  EVENT_DARK_ENVOY = 9,
  EVENT_COUNT = 10,
};

constexpr std::size_t EVENT_FILE_NAME_SIZE = 61;  // zero-padded
extern const SjisTable<EVENT_COUNT, EVENT_FILE_NAME_SIZE> g_event_model_names;   // by event id
extern const SjisTable<EVENT_COUNT, EVENT_FILE_NAME_SIZE> g_event_shadow_names;  // the flattened copies

extern std::int32_t g_event_id;                    // the event being played; step_event is given it
extern host::Frame* g_event_frame;                 // the event model, a child of g_stage_frame
extern host::AnimationSet* g_event_animation;      // the event model's animation set
extern host::Frame* g_event_shadow_frame;          // the flattened shadow copy, a child of g_stage_frame
extern host::AnimationSet* g_event_shadow_animation;
extern float g_event_time;                         // T: both animation sets are posed at it every step
extern std::int32_t g_event_line;                  // the dialogue line drawn this frame (0: the blank row)
extern std::int32_t g_event_visible;               // 1 lets render_event_frame draw
extern std::int32_t g_event_cuts[EVENT_COUNT];       // each event's current cut
extern std::int32_t g_event_cut_frames[EVENT_COUNT]; // each event's frame counter in its current cut

bool start_event(std::int32_t n);  // switches to SCENE_EVENT and loads event n; false at the first failure
bool event_scene();                // SCENE_EVENT of g_scene_table: paced steps, then one frame
bool step_event(std::int32_t n);   // one 16.66 ms step of event n (nothing once the scene has changed)
bool render_event_frame();         // draws and presents one frame while the event is visible
void end_event();                  // releases the event objects, puts the map and the camera back
void release_event_objects();      // the four event objects, each frame detached from the stage first
