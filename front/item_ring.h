// The item ring: the equipment and inventory menu, a ring of 3D models in front of the camera
// (the owned swords, magic books or carried items) that turns, switches, equips and uses, and its
// texts. A table of state handlers runs one step per tick while the ring is open.
#pragma once

#include <cstdint>

#include "front/text_overlay.h"
#include "platform/geometry.h"

enum : std::int32_t { RING_SWORD = 0, RING_SKILL = 1, RING_ITEM = 2, RING_TYPE_COUNT = 3 };

enum : std::int32_t {
  RING_BUILD = 0,
  RING_SELECT = 1,
  RING_OPEN = 2,
  RING_SHRINK = 3,
  RING_TURN_LEFT = 4,
  RING_TURN_RIGHT = 5,
  RING_CLOSE = 6,
  RING_SWITCH = 7,
  RING_STATE_COUNT = 8,
};

enum : std::int32_t { RING_MARKER_MAGIC = 0, RING_MARKER_RIGHT = 1, RING_MARKER_LEFT = 2 };

constexpr double RING_RADIUS = 3;
constexpr double RING_SCALE = 0.15;
constexpr double RING_GROW_STEP = 0.05;  // t per tick while opening, shrinking and closing
constexpr double RING_DISTANCE = 1.5;    // in front of the camera
constexpr double RING_MARKER_LIFT = 0.75;
constexpr double RING_MARKER_SPIN = 0.1;  // radians per scene update

extern std::int32_t g_ring_type;        // the ring shown: a RING_ type
extern std::int32_t g_ring_next_type;   // chosen with Up or Down, taken over when the old ring has shrunk
extern std::int32_t g_ring_state;       // a RING_ state: index into g_ring_states
extern std::int32_t g_ring_count;       // filled ring slots, 0 to 8
extern std::int32_t g_ring_selection;   // the selected position
// Positions of the right-hand sword (or the selected magic) and of the left-hand sword; -1 while
// that sword or magic is not on the ring, and its marker is parked.
extern std::int32_t g_ring_right_mark;
extern std::int32_t g_ring_left_mark;
extern float g_ring_anim;               // t of opening, closing and turning, 0 to 1

using RingStateHandler = void (*)();
extern const RingStateHandler g_ring_states[RING_STATE_COUNT];

extern const SjisTable<RING_TYPE_COUNT, 20> g_ring_names;  // by ring type
extern const SjisTable<18, 100> g_ring_descriptions;      // swords 0-7, magic 8-10, item codes 11-17

void update_item_ring();  // one tick: the handler of the current state
void reset_item_ring();   // a new game's ring: empty, parked, the sword ring, state RING_BUILD
// Puts sword s into hand h (0 right, 1 left); the other hand gets h's sword when it held s.
void equip_sword(std::int32_t hand, std::int32_t sword);
// Sword id, magic id or item code at the selected position; 0 when it holds nothing.
std::int32_t get_ring_selection_id();
void draw_ring_description();  // the selected entry's lines, above the help line
void draw_ring_labels();       // the help line and the ring's name

void ring_state_build();
void ring_state_select();
void ring_state_open();
void ring_state_shrink();
void ring_state_turn_left();
void ring_state_turn_right();
void ring_state_close();
void ring_state_switch_type();

void orient_item_ring();
void place_ring_markers();
void layout_ring_slots();
void fill_ring_swords();
void fill_ring_magic();
void fill_ring_items();
void clear_ring_swords();
void clear_ring_magic();
void clear_ring_items();
