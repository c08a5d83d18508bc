// The item ring on the game's own objects: how many ticks opening, turning, switching and closing
// take, where the selected slot and the markers stand, what equipping, choosing and using do, the
// sounds they make and the ring's texts.
#include "front/item_ring.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/actor.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/new_game.h"
#include "game/pickups.h"
#include "game/resources.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "tests/game/game_world.h"
#include "tests/platform/sound/audio_seams.h"

namespace {

// All sixteen bits set is white in the 16-bit back buffer, so a pixel equal to it belongs to drawn
// text.
constexpr std::uint16_t WHITE = 0xFFFF;

// The result is in the axes of `ref`: measured against the camera, z is the depth ahead of it and
// x the sideways offset. A failed lookup is recorded, but the test runs on.
host::Vector position_in(host::Frame* frame, host::Frame* ref) {
  host::Vector v;
  EXPECT_TRUE(frame->get_position(ref, v));
  return v;
}

// Compares pointers, so it tells whether this very mesh hangs on the frame, not one that looks the
// same.
bool holds(host::Frame* frame, host::Visual* visual) {
  for (host::Visual* v : frame->visuals())
    if (v == visual) return true;
  return false;
}

// The game's objects made on the data set, the hero at the origin and the camera behind it.
class ItemRing : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // The item data is global and would otherwise carry swords, magics and items over from the
    // test before.
    g_item_data = ItemData{};
  }
  void TearDown() override {
    release_sound();
    GameWorld::TearDown();
  }
  // Each test calls this itself, after SetUp, so that it can choose the screen size. A failing
  // ASSERT in here leaves only this helper, not the calling test.
  void start(int w = 320, int h = 240) {
    // The sword table, built where its dump may be written.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("kq_item_ring_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "dat");
    {
      // The inner block ends the stay in the scratch folder before that folder is removed below.
      InFolder in(scratch);
      build_sword_table();
    }
    std::filesystem::remove_all(scratch);
    // Probes that the table was really filled, since the weapon frame checks compare against its
    // lengths. 1.5 has an exact float form, so plain equality holds.
    ASSERT_EQ(g_sword_table[5].length, 1.5f);
    start_devices(w, h);
    ASSERT_TRUE(create_game_objects());
    ASSERT_TRUE(init_sound(nullptr));
    ASSERT_TRUE(load_all_sounds());
    g_actors[0].frame->set_position(g_scene_frame, {0, 0, 0});
    g_camera_frame->set_position(g_scene_frame, {2, 3, 8});
    g_camera_frame->look_at(g_actors[0].frame, g_scene_frame);
    // A word left from an earlier test would count as a key already held, and presses are told
    // from holds by this history.
    g_actors[0].input = 0;
    for (std::int32_t& word : g_actors[0].input_history) word = 0;
    reset_item_ring();
    // The tests call the ring's update directly, without the scene's tick, so the state that
    // pressing C would set is set by hand. Closing the ring puts it back to GAME_PLAY.
    g_game_state = GAME_RING_MENU;
  }
  // One tick of the ring with `word` as the hero's input.
  void tick(std::int32_t word = 0) {
    Actor& hero = g_actors[0];
    // Shifts from the oldest end so that no word is overwritten before it has been copied.
    // Afterwards entry 0 is the previous tick's word, which tells a new press from a held key.
    for (int i = INPUT_HISTORY_LENGTH - 1; i > 0; --i) hero.input_history[i] = hero.input_history[i - 1];
    hero.input_history[0] = hero.input;
    hero.input = word;
    update_item_ring();
    // The scene moves after the ring's update, so position checks made after a tick see the frames
    // with that tick's motion applied.
    g_scene_frame->move(1.0);
  }
  // Ticks until the ring reaches `state`; how many it took (at most 200).
  int ticks_until(std::int32_t state, std::int32_t word = 0) {
    int n = 0;
    // Ticks before it tests, so the tick that leaves the current state is counted, and a call made
    // when the ring is already in `state` still runs at least one. A result of 200 can mean the
    // state never came.
    do {
      tick(word);
      ++n;
    } while (g_ring_state != state && n < 200);
    return n;
  }
  void open() {
    // One tick builds the ring and twenty grow it. This holds only from RING_BUILD, so a ring part
    // way through another state fails here.
    ASSERT_EQ(ticks_until(RING_SELECT), 21);
  }
  // Sounds played by buffer, in order.
  std::vector<host::SoundBuffer*> sounds() const {
    // Other recorded audio calls are skipped. The pointers can be compared with g_sound_buffers
    // directly.
    std::vector<host::SoundBuffer*> out;
    for (const host::AudioCallRecord& c : seams_.recorder.calls())
      if (c.call == host::AudioCall::SOUND_PLAYED) out.push_back(static_cast<host::SoundBuffer*>(const_cast<void*>(c.object)));
    return out;
  }
  // The selected slot lies straight ahead of the camera, at the ring's front: the others farther away.
  // Returns how many degrees it stands off the camera's axis.
  double expect_selected_ahead(double tolerance_degrees = 0.01) {
    const host::Vector ahead = position_in(g_ring_slot_frames[g_ring_selection], g_camera_frame);
    EXPECT_GT(ahead.z, 0);
    // The angle is taken in the camera's horizontal plane only, so the camera looking down on the
    // ring does not count as an error. The factor is 180 / pi.
    const double off = std::abs(std::atan2(ahead.x, ahead.z)) * 57.29577951308232;
    EXPECT_LE(off, tolerance_degrees);
    for (int i = 0; i < g_ring_count; ++i)
      if (i != g_ring_selection) {
        EXPECT_GT(position_in(g_ring_slot_frames[i], g_camera_frame).z, ahead.z) << i;
      }
    return off;
  }
  // `lift` is in the slot's own axes, so the same value fits wherever the ring has turned the
  // slot. Sword markers stand 0.75 along z, the magic marker 0.75 along y.
  void expect_marker_on(int marker, int slot, host::Vector lift) {
    const host::Vector at = position_in(g_ring_marker_frames[marker], g_ring_slot_frames[slot]);
    EXPECT_NEAR(at.x, lift.x, 1e-4) << "marker " << marker << " on slot " << slot;
    EXPECT_NEAR(at.y, lift.y, 1e-4) << "marker " << marker << " on slot " << slot;
    EXPECT_NEAR(at.z, lift.z, 1e-4) << "marker " << marker << " on slot " << slot;
  }
  void expect_parked(int marker) { EXPECT_EQ(position_in(g_ring_marker_frames[marker], g_scene_frame).y, 100.0f) << marker; }
  void own_swords(std::initializer_list<int> swords) {
    for (int s : swords) g_item_data.sword_owned[s] = 1;
  }
  AudioSeams seams_;
};

