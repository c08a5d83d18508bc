/*
 * Holds the effect slots and drives their state machines, first actor by actor and then through
 * the list of single updates. Starters only write a state; the effect's own update acts on it at
 * its next turn, so the order of the tables decides which effects see a new state in the same
 * pass. The resident effects have to be created before the first pass, since the sword trails read
 * their elements even when idle.
 */
#include "game/effects.h"

#include "game/actor.h"
#include "game/effect_auras.h"
#include "game/effect_blade_streams.h"
#include "game/effect_build.h"
#include "game/effect_ice.h"
#include "game/effect_ignitions.h"
#include "game/effect_lightning.h"
#include "game/effect_numbers.h"
#include "game/effect_sparks.h"
#include "game/effect_techniques.h"
#include "game/effect_trails.h"
#include "game/effect_whirlwind.h"

// Static storage: before anything is built the pointers are null and the states 0, which is
// EFFECT_STATE_IDLE.
EffectSlot g_effect_slots[EFFECT_SLOT_COUNT];

namespace {

using EffectUpdate = void (*)(std::int32_t);

// Every actor slot, active or not, in this order.
constexpr EffectUpdate ACTOR_UPDATES[] = {
    update_hit_spark, update_dust,          update_fire_stream,  update_climb_light,    update_blow_light,
    update_breath,    update_heal_sparkles, update_ice_crystals, update_whirlwind,      update_damage_numbers,
};

// Then, only for an active actor: an empty slot's effects stand still until a new actor fills it.
constexpr EffectUpdate ACTIVE_ACTOR_UPDATES[] = {
    update_invincible_aura, update_stun_ring, update_burst, update_freeze,
};

// The argument is a row or a hand, not an actor slot, so a family with two of them is listed
// twice.
struct SingleUpdate {
  EffectUpdate update;
  std::int32_t argument;
};
// After the actors, once each.
constexpr SingleUpdate SINGLE_UPDATES[] = {
    {update_aura, 0},        {update_aura, 1},          {update_sword_trails, 0}, {update_sword_trails, 1},
    {update_blue_impact, 0}, {update_heart_through, 0}, {update_holy_wind, 0},  {update_ice_trouble, 0},
    {update_blade_smoke, 0}, {update_blade_smoke, 1},   {update_fire_pillar, 0},  {update_judge_light, 0},
    {update_blade_light, 0}, {update_blade_light, 1},   {update_blade_bomb, 0},   {update_blade_bomb, 1},
};

// Slots of the families run for active actors only whose actor has gone: nothing would update
// them again, so a dead enemy's ring or ice would hang over the next room.
constexpr std::int32_t ACTIVE_ONLY_FAMILIES[] = {EFFECT_INVINCIBLE_AURA, EFFECT_STUN_RING, EFFECT_BURST, EFFECT_FREEZE};

using ResidentBuilder = bool (*)(std::int32_t);
constexpr ResidentBuilder ACTOR_RESIDENT_BUILDERS[] = {build_shadow, build_aura, build_damage_numbers};

}  // namespace

void update_effects() {
  for (std::int32_t actor = 0; actor < ACTOR_COUNT; ++actor) {
    for (EffectUpdate update : ACTOR_UPDATES) update(actor);
    // Effects below this line never see a DONE state once their actor is inactive, which is why
    // finish_transient_effects destroys them itself.
    if (!actor_active(actor)) continue;
    for (EffectUpdate update : ACTIVE_ACTOR_UPDATES) update(actor);
  }
  for (const SingleUpdate& single : SINGLE_UPDATES) single.update(single.argument);
}

void destroy_effect(std::int32_t id) {
  EffectSlot& slot = g_effect_slots[id];
  // An unbuilt slot keeps its state, so a start still waiting for its build is not lost.
  if (slot.frame == nullptr) return;
  slot.state = EFFECT_STATE_IDLE;
  release_effect_visuals(slot);
}

bool create_resident_effects() {
  // A failure undoes nothing: what was built stays in its slots, where release_effects finds it.
  for (std::int32_t row = 0; row < ACTOR_COUNT; ++row)
    for (ResidentBuilder build : ACTOR_RESIDENT_BUILDERS)
      if (!build(row)) return false;
  return build_sword_trail(0) && build_sword_trail(1);
}

void start_effect(std::int32_t id) { g_effect_slots[id].state = EFFECT_STATE_START; }

void start_effect_unless_built(std::int32_t id) {
  if (g_effect_slots[id].frame == nullptr) g_effect_slots[id].state = EFFECT_STATE_START;
}

void finish_transient_effects() {
  // The two loops cover ids 4 to 15 and 36 to 99. The gap is the damage numbers, whose state is a
  // damage value: a 100 written there would count as 100 points of damage.
  for (std::int32_t id = EFFECT_HIT_SPARK; id < EFFECT_DAMAGE_NUMBER; ++id) g_effect_slots[id].state = EFFECT_STATE_DONE;
  for (std::int32_t id = EFFECT_SWORD_TRAIL; id < EFFECT_SLOT_COUNT; ++id) g_effect_slots[id].state = EFFECT_STATE_DONE;
  for (std::int32_t actor = 0; actor < ACTOR_COUNT; ++actor) {
    if (actor_active(actor)) continue;
    for (std::int32_t base : ACTIVE_ONLY_FAMILIES) destroy_effect(base + actor);
    g_invincible_aura_angle[actor] = 0;
  }
  update_effects();
}

void release_effects() {
  for (std::int32_t id = 0; id < EFFECT_SLOT_COUNT; ++id) destroy_effect(id);
}
