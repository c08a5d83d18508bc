/*
 * Runs four effects with one life cycle: the start builds the slot and places it from an actor,
 * the running ticks advance lives, colours and places, and a done slot is destroyed on the next
 * update. The flat ring and the wind fly forward and hit enemies on the way; the heart rings and
 * the burst only draw. In three of them element 0's life is the clock of the whole slot, while the
 * heart rings have a life each and light one another in turn.
 */
#include "game/effect_techniques.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/hits.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

// In degrees, shared by all rows and not reset at a start, so a new ring goes on from the last
// angle.
std::int32_t g_blue_impact_angle;
// Offsets from the centre at life 0, not speeds.
D3DVECTOR g_burst_velocities[BURST_QUADS];

namespace {

constexpr int HEART_RINGS = 5;
constexpr int HOLY_WIND_QUADS = 10;

bool lay_ring(EffectSlot& slot, std::int32_t i) {
  return slot.elements[i].frame->set_orientation(g_stage_frame, vec(0, 1, 0), vec(0, 0, 1));
}
bool set_heart_ring(EffectSlot& slot, std::int32_t i) {
  return slot.elements[i].frame->set_position(slot.frame, vec(0, 0, -0.5));
}
bool set_wind_quad(EffectSlot& slot, std::int32_t i) {
  host::Frame* f = slot.elements[i].frame;
  // The height scale grows from 0.6 at quad 0 to 0.78 at quad 9. If the scale fails, the placing
  // is not tried and the result is false.
  return f->add_scale(host::COMBINE_REPLACE, 1.0f, static_cast<float>(0.6 + 0.02 * i), 1.0f) &&
         f->set_position(slot.frame, vec(0, 0, -1.0));
}

const EffectBuild BLUE_IMPACT_BUILD = {1, 1, {g_mirror_quad_half_150, 16, TEXTURE_RING}, {}, BLEND_ADD, 1,
                                       0.7f, 0.7f, 1.0f, 0, &g_stage_frame, &g_stage_frame, false, lay_ring};
const EffectBuild HEART_THROUGH_BUILD = {HEART_RINGS, HEART_RINGS, {g_twisted_quad_half_100, 16, TEXTURE_ATTACK}, {},
                                         BLEND_ADD, 1, 1, 1, 1, 0, &g_stage_frame, nullptr, false, set_heart_ring};
const EffectBuild HOLY_WIND_BUILD = {HOLY_WIND_QUADS, HOLY_WIND_QUADS, {g_quad_half_040, 4, TEXTURE_FLASH}, {},
                                     BLEND_ADD, 1, 0, 0, 0, 0.1, &g_scene_frame, &g_scene_frame, false, set_wind_quad};
const EffectBuild BURST_BUILD = {BURST_QUADS, BURST_QUADS, {g_quad_half_005, 4, TEXTURE_SHINE}, {}, BLEND_ADD, 1,
                                 1, 1, 1, 0, &g_scene_frame, &g_scene_frame, false, nullptr};

// The start of every family here: the build, or the end at once when it fails.
bool start_build(EffectSlot& slot, bool built) {
  // The build has already run, as its result is the argument. On false the caller must return at
  // once, before it touches the elements; the next update destroys the slot.
  if (built) return true;
  slot.state = EFFECT_STATE_DONE;
  return false;
}

// In front of, or above, an actor, facing its way, where the effect was started.
void place_on(host::Frame* frame, const Actor& actor, double x, double y, double z) {
  frame->set_position(actor.frame, vec(x, y, z));
  frame->set_orientation(actor.frame, vec(0, 0, 1), vec(0, 1, 0));
}

void run_blue_impact(EffectSlot& slot) {
  EffectElement& ring = slot.elements[0];
  // About 100 ticks in all, which at 0.05 a tick makes a flight of about 5 units.
  ring.life = static_cast<float>(ring.life + 0.01);
  const float L = ring.life;
  if (L > 1.0) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  set_emissive(ring, 1 - 1.2 * L, 1 - 1.2 * L, 1 - L);
  // Runs through 4, 8 and so on up to 360; the next step, 364, is over the limit and becomes 0.
  g_blue_impact_angle += 4;
  if (g_blue_impact_angle > 360) g_blue_impact_angle = 0;
  ring.frame->set_rotation(slot.frame, vec(0, 1, 0), static_cast<float>(g_blue_impact_angle * DEGREES_TO_RADIANS));
  slot.frame->set_position(slot.frame, vec(0, 0, -0.05));
  // Tested after the move, so the hit is judged where the ring now stands. The last tenth of the
  // life hits nothing.
  if (L < 0.9) hit_enemies(slot.frame, 1.0f, 5.0f, HIT_KNOCK_DOWN, ELEMENT_HOLY);
}

void run_heart_through(EffectSlot& slot) {
  EffectElement* e = slot.elements;
  for (int i = 0; i < HEART_RINGS; ++i) {
    // A finished ring waits for the later ones: its life is cut back to 1, ages to 1.05 below and
    // is drawn the same way on each tick. Only the last ring's end finishes the effect.
    if (e[i].life > 1.0) {
      e[i].life = 1.0;
      if (i == HEART_RINGS - 1) {
        slot.state = EFFECT_STATE_DONE;
        return;
      }
    }
    // Life 0 means not yet lit, so a ring is lit once only, and the index test guards e[i + 1].
    // The loop runs upwards, so when ring 0 stands at 0.2, ring 1 is set to 0.05 and ages to 0.1
    // within the same tick.
    if (e[i].life >= 0.2 && i < HEART_RINGS - 1 && e[i + 1].life == 0) e[i + 1].life = 0.05;
    if (e[i].life >= 0.05) {
      e[i].life = static_cast<float>(e[i].life + 0.05);
      const float L = e[i].life;
      set_emissive(e[i], 1 - L, 1 - L, 1.2 - L);
      // Replaces the last scale instead of adding to it: 0.4 at life 0.1, 4 at life 1. The rings
      // stand one unit apart, each further ahead.
      e[i].frame->add_scale(host::COMBINE_REPLACE, 4 * L, 4 * L, 1);
      e[i].frame->set_position(slot.frame, vec(0, 0.5, -i));
    }
  }
}

void run_holy_wind(EffectSlot& slot) {
  EffectElement* e = slot.elements;
  // About 40 ticks, and at 0.1 a tick a flight of about 4 units.
  e[0].life = static_cast<float>(e[0].life + 0.025);
  const float L = e[0].life;
  if (L > 1.0) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  for (int i = 0; i < HOLY_WIND_QUADS; ++i) {
    // The greys set at the start, 0.1 × i, hold until half life. Then all sink by the same amount,
    // so the nearest quads go dark first: at L = 0.75 quad 9 is at 0.4 and quad 2 already at -0.3.
    if (L > 0.5) {
      const double grey = 0.1 * i + 1 - 2 * L;
      set_emissive(e[i], grey, grey, grey);
    }
    face_camera(e[i].frame);
    // Combined with the turn just made, so it has to follow face_camera; the place is set last,
    // with quad 9 at 2.25 ahead of the slot.
    e[i].frame->add_scale(host::COMBINE_AFTER, 0.8f, static_cast<float>(6 + 0.05 * i), 0.8f);
    e[i].frame->set_position(slot.frame, vec(0, 0, -0.25 * i));
  }
  slot.frame->set_position(slot.frame, vec(0, 0, -0.1));
  if (L < 0.9) hit_enemies(slot.frame, 1.0f, 5.0f, HIT_KNOCK_DOWN, ELEMENT_HOLY);
}

// A burst quad (1 - L) of its flight vector from the centre: in from all sides, then out beyond.
void place_burst_quad(const EffectSlot& slot, int k, float L) {
  // With v.x = 2, x is 2 at L = 0, 0 at L = 1 and -1 at L = 1.5.
  const D3DVECTOR& v = g_burst_velocities[k];
  slot.elements[k].frame->set_position(slot.frame, vec((1 - L) * v.x, (1 - L) * v.y, (1 - L) * v.z));
}

void run_burst(EffectSlot& slot) {
  EffectElement* e = slot.elements;
  e[0].life = static_cast<float>(e[0].life + 0.025);
  const float L = e[0].life;
  // Runs to 1.5 and not to 1, because the quads only meet in the centre at 1; the last third
  // carries them out on the far side.
  if (L > 1.5) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  // Red and green are gone at 1.2, which leaves blue alone for the last stretch.
  set_all_emissive(slot, 1.2 - L, 1.2 - L, 1.5 - L);
  for (int k = 0; k < BURST_QUADS; ++k) {
    place_burst_quad(slot, k, L);
    face_camera(e[k].frame);
  }
}

}  // namespace