TEST_F(ItemRing, HeldCOpensInTwentyOneTicksClosesInTwentyAndOpensAgain) {
  start();
  own_swords({0, 1});
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 1;
  tick(INPUT_C);
  EXPECT_EQ(g_ring_state, RING_OPEN) << "one build tick";
  EXPECT_EQ(position_in(g_ring_hub_frame, g_ring_frame).y, 0.0f) << "the hub sits on the ring, its park dropped";
  EXPECT_EQ(ticks_until(RING_SELECT, INPUT_C), 20) << "t passes 1 on the 20th grow tick";
  tick(INPUT_C);
  EXPECT_EQ(g_ring_state, RING_CLOSE) << "the held key closes it on the first select tick";
  int closing = 0;
  // Waits on the game state, not the ring state, because handing the game back to play is what
  // ends the closing. The cap keeps a ring that never closes from hanging the run.
  while (g_game_state == GAME_RING_MENU && closing < 100) {
    tick(INPUT_C);
    ++closing;
  }
  EXPECT_EQ(closing, 20);
  EXPECT_EQ(g_ring_state, RING_BUILD);
  EXPECT_EQ(g_game_state, GAME_PLAY);
  EXPECT_EQ(position_in(g_ring_frame, g_scene_frame).y, 100.0f) << "parked";
  for (host::Frame* slot : g_ring_slot_frames) EXPECT_TRUE(slot->visuals().empty());
  // Opening again with the full 21 ticks shows that closing left the ring at its build state with
  // nothing half done.
  g_game_state = GAME_RING_MENU;
  open();
}

