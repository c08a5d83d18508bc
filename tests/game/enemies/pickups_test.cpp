// Pickups: collected by walking within reach of them, recorded in the item data and the room,
// then rising, spinning and fading away; the gate key rising over the hero; and using an item.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "front/combo_files.h"
#include "game/effects.h"
#include "game/resources.h"
#include "platform/sound.h"
#include "tests/game/enemies/world_fixture.h"
#include "tests/host/audio/fixtures.h"
#include "tests/platform/sound/audio_seams.h"

namespace {

// Adds sound to the pickup world, with the audio calls recorded, and places the game in room 8,
// whose record the tests read.
class PickupsTest : public PickupWorld {
 protected:
  void SetUp() override {
    PickupWorld::SetUp();
    // The seams are a member of the fixture, so they exist before SetUp runs and outlast
    // release_sound in TearDown.
    ASSERT_TRUE(init_sound(nullptr));
    ASSERT_EQ(WaveLoad::LOADED, load_wave(g_sound_files[SOUND_ITEM], SOUND_ITEM));
    ASSERT_EQ(WaveLoad::LOADED, load_wave(g_sound_files[SOUND_CURSOR], SOUND_CURSOR));
    g_room_cell = cell_of(8);
  }
  // The effect slots and the combo slot are globals that outlive the fixture, so they are put back
  // here, or the next test would start with them.
  void TearDown() override {
    release_sound();
    for (EffectSlot& s : g_effect_slots) s.state = EFFECT_STATE_IDLE;
    g_combo_slot = 0;
    PickupWorld::TearDown();
  }

  // The sounds played since the test began, by file.
  std::vector<std::string> sounds() const {
    std::vector<std::string> played;
    // The recorder holds other audio calls too. Only the plays are kept, in order, so back() is
    // the latest sound.
    for (const auto& c : seams_.recorder.calls())
      if (c.call == host::AudioCall::SOUND_PLAYED) played.push_back(c.name);
    return played;
  }

  static host::Colour emissive_of(host::MeshBuilder* mesh) { return mesh->get_face(0)->get_material()->get_emissive(); }

