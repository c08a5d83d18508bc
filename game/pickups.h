// The two pickup slots of a room (a sword, a magic book or an item lying in the world), their
// collection when the hero walks into one, the rise-spin-fade that follows, the effect of using
// an item, and the spiral key rising over the hero at the gate of room 39.
#pragma once

#include <cstdint>

enum : std::int32_t { PICKUP_NONE = 0, PICKUP_SWORD = 1, PICKUP_MAGIC = 2, PICKUP_ITEM = 3 };

// Item ids; ring slots and pending_item hold the item code, id + 1.
enum : std::int32_t {
  ITEM_GREEN_HERB = 0,
  ITEM_RED_HERB = 1,
  ITEM_ICE_BIBLE = 2,
  ITEM_THUNDER_BIBLE = 3,
  ITEM_WIND_BIBLE = 4,
  ITEM_MEMORY_STONE = 5,
  ITEM_SPIRAL_KEY = 6,
  ITEM_COUNT = 7,
};

constexpr int PICKUP_COUNT = 2;

extern std::int32_t g_pickup_kinds[PICKUP_COUNT];   // a PICKUP_ kind
extern std::int32_t g_pickup_ids[PICKUP_COUNT];     // sword, magic or item id
extern std::int32_t g_pickup_phases[PICKUP_COUNT];  // 0 standing (or idle), 1 being collected
extern std::int32_t g_pickup_anim_tick;             // tick of the collect animation, shared by both slots
extern std::int32_t g_used_item_anim_tick;          // tick of the rising key's own animation

void clear_pickups();  // both slots emptied and their frames parked
// Puts a pickup of a kind and id into slot 0 or 1 at a point of the scene root's space.
void place_pickup(std::int32_t slot, std::int32_t kind, std::int32_t id, float x, float y, float z);
// A new game's reset: both slots' kind, id and phase, and both animation counters, 0.
void reset_pickups();
void update_pickups();        // once per tick, last: the collection test and the animation
void apply_pending_item();    // applies g_item_data's pending_item and clears it
void raise_used_item(std::int32_t item);  // starts or advances slot 1's item rising over the hero