TEST_F(ItemRing, TheSwordRingShowsTheOwnedSwordsWithTheMarkersOnTheHands) {
  start();
  own_swords({0, 2, 5});
  g_item_data.right_sword = 2;
  g_item_data.left_sword = 5;
  open();
  EXPECT_EQ(g_ring_count, 3);
  // The ring opens on the right hand's sword: swords 0, 2 and 5 fill slots 0, 1 and 2, and sword 2
  // is in slot 1.
  EXPECT_EQ(g_ring_selection, 1);
  EXPECT_TRUE(holds(g_ring_slot_frames[0], g_sword_meshes[0]));
  EXPECT_TRUE(holds(g_ring_slot_frames[1], g_sword_meshes[2]));
  EXPECT_TRUE(holds(g_ring_slot_frames[2], g_sword_meshes[5]));
  tick();
  expect_selected_ahead();
  expect_marker_on(RING_MARKER_RIGHT, 1, {0, 0, 0.75f});
  expect_marker_on(RING_MARKER_LEFT, 2, {0, 0, 0.75f});
  expect_parked(RING_MARKER_MAGIC);
  // Each scene update spins the markers by a tenth of a radian about their own vertical.
  const auto heading = [] {
    host::Vector dir, up;
    EXPECT_TRUE(g_ring_marker_frames[RING_MARKER_LEFT]->get_orientation(g_scene_frame, dir, up));
    return std::atan2(dir.x, dir.z);
  };
  const double before = heading();
  tick();
  // The remainder folds the difference into half a turn either way. A heading going from 3.1 to
  // -3.083 differs by -6.183, which folds to 0.1.
  EXPECT_NEAR(std::remainder(heading() - before, 2 * 3.141592653589793), 0.1, 1e-4);

  // Left: a turn of 120 degrees in 34 ticks, then X equips sword 5 in the right hand.
  tick(INPUT_LEFT);
  EXPECT_EQ(g_ring_state, RING_TURN_LEFT);
  EXPECT_EQ(g_ring_selection, 2);
  EXPECT_EQ(ticks_until(RING_SELECT), 34);
  expect_selected_ahead();
  tick(INPUT_X);
  EXPECT_EQ(g_item_data.right_sword, 5);
  // Sword 5 was in the left hand, so the hands trade: the left one gets the right one's old sword
  // 2.
  EXPECT_EQ(g_item_data.left_sword, 2);
  // The marks are slot numbers, not sword numbers: sword 5 is in slot 2 and sword 2 in slot 1.
  EXPECT_EQ(g_ring_right_mark, 2);
  EXPECT_EQ(g_ring_left_mark, 1);
  tick();
  expect_marker_on(RING_MARKER_RIGHT, 2, {0, 0, 0.75f});
  expect_marker_on(RING_MARKER_LEFT, 1, {0, 0, 0.75f});
  EXPECT_TRUE(holds(g_right_hand_frame, g_sword_meshes[5]));
  EXPECT_FALSE(holds(g_right_hand_frame, g_sword_meshes[2]));
  EXPECT_TRUE(holds(g_left_hand_frame, g_sword_meshes[2]));
  EXPECT_FALSE(holds(g_left_hand_frame, g_sword_meshes[5]));
  EXPECT_TRUE(holds(g_ring_slot_frames[2], g_sword_meshes[5])) << "one mesh in a slot and a hand at once";
  // The weapon frame lies one blade length along the hand's negative z, so it has to be set anew
  // whenever the sword changes.
  EXPECT_EQ(position_in(g_actors[0].right_weapon_frame, g_right_hand_frame).z, -g_sword_table[5].length);
  EXPECT_EQ(position_in(g_actors[0].left_weapon_frame, g_left_hand_frame).z, -g_sword_table[2].length);

  // The whole list is compared, so opening, idle ticks and the end of the turn must all have been
  // silent: one swing for the turn, one sword sound for the equip.
  const std::vector<host::SoundBuffer*> played = {g_sound_buffers[SOUND_RING_SWING], g_sound_buffers[SOUND_SWORD]};
  EXPECT_EQ(sounds(), played);
  EXPECT_NE(g_sound_buffers[SOUND_RING_SWING], g_sound_buffers[SOUND_SWING]) << "the ring's swing has its own buffer";
}