  AudioSeams seams_;
};

// One pickup and one hero position, with whether a single update takes the pickup.
struct ReachCase {
  const char* name;
  std::int32_t kind, id;
  host::Vector pickup;
  host::Vector hero;
  bool collects;
};

// The reach is strictly less than 1. The book is about 0.71 away, counted in three dimensions. The
// sword's frame is about 1.66 from its first hero, but the floor point below it only 0.9; the hero
// level with the frame is 1.4 above that point.
const ReachCase REACH[] = {
    {"an item 1.0 away lies on", PICKUP_ITEM, ITEM_RED_HERB, {2, 0, 3}, {3, 0, 3}, false},
    {"an item 0.99 away is taken", PICKUP_ITEM, ITEM_RED_HERB, {2, 0, 3}, {2, 0, 3.99f}, true},
    {"a book within reach is taken", PICKUP_MAGIC, 1, {0, 1, 0}, {0, 1.5f, 0.5f}, true},
    {"a sword is measured from its point on the floor", PICKUP_SWORD, 3, {0, 1.4f, 0}, {0.9f, 0, 0}, true},
    {"a hero level with a sword's frame is too high", PICKUP_SWORD, 3, {0, 1.4f, 0}, {0, 1.4f, 0}, false},
};

TEST_F(PickupsTest, APickupWithinReachIsTakenAndRecorded) {
  for (const ReachCase& c : REACH) {
    SCOPED_TRACE(c.name);
    place_pickup(0, c.kind, c.id, c.pickup.x, c.pickup.y, c.pickup.z);
    place_hero(c.hero.x, c.hero.y, c.hero.z);
    // The recorder is not emptied between rows, so each row compares with the number of plays
    // before it.
    const std::size_t sounds_before = sounds().size();
    update_pickups();
    EXPECT_EQ(c.collects ? 1 : 0, g_pickup_phases[0]);
    EXPECT_EQ(c.collects ? 1 : 0, g_room_states[8].pickup_taken[0]);
    EXPECT_EQ(sounds_before + (c.collects ? 1 : 0), sounds().size());
    if (c.collects) {
      EXPECT_EQ(g_sound_files[SOUND_ITEM], sounds().back());
    }
    // An item goes into the first ring slot, as the ring is empty in every row. Books and swords
    // have a flag of their own, found by id.
    const std::int32_t* record = c.kind == PICKUP_ITEM    ? &g_item_data.ring_items[0]
                                 : c.kind == PICKUP_MAGIC ? &g_item_data.magic_owned[c.id]
                                                          : &g_item_data.sword_owned[c.id];
    // The ring stores the id plus 1, because 0 marks an empty slot and ids may be 0. The owned
    // flags are simply 1.
    EXPECT_EQ(!c.collects ? 0 : c.kind == PICKUP_ITEM ? c.id + 1 : 1, *record);
    clear_pickups();
    reset_pickups();
    // Without this and the next line the room's taken mark and the item record of one row would
    // show up in the following rows.
    g_room_states[8] = RoomState{};
    g_item_data = ItemData{};
  }
}

TEST_F(PickupsTest, AnItemWaitsForARingSlotAndTakesTheFirstFree) {
  // Fills every slot, so there is no free place for the item to go.
  for (std::int32_t& r : g_item_data.ring_items) r = ITEM_GREEN_HERB + 1;
  place_pickup(0, PICKUP_ITEM, ITEM_ICE_BIBLE, 0, 0, 0);
  update_pickups();
  // With a full ring the pickup is left as it was: no animation, no sound and no mark in the room,
  // so it can still be taken later.
  EXPECT_EQ(0, g_pickup_phases[0]);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(0, g_room_states[8].pickup_taken[0]);
  g_item_data.ring_items[5] = 0;  // the ring has room again
  update_pickups();
  EXPECT_EQ(1, g_pickup_phases[0]);
  EXPECT_EQ(ITEM_ICE_BIBLE + 1, g_item_data.ring_items[5]);
  // The slot before the free one keeps its herb: the item went into the gap and replaced nothing.
  EXPECT_EQ(ITEM_GREEN_HERB + 1, g_item_data.ring_items[4]);
  EXPECT_EQ(1, g_room_states[8].pickup_taken[0]);
}

// Follows one sword through its 100 ticks while a second pickup waits elsewhere, then checks what
// the end restores and when the second can be taken.
TEST_F(PickupsTest, ATakenPickupRisesSpinsAndFadesForAHundredTicksThenIsParked) {
  g_item_data.sword_owned[2] = 1;  // owned already: it is taken all the same
  place_pickup(0, PICKUP_SWORD, 2, 4, 2, 4);
  place_pickup(1, PICKUP_ITEM, ITEM_GREEN_HERB, -5, 0, -5);
  place_hero(4, 0, 4.5f);
  host::MeshBuilder* sword = g_sword_meshes[2];
  for (int tick = 1; tick <= 99; ++tick) {
    update_pickups();
    // The spin is carried out by the scene's move, one unit of time per tick. The updates alone
    // would not turn the frame.
    g_scene_frame->move(1.0);
    ASSERT_EQ(1, g_pickup_phases[0]);
    ASSERT_EQ(tick, g_pickup_anim_tick);
    ASSERT_EQ(0x7FFFFFFFu, sword->get_face(0)->get_color());
    // The glow falls by 0.01 a tick, from 0.99 after the first to 0.01 after the 99th, while the
    // face colour stays at one value throughout.
    ASSERT_EQ(static_cast<float>(1 - 0.01 * tick), emissive_of(sword).r);
  }
  EXPECT_EQ(1, g_item_data.sword_owned[2]);
  EXPECT_EQ(1, g_room_states[8].pickup_taken[0]);
  const host::Vector risen = pickup_at(0);
  EXPECT_NEAR(2 + 99 * 0.03, risen.y, 1e-4);  // up along the sword's own z axis
  EXPECT_NEAR(4, risen.x, 1e-4);
  host::Vector dir, up;
  g_pickup_frames[0]->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(1, dir.y, 1e-5);  // spinning about its upright axis
  // The angle is 5 degrees a tick in radians: 99 ticks make 495 degrees, the same as 135, so up.z
  // ends near -0.707.
  EXPECT_NEAR(std::cos(99 * 0.0872664600610733), up.z, 1e-3);

  place_hero(-5, 0, -5);  // slot 1 is within reach, but the tick the animation ends skips it
  update_pickups();
  EXPECT_EQ(0, g_pickup_phases[0]);
  EXPECT_EQ(0, g_pickup_anim_tick);
  EXPECT_EQ(100, pickup_at(0).y);
  // The fade was written into the sword's own mesh, which g_sword_meshes still holds, so the end
  // has to restore both colour and glow.
  EXPECT_EQ(0xFFFFFFFFu, sword->get_face(0)->get_color());
  EXPECT_EQ(1, emissive_of(sword).r);
  EXPECT_EQ(PICKUP_SWORD, g_pickup_kinds[0]);  // it stays on the parked frame
  // Ending the animation parks the frame but keeps its mesh attached, unlike clear_pickups, which
  // removes it.
  ASSERT_EQ(1u, g_pickup_frames[0]->visuals().size());
  EXPECT_EQ(0, g_pickup_phases[1]);
  g_scene_frame->move(1.0);
  g_pickup_frames[0]->get_orientation(g_scene_frame, dir, up);
  const host::Vector parked_up = up;
  g_scene_frame->move(1.0);
  g_pickup_frames[0]->get_orientation(g_scene_frame, dir, up);
  EXPECT_NEAR(parked_up.z, up.z, 1e-6);  // the parked frame has stopped turning
  update_pickups();
  // The update after the skipped one takes slot 1, and the counter starts again from 1.
  EXPECT_EQ(1, g_pickup_phases[1]);
  EXPECT_EQ(1, g_pickup_anim_tick);
}

// The counter is global and each pickup in its animation advances it, so two at once run it at
// double speed.
TEST_F(PickupsTest, TwoPickupsTakenTogetherShareOneCounter) {
  place_pickup(0, PICKUP_ITEM, ITEM_GREEN_HERB, 0, 0, 0.4f);
  place_pickup(1, PICKUP_ITEM, ITEM_RED_HERB, 0, 0, -0.4f);
  for (int tick = 1; tick <= 49; ++tick) update_pickups();
  // Two steps per update: 49 updates make 98.
  EXPECT_EQ(98, g_pickup_anim_tick);
  // In this update slot 0 brings the counter to 99 and goes on, then slot 1 brings it to 100, ends
  // and resets it to 0.
  update_pickups();  // slot 1 sees the counter pass 99
  EXPECT_EQ(1, g_pickup_phases[0]);
  EXPECT_EQ(0, g_pickup_phases[1]);
  int more = 0;
  while (g_pickup_phases[0] == 1) {
    update_pickups();
    ++more;
  }
  // Slot 0 is now alone with a counter back at 0, so it runs a full 100 more updates, 150 in all.
  EXPECT_EQ(100, more);
  EXPECT_EQ(ITEM_GREEN_HERB + 1, g_item_data.ring_items[0]);
  EXPECT_EQ(ITEM_RED_HERB + 1, g_item_data.ring_items[1]);
  EXPECT_EQ(2u, sounds().size());
}

TEST_F(PickupsTest, AClearedSlotIsEmptyAndParkedAndACellWithoutARoomRecordsNothing) {
  place_pickup(0, PICKUP_MAGIC, 2, 1, 0, 1);
  ASSERT_EQ(1u, g_pickup_frames[0]->visuals().size());
  clear_pickups();
  EXPECT_EQ(PICKUP_NONE, g_pickup_kinds[0]);
  EXPECT_TRUE(g_pickup_frames[0]->visuals().empty());
  EXPECT_EQ(100, pickup_at(0).y);

  g_room_cell = 2;  // no room there
  place_pickup(0, PICKUP_ITEM, ITEM_GREEN_HERB, 0, 0, 0);
  update_pickups();
  EXPECT_EQ(1, g_pickup_phases[0]);
  // The pickup is still taken, as its phase shows, but with no room under the cell no record may
  // change.
  for (const RoomState& r : g_room_states) EXPECT_EQ(0, r.pickup_taken[0]);
}

// The gate of room 39 lifts the key of slot 1 over the hero; the collect animation carries it.
// A new game's reset lets the gate of the next game do the same.
TEST_F(PickupsTest, TheGateKeyRisesOverTheHeroInEveryGame) {
  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE(game);
    g_room_cell = cell_of(39);
    // At the parked height of 100 the key is out of the hero's reach, so only raise_used_item can
    // set it going.
    place_pickup(1, PICKUP_ITEM, ITEM_SPIRAL_KEY, 0, 100, 0);
    place_hero(-15, 0, 3);
    raise_used_item(ITEM_SPIRAL_KEY);
    // The raise has a counter of its own, apart from g_pickup_anim_tick, which is why the updates
    // below still need all 100 ticks.
    EXPECT_EQ(1, g_used_item_anim_tick);
    EXPECT_EQ(1, g_pickup_phases[1]);
    host::Vector p = pickup_at(1);
    EXPECT_EQ(-15, p.x);
    EXPECT_NEAR(1.8, p.y, 1e-6);
    EXPECT_EQ(3, p.z);
    int ticks = 0;
    while (g_pickup_phases[1] == 1 && ticks < 200) {
      update_pickups();
      ++ticks;
    }
    EXPECT_EQ(100, ticks);
    EXPECT_EQ(100, pickup_at(1).y);
    EXPECT_EQ(0xFFFFFFFFu, g_item_meshes[ITEM_SPIRAL_KEY]->get_face(0)->get_color());
    clear_pickups();
    // Puts the raise's counter back. If it stayed at 1, the raise in the second game would count
    // as a further step and the check for 1 above would fail.
    reset_pickups();  // what a new game does
  }
}

