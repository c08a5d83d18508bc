// What a room holds on entry: its pickups until they are collected, its enemies by the room's
// rule, the difficulty, the clearings and the floor the hero arrived on.
#include <cmath>

#include "game/room_contents.h"
#include "tests/game/enemies/world_fixture.h"

namespace {

// Marks an empty slot in the expected kinds. No real kind can share the value, because spawn_enemy
// refuses -1 as a kind.
constexpr std::int32_t NOBODY = -1;

// Each test starts from PickupWorld's state: room records cleared, no pickups lying, easy
// difficulty and the hero at the origin. What a test changes lasts until it ends, so a test that
// enters several rooms has to empty the slots between entries itself.
class RoomContentsTest : public PickupWorld {
 protected:
  // Room entry's last steps: the hero on the floor it arrived on, then the room filled.
  static void enter(int room, float hero_y) {
    // spawn_room_contents takes no arguments, so the cell and the hero's place must both be in the
    // globals before it is called.
    g_room_cell = cell_of(room);
    place_hero(0, hero_y, 0);
    spawn_room_contents();
  }
};

// The kind counts only while the slot is active, so a value left behind in an emptied slot reads
// as NOBODY.
std::int32_t kind_in(int slot) { return g_actors[slot].active ? g_actors[slot].kind : NOBODY; }

// One entry into one room and what must stand there afterwards. The kinds are listed by slot: {K2,
// K2, NOBODY} for room 15 means slots 1 and 2 are filled and slot 3 stays empty.
struct RuleCase {
  const char* name;
  int room;
  std::int32_t difficulty;
  // The clearings already on record before this entry. In room 1 normal still fills at 1 and stays
  // empty at 2, while hard still fills at 2 and stays empty at 3.
  std::int32_t times_cleared;
  float hero_y;
  std::int32_t kinds[3];  // slots 1, 2, 3
};

constexpr std::int32_t Z = ENEMY_ZOMBIE, K2 = ENEMY_KNIGHT2, D2 = ENEMY_DEATH2, MI = ENEMY_MINOTAUR;

// Several rows come in pairs that close in on a limit: room 14 fills from height 5 but not from 6,
// and room 35 fills at exactly 3 but not at 3.5. Keep both halves of a pair when changing a limit.
const RuleCase RULES[] = {
    {"easy: a first entry fills the room", 1, DIFFICULTY_EASY, 0, 0, {Z, Z, Z}},
    {"easy: once cleared it stays empty", 1, DIFFICULTY_EASY, 1, 0, {NOBODY, NOBODY, NOBODY}},
    {"normal: it fills twice", 1, DIFFICULTY_NORMAL, 1, 0, {Z, Z, Z}},
    {"normal: not a third time", 1, DIFFICULTY_NORMAL, 2, 0, {NOBODY, NOBODY, NOBODY}},
    {"hard: it fills three times", 1, DIFFICULTY_HARD, 2, 0, {Z, Z, Z}},
    {"hard: not a fourth", 1, DIFFICULTY_HARD, 3, 0, {NOBODY, NOBODY, NOBODY}},
    {"hard: never after five clearings", 1, DIFFICULTY_HARD, 5, 0, {NOBODY, NOBODY, NOBODY}},
    {"a room of two fills two slots", 15, DIFFICULTY_EASY, 0, 8, {K2, K2, NOBODY}},
    {"a boss comes on the first entry", 26, DIFFICULTY_HARD, 0, 0, {MI, NOBODY, NOBODY}},
    {"a boss never comes back, whatever the difficulty", 26, DIFFICULTY_HARD, 1, 0, {NOBODY, NOBODY, NOBODY}},
    {"the knight", 43, DIFFICULTY_EASY, 0, 16, {ENEMY_KNIGHT, NOBODY, NOBODY}},
    {"the tower's minotaur only once", 49, DIFFICULTY_NORMAL, 1, 20, {NOBODY, NOBODY, NOBODY}},
    {"the practice zombie comes on every entry", 50, DIFFICULTY_EASY, 5, 0.5f, {Z, NOBODY, NOBODY}},
    {"room 14 from its floor", 14, DIFFICULTY_EASY, 0, 5, {Z, Z, D2}},
    {"room 14 from the upper rooms", 14, DIFFICULTY_EASY, 0, 6, {NOBODY, NOBODY, NOBODY}},
    {"room 16 from the ground: three knight2", 16, DIFFICULTY_EASY, 0, 0, {K2, K2, K2}},
    {"room 16 from above: one knight2", 16, DIFFICULTY_EASY, 0, 8, {K2, NOBODY, NOBODY}},
    {"room 16 from above, cleared on easy", 16, DIFFICULTY_EASY, 1, 8, {NOBODY, NOBODY, NOBODY}},
    {"room 35 at 3 fills", 35, DIFFICULTY_EASY, 0, 3, {D2, D2, Z}},
    {"room 35 above 3 stays empty", 35, DIFFICULTY_EASY, 0, 3.5f, {NOBODY, NOBODY, NOBODY}},
    {"room 37 above 3 stays empty", 37, DIFFICULTY_HARD, 0, 4, {NOBODY, NOBODY, NOBODY}},
    {"room 40 above 3 stays empty", 40, DIFFICULTY_HARD, 0, 4, {NOBODY, NOBODY, NOBODY}},
    {"room 41 above 3 stays empty", 41, DIFFICULTY_HARD, 0, 4, {NOBODY, NOBODY, NOBODY}},
    {"room 41 below", 41, DIFFICULTY_HARD, 2, 0, {D2, ENEMY_DEATH, D2}},
};

TEST_F(RoomContentsTest, EnemiesComeByTheRoomsRule) {
  for (const RuleCase& c : RULES) {
    SCOPED_TRACE(c.name);
    g_difficulty = c.difficulty;
    g_room_states[c.room].times_cleared = c.times_cleared;
    enter(c.room, c.hero_y);
    // Slot numbers start at 1 because slot 0 is the hero, hence the index one lower into kinds.
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(c.kinds[slot - 1], kind_in(slot)) << "slot " << slot;
    // The fixture cleans up once per test, not once per row, so each row has to leave the slots,
    // the pickups and the room's record empty for the next one.
    for (int slot = 1; slot <= 3; ++slot) remove_enemy(slot);
    clear_pickups();
    g_room_states[c.room] = RoomState{};
  }
}

TEST_F(RoomContentsTest, EnemiesStandWhereTheRoomPutsThem) {
  enter(16, 8);
  // Positions are compared exactly, without a tolerance. The fractional values below need their f
  // suffix: 5.2 as a double is not equal to the float nearest to it.
  EXPECT_EQ(3, g_actors[1].position.x);
  EXPECT_EQ(8, g_actors[1].position.y);
  EXPECT_EQ(-5, g_actors[1].position.z);
  // Room 16 entered at height 8 fills slot 1 only. Emptying the slots makes sure that whatever is
  // read below was put there by room 22.
  for (int slot = 1; slot <= 3; ++slot) remove_enemy(slot);
  enter(22, 0);
  EXPECT_EQ(5.2f, g_actors[1].position.x);
  EXPECT_EQ(2.4f, g_actors[1].position.y);
  EXPECT_EQ(1.9f, g_actors[1].position.z);
  EXPECT_EQ(-8.5f, g_actors[2].position.x);
  EXPECT_EQ(8.1f, g_actors[3].position.z);
}

TEST_F(RoomContentsTest, TheHunterTurnsToTheHeroAtTheOrigin) {
  enter(46, 0);
  ASSERT_EQ(ENEMY_HUNTER, kind_in(1));
  const host::Vector f = facing(1);  // from (-4, 0, 0) toward the origin
  // A new enemy faces (0, 0, -1) until something turns it, so an x of 1 shows that entering the
  // room turned this one. The turn is computed, hence the tolerance.
  EXPECT_NEAR(1, f.x, 1e-6);
  EXPECT_NEAR(0, f.z, 1e-6);
}

TEST_F(RoomContentsTest, PickupsLieUntilTakenWhateverTheEnemies) {
  g_room_states[1].times_cleared = 4;  // no more enemies
  enter(1, 0);
  EXPECT_EQ(NOBODY, kind_in(1));
  EXPECT_EQ(PICKUP_ITEM, g_pickup_kinds[0]);
  EXPECT_EQ(ITEM_ICE_BIBLE, g_pickup_ids[0]);
  EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[1]);
  host::Vector p = pickup_at(0);
  EXPECT_EQ(-6, p.x);
  EXPECT_EQ(0, p.y);
  EXPECT_EQ(-4, p.z);
  clear_pickups();
  // The flag is kept per pickup slot in the room's record and outlives clear_pickups, which is why
  // the second entry leaves the slot empty.
  g_room_states[1].pickup_taken[0] = 1;
  enter(1, 0);
  EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[0]);
  EXPECT_EQ(100, pickup_at(0).y);  // parked by the clearing
}

