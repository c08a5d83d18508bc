/*
 * Animates the glows that follow an actor, one call per slot and tick. The charge aura is resident
 * and is switched between pulsing, flashing and parked. The invincibility aura and the stun ring
 * are built when their slot is started, follow their actor while running, and share one fade
 * through states 3 and 4 before they are destroyed. The tests stand in state order and fall
 * through, so one call can pass several states. Element 0's life is the size or fade clock of the
 * whole slot.
 */
#include "game/effect_auras.h"

#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/effect_build.h"
#include "game/enemies.h"
#include "game/resources.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

std::int32_t g_aura_angle[2];
std::int32_t g_aura_shrinking[2];
std::int32_t g_invincible_aura_angle[4];
std::int32_t g_stun_ring_angle;

namespace {

// Width, height and depth by cone: the wider a cone is, the lower it is, so that the three nest.
constexpr float CONE_SCALES[3][3] = {{0.7f, 1.0f, 0.7f}, {0.85f, 0.7f, 0.85f}, {1.0f, 0.5f, 1.0f}};
// The invincibility aura's four upright quads, 45 degrees apart.
constexpr host::Vector AURA_QUAD_FACINGS[4] = {{0, 0, 1}, {1, 0, 0}, {1, 0, -1}, {1, 0, 1}};
// The stun ring's one flat and two upright rings.
constexpr host::Vector RING_AXES[3][2] = {{{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}};

bool nest_cone(EffectSlot& slot, std::int32_t i) {
  slot.elements[i].life = 0;
  return slot.elements[i].frame->add_scale(host::COMBINE_REPLACE, CONE_SCALES[i][0], CONE_SCALES[i][1], CONE_SCALES[i][2]);
}
bool stand_aura_quad(EffectSlot& slot, std::int32_t i) {
  return slot.elements[i].frame->set_orientation(slot.frame, AURA_QUAD_FACINGS[i], vec(0, 1, 0));
}
bool cross_ring(EffectSlot& slot, std::int32_t i) {
  return slot.elements[i].frame->set_orientation(slot.frame, RING_AXES[i][0], RING_AXES[i][1]);
}

const EffectBuild AURA_BUILD = {3, 3, {g_cone, 26, TEXTURE_POWER}, {}, BLEND_ADD, 1, 0.7f, 0.7f, 1.0f, 0,
                                &g_scene_frame, &g_scene_frame, true, nest_cone};
const EffectBuild INVINCIBLE_AURA_BUILD = {4, 4, {g_mirror_quad_half_040, 16, TEXTURE_IMPACT}, {}, BLEND_ADD, 1,
                                           0.7f, 0.7f, 1.0f, 0, &g_scene_frame, &g_stage_frame, false, stand_aura_quad};
const EffectBuild STUN_RING_BUILD = {3, 3, {g_mirror_quad_half_040, 16, TEXTURE_RING}, {}, BLEND_ADD, 1,
                                     0.7f, 0.7f, 1.0f, 0, &g_stage_frame, &g_stage_frame, false, cross_ring};

// The angle stays within 0 to 360. In steps of 5, 360 goes to 365 and from there back to 0, not to
// 5.
void turn(std::int32_t& angle, std::int32_t step) {
  angle += step;
  if (angle > 360) angle = 0;
}

bool knight_in(std::int32_t actor) { return actor_active(actor) && g_actors[actor].kind == ENEMY_KNIGHT; }

// The cones at the actor's origin, upright in scene axes, turned by the row's angle at the tick's move.
void place_aura(EffectSlot& slot, std::int32_t actor, float sx, float sy, float sz, std::int32_t angle) {
  slot.frame->add_scale(host::COMBINE_REPLACE, sx, sy, sz);
  slot.frame->set_position(g_actors[actor].frame, vec(0, 0, 0));
  slot.frame->set_rotation(slot.frame, vec(0, 1, 0), static_cast<float>(angle * DEGREES_TO_RADIANS));
}

// Life first climbs from 0 past 1.0 in steps of 0.025, about 40 ticks, then swings between 0.8 and
// 1.0. A shrinking flag left at 1 by an earlier showing clears itself: life goes from 0 to -0.025,
// which is below 0.8.
void show_aura(EffectSlot& slot, std::int32_t row) {
  turn(g_aura_angle[row], 5);
  float& L = slot.elements[0].life;
  if (g_aura_shrinking[row] == 0) {
    L = static_cast<float>(L + 0.025);
    if (L > 1.0) g_aura_shrinking[row] = 1;
  } else {
    L = static_cast<float>(L - 0.025);
    if (L < 0.8) g_aura_shrinking[row] = 0;
  }
  if (knight_in(row)) set_all_emissive(slot, 1.0, 0.6, 0.6);
  else set_all_emissive(slot, 0.7, 0.7, 1.0);
  if (row == 1) place_aura(slot, row, static_cast<float>(L + 2.0), static_cast<float>(L + 3.0), static_cast<float>(L + 2.0), g_aura_angle[row]);
  else {
    const float s = static_cast<float>(L + 0.9);
    place_aura(slot, row, s, s, s, g_aura_angle[row]);
  }
}

// Life is not reset at the start, so the burst widens from the size the charge aura had reached.
// Red and green run out at life 3.5 and blue at 5.0, where the scale is 5.9 and black cones add
// nothing to the picture.
void flash_aura(EffectSlot& slot) {
  turn(g_aura_angle[0], 5);
  float& L = slot.elements[0].life;
  L = static_cast<float>(L + 0.1);
  if (L > 5.0) {
    slot.state = EFFECT_STATE_IDLE;
    L = g_hold_z_ticks >= 10 || g_hold_x_ticks >= 10 ? 0.0f : 1.0f;
  }
  set_all_emissive(slot, 0.7 - 0.2 * L, 0.7 - 0.2 * L, 1 - 0.2 * L);
  const float s = static_cast<float>(L + 0.9);
  place_aura(slot, 0, s, s, s, g_aura_angle[0]);
}

// Shown at full size on the actor, turning; the fade widens it as it darkens.
void place_ring(EffectSlot& slot, std::int32_t actor, double scale, std::int32_t angle) {
  const Actor& a = g_actors[actor];
  const float s = static_cast<float>(scale);
  slot.frame->add_scale(host::COMBINE_REPLACE, s, s, s);
  slot.frame->set_rotation(slot.frame, vec(0, 1, 0), static_cast<float>(angle * DEGREES_TO_RADIANS));
  slot.frame->set_position(a.frame, vec(0, a.radius, 0));
}

// The fade of both rings: state 3 starts its clock, state 4 runs it for 20 ticks while the ring
// turns on, widens and darkens from (red_green, red_green, 1), red and green `darken` times as
// fast as blue. False once the clock has passed 1.0 (state 100).
bool fade_ring(EffectSlot& slot, std::int32_t actor, std::int32_t& angle, double red_green, double darken) {
  // There is no return here, so the clock takes its first step in the same tick. For a radius of
  // 0.5 the scale runs from 0.15 + 1.6 = 1.75 up to about 4.6.
  if (slot.state == 3) {
    slot.elements[0].life = 0;
    slot.state = 4;
  }
  if (slot.state != 4) return true;
  float& L = slot.elements[0].life;
  L = static_cast<float>(L + 0.05);
  if (L > 1.0) {
    // On false the caller returns at once. The next tick's call finds the slot done, gets true
    // from the state test above and so reaches its own destroy step.
    slot.state = EFFECT_STATE_DONE;
    return false;
  }
  turn(angle, 4);
  set_all_emissive(slot, red_green - darken * L, red_green - darken * L, 1 - L);
  place_ring(slot, actor, 3 * L + 3.2 * g_actors[actor].radius, angle);
  return true;
}

}  // namespace

// Meant to be called once per row: for a resident family build_effect does not look for a slot
// built already and would allocate over it.
bool build_aura(std::int32_t row) { return build_effect(EFFECT_CHARGE_AURA + row, AURA_BUILD); }
bool build_invincible_aura(std::int32_t actor) { return build_effect(EFFECT_INVINCIBLE_AURA + actor, INVINCIBLE_AURA_BUILD); }
bool build_stun_ring(std::int32_t actor) { return build_effect(EFFECT_STUN_RING + actor, STUN_RING_BUILD); }

void update_aura(std::int32_t row) {
  EffectSlot& slot = g_effect_slots[EFFECT_CHARGE_AURA + row];
  // A running flash keeps the state from being idle, so held buttons bring the pulse back only
  // after it ends.
  const bool shown = row == 0 ? (g_hold_z_ticks > 10 || g_hold_x_ticks > 10) && slot.state == EFFECT_STATE_IDLE
                              : slot.state == EFFECT_STATE_IDLE && knight_in(1);
  if (shown) {
    show_aura(slot, row);
  } else if (row == 0 && slot.state == EFFECT_STATE_START) {
    flash_aura(slot);
  } else {
    slot.state = EFFECT_STATE_IDLE;
    slot.elements[0].life = 0;
    park_slot(slot.frame);
  }
}

void update_invincible_aura(std::int32_t actor) {
  const std::int32_t id = EFFECT_INVINCIBLE_AURA + actor;
  EffectSlot& slot = g_effect_slots[id];
  const Actor& a = g_actors[actor];
  // When the actor is gone the aura ends without a fade. A slot already done passes on to the
  // destroy step below.
  if (slot.state >= EFFECT_STATE_START && slot.state <= 4 && !actor_active(actor)) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    if (!build_invincible_aura(actor)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    set_all_emissive(slot, 0.6, 0.6, 1.0);
    slot.state = EFFECT_STATE_RUNNING;
  }
  // Nothing in this function takes an active actor's aura out of the running state; the fade
  // begins when the slot's state is set to 3 from outside.
  if (slot.state == EFFECT_STATE_RUNNING) {
    turn(g_invincible_aura_angle[actor], 4);
    place_ring(slot, actor, 4.4 * a.radius, g_invincible_aura_angle[actor]);
  }
  if (!fade_ring(slot, actor, g_invincible_aura_angle[actor], 0.6, 1)) return;
  if (slot.state == EFFECT_STATE_DONE) {
    g_invincible_aura_angle[actor] = 0;
    destroy_effect(id);
  }
}

void update_stun_ring(std::int32_t actor) {
  const std::int32_t id = EFFECT_STUN_RING + actor;
  EffectSlot& slot = g_effect_slots[id];
  const Actor& a = g_actors[actor];
  if (slot.state == EFFECT_STATE_START) {
    if (!build_stun_ring(actor)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    set_all_emissive(slot, 0.6, 0.6, 1.0);
    slot.state = EFFECT_STATE_RUNNING;
  }
  if (slot.state == EFFECT_STATE_RUNNING) {
    if (a.stun_ticks <= 1 || a.action != ACTION_STUNNED) slot.state = 3;
    // Each running ring adds its own 4 degrees to the shared angle, so with two actors stunned
    // both rings turn 8 degrees a tick.
    turn(g_stun_ring_angle, 4);
    place_ring(slot, actor, 4.4 * a.radius, g_stun_ring_angle);
  }
  // The fade starts from white rather than from the bluish running colour: its first tick sets
  // 0.94, 0.94, 0.95.
  if (!fade_ring(slot, actor, g_stun_ring_angle, 1, 1.2)) return;
  if (slot.state == EFFECT_STATE_DONE) destroy_effect(id);
}
