// The sword table and its dump, the item save file read at a new game and written by the
// game, and what a new game resets.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "front/results_scene.h"
#include "front/combo_files.h"
#include "front/combo_menu.h"
#include "front/item_ring.h"
#include "game/actor.h"
#include "game/game_objects.h"
#include "game/camera.h"
#include "game/combo_playback.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/new_game.h"
#include "game/pickups.h"
#include "game/rooms.h"
#include "tests/game/game_world.h"
#include "host/system/system.h"

namespace {

namespace fs = std::filesystem;

// Runs the sword table, the item file and start_new_game against real files under a temporary
// folder, then compares whole byte images. The game opens its files by paths relative to the
// current folder, so both fixtures work from a folder of their own. GameFolder is bare and enough
// for the file code, while ItemFile builds the devices and game objects that a new game resets.
// Records live in globals such as g_item_data, which the tests fill first and compare after the
// call.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// code under test opens it.
void put_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Comparing the images of two records covers all their fields at once, so a change to a field that
// the test doesn't mention fails too. It suits only plain records without pointers to data of
// their own.
template <class T>
std::string image_of(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// An empty game folder with its "dat" folder as the current folder, boxes recorded.
class GameFolder : public testing::Test {
 protected:
  // The process id in the folder's name keeps test programs running side by side apart. Anything
  // left under that name is removed first, and the old current folder is remembered before
  // changing to the new one.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kq_new_game_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "dat");
    fs::create_directories(root_ / "combo");
    previous_ = fs::current_path();
    fs::current_path(root_);
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    g_item_data = ItemData{};
  }
  void TearDown() override {
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
    // The process leaves the folder before it is deleted, so the next test doesn't start in a
    // folder that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  // Also checks that every box has an empty caption and the topmost flag, so the callers compare
  // only the texts.
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const host::BoxRecord& box : boxes_.boxes) {
      EXPECT_EQ(box.caption, "");
      EXPECT_EQ(box.flags, host::MB_TOPMOST);
      texts.push_back(box.text);
    }
    return texts;
  }
  fs::path root_, previous_;
  host::BoxRecorder boxes_;
};

using SwordTable = GameFolder;

// Little-endian bytes of the eight rows, written out field by field.
std::string hand_built_sword_file() {
  // Eight fields of four bytes make 32 bytes a row and 256 for the table. Writing them one by one
  // keeps the expected bytes independent of how the game lays out its own struct.
  struct Row {
    float length, slash, thrust;
    std::int32_t right, left;
    float right_time, left_time;
    std::int32_t element;
  };
  const Row rows[8] = {
      {1.0f, 22, 17, 25, 24, 180, 187, 4}, {1.0f, 19, 18, 27, 26, 160, 190, 0},
      {1.0f, 15, 22, 35, 34, 137, 80, 0},  {0.7f, 18, 18, 37, 36, 180, 80, 4},
      {1.0f, 24, 19, 39, 38, 180, 187, 3}, {1.5f, 27, 18, 48, 47, 230, 190, 2},
      {1.5f, 25, 25, 49, 49, 80, 80, 4},   {1.7f, 30, 20, 25, 24, 180, 187, 2},
  };
  std::string bytes;
  // Puts out the lowest byte first: 1.0f has the bits 0x3F800000 and becomes 00 00 80 3F.
  auto word = [&](std::uint32_t w) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
  };
  auto real = [&](float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    word(w);
  };
  for (const Row& r : rows) {
    real(r.length), real(r.slash), real(r.thrust);
    word(static_cast<std::uint32_t>(r.right)), word(static_cast<std::uint32_t>(r.left));
    real(r.right_time), real(r.left_time);
    word(static_cast<std::uint32_t>(r.element));
  }
  return bytes;
}

TEST_F(SwordTable, IsBuiltAndDumpedAsItsEightRowsAndALongerFileKeepsItsTail) {
  const std::string tail(44, '\xAB');
  // The old file is 300 bytes long, 256 zeros and a tail of 44. The write must replace the first
  // 256 in place without truncating the file, or the tail would be lost.
  put_bytes("dat/swd.dat", std::string(256, '\0') + tail);
  ASSERT_TRUE(build_sword_table());
  const std::string expected = hand_built_sword_file();
  ASSERT_EQ(expected.size(), 256u);
  EXPECT_EQ(file_bytes("dat/swd.dat"), expected + tail);
  // The table in memory must equal the file byte for byte, so the struct can have no padding and
  // its fields must stay in this order.
  EXPECT_EQ(std::memcmp(g_sword_table, expected.data(), 256), 0);
  EXPECT_EQ(g_sword_table[3].length, 0.7f);
  EXPECT_EQ(g_sword_table[7].length, 1.7f);
}

TEST_F(SwordTable, AFolderItCannotWriteIntoFailsSilently) {
  // Without the folder the file can't be opened. The table is filled all the same, so a failed
  // dump costs the game nothing but the file.
  fs::remove_all("dat");
  EXPECT_FALSE(build_sword_table());
  EXPECT_EQ(g_sword_table[5].right_special, 48);  // the table itself is built all the same
  EXPECT_TRUE(boxes_.boxes.empty());
}

