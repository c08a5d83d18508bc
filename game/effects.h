// The battle effects' slots: one per effect id, each with the visual elements it built.
#pragma once

#include <cstdint>

#include "platform/strip_visuals.h"

// One visual element: a frame under the slot frame carrying one strip.
struct EffectElement {
  host::Frame* frame;               // owned; child of the slot frame
  host::MaterialHandle material;    // owned, on g_d3d_device; only its emissive colour is ever set
  StripVisual strip;
  float life;                       // the element's age or parameter
};

enum : std::int32_t { EFFECT_STATE_IDLE = 0, EFFECT_STATE_START = 1, EFFECT_STATE_RUNNING = 2, EFFECT_STATE_DONE = 100 };

struct EffectSlot {
  host::Frame* frame;          // owned; child of g_scene_frame; null while the effect is not built
  EffectElement* elements;     // owned; null while the effect is not built
  std::int32_t value;          // not used
  std::int32_t state;          // an EFFECT_STATE_ (the damage numbers keep their damage here)
  std::int32_t element_count;
};

constexpr int EFFECT_SLOT_COUNT = 100;
extern EffectSlot g_effect_slots[EFFECT_SLOT_COUNT];
