/*
 * Builds, turns and removes a funnel of wind rings round an actor. A start state in the slot makes
 * the next update build it at half size; running updates then grow, dim and place it. After about
 * a hundred of them the life passes 1, and that same update destroys it.
 */
#include "game/effect_whirlwind.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/resources.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

namespace {

constexpr int RINGS = 10;
// Each ring's width at l = 1: a funnel waisted at ring 3.
constexpr double RING_WIDTHS[RINGS] = {3.0, 2.6, 2.2, 2.0, 2.2, 2.6, 3.0, 3.4, 3.8, 4.4};

const EffectBuild WHIRLWIND_BUILD = {RINGS, RINGS, {g_floor_quad_half_100, 4, TEXTURE_WIND}, {}, BLEND_ADD, 1,
                                     0.7f, 0.7f, 1.0f, 0, &g_scene_frame, &g_scene_frame, false, nullptr};

void run_whirlwind(EffectSlot& slot, const Actor& actor) {
  float& l = slot.elements[0].life;
  l = static_cast<float>(l + 0.005);
  if (l > 1.0) slot.state = EFFECT_STATE_DONE;
  // From life 0.5 to 1 the colour falls from (1, 0.9, 0.6) to (0, -0.1, -0.4); blue reaches zero
  // first, at 0.8.
  set_all_emissive(slot, 2 - 2 * l, 1.9 - 2 * l, 1.6 - 2 * l);
  for (int k = 0; k < RINGS; ++k) {
    host::Frame* f = slot.elements[k].frame;
    const float width = static_cast<float>(RING_WIDTHS[k] * l);
    // Replacing the scale keeps it from compounding: the top ring grows from 4.4 * 0.5 = 2.2 to
    // 4.4.
    f->add_scale(host::COMBINE_REPLACE, width, 1, width);
    f->set_position(slot.frame, vec(0, 0.2 * k, 0));
  }
  slot.frame->set_position(actor.frame, vec(0, 0.25, 0));
  slot.frame->set_rotation(slot.frame, vec(0, 1, 0), 0.1745329f);
}

}  // namespace

bool build_whirlwind(std::int32_t actor) { return build_effect(EFFECT_WHIRLWIND + actor, WHIRLWIND_BUILD); }

void update_whirlwind(std::int32_t actor) {
  const std::int32_t id = EFFECT_WHIRLWIND + actor;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_START) {
    if (!actor_active(actor)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    if (!build_whirlwind(actor)) {
      slot.state = EFFECT_STATE_DONE;
    } else {
      slot.state = EFFECT_STATE_RUNNING;
      slot.elements[0].life = 0.5;
    }
  }
  // An actor gone while its whirlwind turns has no frame to carry it: the whirlwind ends.
  if (slot.state == EFFECT_STATE_RUNNING && !actor_active(actor)) slot.state = EFFECT_STATE_DONE;
  if (slot.state == EFFECT_STATE_RUNNING) run_whirlwind(slot, g_actors[actor]);
  // Also catches an end written into the state from outside.
  if (slot.state == EFFECT_STATE_DONE) destroy_effect(id);
}