// A new game needs the game's objects: the devices and the objects on a copy of the data set.
class ItemFile : public GameWorld {
 protected:
  // The item record is cleared before the objects are created, so items left by an earlier test
  // can't affect them.
  void SetUp() override {
    GameWorld::SetUp();
    start_devices(320, 240);
    g_animation_frame_counter = 0;
    g_item_data = ItemData{};
    ASSERT_TRUE(create_game_objects());
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const host::BoxRecord& box : boxes_.boxes) {
      EXPECT_EQ(box.caption, "");
      EXPECT_EQ(box.flags, host::MB_TOPMOST);
      texts.push_back(box.text);
    }
    return texts;
  }
};

// The values are chosen so that each rule of the read shows: hands other than the starting 0 and
// 1, two keys (code 7) in ring slots 3 and 5, and a combo slot other than 0.
ItemData sample_items() {
  ItemData d{};
  for (int i = 0; i < 8; ++i) d.sword_owned[i] = i % 2;
  d.magic_owned[0] = d.magic_owned[2] = 1;
  const std::int32_t ring[8] = {1, 0, 3, 7, 2, 7, 0, 6};
  std::memcpy(d.ring_items, ring, sizeof ring);
  d.right_sword = 5;
  d.left_sword = 6;
  d.magic = 2;
  d.pending_item = 4;
  d.combo_slot = 2;
  return d;
}

TEST_F(ItemFile, FirstStartCreatesAnEmptyFileAndStartsWithNothingButTheTwoSwordsInHand) {
  start_new_game();
  EXPECT_TRUE(fs::exists("dat/itm.dat"));
  EXPECT_EQ(fs::file_size("dat/itm.dat"), 0u);
  ItemData expected{};
  // The right hand takes sword 0, which the zeroed record already says, so only the left hand
  // differs from an empty one. No sword is marked as owned, though two are in hand.
  expected.left_sword = 1;
  EXPECT_EQ(image_of(g_item_data), image_of(expected));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ItemFile, SavedThenReadGivesEveryFieldBackButTheHandsAndTheKeys) {
  g_item_data = sample_items();
  save_item_data();
  EXPECT_EQ(file_bytes("dat/itm.dat"), image_of(sample_items()));
  // Clearing the record after saving makes sure that the values compared below come from the file
  // and not from memory.
  g_item_data = ItemData{};
  start_new_game();
  ItemData expected = sample_items();
  expected.right_sword = 0;
  expected.left_sword = 1;
  expected.ring_items[3] = expected.ring_items[5] = 0;  // the keys; the other slots stay where they were
  EXPECT_EQ(image_of(g_item_data), image_of(expected));
  EXPECT_EQ(g_combo_slot, 2);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ItemFile, AShortFileReplacesOnlyTheStartOfTheRecord) {
  ItemData before{};
  for (std::int32_t& m : before.magic_owned) m = 9;
  before.magic = 2;
  g_item_data = before;
  // The first 40 bytes are the eight sword flags, 32 bytes, and the first two magic flags. The 9s
  // show the border: magic_owned[0] and [1] are replaced, while [2] keeps its 9.
  put_bytes("dat/itm.dat", image_of(sample_items()).substr(0, 40));
  start_new_game();
  EXPECT_EQ(std::memcmp(g_item_data.sword_owned, sample_items().sword_owned, 32), 0);
  EXPECT_EQ(g_item_data.magic_owned[0], 1);
  EXPECT_EQ(g_item_data.magic_owned[1], 0);
  EXPECT_EQ(g_item_data.magic_owned[2], 9);  // beyond the 40 bytes: as it was
  EXPECT_EQ(g_item_data.magic, 2);
}

TEST_F(ItemFile, AFileThatCannotBeOpenedLeavesTheRecordAsItWas) {
  // Removing the folder, not only the file, makes the open fail, since a missing file alone would
  // just be created. The folder is this test's own copy, so the shared set isn't touched.
  fs::remove_all("dat");
  g_item_data = sample_items();
  start_new_game();
  ItemData expected = sample_items();  // the keys kept, nothing read
  expected.right_sword = 0;            // equipped before the read
  expected.left_sword = 1;
  EXPECT_EQ(image_of(g_item_data), image_of(expected));
  save_item_data();
  // One box comes from the failed read in start_new_game and the other from the failed write in
  // save_item_data, in that order.
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"読み込み失敗", "書き込み失敗"}));
}