TEST_F(RoomContentsTest, SwordsStandTwiceTheirLengthAboveTheirFloorAndEachSlotIsTakenApart) {
  // Must be set before the room is entered. The fixture gives row 4 a length of 1, which would put
  // the sword at 7 + 2 * 1 = 9; with 1.25 it stands at 7 + 2 * 1.25 = 9.5.
  g_sword_table[4].length = 1.25f;  // the height comes from the table
  enter(44, 2);
  EXPECT_EQ(PICKUP_SWORD, g_pickup_kinds[0]);
  EXPECT_EQ(4, g_pickup_ids[0]);
  host::Vector p = pickup_at(0);
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(9.5f, p.y);
  EXPECT_EQ(13, p.z);
  host::Vector dir, up;
  g_pickup_frames[0]->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(1, dir.y, 1e-6);  // standing on its point: its z axis up
  EXPECT_NEAR(1, up.z, 1e-6);
  EXPECT_EQ(PICKUP_ITEM, g_pickup_kinds[1]);
  EXPECT_EQ(ITEM_SPIRAL_KEY, g_pickup_ids[1]);
  EXPECT_EQ(2, pickup_at(1).y);
  // The item keeps the scene's own axes, z ahead and y up, unlike the sword in the slot before it.
  g_pickup_frames[1]->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(1, dir.z, 1e-6);
  EXPECT_NEAR(1, up.y, 1e-6);
  for (int slot = 1; slot <= 3; ++slot) remove_enemy(slot);
  clear_pickups();

  // Only slot 0 is marked as taken, so the sword must be gone while the key in slot 1 still lies
  // there.
  g_room_states[44].pickup_taken[0] = 1;
  enter(44, 2);
  EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[0]);
  EXPECT_EQ(PICKUP_ITEM, g_pickup_kinds[1]);
  for (int slot = 1; slot <= 3; ++slot) remove_enemy(slot);
  clear_pickups();

  enter(19, 0);
  // A floor at -0.5 and a sword of length 0.7 give -0.5 + 1.4 = 0.9. The sum is made in double and
  // rounded to float once, because the exact comparison leaves no room for a different last digit.
  EXPECT_EQ(static_cast<float>(-0.5 + 2.0 * 0.7f), pickup_at(0).y);
}

