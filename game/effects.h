// The battle effects' slots: one per effect id, each with the visual elements it built, the effect
// loop that runs every effect's state machine once a tick, and the starters the rest of the game
// calls. Game code starts an effect by writing 1 into its state; the effect builds, runs and,
// unless it is resident, destroys itself.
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

// Effect ids: the first id of each family. Per actor: + actor slot (0 the hero, 1 to 3 the
// enemies); per hand: + 0 the right hand (X), + 1 the left (Z); per row: + row.
constexpr std::int32_t EFFECT_SHADOW = 0;           // 0-3, per actor, resident
constexpr std::int32_t EFFECT_HIT_SPARK = 4;        // 4-7, per actor
constexpr std::int32_t EFFECT_DUST = 8;             // 8-11, per actor
constexpr std::int32_t EFFECT_CHARGE_AURA = 12;     // resident aura row 0: the hero's charge and technique flash
constexpr std::int32_t EFFECT_BOSS_AURA = 13;       // resident aura row 1: the knight's; rows 2 and 3 (14, 15) never show
constexpr std::int32_t EFFECT_DAMAGE_NUMBER = 16;   // 16-35: 16 + 4 k + actor, k 0 to 4, resident; the state holds the damage
constexpr std::int32_t EFFECT_SWORD_TRAIL = 36;     // 36-37, per hand, resident
constexpr std::int32_t EFFECT_INVINCIBLE_AURA = 38;  // 38-41, per actor, active actors only
constexpr std::int32_t EFFECT_STUN_RING = 42;       // 42-45, per actor, active actors only
constexpr std::int32_t EFFECT_BLUE_IMPACT = 46;
constexpr std::int32_t EFFECT_HEART_THROUGH = 47;
constexpr std::int32_t EFFECT_HOLY_WIND = 48;
constexpr std::int32_t EFFECT_BURST = 49;           // 49-52, per actor, active actors only
constexpr std::int32_t EFFECT_ICE_TROUBLE = 53;
constexpr std::int32_t EFFECT_FREEZE = 54;          // 54-57, per actor, active actors only
constexpr std::int32_t EFFECT_BLADE_SMOKE = 58;     // 58-59, per hand
constexpr std::int32_t EFFECT_FIRE_STREAM = 60;     // 60-63, per actor
constexpr std::int32_t EFFECT_FIRE_PILLAR = 64;
constexpr std::int32_t EFFECT_CLIMB_LIGHT = 65;     // 65-68, per row
constexpr std::int32_t EFFECT_BLOW_LIGHT = 69;      // 69-72, per row
constexpr std::int32_t EFFECT_JUDGE_LIGHT = 73;
constexpr std::int32_t EFFECT_BREATH = 74;          // 74-77, per actor
constexpr std::int32_t EFFECT_HEAL_SPARKLES = 78;   // 78-81, per actor
constexpr std::int32_t EFFECT_ICE_CRYSTALS = 82;    // 82-85, per row
constexpr std::int32_t EFFECT_WHIRLWIND = 86;       // 86-89, per actor
constexpr std::int32_t EFFECT_BLADE_LIGHT = 90;     // 90-91, per hand
constexpr std::int32_t EFFECT_BLADE_BOMB = 92;      // 92-93, per hand; 94-99 are never used
constexpr int DAMAGE_NUMBERS_PER_ACTOR = 5;

// Runs every effect's state machine once (not the shadows: game_tick runs update_shadow).
void update_effects();
// The blob shadow of one actor: follows it while it is active, parked above the scene otherwise.
void update_shadow(std::int32_t actor);
// Releases a built effect's visuals and sets its state to 0; a slot without a frame is left as it is.
void destroy_effect(std::int32_t id);
// Builds the shadows, auras, damage numbers and sword trails, parked; false at the first failure.
bool create_resident_effects();

void start_effect(std::int32_t id);               // state 1: a running effect starts again
void start_effect_unless_built(std::int32_t id);  // state 1 only while the slot has no frame
// Writes the damage into the first free of the actor's five numbers; none free: no number.
void start_damage_number(std::int32_t actor, std::int32_t value);

// Before a room or a scene changes: ends every transient effect (not the shadows nor the numbers)
// in one update_effects, the auras and sword trails going back to idle.
void finish_transient_effects();
// Releases every built slot as destroy_effect does; the last step of releasing the game's resources.
void release_effects();
