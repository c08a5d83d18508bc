/*
 * Keeps a shadow under an actor and plays two short effects: a spark of three growing quads with
 * 40 flying shines, and a dust quad on the ground with 20 smokes. The shadow slot stays in the
 * start state and is only moved or parked. Spark and dust pass from start to running to done: the
 * start builds the slot, places it from the actor and draws a random vector per particle, the
 * ticks work from those vectors, and a done slot is destroyed on the next update. Element 0's life
 * is the progress towards 1 in both.
 */
#include "game/effect_sparks.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

D3DVECTOR g_hit_spark_velocities[HIT_SPARK_SHINES];
D3DVECTOR g_dust_velocities[4][DUST_SMOKES];

namespace {

constexpr int SPARK_ATTACK_QUADS = 3;

// The spark's three attack quads stand in the three planes through its centre.
constexpr host::Vector SPARK_AXES[SPARK_ATTACK_QUADS][2] = {
    {{0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}}};

// Points the frame's forward axis up along the reference's y axis, so the quad lies level.
bool lie_flat(host::Frame* frame, const host::Frame* ref) { return frame->set_orientation(ref, vec(0, 1, 0), vec(0, 0, 1)); }

bool turn_spark_quad(EffectSlot& slot, std::int32_t element) {
  // The shines need no turn here: start_hit_spark places them and run_hit_spark turns them to the
  // camera.
  if (element >= SPARK_ATTACK_QUADS) return true;
  return slot.elements[element].frame->set_orientation(slot.frame, SPARK_AXES[element][0], SPARK_AXES[element][1]);
}

bool lay_impact_quad(EffectSlot& slot, std::int32_t element) {
  return element != 0 || lie_flat(slot.elements[0].frame, g_scene_frame);
}

bool lay_shadow(EffectSlot& slot, std::int32_t) { return lie_flat(slot.elements[0].frame, g_scene_frame); }

const EffectBuild SHADOW_BUILD = {1, 1, {g_quad_half_100, 4, TEXTURE_SHADOW}, {}, BLEND_MODULATE, 1, 1, 1, 1, 0,
                                  &g_scene_frame, &g_scene_frame, true, lay_shadow};
const EffectBuild SPARK_BUILD = {SPARK_ATTACK_QUADS + HIT_SPARK_SHINES, SPARK_ATTACK_QUADS,
                                 {g_mirror_quad_half_040, 16, TEXTURE_ATTACK}, {g_quad_half_005, 4, TEXTURE_SHINE},
                                 BLEND_ADD, 1, 1, 1, 1, 0, &g_scene_frame, &g_scene_frame, false, turn_spark_quad};
const EffectBuild DUST_BUILD = {1 + DUST_SMOKES, 1, {g_mirror_quad_half_040, 16, TEXTURE_IMPACT},
                                {g_quad_half_070, 4, TEXTURE_SMOKE}, BLEND_ADD, 1, 1, 1, 1, 0,
                                &g_scene_frame, &g_scene_frame, false, lay_impact_quad};

host::Vector scaled(const D3DVECTOR& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// Once the build is in place: the spark's clocks, its place in front of the actor and its flight vectors.
void start_hit_spark(EffectSlot& slot, const Actor& actor) {
  EffectElement* e = slot.elements;
  // e[0].life is the progress L and e[1].life the step it takes in a tick, not a life of quad 1.
  // The step loses 0.0001 before each use, so the first is 0.0199, the spark slows down, and L
  // passes 1 on the 59th tick.
  e[0].life = 0;
  e[1].life = 0.02;
  slot.state = EFFECT_STATE_RUNNING;
  slot.frame->set_orientation(actor.frame, vec(0, 0, 1), vec(0, 1, 0));
  slot.frame->set_position(actor.frame, vec(0, 1.0, -0.3));
  for (int i = 0; i < SPARK_ATTACK_QUADS; ++i) e[i].frame->set_position(slot.frame, vec(0, 0, 0));
  for (int k = 0; k < HIT_SPARK_SHINES; ++k) {
    D3DVECTOR& v = g_hit_spark_velocities[k];
    // The shine's offset at L = 1, not a speed: x and y from -1.5 to 1.48, z from -4 to 0.95, so
    // the spray leans ahead of the actor. With life 0 all shines start in the centre.
    v.x = static_cast<float>((host::rand() % 150) * 0.02 - 1.5);
    v.y = static_cast<float>((host::rand() % 150) * 0.02 - 1.5);
    v.z = static_cast<float>((host::rand() % 100) * 0.05 - 4);
    e[SPARK_ATTACK_QUADS + k].frame->set_position(slot.frame, scaled(v, e[0].life));
  }
}

void run_hit_spark(EffectSlot& slot) {
  EffectElement* e = slot.elements;
  e[1].life = static_cast<float>(e[1].life - 0.0001);
  e[0].life = e[0].life + e[1].life;
  const float L = e[0].life;
  if (L > 1.0) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  for (int i = 0; i < slot.element_count; ++i) {
    // The quads are a brief flash: red and green are gone by L = 0.29, blue at 0.4. The shines
    // lose blue at 0.33 and green at 0.67, so they pass from white to red.
    if (i < SPARK_ATTACK_QUADS) set_emissive(e[i], 2 - 7 * L, 2 - 7 * L, 2 - 5 * L);
    else set_emissive(e[i], 1 - L, 1 - 1.5 * L, 1 - 3 * L);
  }
  for (int k = 0; k < HIT_SPARK_SHINES; ++k) {
    host::Frame* f = e[SPARK_ATTACK_QUADS + k].frame;
    // Worked out from the centre each time, not added to the last place, so it depends on L and
    // the vector alone.
    f->set_position(slot.frame, scaled(g_hit_spark_velocities[k], L));
    face_camera(f);
  }
  // Growth that slows towards the end: 7.5 at L = 0.5 and 10 at L = 1.
  const float s = static_cast<float>(L * (2 - L) * 10.0);
  for (int i = 0; i < SPARK_ATTACK_QUADS; ++i) {
    // s is the full size for this L, not the growth since the last tick, so the orientation is set
    // anew before the scale is combined with it, and the centre is set again last.
    e[i].frame->set_orientation(slot.frame, SPARK_AXES[i][0], SPARK_AXES[i][1]);
    e[i].frame->add_scale(host::COMBINE_AFTER, s, s, s);
    e[i].frame->set_position(slot.frame, vec(0, 0, 0));
  }
}

void start_dust(EffectSlot& slot, const Actor& actor, std::int32_t row) {
  EffectElement* e = slot.elements;
  e[0].life = 0.1;
  slot.state = EFFECT_STATE_RUNNING;
  // Placed from scene coordinates and not moved by run_dust, so the dust stays where it was
  // raised.
  slot.frame->set_position(g_scene_frame, vec(actor.position.x, actor.position.y + 0.05, actor.position.z));
  e[0].frame->set_position(slot.frame, vec(0, 0.01, 0));
  for (int k = 0; k < DUST_SMOKES; ++k) {
    D3DVECTOR& v = g_dust_velocities[row][k];
    // The vector is both the smoke's first offset and the source of its drift, x and z from -1 to
    // 0.99, y from 0 to 0.198. run_dust reads it on each tick, hence one table row per actor slot.
    v.x = static_cast<float>((host::rand() % 200) * 0.01 - 1);
    v.y = static_cast<float>((host::rand() % 100) * 0.002);
    v.z = static_cast<float>((host::rand() % 200) * 0.01 - 1);
    e[1 + k].frame->set_position(slot.frame, {v.x, v.y, v.z});
  }
}

void run_dust(EffectSlot& slot, std::int32_t row) {
  EffectElement* e = slot.elements;
  // From 0.1 at 0.015 a tick the dust lasts about 60 ticks.
  e[0].life = static_cast<float>(e[0].life + 0.015);
  const float L = e[0].life;
  if (L > 1.0) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  set_all_emissive(slot, 1 - 1.2 * L, 1 - 1.2 * L, 1 - L);
  for (int k = 0; k < DUST_SMOKES; ++k) {
    const D3DVECTOR& v = g_dust_velocities[row][k];
    host::Frame* f = e[1 + k].frame;
    // Added to the smoke's present place: v.x = 0.5 gives 0.01 a tick. The step is taken in the
    // smoke's own axes before this tick's turn to the camera.
    f->set_position(f, vec(v.x * 0.02, v.y * 0.1, v.z * 0.02));
    face_camera(f);
  }
  const float s = static_cast<float>(L * (2 - L) * 5.0);
  lie_flat(e[0].frame, slot.frame);
  e[0].frame->add_scale(host::COMBINE_AFTER, s, s, s);
  e[0].frame->set_position(slot.frame, vec(0, 0.01, 0));
}

}  // namespace

bool build_shadow(std::int32_t actor) { return build_effect(EFFECT_SHADOW + actor, SHADOW_BUILD); }
bool build_hit_spark(std::int32_t actor) { return build_effect(EFFECT_HIT_SPARK + actor, SPARK_BUILD); }
bool build_dust(std::int32_t actor) { return build_effect(EFFECT_DUST + actor, DUST_BUILD); }

void update_shadow(std::int32_t actor) {
  EffectSlot& slot = g_effect_slots[EFFECT_SHADOW + actor];
  // The update never leaves the start state, so the shadow is placed anew on each tick while the
  // slot holds it.
  if (slot.state != EFFECT_STATE_START) return;
  const Actor& a = g_actors[actor];
  if (!actor_active(actor)) {
    park_slot(slot.frame);
    return;
  }
  slot.frame->set_orientation(a.frame, vec(0, 0, 1), vec(0, 1, 0));
  // x and z follow the actor but y comes from the ground point, so the shadow stays on the ground
  // when the actor is above it. The 0.01 keeps the quad from coinciding with the floor.
  slot.frame->set_position(g_scene_frame, vec(a.position.x, a.ground_point.y + 0.01, a.position.z));
}

void update_hit_spark(std::int32_t actor) {
  const std::int32_t id = EFFECT_HIT_SPARK + actor;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    // The actor test comes first, so nothing is built for an inactive actor. Either failure leaves
    // the slot to be destroyed by the next call.
    if (!actor_active(actor) || !build_hit_spark(actor)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    start_hit_spark(slot, g_actors[actor]);
  }
  if (slot.state == EFFECT_STATE_RUNNING) run_hit_spark(slot);
}

void update_dust(std::int32_t actor) {
  const std::int32_t id = EFFECT_DUST + actor;
  EffectSlot& slot = g_effect_slots[id];
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    if (!actor_active(actor) || !build_dust(actor)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    start_dust(slot, g_actors[actor], actor);
  }
  // Not an else branch: a slot started just above takes its first tick in the same call.
  if (slot.state == EFFECT_STATE_RUNNING) run_dust(slot, actor);
}
