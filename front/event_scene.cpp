#include "front/event_scene.h"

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