TEST_F(ItemRing, ZEquipsTheLeftHandUnlessXIsHeldAndASwordOfTheOtherHandSwaps) {
  start();
  own_swords({1, 3, 4});
  g_item_data.right_sword = 1;
  g_item_data.left_sword = 3;
  open();
  tick(INPUT_Z);  // sword 1, the right hand's: the hands swap
  EXPECT_EQ(g_item_data.left_sword, 1);
  EXPECT_EQ(g_item_data.right_sword, 3);
  EXPECT_EQ(g_ring_left_mark, 0);
  EXPECT_EQ(g_ring_right_mark, 1);
  // Sword 1 is still selected and now in the left hand, so this swaps it back to the right. If the
  // next tick's Z went to the left hand, the swords would swap once more and both checks below
  // would fail.
  tick(INPUT_X);
  tick(INPUT_X | INPUT_Z);  // Z pressed while X is held from before: the right hand
  EXPECT_EQ(g_item_data.right_sword, 1);
  EXPECT_EQ(g_item_data.left_sword, 3);
}

TEST_F(ItemRing, ANewGamesTwoEquipsLeaveSwordZeroRightAndOneLeftWhateverTheHandsHeld) {
  start();
  // The pairs cover one sword in both hands, two swords that must both go, and the wanted pair the
  // wrong way round. With 1 and 0, the first equip already swaps them into place and the second
  // must change nothing.
  for (const auto& [right, left] : {std::pair{0, 0}, std::pair{5, 2}, std::pair{1, 0}, std::pair{1, 1}}) {
    SCOPED_TRACE(testing::Message() << right << " and " << left);
    // Both hands are stripped of every sword mesh first, so that the meshes of the case before
    // cannot pass for leftovers of the equip calls.
    for (host::Frame* hand : {g_right_hand_frame, g_left_hand_frame})
      for (host::MeshBuilder* mesh : g_sword_meshes) hand->delete_visual(mesh);
    g_right_hand_frame->add_visual(g_sword_meshes[right]);
    g_left_hand_frame->add_visual(g_sword_meshes[left]);
    g_item_data.right_sword = right;
    g_item_data.left_sword = left;
    equip_sword(0, 0);
    equip_sword(1, 1);
    EXPECT_EQ(g_item_data.right_sword, 0);
    EXPECT_EQ(g_item_data.left_sword, 1);
    // Looks at every mesh, not just the two wanted, so an old sword still hanging on a hand is
    // caught.
    for (int s = 0; s < SWORD_MESH_COUNT; ++s) {
      EXPECT_EQ(holds(g_right_hand_frame, g_sword_meshes[s]), s == 0) << s;
      EXPECT_EQ(holds(g_left_hand_frame, g_sword_meshes[s]), s == 1) << s;
    }
    EXPECT_EQ(position_in(g_actors[0].left_weapon_frame, g_left_hand_frame).z, -g_sword_table[1].length);
  }
}

