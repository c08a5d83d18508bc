// What the effect families share: the one builder, driven by a row of build values per family,
// and the frame and colour steps every effect update is made of.
#pragma once

#include <cstdint>

#include "game/effects.h"
#include "host/scene/scene.h"
#include "platform/geometry.h"

// The strip of a run of elements.
struct EffectGeometry {
  const D3DVERTEX* vertices;
  std::int32_t vertex_count;
  std::int32_t texture;
};

// One family's build values. Elements below `split` draw `first`, the others `rest`.
struct EffectBuild {
  std::int32_t count;
  std::int32_t split;
  EffectGeometry first;
  EffectGeometry rest;
  std::int32_t blend;
  std::uint8_t z_test;
  float red, green, blue;  // emissive at build
  double ramp;             // above 0: element i's emissive is grey ramp × i instead
  host::Frame* const* park_at;    // the slot is parked at (0, 100, 0) of this frame
  host::Frame* const* park_turn;  // and given its neutral orientation, unless nullptr
  bool resident;                  // built once: no check for a slot built already
  // After the element's strip is added; false fails the build.
  bool (*set_up)(EffectSlot& slot, std::int32_t element);
};

// Builds slot `id` with the family's values. An on-start family's slot built already is kept
// (true). A failed build releases everything it made and leaves the slot unbuilt.
bool build_effect(std::int32_t id, const EffectBuild& build);

// Each element's material and frame (which frees its strip's vertex copy), then the element
// array and the slot frame; parts a failed build never made are skipped. The state is kept.
void release_effect_visuals(EffectSlot& slot);

// The frame steps of the effect updates.
inline host::Vector vec(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}
bool park_slot(host::Frame* frame);               // (0, 100, 0) of the scene root
bool turn_neutral(host::Frame* frame, const host::Frame* ref);  // along ref's axes
bool face_camera(host::Frame* frame);             // billboard toward g_camera_frame
void set_emissive(const EffectElement& element, double red, double green, double blue);
void set_all_emissive(const EffectSlot& slot, double red, double green, double blue);
bool actor_active(std::int32_t actor);
