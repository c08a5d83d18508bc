/*
 * Grows a cluster of four ice spikes out of drifting mist, then lets it vanish in a second burst
 * of mist. The three kinds share one state machine and differ in place, scatter, hit and whether
 * the grown ice waits for a stun to end. The place is taken from an actor once, at the start, and
 * kept as a scene position in the origins arrays, so the ice stays put when that actor moves.
 * Element 0's life is the growth or vanish clock and element 1's the mist clock during growth.
 * Spikes grow by rewriting shard vertices, while the mist moves by its frames.
 */
#include "game/effect_ice.h"

#include "game/actions.h"
#include "game/actor.h"
#include "game/effect_build.h"
#include "game/hits.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

D3DVECTOR g_ice_trouble_origin;
D3DVECTOR g_freeze_origins[4];
D3DVECTOR g_ice_crystal_origins[4];

namespace {

constexpr int SHARDS = 20;        // elements 0-19, five per spike
constexpr int MISTS = 20;         // elements 20-39
constexpr int SPIKE_SHARDS = 5;
// Each growth state raises one spike: state 2 writes shards 0 to 4, state 5 shards 15 to 19.
constexpr int FIRST_GROWTH_STATE = 2, LAST_GROWTH_STATE = 5, SPIKES_GROWN_STATE = 6;

// One spike: a five-sided pyramid of height 3 over a pentagon of radius 0.6, a triangle per shard.
constexpr host::Vector SPIKE[SPIKE_SHARDS][3] = {
    {{0, 3.0f, 0}, {-0.57f, 0, 0.19f}, {0, 0, 0.6f}},
    {{0, 3.0f, 0}, {0.57f, 0, 0.19f}, {0, 0, 0.6f}},
    {{0, 3.0f, 0}, {-0.57f, 0, 0.19f}, {-0.35f, 0, -0.49f}},
    {{0, 3.0f, 0}, {0.57f, 0, 0.19f}, {0.35f, 0, -0.49f}},
    {{0, 3.0f, 0}, {-0.35f, 0, -0.49f}, {0.35f, 0, -0.49f}},
};
// The tips of the later spikes, which grow slanted; the first grows straight up.
constexpr host::Vector SLANTED_TIPS[3] = {{0, 2.0f, 1.5f}, {-1.0f, 1.0f, -0.6f}, {1.2f, 1.5f, -0.6f}};

// Where each ice crystal stands in front of the hero, by row.
constexpr host::Vector CRYSTAL_PLACES[4] = {{1.5f, 0, -1.0f}, {0.5f, 0, -2.0f}, {-0.5f, 0, -2.0f}, {-1.5f, 0, -1.0f}};

// Mist scatter: x and z = (rand() % across) × 0.01 - half_across, y = (rand() % high) × 0.01 - 0.5.
struct Scatter {
  int across;
  double half_across;
  int high;
};
// Gives x and z from -0.8 to 0.79 and y from -0.5 to 1.99 around the slot frame.
constexpr Scatter VANISH_SCATTER = {160, 0.8, 250};

// What sets the three members apart.
struct IceMember {
  std::int32_t base;
  Scatter start_scatter;
  std::int32_t hit_type;  // -1: no hit test
  bool holds;             // the freeze: the grown ice holds while its actor stays stunned
  D3DVECTOR* origins;     // by row (the ice trouble has row 0 only)
  // The slot frame's place at the start.
  void (*place)(host::Frame* slot_frame, std::int32_t row);
};

void in_front_of_hero(host::Frame* f, std::int32_t) { f->set_position(g_actors[0].frame, vec(0, 0, -2.0)); }
void on_actor(host::Frame* f, std::int32_t actor) { f->set_position(g_actors[actor].frame, vec(0, 0, 0)); }
void in_arc(host::Frame* f, std::int32_t row) { f->set_position(g_actors[0].frame, CRYSTAL_PLACES[row]); }

const IceMember ICE_TROUBLE = {EFFECT_ICE_TROUBLE, {300, 1.5, 100}, HIT_LAUNCH, false, &g_ice_trouble_origin,
                               in_front_of_hero};
const IceMember FREEZE = {EFFECT_FREEZE, {200, 1.0, 150}, -1, true, g_freeze_origins, on_actor};
const IceMember ICE_CRYSTALS = {EFFECT_ICE_CRYSTALS, {300, 1.5, 100}, HIT_MAGIC, false, g_ice_crystal_origins, in_arc};

bool set_up_ice(EffectSlot& slot, std::int32_t i) {
  EffectElement& e = slot.elements[i];
  if (i >= SHARDS) return e.frame->set_position(slot.frame, vec(0, 100, 0));
  // Elements 0, 3, 6 and so on to 18. A strip that could not be made has no vertices and is passed
  // over.
  if (i % 3 == 0 && e.strip.vertices != nullptr) {  // every third shard's texture mirrored
    D3DVERTEX* v = e.strip.vertices;
    const float mirrored[3][2] = {{0.5f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}};
    for (int j = 0; j < 3; ++j) {
      v[j].tu = mirrored[j][0];
      v[j].tv = mirrored[j][1];
    }
  }
  return true;
}

const EffectBuild ICE_BUILD = {SHARDS + MISTS, SHARDS, {g_pointer, 3, TEXTURE_ICE}, {g_quad_half_100, 4, TEXTURE_SMOKE},
                               BLEND_ADD, 1, 0.7f, 0.7f, 0.6f, 0, &g_scene_frame, nullptr, false, set_up_ice};

// Pulls each shard's three corners into one point, which leaves a triangle with no area to draw.
// The shards' frames are not touched, as growth works on vertices alone.
void hide_shards(EffectSlot& slot) {
  for (int i = 0; i < SHARDS; ++i)
    if (D3DVERTEX* v = slot.elements[i].strip.vertices)
      for (int j = 0; j < 3; ++j) {
        v[j].x = 0;
        v[j].y = 100;
        v[j].z = 0;
      }
}

void scatter_mist(EffectSlot& slot, const Scatter& s) {
  for (int k = 0; k < MISTS; ++k) {
    const double x = (host::rand() % s.across) * 0.01 - s.half_across;
    const double y = (host::rand() % s.high) * 0.01 - 0.5;
    const double z = (host::rand() % s.across) * 0.01 - s.half_across;
    slot.elements[SHARDS + k].frame->set_position(slot.frame, vec(x, y, z));
  }
}

void lift_mist(EffectSlot& slot, float clock, double rise) {
  for (int k = 0; k < MISTS; ++k) {
    EffectElement& e = slot.elements[SHARDS + k];
    set_emissive(e, 0.8 - clock, 0.8 - clock, 1 - clock);
    e.frame->set_position(e.frame, vec(0, rise, 0));
    face_camera(e.frame);
  }
}

// The spike of this growth stage at size L, in the slot frame's coordinates.
void write_spike(EffectSlot& slot, int stage, float L) {
  for (int t = 0; t < SPIKE_SHARDS; ++t) {
    D3DVERTEX* v = slot.elements[SPIKE_SHARDS * stage + t].strip.vertices;
    if (v == nullptr) continue;
    for (int j = 0; j < 3; ++j) {
      const host::Vector& p = SPIKE[t][j];
      // The base starts at about half width and the tip at about the ground: at L = 0.5 the base
      // has 0.75 of its width and the tip stands at 1.5.
      v[j].x = static_cast<float>((L + 1.0) * 0.5 * p.x);
      v[j].y = L * p.y;
      v[j].z = static_cast<float>((L + 1.0) * 0.5 * p.z);
    }
    // Corner 0 is the tip. On the slanted spikes it is at its final place from the first tick, so
    // only the base is seen to grow.
    if (stage > 0) {
      v[0].x = SLANTED_TIPS[stage - 1].x;
      v[0].y = SLANTED_TIPS[stage - 1].y;
      v[0].z = SLANTED_TIPS[stage - 1].z;
    }
  }
}

// One tick of the four growth stages; false once the stage has ended (the call returns).
bool grow(EffectSlot& slot, const IceMember& m, std::int32_t row) {
  float& L = slot.elements[0].life;
  float& M = slot.elements[1].life;
  // The mist clock runs on through all four stages. At about 20 ticks a stage it ends a little
  // above 0.8, by which time the mist's red and green, 0.8 minus the clock, are used up.
  M = static_cast<float>(M + 0.01);
  if (M > 1.0) M = 1.0;
  else lift_mist(slot, M, 0.01);
  // The hit test runs on each growth tick, also on the one that ends a stage.
  if (m.hit_type >= 0) hit_enemies(slot.frame, 1.0f, 5.0f, m.hit_type, ELEMENT_ICE);
  L = static_cast<float>(L + 0.05);
  if (L > 1.0) {
    // The next spike starts from 0 on the next tick; the finished one keeps the vertices it was
    // last given.
    L = 0;
    ++slot.state;
    return false;
  }
  slot.frame->set_position(g_scene_frame, vec(0, 0, 0));
  write_spike(slot, slot.state - FIRST_GROWTH_STATE, L);
  if (m.holds) {
    // A radius of 0.6 gives scale 1, and larger actors get larger ice. The scale replaces the
    // former one, so it does not build up over the ticks.
    const float s = g_actors[row].radius * static_cast<float>(5.0 / 3.0);
    slot.frame->add_scale(host::COMBINE_REPLACE, s, s, s);
  }
  // The saved origin is set after the scale and again on each growth tick, which undoes the move
  // to the scene's origin above.
  const D3DVECTOR& o = m.origins[row];
  slot.frame->set_position(g_scene_frame, {o.x, o.y, o.z});
  return true;
}

void update_ice(const IceMember& m, std::int32_t row) {
  const std::int32_t id = m.base + row;
  EffectSlot& slot = g_effect_slots[id];
  // The holding kind has one state more: it waits in 6 and vanishes in 7 and 8, where the others
  // vanish in 6 and 7.
  const std::int32_t vanish_state = m.holds ? SPIKES_GROWN_STATE + 1 : SPIKES_GROWN_STATE;
  if (slot.state == EFFECT_STATE_START) {
    if (!build_effect(id, ICE_BUILD)) {
      slot.state = EFFECT_STATE_DONE;
    } else {
      m.place(slot.frame, row);
      host::Vector at;
      // The place was set relative to an actor; reading it back against the scene root fixes it
      // for the rest of the effect.
      slot.frame->get_position(g_scene_frame, at);
      m.origins[row] = {at.x, at.y, at.z};
      slot.elements[0].life = 0;
      slot.elements[1].life = 0;
      slot.state = FIRST_GROWTH_STATE;
      hide_shards(slot);
      scatter_mist(slot, m.start_scatter);
    }
  }
  if (slot.state >= FIRST_GROWTH_STATE && slot.state <= LAST_GROWTH_STATE) {
    if (!grow(slot, m, row)) return;
  }
  if (m.holds && slot.state == SPIKES_GROWN_STATE) {
    // The stun is looked at only once the four spikes stand, so a stun that ends earlier does not
    // cut the growth short.
    if (g_actors[row].action == ACTION_STUNNED) return;
    slot.state = vanish_state;
  }
  if (slot.state == vanish_state) {
    // Both clocks are cleared because growth leaves the mist clock well above 0. The shards go at
    // once, and only the newly scattered mist fades.
    slot.elements[0].life = 0;
    slot.elements[1].life = 0;
    slot.state = vanish_state + 1;
    hide_shards(slot);
    scatter_mist(slot, VANISH_SCATTER);
  }
  if (slot.state == vanish_state + 1) {
    float& L = slot.elements[0].life;
    // The vanishing takes about 50 ticks, in which the mist rises by about 1. The tick that passes
    // 1.0 falls through to the destroy step in the same call.
    L = static_cast<float>(L + 0.02);
    if (L > 1.0) slot.state = EFFECT_STATE_DONE;
    else lift_mist(slot, L, 0.02);
  }
  if (slot.state == EFFECT_STATE_DONE) destroy_effect(id);
}

}  // namespace

// The three builders make the visuals without changing the slot's state. A later start finds the
// slot built and goes on with it.
bool build_ice_trouble(std::int32_t row) { return build_effect(EFFECT_ICE_TROUBLE + row, ICE_BUILD); }
bool build_freeze(std::int32_t actor) { return build_effect(EFFECT_FREEZE + actor, ICE_BUILD); }
bool build_ice_crystals(std::int32_t row) { return build_effect(EFFECT_ICE_CRYSTALS + row, ICE_BUILD); }
void update_ice_trouble(std::int32_t row) { update_ice(ICE_TROUBLE, row); }
void update_freeze(std::int32_t actor) { update_ice(FREEZE, actor); }
void update_ice_crystals(std::int32_t row) { update_ice(ICE_CRYSTALS, row); }