TEST_F(ItemRing, WithSevenEntriesTheRingTurnsInStepsOfFiftyOneDegrees) {
  start();
  own_swords({0, 1, 2, 3, 4, 5, 6});
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 1;
  open();
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    tick(INPUT_LEFT);
    // The time follows the angle, not the number of steps: 51 degrees take 15 ticks here, while
    // the 120 degrees of a three-sword ring take 34.
    EXPECT_EQ(ticks_until(RING_SELECT), 15);
    tick();
    // The slot stands at (360 i) / 7 degrees while the ring turns by 51 per step.
    const int off = (360 * step) / 7 - 51 * step;
    EXPECT_LE(off, 2);
    expect_selected_ahead(2.01);
    // About the ring's centre, between the slot and the camera.
    const host::Vector slot = position_in(g_ring_slot_frames[g_ring_selection], g_ring_frame);
    const host::Vector camera = position_in(g_camera_frame, g_ring_frame);
    const double turn = std::atan2(slot.x, slot.z) - std::atan2(camera.x, camera.z);
    EXPECT_NEAR(std::abs(turn) * 57.29577951308232, off, 0.001);
  }
}

TEST_F(ItemRing, UpAndDownSwitchRingsAfterTheOldOneHasShrunk) {
  start();
  own_swords({0});
  g_item_data.magic_owned[MAGIC_FIRE] = 1;
  // A ring item is stored as its number plus one, which leaves 0 to mean an empty place.
  g_item_data.ring_items[0] = ITEM_GREEN_HERB + 1;
  open();
  tick(INPUT_UP | INPUT_LEFT);
  EXPECT_EQ(g_ring_state, RING_SELECT) << "two directions at once do nothing";
  tick(INPUT_LEFT | INPUT_RIGHT);
  EXPECT_EQ(g_ring_state, RING_SELECT);
  // The rings form a cycle: up from the sword ring reaches the item ring, and down from there
  // comes back to the sword ring.
  tick(INPUT_UP);
  EXPECT_EQ(g_ring_state, RING_SHRINK);
  EXPECT_EQ(ticks_until(RING_SWITCH), 20);
  EXPECT_EQ(g_ring_type, RING_SWORD) << "the old name stays until the switch";
  tick();
  EXPECT_EQ(g_ring_type, RING_ITEM);
  EXPECT_EQ(g_ring_state, RING_BUILD);
  open();
  tick(INPUT_DOWN);
  // Runs through the shrinking and the switch tick; the single tick after it is the build, which
  // leaves the usual 20 for growing.
  ticks_until(RING_BUILD);
  EXPECT_EQ(g_ring_type, RING_SWORD);
  tick();
  EXPECT_EQ(ticks_until(RING_SELECT), 20);
}

TEST_F(ItemRing, TheSkillRingChoosesAMagicWithTheStarAndTheCursorSound) {
  start();
  g_item_data.magic_owned[MAGIC_DUAL] = 1;
  g_item_data.magic_owned[MAGIC_THUNDER] = 1;
  g_item_data.magic = MAGIC_THUNDER;
  // Current and next type are set together, so the skill ring is built directly with no switch
  // first.
  g_ring_type = g_ring_next_type = RING_SKILL;
  open();
  EXPECT_EQ(g_ring_selection, 1);
  tick();
  expect_marker_on(RING_MARKER_MAGIC, 1, {0, 0.75f, 0});
  expect_parked(RING_MARKER_RIGHT);
  tick(INPUT_Z);  // the magic already chosen: the cursor sounds all the same
  tick(INPUT_RIGHT);
  ticks_until(RING_SELECT);
  tick(INPUT_X);
  EXPECT_EQ(g_item_data.magic, MAGIC_DUAL);
  // The skill ring keeps the chosen magic's slot in the right hand's mark; the dual magic is in
  // slot 0.
  EXPECT_EQ(g_ring_right_mark, 0);
  tick();
  expect_marker_on(RING_MARKER_MAGIC, 0, {0, 0.75f, 0});
  const std::vector<host::SoundBuffer*> played = {g_sound_buffers[SOUND_CURSOR], g_sound_buffers[SOUND_RING_SWING],
                                                  g_sound_buffers[SOUND_CURSOR]};
  EXPECT_EQ(sounds(), played);
}