TEST_F(RoomContentsTest, RoomThirtyNinesKeyWaitsParkedInSlotOne) {
  enter(39, 0);
  EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[0]);
  EXPECT_EQ(PICKUP_ITEM, g_pickup_kinds[1]);
  EXPECT_EQ(ITEM_SPIRAL_KEY, g_pickup_ids[1]);
  // The same height at which clear_pickups parks an emptied slot. The kind, not the height, tells
  // whether a slot holds something.
  EXPECT_EQ(100, pickup_at(1).y);
}

TEST_F(RoomContentsTest, ACellWithoutARoomHoldsNothing) {
  // Cell 2 lies in the grid but has no room; -1 and ROOM_GRID_CELLS lie just outside its two ends.
  // The cells are set directly, since cell_of can find only cells that hold a room.
  for (std::int32_t cell : {2, -1, ROOM_GRID_CELLS}) {
    SCOPED_TRACE(cell);
    g_room_cell = cell;
    spawn_room_contents();
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(NOBODY, kind_in(slot));
    EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[0]);
    EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[1]);
  }
}

// Every room on its fullest entry: every enemy stands and every pickup lies inside the room
// (but room 39's parked key).
TEST_F(RoomContentsTest, EveryRoomsContentsLieInsideTheRoom) {
  g_difficulty = DIFFICULTY_HARD;
  int enemies = 0;
  for (int room = 1; room <= ROOM_COUNT; ++room) {
    // The two heights reach both sides of the rooms whose rule looks at the hero's floor.
    for (float hero_y : {0.0f, 8.0f}) {
      SCOPED_TRACE(testing::Message() << "room " << room << " hero y " << hero_y);
      enter(room, hero_y);
      for (int slot = 1; slot <= 3; ++slot) {
        if (!g_actors[slot].active) continue;
        ++enemies;
        // A reference into the slot, so the checks have to come before remove_enemy empties it.
        const D3DVECTOR& p = g_actors[slot].position;
        EXPECT_LT(std::fabs(p.x), ROOM_EDGE);
        EXPECT_LT(std::fabs(p.z), ROOM_EDGE);
        EXPECT_GE(p.y, 0);
        remove_enemy(slot);
      }
      for (int slot = 0; slot < PICKUP_COUNT; ++slot) {
        if (g_pickup_kinds[slot] == PICKUP_NONE) continue;
        EXPECT_TRUE(g_pickup_kinds[slot] == PICKUP_SWORD || g_pickup_kinds[slot] == PICKUP_ITEM);
        const host::Vector p = pickup_at(slot);
        EXPECT_LT(std::fabs(p.x), ROOM_EDGE);
        EXPECT_LT(std::fabs(p.z), ROOM_EDGE);
        if (!(room == 39 && slot == 1)) {
          EXPECT_LT(p.y, 20);
        }
      }
      clear_pickups();
    }
  }
  // 137 from the ground; from y 8 rooms 14, 35, 37, 40 and 41 stay empty and 16 has one.
  EXPECT_EQ(137 + 120, enemies);
}

}  // namespace
