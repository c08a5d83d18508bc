/*
 * Fills the room just entered from a constant table with one row per room id. The current cell
 * gives the id, the id gives both the table row and the saved room record, and the two together
 * decide what appears. Pickups depend only on their own taken flags, while enemies also pass a
 * spawn rule that weighs the clearing count, the difficulty and the hero's height. The hero must
 * therefore already stand at the entry point, and the previous room's actors and pickups must be
 * gone; enter_room keeps that order.
 */
#include "game/room_contents.h"

#include <cstdint>

#include "game/actor.h"
#include "game/enemies.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/rooms.h"
#include "host/scene/scene.h"
#include "platform/scene_frames.h"

namespace {

enum SpawnRule {
  SPAWN_DEFAULT,      // while times_cleared <= the difficulty
  SPAWN_FIRST,        // only before the first clearing
  SPAWN_ALWAYS,       // on every entry
  SPAWN_LOW_3,        // the default, and the hero arrived at y <= 3
  // Height stands for the way the hero came in. Room 14 uses this rule: arriving from room 15 or
  // 16 sets the hero to y 6, and 6 <= 5 fails, so no enemies appear, while an arrival on the lower
  // floor still meets them.
  SPAWN_LOW_5,        // the default, and the hero arrived at y <= 5
};

// A pickup lying in the room; a sword stands on its point at the floor height y plus twice its length.
struct PickupPlace {
  std::int32_t kind;  // PICKUP_NONE: the slot holds nothing here
  // For a sword this is its row in g_sword_table, which is read at spawn time for the length; for
  // an item it is an ITEM_ value.
  std::int32_t id;
  float x, y, z;
};

struct EnemyPlace {
  std::int32_t kind;  // NO_ENEMY: the slot stays empty
  float x, y, z;
};

constexpr std::int32_t NO_ENEMY = -1;
constexpr PickupPlace NO_PICKUP = {PICKUP_NONE, 0, 0, 0, 0};
constexpr EnemyPlace NONE = {NO_ENEMY, 0, 0, 0};

struct RoomContents {
  // The index is the pickup slot and also the index into RoomState::pickup_taken. Moving an entry
  // to the other slot makes an existing flag refer to a different pickup, so room 39 keeps its key
  // in slot 1 although slot 0 is empty.
  PickupPlace pickups[PICKUP_COUNT];
  EnemyPlace enemies[3];  // slots 1, 2, 3
  SpawnRule rule;
};

constexpr PickupPlace item(std::int32_t id, float x, float y, float z) { return {PICKUP_ITEM, id, x, y, z}; }
// Takes the floor height as it is. The lift by the blade's length is added in spawn_room_contents,
// so a changed length in g_sword_table needs no new coordinates here.
constexpr PickupPlace sword(std::int32_t id, float x, float floor, float z) { return {PICKUP_SWORD, id, x, floor, z}; }
constexpr EnemyPlace Z(float x, float y, float z) { return {ENEMY_ZOMBIE, x, y, z}; }
constexpr EnemyPlace Du(float x, float y, float z) { return {ENEMY_DULLAHAN, x, y, z}; }
constexpr EnemyPlace De(float x, float y, float z) { return {ENEMY_DEATH, x, y, z}; }
constexpr EnemyPlace D2(float x, float y, float z) { return {ENEMY_DEATH2, x, y, z}; }
constexpr EnemyPlace Kn(float x, float y, float z) { return {ENEMY_KNIGHT, x, y, z}; }
constexpr EnemyPlace K2(float x, float y, float z) { return {ENEMY_KNIGHT2, x, y, z}; }
constexpr EnemyPlace Mi(float x, float y, float z) { return {ENEMY_MINOTAUR, x, y, z}; }
constexpr EnemyPlace Hu(float x, float y, float z) { return {ENEMY_HUNTER, x, y, z}; }

// By room id - 1. Positions in the scene root's space; an enemy above the floor falls onto it.
const RoomContents ROOMS[ROOM_COUNT] = {
    /* 1 */ {{item(ITEM_ICE_BIBLE, -6, 0, -4), NO_PICKUP}, {Z(0, 0, -9), Z(4, 0, -3), Z(-5, 0, -5)}, SPAWN_DEFAULT},
    /* 2 */ {{item(ITEM_GREEN_HERB, -8, 0, 6), NO_PICKUP}, {Z(-4, 0, 4), Z(2, 0, 3), Z(6, 0, -3)}, SPAWN_DEFAULT},
    /* 3 */ {{NO_PICKUP, NO_PICKUP}, {Z(4, 0, -4), Z(-10, 0, -2), Z(0, 0, 5)}, SPAWN_DEFAULT},
    /* 4 */ {{NO_PICKUP, NO_PICKUP}, {Z(-8, 0, -3), Z(0, 0, 1), Z(-6, 0, 8)}, SPAWN_DEFAULT},
    /* 5 */ {{NO_PICKUP, NO_PICKUP}, {Z(11, 0, -1), Z(-2, 0, 4), Z(5, 3, -10)}, SPAWN_DEFAULT},
    /* 6 */ {{NO_PICKUP, NO_PICKUP}, {Z(7, 0, 0), Z(-2, 0, 5), Z(-4, 0, -7)}, SPAWN_DEFAULT},
    /* 7 */ {{NO_PICKUP, NO_PICKUP}, {D2(1, 0, 9), Z(9, 0, -8), Z(-7, 0, -5)}, SPAWN_DEFAULT},
    /* 8 */ {{item(ITEM_RED_HERB, 1.5, 0, 10), NO_PICKUP}, {D2(-2, 0, -2), Z(-8, 0, -6), Z(-6, 0, 6)}, SPAWN_DEFAULT},
    /* 9 */ {{NO_PICKUP, NO_PICKUP}, {D2(5, 0, -6), Z(-8, 0, -2), Z(-1, 0, 6)}, SPAWN_DEFAULT},
    /* 10 */ {{item(ITEM_RED_HERB, -10.5, 0, -4.5), NO_PICKUP}, {D2(-5, 0, 0), D2(0, 0, 6), Z(6, 0, -3)}, SPAWN_DEFAULT},
    /* 11 */ {{NO_PICKUP, NO_PICKUP}, {D2(0, 0, 2), Z(-6, 0, -7), Z(6, 0, -6)}, SPAWN_DEFAULT},
    /* 12 */ {{item(ITEM_GREEN_HERB, -7, 0, -12), NO_PICKUP}, {D2(0, 0, -6), Z(-6, 0, 0), Z(8, 0, -3)}, SPAWN_DEFAULT},
    /* 13 */ {{item(ITEM_RED_HERB, 12, 0, 13), NO_PICKUP}, {D2(1, 0, 4), D2(4, 0, -9), D2(-6, 0, -12)}, SPAWN_DEFAULT},
    /* 14 */ {{sword(2, 1.5, 7, 0), NO_PICKUP}, {Z(5, 0, -11), Z(-4, 0, -5), D2(4, 0, 4)}, SPAWN_LOW_5},
    /* 15 */ {{NO_PICKUP, NO_PICKUP}, {K2(5, 8, 5), K2(-10, 8, 5), NONE}, SPAWN_DEFAULT},
    /* 16 */ {{item(ITEM_RED_HERB, 11, 0, -8), NO_PICKUP}, {K2(10, 0, 6), K2(-2, 0, 0), K2(0, 0, -10)}, SPAWN_DEFAULT},
    /* 17 */ {{NO_PICKUP, NO_PICKUP}, {K2(5, 8, 11), K2(-6, 8, 5), K2(-7, 0, 0)}, SPAWN_DEFAULT},
    /* 18 */ {{NO_PICKUP, NO_PICKUP}, {K2(-9, 0, -9), K2(-10, 0, 9), K2(0, 0, 10)}, SPAWN_DEFAULT},
    /* 19 */ {{sword(3, 10, -0.5, -11), NO_PICKUP}, {D2(10, 8, -2), D2(-2, 4.2, 8), Du(-2, 0, -11)}, SPAWN_DEFAULT},
    /* 20 */ {{NO_PICKUP, NO_PICKUP}, {K2(5, 0, -5), K2(-12, 0, 4), K2(3, 0, 6)}, SPAWN_DEFAULT},
    /* 21 */ {{item(ITEM_GREEN_HERB, 9, 0, -12), NO_PICKUP}, {K2(-11, 0, -6), K2(-3, 0, 0), K2(5, 0, 6)}, SPAWN_DEFAULT},
    /* 22 */ {{item(ITEM_GREEN_HERB, -11, 0.5, -12), NO_PICKUP}, {De(5.2, 2.4, 1.9), Z(-8.5, 0.7, -5.8), Z(1.4, 2.1, 8.1)},
              SPAWN_DEFAULT},
    /* 23 */ {{NO_PICKUP, NO_PICKUP}, {De(4.1, 1.8, 0.06), Z(-6.1, 0.5, -9.7), Z(-2.9, 0.9, -2.2)}, SPAWN_DEFAULT},
    /* 24 */ {{item(ITEM_RED_HERB, 2.5, 1, -12), NO_PICKUP}, {De(-4.1, 3, 5), De(-6.3, 0.7, -8.8), Z(4.8, 1.3, -4.3)},
              SPAWN_DEFAULT},
    /* 25 */ {{NO_PICKUP, NO_PICKUP}, {De(0.5, 1.9, -0.4), De(-5.2, 0.4, -8.2), Z(0.8, 1.8, 8.8)}, SPAWN_DEFAULT},
    /* 26 */ {{sword(5, -12, 3, 0), NO_PICKUP}, {Mi(5, 4, 0), NONE, NONE}, SPAWN_FIRST},
    /* 27 */ {{NO_PICKUP, NO_PICKUP}, {De(7.9, 0.4, 5.3), Z(-3.7, 2.5, -3.9), Z(-3.4, 2.4, 3.6)}, SPAWN_DEFAULT},
    /* 28 */ {{item(ITEM_ICE_BIBLE, 6.5, 0.5, 6.5), NO_PICKUP}, {De(1.6, 2, -6.4), De(-6, 1, 5.8), De(-10, 0.6, -0.7)},
              SPAWN_DEFAULT},
    /* 29 */ {{NO_PICKUP, NO_PICKUP}, {De(-7.3, 2, -1.5), De(8.1, 1.4, 1.9), Z(-12.2, 0.5, 11)}, SPAWN_DEFAULT},
    /* 30 */ {{item(ITEM_RED_HERB, -1.5, 0.5, 12), NO_PICKUP}, {Z(-11.8, 2.5, -1), De(5.8, 0.8, 9.4), Z(-1.7, 2.9, -8.6)},
              SPAWN_DEFAULT},
    /* 31 */ {{NO_PICKUP, NO_PICKUP}, {Du(0, 0, 8), Z(-7, 0, -2), Z(6, 0, 0)}, SPAWN_DEFAULT},
    /* 32 */ {{item(ITEM_RED_HERB, -8, 0, 4.5), NO_PICKUP}, {De(0, 0, 8), De(-8, 0, 1), Z(3, 0, -4)}, SPAWN_DEFAULT},
    /* 33 */ {{item(ITEM_THUNDER_BIBLE, 0, 0, 8), NO_PICKUP}, {Du(-9, 0, 0), De(-2, 0, -8), De(6, 0, -3)}, SPAWN_DEFAULT},
    /* 34 */ {{NO_PICKUP, NO_PICKUP}, {De(7.5, 0, -3.5), D2(-6, 0, 5.5), De(4.5, 0, 8.5)}, SPAWN_DEFAULT},
    /* 35 */ {{NO_PICKUP, NO_PICKUP}, {D2(-2, 0, -6), D2(5, 0, -1), Z(6, 0, 8)}, SPAWN_LOW_3},
    /* 36 */ {{item(ITEM_RED_HERB, 8.5, 0, 4.5), NO_PICKUP}, {Z(7, 0, -7), Du(-7, 0, -4), Du(6, 0, 3)}, SPAWN_DEFAULT},
    /* 37 */ {{NO_PICKUP, NO_PICKUP}, {De(-8, 0, -2), De(-2, 0, 4.5), De(7, 0, -1)}, SPAWN_LOW_3},
    /* 38 */ {{item(ITEM_THUNDER_BIBLE, -3.5, 0, 8), NO_PICKUP}, {Du(-7, 0, 2), Du(4, 0, 6.5), D2(1, 0, -7)}, SPAWN_DEFAULT},
    // The key the gate of room 39 lifts: parked out of reach until then.
    /* 39 */ {{NO_PICKUP, item(ITEM_SPIRAL_KEY, 0, 100, 0)}, {Du(8, 0, -5), Du(7, 0, 7), Du(-1, 0, -4)}, SPAWN_DEFAULT},
    /* 40 */ {{item(ITEM_GREEN_HERB, -4, 4, -8), NO_PICKUP}, {Du(-5, 0, 3), Z(0, 0, -3), Z(8, 0, 6)}, SPAWN_LOW_3},
    /* 41 */ {{NO_PICKUP, NO_PICKUP}, {D2(-9, 0, -3), De(-1, 0, 3), D2(9, 0, 1)}, SPAWN_LOW_3},
    /* 42 */ {{NO_PICKUP, NO_PICKUP}, {Du(0, 16, -4), Du(-3, 16, 0), D2(3, 16, 0)}, SPAWN_DEFAULT},
    /* 43 */ {{NO_PICKUP, NO_PICKUP}, {Kn(0, 16, 0), NONE, NONE}, SPAWN_FIRST},
    /* 44 */ {{sword(4, 0, 7, 13), item(ITEM_SPIRAL_KEY, 0, 2, 5)}, {Mi(0, 2, 5), NONE, NONE}, SPAWN_DEFAULT},
    /* 45 */ {{item(ITEM_RED_HERB, 7.5, 0, 1.5), NO_PICKUP}, {Du(1, 0, -1), D2(-3, 0, 5), D2(1, 0, -5)}, SPAWN_DEFAULT},
    /* 46 */ {{NO_PICKUP, NO_PICKUP}, {Hu(-4, 0, 0), NONE, NONE}, SPAWN_FIRST},
    /* 47 */ {{NO_PICKUP, NO_PICKUP}, {De(-9, 2.5, -11), De(9, 0, -1), De(4, 0, -3)}, SPAWN_DEFAULT},
    /* 48 */ {{NO_PICKUP, NO_PICKUP}, {Z(5, 4, -11), Z(-2.5, 4, 4), Z(-2.5, 4, -6)}, SPAWN_DEFAULT},
    /* 49 */ {{NO_PICKUP, NO_PICKUP}, {Mi(0, 20, 0), NONE, NONE}, SPAWN_FIRST},
    /* 50 */ {{NO_PICKUP, NO_PICKUP}, {Z(0, 0.5, 4), NONE, NONE}, SPAWN_ALWAYS},
};

// Room 16 from above (the hero arrived higher than y 5): a single knight2 on the upper level.
constexpr int ROOM_TWO_LEVELS = 16;
// Coming from room 14 sets the hero to y 8 in room 16, and 8 > 5 selects the upper set.
constexpr float ROOM_TWO_LEVELS_SPLIT = 5;
// Needs all three entries, since the spawn loop reads three through the same pointer that
// otherwise points at a row's enemies.
const EnemyPlace ROOM_16_UPPER[3] = {K2(3, 8, -5), NONE, NONE};

// Room 46's hunter turns toward the hero, whom room entry places at the origin.
constexpr int ROOM_HUNTER = 46;

// Decides for the whole room, not for single enemies. The comparison with the difficulty is
// inclusive: with g_difficulty 1, counts 0 and 1 pass and 2 fails, so the enemies are met on two
// rounds. Leaving a room where nothing spawned also raises times_cleared, so a visit from the
// upper floor uses up one of those rounds.
bool spawns_enemies(const RoomContents& room, const RoomState& state, float hero_y) {
  const bool by_difficulty = state.times_cleared <= g_difficulty;
  switch (room.rule) {
    // Ignores the difficulty: after one clearing these enemies stay away at every setting.
    case SPAWN_FIRST: return state.times_cleared == 0;
    case SPAWN_ALWAYS: return true;
    case SPAWN_LOW_3: return by_difficulty && hero_y <= 3;
    case SPAWN_LOW_5: return by_difficulty && hero_y <= 5;
    case SPAWN_DEFAULT: break;
  }
  return by_difficulty;
}

}  // namespace