TEST_F(ItemRing, UsingAnItemSetsItPendingAndClosesTheRingButTheStoneAndKeyStay) {
  start();
  g_item_data.ring_items[3] = ITEM_RED_HERB + 1;
  g_item_data.ring_items[5] = ITEM_MEMORY_STONE + 1;
  g_item_data.ring_items[6] = ITEM_SPIRAL_KEY + 1;
  g_item_data.ring_items[1] = 9;   // no item the game knows: an empty slot
  g_item_data.ring_items[2] = -4;
  g_ring_type = g_ring_next_type = RING_ITEM;
  open();
  // Only places 3, 5 and 6 hold known items, and they close up into slots 0, 1 and 2 in that
  // order.
  EXPECT_EQ(g_ring_count, 3);
  EXPECT_EQ(g_ring_selection, 0);
  // The id is the stored value, item number plus one, and neither the slot nor the place in
  // ring_items.
  EXPECT_EQ(get_ring_selection_id(), ITEM_RED_HERB + 1);
  for (int marker = 0; marker < 3; ++marker) expect_parked(marker);

  // Right lowers the selection and wraps: from slot 0 to 2, the key, then to 1, the stone, and at
  // last back to 0, the herb.
  tick(INPUT_RIGHT);  // to the key, the last entry
  ticks_until(RING_SELECT);
  EXPECT_EQ(get_ring_selection_id(), ITEM_SPIRAL_KEY + 1);
  tick(INPUT_Z);
  EXPECT_EQ(g_item_data.pending_item, ITEM_SPIRAL_KEY + 1);
  EXPECT_EQ(g_item_data.ring_items[6], ITEM_SPIRAL_KEY + 1);
  EXPECT_EQ(g_ring_state, RING_SELECT);
  tick(INPUT_RIGHT);
  ticks_until(RING_SELECT);
  tick(INPUT_X);
  EXPECT_EQ(g_item_data.pending_item, ITEM_MEMORY_STONE + 1);
  EXPECT_EQ(g_ring_state, RING_SELECT);

  tick(INPUT_RIGHT);
  ticks_until(RING_SELECT);
  tick(INPUT_X);
  EXPECT_EQ(g_item_data.pending_item, ITEM_RED_HERB + 1);
  EXPECT_EQ(g_item_data.ring_items[3], 0);
  // The used herb's mesh leaves its slot at once, so the closing ring no longer shows it.
  EXPECT_FALSE(holds(g_ring_slot_frames[0], g_item_meshes[ITEM_RED_HERB]));
  EXPECT_EQ(g_ring_state, RING_CLOSE);
}

TEST_F(ItemRing, AnEmptyRingOpensSwitchesAndClosesButNeitherTurnsNorMarksNorDescribes) {
  start();
  // The hands hold swords 0 and 1 but neither is owned, and ownership alone fills the ring.
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 1;
  open();
  EXPECT_EQ(g_ring_count, 0);
  tick(INPUT_LEFT);
  EXPECT_EQ(g_ring_state, RING_SELECT);
  tick(INPUT_RIGHT);
  EXPECT_EQ(g_ring_state, RING_SELECT);
  tick(INPUT_X);
  tick();
  for (int marker = 0; marker < 3; ++marker) expect_parked(marker);
  // Stricter than an empty sounds(): no audio call of any kind has been recorded, so the refused
  // turns and the X press were silent.
  EXPECT_TRUE(seams_.recorder.calls().empty());
  EXPECT_EQ(g_item_data.right_sword, 0);
  draw_ring_description();
  EXPECT_EQ(host::surface_pixels(g_back_buffer).row(200)[20], 0);
  tick(INPUT_DOWN);
  ticks_until(RING_BUILD);
  EXPECT_EQ(g_ring_type, RING_SKILL);
  // No magic is owned either, so this opens a second empty ring, reached by a switch this time.
  open();
  tick(INPUT_C);
  ticks_until(RING_BUILD, INPUT_C);
  EXPECT_EQ(g_game_state, GAME_PLAY);
}