bool build_blue_impact(std::int32_t row) { return build_effect(EFFECT_BLUE_IMPACT + row, BLUE_IMPACT_BUILD); }
bool build_heart_through(std::int32_t row) { return build_effect(EFFECT_HEART_THROUGH + row, HEART_THROUGH_BUILD); }
bool build_holy_wind(std::int32_t row) { return build_effect(EFFECT_HOLY_WIND + row, HOLY_WIND_BUILD); }
bool build_burst(std::int32_t actor) { return build_effect(EFFECT_BURST + actor, BURST_BUILD); }

void update_blue_impact(std::int32_t row) {
  const std::int32_t id = EFFECT_BLUE_IMPACT + row;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    if (!start_build(slot, build_blue_impact(row))) return;
    slot.state = EFFECT_STATE_RUNNING;
    slot.elements[0].life = 0;
    // The row only picks the slot; the ring starts from actor 0 whatever the row, as do the heart
    // rings and the wind.
    const Actor& hero = g_actors[0];
    place_on(slot.frame, hero, 0, hero.radius, 0);
  }
  if (slot.state == EFFECT_STATE_RUNNING) run_blue_impact(slot);
}

void update_heart_through(std::int32_t row) {
  const std::int32_t id = EFFECT_HEART_THROUGH + row;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    if (!start_build(slot, build_heart_through(row))) return;
    // All lives must be 0 before ring 0 is lit, since run_heart_through takes a life of 0 as the
    // sign that a ring is still to be lit.
    for (int i = 0; i < HEART_RINGS; ++i) {
      set_emissive(slot.elements[i], 0, 0, 0);
      slot.elements[i].life = 0;
    }
    slot.state = EFFECT_STATE_RUNNING;
    slot.elements[0].life = 0.05;
    place_on(slot.frame, g_actors[0], 0, 0, -1.0);
  }
  if (slot.state == EFFECT_STATE_RUNNING) run_heart_through(slot);
}

