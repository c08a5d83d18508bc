// Hit resolution: the hero's swords and effects against the enemies, the enemies' attack
// points and effects against the hero; contact latches, damage, hit chains, reactions and the
// story events that fixed hit-point thresholds start.
#pragma once

#include <cstdint>

namespace host {
class Frame;
}  // namespace host

struct Actor;

// Hit types.
enum : std::int32_t {
  HIT_FLINCH = 0,
  HIT_HEAVY_FLINCH = 1,
  HIT_KNOCK_DOWN = 2,
  HIT_KNOCK_DOWN_FORWARD = 3,
  HIT_BLOW_AWAY = 4,
  HIT_LAUNCH = 5,
  HIT_STUN = 6,
  HIT_MAGIC = 7,
  HIT_TYPE_COUNT = 8,
};

// Elements (also SwordRow::element).
enum : std::int32_t {
  ELEMENT_NONE = 0,
  ELEMENT_FIRE = 1,
  ELEMENT_THUNDER = 2,
  ELEMENT_ICE = 3,
  ELEMENT_HOLY = 4,
};

constexpr std::int32_t HIT_DAMAGE_MAX = 999;     // g_hit_damage never passes it
constexpr std::int32_t HIT_COUNT_MAX = 50;       // a chain never passes 50 hits
constexpr std::int32_t EFFECT_REHIT_TICKS = 5;   // an effect in contact hits again every fifth call
constexpr std::int32_t ENEMY_STUN_TICKS = 200;   // the hero's stun from an enemy's HIT_STUN
constexpr std::int32_t HIT_COUNTER_HIDE = 100;  // g_hit_counter_request: the HUD hides the counter
constexpr float HIT_NO_REACH = -100.0;           // the reach of a latch call: never makes contact

extern std::int32_t g_hit_count;            // hits of the hero's current chain, at most 50
extern std::int32_t g_hit_damage;           // damage summed over the chain, at most 999
extern std::int32_t g_hit_counter_request;  // 1 when a chain begins (the HUD restarts its counter)

// The frame is one of the hero's weapon frames or else an effect frame; element counts for
// effect frames only. Tests enemy slots 1 to 3 in order; always true.
bool hit_enemies(host::Frame* frame, float reach, float power, std::int32_t hit_type, std::int32_t element);
// The frame is one of the attacker's three weapon frames or else one of its effects' frames;
// the attacker holds the latches. Always true.
bool hit_player(host::Frame* frame, float reach, float power, std::int32_t hit_type, Actor* attacker);