TEST_F(PickupsTest, ASecondRaiseStepsTheKeysOwnAnimation) {
  place_pickup(1, PICKUP_ITEM, ITEM_SPIRAL_KEY, 0, 100, 0);
  raise_used_item(ITEM_SPIRAL_KEY);
  const host::Vector first = pickup_at(1);
  raise_used_item(ITEM_SPIRAL_KEY);
  EXPECT_EQ(2, g_used_item_anim_tick);
  // A further raise doesn't place the key again but lifts it by 0.03, the same step as a collected
  // pickup.
  EXPECT_NEAR(first.y + 0.03, pickup_at(1).y, 1e-6);
  EXPECT_EQ(0x7FFFFFFFu, g_item_meshes[ITEM_SPIRAL_KEY]->get_face(0)->get_color());
  EXPECT_EQ(static_cast<float>(1 - 0.01 * 2), emissive_of(g_item_meshes[ITEM_SPIRAL_KEY]).g);
}

// The code is what the ring stores, the item's id plus 1, with 0 for nothing pending.
struct UseCase {
  std::int32_t code;
  int hp_before, hp_after;
  std::vector<int> effects;
};

// The green herb gives 30 and the red one 50, capped at 100: 90 + 30 ends at 100. The rows without
// effects, among them code 8, which heals nothing, are cleared from pending all the same.
const UseCase USES[] = {
    {0, 50, 50, {}},
    {ITEM_GREEN_HERB + 1, 50, 80, {EFFECT_HEAL_SPARKLES}},
    {ITEM_GREEN_HERB + 1, 90, 100, {EFFECT_HEAL_SPARKLES}},
    {ITEM_RED_HERB + 1, 40, 90, {EFFECT_HEAL_SPARKLES}},
    {ITEM_RED_HERB + 1, 99, 100, {EFFECT_HEAL_SPARKLES}},
    {ITEM_ICE_BIBLE + 1, 50, 50, {EFFECT_ICE_CRYSTALS, EFFECT_ICE_CRYSTALS + 1, EFFECT_ICE_CRYSTALS + 2, EFFECT_ICE_CRYSTALS + 3}},
    {ITEM_THUNDER_BIBLE + 1, 50, 50, {EFFECT_JUDGE_LIGHT}},
    {ITEM_WIND_BIBLE + 1, 50, 50, {}},
    {ITEM_SPIRAL_KEY + 1, 50, 50, {}},
    {8, 50, 50, {}},
};