TEST_F(ItemRing, ASwordInHandThatIsNotOwnedHasNoMarker) {
  start();
  own_swords({3, 4});
  g_item_data.right_sword = 0;
  g_item_data.left_sword = 4;
  open();
  // Sword 0 has no slot to start on, so the selection falls back to the first one.
  EXPECT_EQ(g_ring_selection, 0);
  tick();
  expect_parked(RING_MARKER_RIGHT);
  expect_marker_on(RING_MARKER_LEFT, 1, {0, 0, 0.75f});
}

// The box of the back buffer's white pixels.
host::Rect white_box() {
  // Starts inside out, so the first white pixel sets all four sides. Right and bottom are
  // exclusive, and with no white pixel right stays -1.
  host::Rect box{1 << 20, 1 << 20, -1, -1};
  const host::SurfacePixels px = host::surface_pixels(g_back_buffer);
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x)
      if (px.row(y)[x] == WHITE)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

TEST_F(ItemRing, TheTextsStandOverTheHelpLine) {
  start(640, 480);
  own_swords({6});
  g_item_data.right_sword = 6;
  open();
  // Clears the opened ring's picture state to black, so that the box measures only the text drawn
  // next.
  host::fill_rect(g_back_buffer, nullptr, 0);
  draw_ring_description();
  host::Rect box = white_box();
  EXPECT_GE(box.left, 32);
  EXPECT_LT(box.left, 32 + 16);
  EXPECT_GE(box.top, 368);
  // Lines are 16 pixels high, so three would end by 368 + 48 = 416; anything white below that
  // belongs to a fourth.
  EXPECT_GT(box.bottom, 368 + 3 * 16) << "four lines";
  // The help line begins at 448, and the description must end above it.
  EXPECT_LE(box.bottom, 448);

  host::fill_rect(g_back_buffer, nullptr, 0);
  draw_ring_labels();
  box = white_box();
  EXPECT_GE(box.top, 336);
  EXPECT_LE(box.top, 336 + 4);
  EXPECT_LE(box.bottom, 448 + 16);
  // White on both sides of 448 shows that the labels include the help line as well as the text at
  // the top.
  EXPECT_GT(box.bottom, 448);
  EXPECT_GE(box.left, 32);
}

TEST(RingTexts, TheTablesHoldTheirLines) {
  EXPECT_EQ(std::string(g_ring_names[RING_SKILL]), "SKILL RING");
  // The table holds CP932 bytes, so the text is converted to UTF-8 before it is compared with this
  // literal.
  EXPECT_EQ(host::utf8_from_cp932(g_ring_descriptions[0]),
            "クレストソ－ド\n斬:22 突:17 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング");
  // Five characters of two bytes each come first, so the dash is bytes 10 and 11. Looking at the
  // raw bytes pins down the stored code itself.
  EXPECT_EQ(std::string(g_ring_descriptions[0]).substr(10, 2), "\x81\x7C") << "the full-width hyphen-minus";
  EXPECT_EQ(host::utf8_from_cp932(g_ring_descriptions[17]), "螺旋の鍵\n非消耗品\nどこかの鍵。\n自動的に使用される。");
  for (int row = 0; row < 18; ++row) {
    const std::string text = g_ring_descriptions[row];
    // Going to UTF-8 and back must give the same bytes, so a broken or unmappable character in any
    // of the 18 rows shows up.
    EXPECT_EQ(host::cp932_from_utf8(host::utf8_from_cp932(text)), text) << row;
    EXPECT_NE(text.back(), '\n') << row;
  }
}

}  // namespace
