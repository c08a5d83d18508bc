/*
 * Makes and frees the frames, materials and strips of effect slots from one row of values per
 * family, and holds the small frame and colour steps that the updates repeat. A build hangs the
 * element frames under one slot frame, which is left parked high above the scene. A step that
 * fails returns early and leaves the half-made slot to the release routine, which can tell what
 * was made because the element array starts out zeroed. The slot's state is left to the callers.
 */
#include "game/effect_build.h"

#include "game/actor.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"

void release_effect_visuals(EffectSlot& slot) {
  for (std::int32_t i = 0; i < slot.element_count && slot.elements != nullptr; ++i) {
    EffectElement& e = slot.elements[i];
    e.life = 0;
    if (e.material != 0) {
      g_d3d_device->release_material(e.material);
      e.material = 0;
    }
    if (e.frame != nullptr) {
      slot.frame->delete_child(e.frame);
      host::release_and_clear(e.frame);
    }
  }
  delete[] slot.elements;
  slot.elements = nullptr;
  // The slot frame goes last because the element frames are removed from it above. Its cleared
  // pointer is what lets the next build start afresh.
  if (slot.frame != nullptr) {
    g_scene_frame->delete_child(slot.frame);
    host::release_and_clear(slot.frame);
  }
}

namespace {

bool build_elements(std::int32_t id, const EffectBuild& build) {
  EffectSlot& slot = g_effect_slots[id];
  slot.frame = host::create_frame(g_scene_frame);
  if (slot.frame == nullptr) return false;
  for (std::int32_t i = 0; i < build.count; ++i) {
    EffectElement& e = slot.elements[i];
    host::EmissiveMaterial colour{build.red, build.green, build.blue, 0};
    if (build.ramp > 0) {
      // With a ramp of 0.1 element 0 is black and element 3 gets 0.3 in all three colours.
      const float grey = static_cast<float>(build.ramp * i);
      colour = {grey, grey, grey, 0};
    }
    e.material = g_d3d_device->create_material(colour);
    e.frame = host::create_frame(slot.frame);
    if (e.frame == nullptr) return false;
    const EffectGeometry& g = i < build.split ? build.first : build.rest;
    // A strip whose visual cannot be made is simply not drawn; its element goes on as usual.
    add_strip_visual(e.frame, &e.strip, id, i, g.vertices, g.vertex_count, g.texture, build.blend, build.z_test);
    // The hook runs after the strip is added because it may rewrite the strip's vertices, as the
    // ice shards do.
    if (build.set_up != nullptr && !build.set_up(slot, i)) return false;
  }
  if (!slot.frame->set_position(*build.park_at, vec(0, 100, 0))) return false;
  return build.park_turn == nullptr || turn_neutral(slot.frame, *build.park_turn);
}

}  // namespace

bool build_effect(std::int32_t id, const EffectBuild& build) {
  EffectSlot& slot = g_effect_slots[id];
  // The slot is kept as its last use left it, so a caller that restarts it must reset lives,
  // colours and places itself.
  if (!build.resident && slot.frame != nullptr) return true;
  slot.elements = new EffectElement[static_cast<std::size_t>(build.count)]{};
  slot.element_count = build.count;
  if (build_elements(id, build)) return true;
  release_effect_visuals(slot);
  return false;
}

bool park_slot(host::Frame* frame) { return frame->set_position(g_scene_frame, vec(0, 100, 0)); }

bool turn_neutral(host::Frame* frame, const host::Frame* ref) {
  return frame->set_orientation(ref, vec(0, 0, 1), vec(0, 1, 0));
}

bool face_camera(host::Frame* frame) { return frame->look_at(g_camera_frame, g_scene_frame); }

void set_emissive(const EffectElement& element, double red, double green, double blue) {
  g_d3d_device->set_material(element.material, {static_cast<float>(red), static_cast<float>(green),
                                                static_cast<float>(blue), 0});
}

void set_all_emissive(const EffectSlot& slot, double red, double green, double blue) {
  for (std::int32_t i = 0; i < slot.element_count; ++i) set_emissive(slot.elements[i], red, green, blue);
}

bool actor_active(std::int32_t actor) { return g_actors[actor].active != 0; }