void spawn_room_contents() {
  if (g_room_cell < 0 || g_room_cell >= ROOM_GRID_CELLS) return;
  const int room_id = g_room_grid[g_room_cell];
  // Cells without a room hold ROOM_NONE, which is 100 and so fails the upper bound. The test has
  // to come before the id is used as an index.
  if (room_id < 1 || room_id > ROOM_COUNT) return;
  const RoomContents& room = ROOMS[room_id - 1];
  // The two arrays are offset by one: records are indexed by the id itself, with record 0 unused,
  // while ROOMS starts at room 1.
  const RoomState& state = g_room_states[room_id];
  const float hero_y = g_actors[0].position.y;

  for (int slot = 0; slot < PICKUP_COUNT; ++slot) {
    const PickupPlace& p = room.pickups[slot];
    if (p.kind == PICKUP_NONE || state.pickup_taken[slot] != 0) continue;
    // Lifts the sword so that its point rests on the floor. In room 14 the floor is 7, so a length
    // of 1.5 would give 7 + 2 * 1.5 = 10.
    const float y = p.kind == PICKUP_SWORD ? static_cast<float>(p.y + 2.0 * g_sword_table[p.id].length) : p.y;
    place_pickup(slot, p.kind, p.id, p.x, y, p.z);
  }

  // Comes after the pickups on purpose: a room whose enemies no longer return must still offer
  // what the hero left lying there.
  if (!spawns_enemies(room, state, hero_y)) return;
  const EnemyPlace* enemies =
      room_id == ROOM_TWO_LEVELS && hero_y > ROOM_TWO_LEVELS_SPLIT ? ROOM_16_UPPER : room.enemies;
  // The table position fixes the actor slot, and an empty entry leaves its slot unused instead of
  // moving later enemies down.
  for (int i = 0; i < 3; ++i)
    if (enemies[i].kind != NO_ENEMY) spawn_enemy(ENEMY_SLOT_FIRST + i, enemies[i].kind, enemies[i].x, enemies[i].y, enemies[i].z);
  // A frame's forward direction is its negative z axis, as the hero's walk in turn_hero_into_room
  // shows. Pointing the z axis at -x therefore makes the hunter, placed at x -4, look along +x to
  // the origin. The active test keeps the frame untouched when slot 1 holds no enemy.
  if (room_id == ROOM_HUNTER && g_actors[1].active)
    g_actors[1].frame->set_orientation(g_scene_frame, {-1, 0, 0}, {0, 1, 0});
}