TEST(ItemImage, ValuesThatIndexTablesAreBroughtIntoRangeTheRestStaysAsRead) {
  struct Case {
    std::int32_t combo_slot, ring_code, magic, pending_item;
    std::int32_t want_combo_slot, want_ring_code;
  };
  // Combo slots 0 to 2 and ring codes 0 to 7 pass, and anything else becomes 0. The second row
  // holds the highest values that pass and the third the first that don't. magic and pending_item
  // come through unchanged even at 99.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},     {2, 7, 2, 7, 2, 7},      {3, 8, 3, 8, 0, 0},
      {-1, -1, -1, -1, 0, 0}, {INT32_MAX, INT32_MIN, 99, 99, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo_slot);
    ItemData file{};
    file.combo_slot = c.combo_slot;
    for (std::int32_t& code : file.ring_items) code = c.ring_code;
    file.magic = c.magic;
    file.pending_item = c.pending_item;
    ItemData item{};
    read_item_image(&file, sizeof file, item);
    EXPECT_EQ(item.combo_slot, c.want_combo_slot);
    for (std::int32_t code : item.ring_items) EXPECT_EQ(code, c.want_ring_code);
    EXPECT_EQ(item.magic, c.magic);
    EXPECT_EQ(item.pending_item, c.pending_item);
  }
}

// In a child limited to a file size of 50 bytes: both writes come out short.
TEST_F(SwordTable, AShortWriteFailsItAndTheItemFile) {
  // The limit is set in a child because a lowered hard limit can't be raised again by an ordinary
  // process and would cut short every later file the test program writes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write just comes out short, which is the case wanted here.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{50, 50};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool sword_written = build_sword_table();
    save_item_data();
    const bool boxed = boxes_.boxes.size() == 1 && boxes_.boxes[0].text == "書き込み失敗";
    // _exit skips destructors and the fixture's TearDown, which would otherwise delete the folder
    // while the parent still needs it. The result travels in the exit code because a failed
    // expectation in the child would not reach the parent.
    _exit(!sword_written && boxed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The part that fitted stays on disk: a short write is reported but the file isn't taken back.
  EXPECT_EQ(fs::file_size("dat/itm.dat"), 50u);
}

TEST_F(ItemFile, ANewGameResetsTheHeroAndHidesEveryQuad) {
  Actor& hero = g_actors[0];
  // Everything that a new game should reset is first given a value other than its starting one, so
  // a reset left out shows up below.
  hero.hp = 3;
  hero.max_hp = 250;
  hero.speed = 1;
  hero.radius = 2;
  for (HudQuad& quad : g_hud_quads) quad.visible = 1;
  g_kill_count = 7;
  g_clear_time_ms = 1234;
  g_game_start_ms = 99;
  g_room_cell = g_prev_room_cell = 5;
  g_hit_counter_request = 1;
  g_hit_count = g_hit_damage = g_ring_type = g_ring_state = g_combo_menu_page = 3;
  g_combo_play_state = g_combo_record_state = 2;
  g_pickup_kinds[1] = g_pickup_ids[1] = g_pickup_phases[1] = 1;
  for (RoomState& room : g_room_states) room = RoomState{1, 3, {1, 1}, 1};
  start_new_game();
  EXPECT_EQ(g_hit_counter_request, 100) << "the counter hides at the next picture";
  // The values are added up to check several at once: each was set above zero, so one that was
  // left alone makes the sum differ from 0.
  EXPECT_EQ(g_hit_count + g_hit_damage + g_ring_type + g_ring_state + g_combo_menu_page, 0);
  EXPECT_EQ(g_combo_play_state + g_combo_record_state, 0);
  EXPECT_EQ(g_pickup_kinds[1] + g_pickup_ids[1] + g_pickup_phases[1], 0);
  EXPECT_EQ(g_room_cell, 78);
  EXPECT_EQ(g_prev_room_cell, 78);
  EXPECT_EQ(g_camera.min_distance, 8.0f);
  EXPECT_EQ(g_camera.min_height, 3.0f);
  // These are the ids whose cutout_shown must be 1 at the start. count gives 1 or 0 for a set, so
  // it can be compared with the flag directly, and every other id must have 0.
  const std::set<int> cut_out = {1, 2, 3, 4, 7, 8, 10, 11, 12, 13, 27, 39};
  // The upper bound is included: the table has an entry for ROOM_COUNT itself as well as for 0,
  // and both must be reset.
  for (int id = 0; id <= ROOM_COUNT; ++id) {
    SCOPED_TRACE(id);
    const RoomState& room = g_room_states[id];
    EXPECT_EQ(room.cutout_shown, cut_out.count(id));
    EXPECT_EQ(room.times_cleared + room.pickup_taken[0] + room.pickup_taken[1] + room.story_flag, 0);
  }
  // The reset takes max_hp back from 250 to 100 as well as filling hp, so gains from an earlier
  // game don't carry over.
  EXPECT_EQ(hero.hp, 100);
  EXPECT_EQ(hero.max_hp, 100);
  EXPECT_EQ(hero.speed, 0.06f);
  EXPECT_EQ(hero.radius, 0.8f);
  for (const HudQuad& quad : g_hud_quads) EXPECT_EQ(quad.visible, 0);
  EXPECT_EQ(g_kill_count, 0);
  EXPECT_EQ(g_clear_time_ms, 0u);
  EXPECT_EQ(g_game_start_ms, 0u);
}

}  // namespace