TEST_F(PickupsTest, UsingAnItemHealsOrStartsItsEffectAndIsUsedUp) {
  for (const UseCase& c : USES) {
    SCOPED_TRACE(c.code);
    g_actors[0].hp = c.hp_before;
    g_item_data.pending_item = c.code;
    apply_pending_item();
    EXPECT_EQ(0, g_item_data.pending_item);
    EXPECT_EQ(c.hp_after, g_actors[0].hp);
    // Looks at every slot, so an effect that should not have started fails as well, and sets each
    // back to idle for the next row.
    for (int id = 0; id < EFFECT_SLOT_COUNT; ++id) {
      const bool started = std::find(c.effects.begin(), c.effects.end(), id) != c.effects.end();
      EXPECT_EQ(started ? EFFECT_STATE_START : EFFECT_STATE_IDLE, g_effect_slots[id].state) << "effect " << id;
      g_effect_slots[id].state = EFFECT_STATE_IDLE;
    }
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(PickupsTest, TheMemoryStoneSavesTheItemDataWithItsComboSlot) {
  audio_fixtures::TempDir dir;
  std::filesystem::create_directories(dir.path("dat"));
  // The save path is relative, so the test works inside the temporary folder. Declared after dir,
  // this object is destroyed first, before the folder goes.
  InFolder in(dir.path(""));
  g_item_data.sword_owned[5] = 1;
  g_item_data.ring_items[2] = ITEM_RED_HERB + 1;
  g_item_data.combo_slot = 0;
  // Deliberately different from the 0 in the item data: the file must hold 2, which shows that the
  // save takes the slot from this global.
  g_combo_slot = 2;
  g_item_data.pending_item = ITEM_MEMORY_STONE + 1;
  apply_pending_item();
  EXPECT_EQ(0, g_item_data.pending_item);
  ASSERT_EQ(1u, sounds().size());
  EXPECT_EQ(g_sound_files[SOUND_CURSOR], sounds()[0]);
  std::ifstream file("dat/itm.dat", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The record is 24 words of 4 bytes. The swords start at offset 0, so sword 5 is at 20; the ring
  // starts at 44, so slot 2 is at 52.
  ASSERT_EQ(96u, bytes.size());
  auto word = [&](int offset) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  };
  EXPECT_EQ(1, word(20));                  // sword 5 owned
  EXPECT_EQ(ITEM_RED_HERB + 1, word(52));  // ring slot 2
  EXPECT_EQ(0, word(88));                  // saved with nothing pending
  EXPECT_EQ(2, word(92));                  // the combo slot chosen
  EXPECT_TRUE(seams_.boxes.boxes.empty());

  // A save file that cannot be written is told in a box; the game goes on.
  std::filesystem::remove("dat/itm.dat");
  // A folder with the file's name can't be opened for writing, which makes the save fail.
  std::filesystem::create_directories("dat/itm.dat");
  g_item_data.pending_item = ITEM_MEMORY_STONE + 1;
  apply_pending_item();
  // The stone is used up even when the save fails, so the next call doesn't try again and open
  // another box.
  EXPECT_EQ(0, g_item_data.pending_item);
  ASSERT_EQ(1u, seams_.boxes.boxes.size());
  EXPECT_EQ("書き込み失敗", seams_.boxes.boxes[0].text);
  EXPECT_EQ("", seams_.boxes.boxes[0].caption);
}

}  // namespace