void update_holy_wind(std::int32_t row) {
  const std::int32_t id = EFFECT_HOLY_WIND + row;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    if (!start_build(slot, build_holy_wind(row))) return;
    // Has to be done here, since run_holy_wind leaves the colours alone until L has passed 0.5.
    for (int i = 0; i < HOLY_WIND_QUADS; ++i) set_emissive(slot.elements[i], 0.1 * i, 0.1 * i, 0.1 * i);
    slot.elements[0].life = 0;
    slot.state = EFFECT_STATE_RUNNING;
    place_on(slot.frame, g_actors[0], 0, 0.5, 0);
  }
  if (slot.state == EFFECT_STATE_RUNNING) run_holy_wind(slot);
}

void update_burst(std::int32_t actor) {
  const std::int32_t id = EFFECT_BURST + actor;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    if (!start_build(slot, build_burst(actor))) return;
    slot.elements[0].life = 0;
    slot.state = EFFECT_STATE_RUNNING;
    const Actor& a = g_actors[actor];
    slot.frame->set_orientation(a.frame, vec(0, 0, 1), vec(0, 1, 0));
    slot.frame->set_position(a.frame, vec(0, 1.0, 0));
    for (int k = 0; k < BURST_QUADS; ++k) {
      // Each component runs from -3 to 2.99. The quad is placed at life 0, so it begins at its
      // full offset.
      D3DVECTOR& v = g_burst_velocities[k];
      v.x = static_cast<float>((host::rand() % 600) * 0.01 - 3);
      v.y = static_cast<float>((host::rand() % 600) * 0.01 - 3);
      v.z = static_cast<float>((host::rand() % 600) * 0.01 - 3);
      place_burst_quad(slot, k, slot.elements[0].life);
    }
  }
  if (slot.state == EFFECT_STATE_RUNNING) run_burst(slot);
}
