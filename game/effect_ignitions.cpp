/*
 * Runs four effects from one table type: a build spec, the numbers of the chain and an optional
 * hit function. An update in the start state builds the slot, darkens and scatters its elements,
 * lights the first few and goes on to the first running tick in the same call. Lit elements form
 * an unbroken run from index 0, and an element's life is both its clock and its lit flag, so the
 * chain needs no other state. The hit functions read frames the tick has already moved, and the
 * slot is destroyed last.
 */
#include "game/effect_ignitions.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/hits.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"
#include "platform/sound.h"

namespace {

// Where element i lies in the slot frame at the start, from this start's draws.
host::Vector stream_place(int i) {
  // The offsets grow with i, so the flames widen into a cone: element 0 lies at the origin,
  // element 19 up to 0.475 to the side, up to 0.19 down and 4.75 ahead. Drawing into a and b first
  // fixes the order of the two draws, which the arguments of one call would leave open.
  const int a = host::rand() % 500;
  const int b = host::rand() % 100;
  return vec(0.1 * i * (0.001 * a - 0.25), 0.1 * i * (0.001 * b - 0.1), -0.25 * i);
}
host::Vector pillar_place(int i) {  // a wider, lower layer of even flames round a narrower, taller core
  const bool even = i % 2 == 0;
  // Even elements span about -1 to 1 across and 0 to 2 up, odd ones -0.45 to 0.45 across and 0 to
  // 3 up.
  const double x = 0.01 * (host::rand() % (even ? 200 : 90)) - (even ? 1 : 0.45);
  const double y = 0.01 * (host::rand() % (even ? 200 : 300));
  const double z = 0.01 * (host::rand() % (even ? 180 : 80)) - (even ? 0.9 : 0.4);
  return vec(x, y, z);
}
host::Vector breath_place(int i) {
  const int a = host::rand() % 1000;
  const int b = host::rand() % 200;
  return vec(0.1 * i * (0.001 * a - 0.5), 0.1 * i * (0.001 * b - 0.1), -0.1 * i);
}
host::Vector sparkle_place(int) {
  const double x = 0.01 * (host::rand() % 120) - 0.6;
  const double y = 0.01 * (host::rand() % 150);
  const double z = 0.01 * (host::rand() % 120) - 0.6;
  return vec(x, y, z);
}

// The hits of one running tick, after the visit.
void stream_hits(EffectSlot& slot, std::int32_t row) {
  // Element 0 is lit first and so serves as the clock of the stream. The hit point runs down the
  // line with it: at life 0.5, k is 10 and the hit lies near 2.5 ahead. The limit of 0.9 also
  // keeps k at 17 or less, inside the 20 elements.
  const float first = slot.elements[0].life;
  if (!(first < 0.9)) return;
  const int k = static_cast<int>(20 * first);
  if (row == 0) hit_enemies(slot.elements[k].frame, 0.5f, 5.0f, HIT_MAGIC, ELEMENT_FIRE);
  else if (actor_active(row)) hit_player(slot.elements[k].frame, 0.5f, 5.0f, HIT_KNOCK_DOWN, &g_actors[row]);
}
void pillar_hits(EffectSlot& slot, std::int32_t) {
  if (!(slot.elements[0].life < 0.9)) return;
  // Set again on each tick of this phase, not once for the whole effect, so it is no longer
  // renewed when element 0 reaches 0.9.
  g_actors[0].invincible_ticks = 1;
  hit_enemies(slot.frame, 2.0f, 5.0f, HIT_MAGIC, ELEMENT_FIRE);
}
void breath_hits(EffectSlot& slot, std::int32_t row) {
  // The hit point is fixed on element 15, about 1.5 ahead of the slot, and has no life limit, so
  // it hits for as long as the effect runs.
  if (row == 0) hit_enemies(slot.elements[15].frame, 0.5f, 0.0f, HIT_MAGIC, ELEMENT_NONE);
  else if (actor_active(row)) hit_player(slot.elements[15].frame, 0.5f, 0.0f, HIT_KNOCK_DOWN_FORWARD, &g_actors[row]);
}

bool set_flame(EffectSlot& slot, std::int32_t i) { return slot.elements[i].frame->set_position(slot.frame, vec(0, 0, -1)); }

// The total and the first strip's count are equal, so no element uses the empty second strip. The
// scene frame goes in by address, so a table can be initialised before the frame exists.
constexpr EffectBuild ignition_build(std::int32_t count, const D3DVERTEX* quad, std::int32_t texture) {
  return {count, count, {quad, 4, texture}, {}, BLEND_ADD, 1, 0, 0, 0, 0.05, &g_scene_frame, &g_scene_frame, false,
          set_flame};
}

// first_life and chain_life must lie above lit_above, or a newly lit element would never age.
// chain_below + chain_count must not exceed the element count, since the chain writes up to
// element chain_below - 1 + chain_count.
struct Ignition {
  std::int32_t base;
  EffectBuild build;
  std::int32_t sound;         // at each start; -1: none
  host::Vector (*place)(int i);
  int first_lit;              // elements lit at the start
  float first_life;
  host::Vector slot_place;    // from the actor's body frame, with its orientation
  double lit_above;           // a life above this is lit
  double step;                // a lit element's ageing a tick
  double red, green, blue;    // its colour at life 0
  double rise;                // its rise a tick: rise + rise_factor × (rand() % rise_modulus)
  int rise_modulus;           // 0: no draw
  double rise_factor;
  double chain_above;         // the newest lit element lights the next once past this
  int chain_below;            // only elements below this light on
  int chain_count;            // how many it lights
  float chain_life;
  int last_a, last_b;         // the effect ends when one of these has burnt out
  void (*hit)(EffectSlot& slot, std::int32_t row);
};

const Ignition FIRE_STREAM = {EFFECT_FIRE_STREAM, ignition_build(20, g_quad_half_100, TEXTURE_FIRE), SOUND_FIRE,
                              stream_place, 1, 0.1f, {0, 0.8f, -0.5f}, 0.09, 0.025, 1.1, 0.9, 0.6, 0.01, 0, 0,
                              0.15, 19, 1, 0.1f, 19, 19, stream_hits};
// Elements 0 to 9 start lit; 9 lights 10 and 11, 11 lights 12 and 13, and so on until 97 lights 98
// and 99, whose burning out ends the effect.
const Ignition FIRE_PILLAR = {EFFECT_FIRE_PILLAR, ignition_build(100, g_quad_half_100, TEXTURE_FIRE), SOUND_FIRE,
                              pillar_place, 10, 0.05f, {0, 0.2f, 0}, 0.02, 0.01, 1.1, 0.9, 0.6, 0, 50, 0.001,
                              0.07, 98, 2, 0.03f, 98, 99, pillar_hits};
const Ignition BREATH = {EFFECT_BREATH, ignition_build(40, g_quad_half_070, TEXTURE_SMOKE), -1,
                         breath_place, 1, 0.1f, {0, 1.1f, -1.0f}, 0.09, 0.025, 0.9, 1.0, 0.8, 0.01, 0, 0,
                         0.15, 19, 2, 0.1f, 19, 19, breath_hits};
const Ignition HEAL_SPARKLES = {EFFECT_HEAL_SPARKLES, ignition_build(20, g_quad_half_070, TEXTURE_LIGHT), -1,
                                sparkle_place, 5, 0.05f, {0, 0.2f, 0}, 0.02, 0.01, 0.5, 0.7, 1.0, 0, 150, 0.001,
                                0.07, 18, 2, 0.03f, 18, 18, nullptr};

void start_ignition(EffectSlot& slot, const Ignition& m, const Actor& actor) {
  if (m.sound >= 0) play_sound(m.sound);
  for (int i = 0; i < slot.element_count; ++i) {
    EffectElement& e = slot.elements[i];
    set_emissive(e, 0, 0, 0);
    // Life 0 marks the element as dark: run_ignition passes over it, so it stays black and in
    // place until the chain lights it.
    e.life = 0;
    e.frame->set_position(slot.frame, m.place(i));
  }
  for (int i = 0; i < m.first_lit; ++i) slot.elements[i].life = m.first_life;
  slot.state = EFFECT_STATE_RUNNING;
  slot.frame->set_position(actor.frame, m.slot_place);
  slot.frame->set_orientation(actor.frame, vec(0, 0, 1), vec(0, 1, 0));
}

void run_ignition(EffectSlot& slot, const Ignition& m) {
  EffectElement* e = slot.elements;
  for (int i = 0; i < slot.element_count; ++i) {
    if (e[i].life > m.lit_above) {
      e[i].life = static_cast<float>(e[i].life + m.step);
      set_emissive(e[i], m.red - e[i].life, m.green - e[i].life, m.blue - e[i].life);
      face_camera(e[i].frame);
      const double rise = m.rise_modulus > 0 ? m.rise_factor * (host::rand() % m.rise_modulus) : m.rise;
      // Relative to its own frame, so the step adds to the place it has, along the axes
      // face_camera has just turned.
      e[i].frame->set_position(e[i].frame, vec(0, rise, 0));
    }
    // Only the last lit element has a dark neighbour, so one link at most fires in a tick. The
    // index test comes before e[i + 1] is read. The break leaves the new elements unaged until the
    // next tick.
    if (e[i].life > m.chain_above && i < m.chain_below && e[i + 1].life < m.lit_above) {
      for (int n = 1; n <= m.chain_count; ++n) e[i + n].life = m.chain_life;
      break;
    }
    if (e[m.last_a].life > 1.0 || e[m.last_b].life > 1.0) slot.state = EFFECT_STATE_DONE;
  }
}

void update_ignition(const Ignition& m, std::int32_t row) {
  const std::int32_t id = m.base + row;
  EffectSlot& slot = g_effect_slots[id];
  // The state tests follow one another instead of excluding one another: a start goes on to its
  // first tick, and a failed build or a finished run is destroyed in the same call. Only an
  // inactive actor returns early and leaves the destroy to the next call.
  if (slot.state == EFFECT_STATE_START) {
    if (!actor_active(row)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    if (!build_effect(id, m.build)) slot.state = EFFECT_STATE_DONE;
    else start_ignition(slot, m, g_actors[row]);
  }
  if (slot.state == EFFECT_STATE_RUNNING) {
    run_ignition(slot, m);
    // Also runs on the tick that ended the effect, so the destroy has to stay after it.
    if (m.hit != nullptr) m.hit(slot, row);
  }
  if (slot.state == EFFECT_STATE_DONE) destroy_effect(id);
}

}  // namespace

bool build_fire_stream(std::int32_t row) { return build_effect(EFFECT_FIRE_STREAM + row, FIRE_STREAM.build); }
bool build_fire_pillar(std::int32_t row) { return build_effect(EFFECT_FIRE_PILLAR + row, FIRE_PILLAR.build); }
bool build_breath(std::int32_t row) { return build_effect(EFFECT_BREATH + row, BREATH.build); }
bool build_heal_sparkles(std::int32_t row) { return build_effect(EFFECT_HEAL_SPARKLES + row, HEAL_SPARKLES.build); }
void update_fire_stream(std::int32_t row) { update_ignition(FIRE_STREAM, row); }
void update_fire_pillar(std::int32_t row) { update_ignition(FIRE_PILLAR, row); }
void update_breath(std::int32_t row) { update_ignition(BREATH, row); }
void update_heal_sparkles(std::int32_t row) { update_ignition(HEAL_SPARKLES, row); }
