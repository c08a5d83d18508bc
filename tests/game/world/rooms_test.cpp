// The rooms: the exit test with its holds and gates, and entering a room: the hero and the
// camera placed, the area music and the camera's limits.
#include <gtest/gtest.h>

#include <cmath>

#include "front/event_scene.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/camera.h"
#include "game/combo_playback.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_scene.h"
#include "game/maps.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "game/techniques.h"
#include "platform/input.h"
#include "platform/devices.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/scenes.h"
#include "tests/game/game_world.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/platform/sound/audio_seams.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

using namespace world_test;

// Runs the two halves of a room change on global state. check_room_exit tests the hero against the
// edges at 15 and, if nothing holds it, moves g_room_cell to the neighbour, keeps the old cell in
// g_prev_room_cell and starts the fade; enter_room and choose_room_music then work from that pair
// of cells. Rooms go by number here, while the game stores grid cells, so cell_of translates.
// RoomsTest sets up devices, frames and actors for exits, gates and music; RoomEntryTest adds real
// maps for entries. Nearly everything touched is global, so TearDown puts it back.
int cell_of(int room) {
  for (int cell = 0; cell < ROOM_GRID_CELLS; ++cell)
    if (g_room_grid[cell] == room) return cell;
  // The tests use the result as an index into the grid, so they pass rooms that are in it.
  return -1;
}

// The music segments asked to start, in order.
std::vector<const void*> queued(const AudioSeams& audio) {
  std::vector<const void*> segments;
  for (const host::AudioCallRecord& call : audio.recorder.calls())
    if (call.call == host::AudioCall::MUSIC_QUEUED) segments.push_back(call.object);
  return segments;
}

// The 3D devices and the scene's frames as the start-up makes them, the resident effects built,
// and four actors under the stage, the hero active.
class RoomsTest : public testing::Test {
 protected:
  // The order matters: the pixel format is read from the back buffer, and the scene graph has to
  // exist before the cutout and the actors can hang their frames under the stage.
  void SetUp() override {
    g_screen_width = 320;
    g_screen_height = 240;
    reset_device_globals();
    g_back_buffer = host::create_surface(320, 240, host::FORMAT_565, host::SurfaceKind::BACK_BUFFER);
    ASSERT_TRUE(check_pixel_format(g_back_buffer));
    ASSERT_TRUE(init_d3d_device(nullptr));
    ASSERT_TRUE(init_scene_graph());
    // Stands in for the one create_map_frames would make, since the gates move this frame when
    // they open.
    g_cutout_frame = host::create_frame(g_stage_frame);
    for (EffectSlot& e : g_effect_slots) e = {};
    for (int i = 0; i < ACTOR_COUNT; ++i) {
      g_actors[i] = {};
      g_actors[i].slot = i;
      g_actors[i].frame = host::create_frame(g_stage_frame);
      // The entry walks the hero 100 steps at this speed, which comes to 6 units; the expected
      // positions of the entry tests depend on it.
      g_actors[i].speed = 0.06f;
      g_actors[i].radius = 0.8f;
      g_actors[i].gravity = 1.5f;
    }
    hero().active = 1;
    hero().anim_set = host::create_animation_set();
    ASSERT_TRUE(create_resident_effects());
    for (RoomState& r : g_room_states) r = {};
    g_item_data = {};
    g_game_state = GAME_PLAY;
    g_scene = SCENE_GAME;
    // Difficulty decides how often a room fills and when the cemetery gate opens, so tests start
    // from a fixed one.
    g_difficulty = DIFFICULTY_EASY;
    g_camera = {};
    g_camera.min_distance = 8;
    g_camera.min_height = 3;
  }
  void TearDown() override {
    for (int slot = 1; slot < ACTOR_COUNT; ++slot) remove_enemy(slot);
    for (Actor& a : g_actors) {
      // The parent holds a reference of its own, so the frame is detached before the actor's
      // reference goes. Removed enemies have a null frame and are skipped.
      if (a.frame != nullptr && a.frame->get_parent() != nullptr) a.frame->get_parent()->delete_child(a.frame);
      host::release_and_clear(a.frame);
      host::release_and_clear(a.anim_set);
      a = {};
    }
    release_all();
    // Compared with zero and not with an earlier count: after release_all nothing may be left,
    // whoever made it.
    EXPECT_EQ(host::live_object_count(), 0);
    EXPECT_EQ(g_walk_faces.floors, nullptr);
    EXPECT_EQ(g_walk_faces.walls, nullptr);
    EXPECT_EQ(g_camera_faces.floors, nullptr);
    // The arrays are gone by now, but the counts may still hold old values, so the sets are
    // cleared whole.
    g_walk_faces = g_camera_faces = {};
    for (RoomState& r : g_room_states) r = {};
    g_item_data = {};
    g_game_state = GAME_PLAY;
    g_scene = SCENE_TITLE;
    g_difficulty = DIFFICULTY_EASY;
    g_combo_record_state = g_combo_play_state = 0;
    g_pickup_phases[0] = g_pickup_phases[1] = 0;
    g_room_cell = g_prev_room_cell = 0;
    g_camera = {};
    g_screen_width = g_screen_height = 0;
  }
  static Actor& hero() { return g_actors[0]; }
  // The position lives twice, in the actor and in its frame, and the exit test corrects both.
  // Setting one alone would start a test from a state the game does not have.
  static void stand(Actor& a, D3DVECTOR at) {
    a.position = at;
    a.frame->set_position(g_scene_frame, at);
  }
  // Reads the frame itself, so a test notices a position that was changed in the actor but not
  // passed on to its frame.
  static host::Vector frame_at(const host::Frame* frame) {
    host::Vector at;
    frame->get_position(g_scene_frame, at);
    return at;
  }
};

TEST_F(RoomsTest, CrossingAnEdgeLeadsIntoTheNeighbourOrIsAWall) {
  // An edge counts as crossed beyond 15, not at 15. With no way out only the crossed coordinate is
  // pulled back: (15.5, 0, 1) becomes (15, 0, 1). Rooms 19 and 36 stand at the ends of their rows,
  // where the next or previous cell index belongs to another row and must not be taken for a
  // neighbour.
  struct Case {
    const char* what;
    int room;
    D3DVECTOR at;
    int next_room;      // 0: no exit
    D3DVECTOR held_at;  // where the hero is when there is no exit
  } cases[] = {
      {"north, into the neighbour (z > 15 is the row above)", 2, {0, 0, 15.5f}, 15, {}},
      {"south", 2, {0, 0, -15.5f}, 1, {}},
      {"east", 2, {15.5f, 0, 0}, 4, {}},
      {"west", 2, {-15.5f, 0, 0}, 3, {}},
      {"x is tested before z", 2, {-15.5f, 0, -15.5f}, 3, {}},
      {"inside the room", 2, {15, 0, -15}, 0, {15, 0, -15}},
      {"into a cell without a room", 1, {15.5f, 0, 1}, 0, {15, 0, 1}},
      {"off the bottom of the grid", 1, {1, 0, -15.5f}, 0, {1, 0, -15}},
      {"off the top of the grid", 50, {1, 2, 15.5f}, 0, {1, 2, 15}},
      {"across the end of a row, east", 19, {15.5f, 0, 0}, 0, {15, 0, 0}},
      {"across the end of a row, west", 36, {-15.5f, 0, 0}, 0, {-15, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cells start equal, so a g_prev_room_cell written by the exit can be told from the
    // starting value in the checks on the way out.
    g_room_cell = g_prev_room_cell = cell_of(c.room);
    g_game_state = GAME_PLAY;
    // One below the cap: the exit raises it to five and the second call must leave it there. Held
    // cases keep the four, since only leaving counts as a clear.
    g_room_states[c.room].times_cleared = 4;
    stand(hero(), c.at);
    check_room_exit();
    if (c.next_room != 0) {
      EXPECT_EQ(g_room_grid[g_room_cell], c.next_room);
      EXPECT_EQ(g_prev_room_cell, cell_of(c.room));
      EXPECT_EQ(g_game_state, GAME_FADE_OUT);
      EXPECT_EQ(g_room_states[c.room].times_cleared, 5);
      check_room_exit();  // a room left for good counts five at most
      EXPECT_EQ(g_room_states[c.room].times_cleared, 5);
    } else {
      EXPECT_EQ(g_room_cell, cell_of(c.room));
      EXPECT_EQ(g_game_state, GAME_PLAY);
      EXPECT_EQ(g_room_states[c.room].times_cleared, 4);
      EXPECT_EQ(hero().position.x, c.held_at.x);
      EXPECT_EQ(hero().position.z, c.held_at.z);
      EXPECT_EQ(frame_at(hero().frame).x, c.held_at.x);
      EXPECT_EQ(frame_at(hero().frame).z, c.held_at.z);
    }
    g_room_states[c.room].times_cleared = 0;
  }
}

TEST_F(RoomsTest, EnemiesHoldTheHeroInOneCoordinateATickAndBusyTimesHoldTheExit) {
  g_room_cell = cell_of(2);
  // One active enemy is enough to close the room.
  g_actors[2].active = 1;
  stand(hero(), {16, 0, -16});
  // Only x is pulled back in the first call, from (16, -16) to (15, -16); the second call finds x
  // inside and takes z.
  check_room_exit();
  EXPECT_EQ(hero().position.x, 15);
  EXPECT_EQ(hero().position.z, -16);
  check_room_exit();
  EXPECT_EQ(hero().position.z, -15);
  EXPECT_EQ(frame_at(hero().frame).z, -15);
  EXPECT_EQ(g_game_state, GAME_PLAY);
  g_actors[2].active = 0;

  // Recording, playing back or collecting: beyond the edge, no clamp and no exit until it ends.
  std::int32_t* const busy[] = {&g_combo_record_state, &g_combo_play_state, &g_pickup_phases[0], &g_pickup_phases[1]};
  for (std::int32_t* b : busy) {
    *b = 1;
    stand(hero(), {16, 0, 0});
    check_room_exit();
    EXPECT_EQ(hero().position.x, 16);
    EXPECT_EQ(g_room_cell, cell_of(2));
    *b = 0;
  }
  // The last enemy removed by a hit that started an event in this tick: the hero beyond the
  // edge stays in this room, which the event hands back.
  g_scene = SCENE_EVENT;
  // The hero still stands at x = 16 from the loop, with no enemy and no flag left, so the scene is
  // the one thing that holds the exit. Back in the game scene the same position leads east into
  // room 4.
  check_room_exit();
  EXPECT_EQ(g_room_cell, cell_of(2));
  EXPECT_EQ(g_game_state, GAME_PLAY);
  EXPECT_EQ(g_room_states[2].times_cleared, 0);
  g_scene = SCENE_GAME;
  check_room_exit();
  EXPECT_EQ(g_room_grid[g_room_cell], 4);
}

TEST_F(RoomsTest, TheTowerGateHoldsEveryoneUntilTheSpiralKeyOpensIt) {
  AudioSeams audio;
  // The audio seams come first, so that the recorder sees what the gate plays.
  ASSERT_TRUE(init_sound(nullptr));
  {
    // The wave is read by a relative path, so the data set is the current folder just for the
    // load.
    InFolder in(test_data_set());
    ASSERT_EQ(load_wave(g_sound_files[SOUND_ITEM], SOUND_ITEM), WaveLoad::LOADED);
  }
  g_room_cell = cell_of(39);
  g_room_states[39].cutout_shown = 1;
  g_actors[1].active = 1;
  // Beyond the west edge, where the gate is: it pulls enemies back as well as the hero.
  stand(g_actors[1], {-16, 0, 3});
  stand(hero(), {-15.5f, 0, 0});
  check_room_exit();  // without the key
  EXPECT_EQ(g_actors[1].position.x, -15);
  EXPECT_EQ(frame_at(g_actors[1].frame).x, -15);
  EXPECT_EQ(hero().position.x, -15);
  EXPECT_EQ(g_room_states[39].story_flag, 0);
  // Without the key the gate stays silent and its flag stays 0.
  EXPECT_TRUE(audio.recorder.calls().empty());

  // Takes the enemy out, so that from here on the gate alone decides whether the hero passes.
  g_actors[1].active = 0;
  // The code one below the key shows that the match is exact. Of the two keys the one in the lower
  // slot is spent.
  g_item_data.ring_items[2] = ITEM_CODE_SPIRAL_KEY - 1;
  g_item_data.ring_items[4] = ITEM_CODE_SPIRAL_KEY;
  g_item_data.ring_items[6] = ITEM_CODE_SPIRAL_KEY;
  stand(hero(), {-15.5f, 0, 0});
  check_room_exit();
  EXPECT_EQ(hero().position.x, -15);  // held this tick still
  EXPECT_EQ(g_item_data.ring_items[2], ITEM_CODE_SPIRAL_KEY - 1);
  EXPECT_EQ(g_item_data.ring_items[4], 0);
  EXPECT_EQ(g_item_data.ring_items[6], ITEM_CODE_SPIRAL_KEY);  // one key is used
  EXPECT_EQ(g_room_states[39].story_flag, 1);
  EXPECT_EQ(g_room_states[39].cutout_shown, 0);
  // Opening hides the gate by lifting its frame to 100, the same height at which a load puts a
  // cutout that is not shown.
  EXPECT_EQ(frame_at(g_cutout_frame).y, 100);
  ASSERT_EQ(audio.recorder.calls().size(), 1u);
  EXPECT_EQ(audio.recorder.calls()[0].object, g_sound_buffers[SOUND_ITEM]);

  // The story flag is set now, so neither the gate nor an enemy is in the way and the west edge
  // leads to room 49.
  stand(hero(), {-15.5f, 0, 0});
  check_room_exit();  // open: the way west
  EXPECT_EQ(g_room_grid[g_room_cell], 49);
  release_sound();  // while its seams stand
}

TEST_F(RoomsTest, TheCemeteryGateOpensOnceTheCemeteryIsClearedOftenEnough) {
  // Normal needs two clears of each counted room, hard needs three, and on easy even five do not
  // open the gate. With church_only_once set, room 26 has no clear at all and the gate still
  // opens, so that room is left out of the count.
  struct Case {
    std::int32_t difficulty;
    std::int32_t cleared;  // times each cemetery room was cleared
    bool church_only_once;
    bool opens;
  } cases[] = {
      {DIFFICULTY_EASY, 5, false, false},   {DIFFICULTY_NORMAL, 1, false, false},
      {DIFFICULTY_NORMAL, 2, false, true},  {DIFFICULTY_NORMAL, 2, true, true},
      {DIFFICULTY_HARD, 2, false, false},   {DIFFICULTY_HARD, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SCOPED_TRACE(c.cleared);
    for (RoomState& r : g_room_states) r = {};
    for (int room = 22; room <= 30; ++room) g_room_states[room].times_cleared = c.cleared;
    g_room_states[26].times_cleared = c.church_only_once ? 0 : c.cleared;
    // The gate starts closed and visible, so the flag has to drop when it opens and stay when it
    // does not.
    g_room_states[27].cutout_shown = 1;
    g_difficulty = c.difficulty;
    g_room_cell = cell_of(27);
    g_actors[3].active = 1;  // the gate holds enemies of this room nowhere
    stand(g_actors[3], {-16, 0, 0});
    stand(hero(), {-15.5f, 0, 0});
    check_room_exit();
    // Holds for both outcomes: the call that opens the gate still pulls the hero back, and the way
    // is free from the next call on.
    EXPECT_EQ(hero().position.x, -15);
    EXPECT_EQ(g_actors[3].position.x, -16);
    EXPECT_EQ(g_room_states[27].story_flag, c.opens ? 1 : 0);
    EXPECT_EQ(g_room_states[27].cutout_shown, c.opens ? 0 : 1);
    g_actors[3].active = 0;
  }
}

TEST_F(RoomsTest, TheAreaMusicStartsWhenTheAreaChanges) {
  AudioSeams audio;
  ASSERT_TRUE(init_sound(nullptr));
  ASSERT_EQ(init_music(), 1);
  {
    InFolder in(test_data_set());
    ASSERT_TRUE(load_all_music());
  }
  // Music starts when the two rooms belong to different areas: 14 from 15 starts the town's, 1
  // from 2 keeps what plays. Room 26 starts its own even when entered from itself. Coming from
  // room 44, exactly one clear of it brings the garden music in 43 and 45; with none or two, 43
  // starts MUSIC_LAST, and 45 with none starts nothing.
  struct Case {
    int room, before;
    int minotaur_cleared;
    int music;  // -1: none
  } cases[] = {
      {1, 2, 0, -1},           {14, 15, 0, MUSIC_TOWN},     {15, 14, 0, MUSIC_ROOMS},
      {21, 20, 0, -1},         {20, 9, 0, MUSIC_ROOMS},     {26, 27, 0, MUSIC_CHURCH},
      {26, 26, 0, MUSIC_CHURCH}, {27, 26, 0, MUSIC_CEMETERY}, {22, 23, 0, -1},
      {25, 31, 0, MUSIC_CEMETERY}, {30, 9, 0, MUSIC_CEMETERY}, {31, 25, 0, MUSIC_GARDEN},
      {32, 31, 0, -1},         {43, 50, 0, MUSIC_LAST},     {43, 42, 0, MUSIC_LAST},
      {43, 44, 1, MUSIC_GARDEN}, {43, 44, 2, MUSIC_LAST},   {45, 44, 1, MUSIC_GARDEN},
      {45, 44, 0, -1},         {48, 49, 0, MUSIC_GARDEN},   {49, 48, 0, MUSIC_TOWER},
      {50, 43, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    SCOPED_TRACE(c.before);
    g_room_cell = cell_of(c.room);
    g_prev_room_cell = cell_of(c.before);
    g_room_states[44].times_cleared = c.minotaur_cleared;
    // The recorder keeps the calls of the earlier cases, so a case is judged by how much the list
    // grows: by one segment or by none.
    const std::vector<const void*> before = queued(audio);
    choose_room_music();
    const std::vector<const void*> after = queued(audio);
    // Has to stop the test on failure, because back() below needs at least one entry.
    ASSERT_EQ(after.size(), before.size() + (c.music >= 0 ? 1 : 0));
    if (c.music >= 0) {
      EXPECT_EQ(after.back(), g_music_segments[c.music]);
    }
  }
  // Only the game scene chooses: the event scripts enter rooms with the music of their own.
  g_scene = SCENE_EVENT;
  // Room 49 starts music in the table above, so silence here comes from the scene.
  g_room_cell = cell_of(49);
  const std::size_t calls = queued(audio).size();
  choose_room_music();
  EXPECT_EQ(queued(audio).size(), calls);
  release_music();  // while its seams stand
  release_sound();
}

TEST_F(RoomsTest, ClearingARoomTakesItsEnemiesDown) {
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) g_actors[slot].active = 1;
  clear_room();
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) {
    EXPECT_EQ(g_actors[slot].active, 0);
    // The frame goes with the enemy, so a later spawn makes a new one. Slot 0 is the hero and
    // stays.
    EXPECT_EQ(g_actors[slot].frame, nullptr);
  }
  EXPECT_EQ(g_actors[0].active, 1);
}

// Room entry on the stand-in data set's maps.
class RoomEntryTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    // Both the stage and the actor hold the frame, so it takes a detach and a release to free it.
    for (int slot = 1; slot < ACTOR_COUNT; ++slot) {  // the rooms spawn their own enemies
      g_stage_frame->delete_child(g_actors[slot].frame);
      host::release_and_clear(g_actors[slot].frame);
    }
    install_object_texture_loader();  // the maps' textures, on the pixel format measured above
    g_light_map = 0;
    g_stage_frame->delete_child(g_cutout_frame);  // the map frames bring their own
    host::release_and_clear(g_cutout_frame);
    // Comes after g_light_map is set, since the option decides which frames are made, and after
    // the fixture's cutout frame is gone, since this call sets that global anew.
    ASSERT_TRUE(create_map_frames());
    entries_before_ = g_room_entry_count;
  }
  // Enters `room` as if coming from `before`, the hero standing at `at`.
  void enter(int room, int before, D3DVECTOR at = {0, 0, 0}) {
    // Sets up what an exit would leave behind: the two cells, and a hero whose previous position,
    // base height and ground point agree with where it stands. Without that the entry's steps
    // would start from values of an earlier case.
    g_room_cell = cell_of(room);
    g_prev_room_cell = cell_of(before);
    stand(hero(), at);
    hero().previous_position = at;
    hero().base_height = hero().ground_point.y = at.y;
    enter_room();
  }
  // Returns the frame's +z axis, which points out of the hero's back. A hero looking along +z
  // therefore gives z = -1.
  static host::Vector facing() {
    host::Vector dir, up;
    hero().frame->get_orientation(g_scene_frame, dir, up);
    return dir;
  }
  void TearDown() override {
    // The loader goes before the devices that its textures are made on are released.
    host::set_texture_loader({});
    RoomsTest::TearDown();
  }
  LinkedSet set_;  // the start-up writes the sword table into the current folder
  // Declared after set_ because it needs its root. Members are destroyed in reverse, so the folder
  // is left before the set goes.
  InFolder in_{set_.root()};
  int entries_before_ = 0;
};

TEST_F(RoomEntryTest, EnteringResetsTheHeroAndSettlesTheCameraBehindIt) {
  // Leftovers of a fight in the last room: a running action, queued attacks, a charge and
  // invincibility. None may carry over the entry.
  hero().action = ACTION_FLINCH;
  hero().anim_time = 30;
  for (std::int32_t& q : hero().attack_queue) q = 3;
  hero().pending_charge = 2;
  hero().invincible_ticks = 40;
  enter(2, 2);  // a new game's first room
  EXPECT_EQ(g_room_entry_count, entries_before_ + 1);
  EXPECT_NE(g_map_mesh, nullptr);
  EXPECT_GT(g_walk_faces.floor_count, 0);
  // Entered from itself with no clear, room 2 puts the hero at its starting point, not at a facing
  // edge.
  EXPECT_FLOAT_EQ(hero().position.z, -13);
  EXPECT_EQ(frame_at(hero().frame).z, hero().position.z);
  EXPECT_NEAR(facing().z, -1, 1e-6);
  EXPECT_EQ(hero().previous_position.z, hero().position.z);
  EXPECT_EQ(hero().base_height, hero().position.y);
  EXPECT_EQ(hero().ground_point.y, hero().position.y);
  EXPECT_EQ(hero().action, ACTION_IDLE);
  EXPECT_EQ(hero().anim_time, 1.0f);
  for (std::int32_t q : hero().attack_queue) EXPECT_EQ(q, 0);
  EXPECT_EQ(hero().pending_charge, 0);
  EXPECT_EQ(hero().invincible_ticks, 0);
  // The camera has come down from 30 above to rest behind the hero: the hero faces +z.
  const float dx = g_camera.position[0] - hero().position.x, dy = g_camera.position[1] - hero().position.y,
              dz = g_camera.position[2] - hero().position.z;
  // The limits of 8 and 3 from SetUp are both reached: 3 up leaves about 7.4 on the ground, as
  // sqrt(64 - 9), and dz is negative because behind the hero means lower z.
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 8, 0.2);
  EXPECT_LT(dz, 0);
  EXPECT_NEAR(dy, 3, 0.01);
}

TEST_F(RoomEntryTest, EnteringFillsTheRoomAndTheNextEntryClearsIt) {
  enter(2, 2);
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) EXPECT_EQ(g_actors[slot].active, 1) << slot;
  // The first entry left enemies in all slots, so finding them inactive shows both that the entry
  // cleared them and that it spawned none.
  g_room_states[2].times_cleared = 1;  // on easy a room fills once
  enter(2, 2);
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) EXPECT_EQ(g_actors[slot].active, 0) << slot;
  EXPECT_EQ(g_room_entry_count, entries_before_ + 2);
}

TEST_F(RoomEntryTest, AStoryRoomsFirstEntryStartsItsEventAndPlacesNoOne) {
  // A value other than zero, to see the start of the event reset it.
  g_technique_step = 5;
  // The story flag of room 46 is still 0 from SetUp, which makes this the entry that starts the
  // event. An ordinary entry from x = -15.5 would have put the hero at 13.
  enter(46, 45, {-15.5f, 0, 1});
  EXPECT_EQ(g_scene, SCENE_EVENT);
  EXPECT_EQ(g_event_id, EVENT_HUNTER_MEETING);
  EXPECT_EQ(g_technique_step, 0);
  EXPECT_NE(g_map_mesh, nullptr);  // the event plays over the room's map
  EXPECT_EQ(g_room_entry_count, entries_before_ + 1);
  EXPECT_LT(hero().position.x, -15);  // not placed at the entry edge
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) EXPECT_EQ(g_actors[slot].active, 0);
  // Room 46 has a distance limit of 6, so the 8 from SetUp shows that its limits were not applied.
  EXPECT_EQ(g_camera.min_distance, 8);  // the room's limits come once it is entered after the event
}

TEST_F(RoomEntryTest, AHeroCrossingAnEdgeArrivesAtTheFacingEdgeTurnedTheWayItWent) {
  // The crossed coordinate jumps to the far side, 15.5 to -13 or -15.5 to 13, and the other one is
  // kept.
  struct Case {
    int from, room;
    D3DVECTOR at;
    float x, z;
    host::Vector dir;  // the hero frame's +z: it faces the other way
  } cases[] = {
      {2, 4, {15.5f, 0, 2}, -13, 2, {-1, 0, 0}},
      {4, 2, {-15.5f, 0, -3}, 13, -3, {1, 0, 0}},
      {2, 15, {1, 0, 15.5f}, 1, -13, {0, 0, -1}},
      {15, 2, {-1, 0, -15.5f}, -1, 13, {0, 0, 1}},
  };
  // With one clear, room 2 does not use its first-entry placement, which would override the edge
  // in the two cases that lead back to it.
  g_room_states[2].times_cleared = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    g_room_cell = cell_of(c.from);
    // Map ids are one below room numbers. The room being left has to be loaded, because the hero's
    // steps through the edge collide with its faces.
    ASSERT_TRUE(load_map(c.from - 1));
    enter(c.room, c.from, c.at);
    EXPECT_FLOAT_EQ(hero().position.x, c.x);
    EXPECT_FLOAT_EQ(hero().position.z, c.z);
    const host::Vector dir = facing();
    EXPECT_NEAR(dir.x, c.dir.x, 1e-6);
    EXPECT_NEAR(dir.z, c.dir.z, 1e-6);
  }
}

TEST_F(RoomEntryTest, FirstEntriesPlaceTheHeroAndTheUpperFloorCarriesItsHeight) {
  // Without a clear, rooms 43, 44, 46 and 50 have a fixed place for the hero, whatever `at` says.
  // Between rooms 5 or 14 and rooms 15 or 16 a height of 6 on one side is 8 on the other, so 8
  // going down becomes 6. Coming from room 7 or 17 the height is kept.
  struct Case {
    int room, before, cleared;
    D3DVECTOR at;  // where the hero stood
    float x, y, z;
    host::Vector dir;  // none checked when zero
  } cases[] = {
      {43, 42, 0, {0, 0, 0}, 0, 16, -4, {0, 0, -1}},
      {44, 45, 0, {0, 0, 0}, 0, 2, -4, {0, 0, -1}},
      {46, 45, 0, {0, 0, 0}, 0, 0, 0, {1, 0, 0}},
      {50, 50, 0, {3, 1, 3}, 0, 0.5f, -4, {0, 0, -1}},
      {50, 50, 1, {3, 1, 9}, 3, 1, 3, {}},  // cleared once: where its 100 steps took it
      {5, 15, 1, {-15.5f, 8, 0}, 13, 6, 0, {}},
      {5, 7, 1, {0, 0, -15.5f}, 0, 0, 13, {}},
      {14, 15, 1, {1, 8, 15.5f}, 1, 6, -13, {}},
      {14, 16, 1, {15.5f, 8, 1}, -13, 6, 1, {}},
      {15, 14, 1, {1, 6, -15.5f}, 1, 8, 13, {}},
      {15, 5, 1, {15.5f, 6, 1}, -13, 8, 1, {}},
      {16, 14, 1, {-15.5f, 6, 1}, 13, 8, 1, {}},
      {16, 17, 1, {-15.5f, 8, 1}, 13, 8, 1, {}},  // its own height kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    SCOPED_TRACE(c.before);
    for (RoomState& r : g_room_states) r = {};
    g_room_states[c.room].times_cleared = c.cleared;
    for (int room : {43, 44, 46}) g_room_states[room].story_flag = 1;  // their events have run
    // The hero's steps through the edge collide with the room left, without walls here.
    empty_face_set(g_walk_faces);
    // The hero looks along -z, so the steps lower z: in the cleared case of room 50, 100 steps of
    // 0.06 take it from 9 to 3.
    hero().frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
    g_room_cell = cell_of(c.before);
    enter(c.room, c.before, c.at);
    // Near, not equal: the steps add up rounding errors.
    EXPECT_NEAR(hero().position.x, c.x, 1e-5);
    EXPECT_FLOAT_EQ(hero().position.y, c.y);
    EXPECT_NEAR(hero().position.z, c.z, 1e-5);
    EXPECT_EQ(hero().base_height, hero().position.y);
    if (c.dir.x != 0 || c.dir.z != 0) {
      const host::Vector dir = facing();
      EXPECT_NEAR(dir.x, c.dir.x, 1e-6);
      EXPECT_NEAR(dir.z, c.dir.z, 1e-6);
    }
  }
}

TEST_F(RoomEntryTest, TheCameraLimitsAreTheRoomsOnceTheCameraHasSettled) {
  // Rooms 22, 25, 27 and 30 keep the camera furthest away, at 10 and 4, while room 26 among them
  // comes in to 6.
  struct Case {
    int room;
    float distance, height;
  } cases[] = {
      {1, 8, 3},  {21, 8, 3}, {22, 10, 4}, {25, 10, 4}, {26, 6, 4}, {27, 10, 4}, {30, 10, 4},
      {31, 8, 3}, {43, 6, 3}, {44, 6, 4},  {46, 6, 3},  {48, 8, 3}, {49, 6, 4},  {50, 6, 3},
  };
  for (int room : {43, 44, 46}) g_room_states[room].story_flag = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    // Far from any room's limits, so it shows which pair is in force when. A camera left above 40
    // has settled under the height of 50, and the limits read afterwards are already the new
    // room's.
    g_camera.min_distance = 100;  // the room before's limits hold while the camera settles
    g_camera.min_height = 50;
    enter(c.room, c.room);
    EXPECT_GT(g_camera.position[1], 40);
    EXPECT_EQ(g_camera.min_distance, c.distance);
    EXPECT_EQ(g_camera.min_height, c.height);
  }
}

TEST_F(RoomEntryTest, ACellWithoutARoomIsNeverEntered) {
  // This cell holds no room, so enter_room returns before it counts the entry, loads a map or
  // places the hero, which would have moved it from x = 20.
  g_room_cell = 79;
  stand(hero(), {20, 0, 0});
  enter_room();
  EXPECT_EQ(g_room_entry_count, entries_before_);
  EXPECT_EQ(g_map_mesh, nullptr);
  EXPECT_EQ(hero().position.x, 20);
}

TEST_F(RoomEntryTest, TheCameraStartsHighAboveTheHeroOnItsOldBearing) {
  // S held freezes the camera where the entry put it; standing still, the hero keeps its point
  // through the entry's steps.
  hero().input = hero().input_history[0] = INPUT_S;
  hero().speed = 0;
  // The bearing is the camera's direction in the hero's space: (3, 4, 0) has length 5, so x
  // becomes 0.8 * 3 / 5 = 0.48, while the height is set from the hero's own. In room 2 the first
  // entry turns the hero round, so the same bearing gives -0.48. With the camera right at the hero
  // there is no direction, and it goes 0.8 along +z, which is behind.
  struct Case {
    const char* what;
    int room, cleared;
    D3DVECTOR at;
    host::Vector camera;    // in the hero's space before
    host::Vector expected;  // in the scene root's space after
  } cases[] = {
      {"on its bearing, 30 up", 9, 1, {0, 0, 6}, {3, 4, 0}, {0.8f * 0.6f, 30, 6}},
      {"right at the hero: from behind", 9, 1, {0, 0, 6}, {0, 0, 0}, {0, 30, 6 + 0.8f}},
      {"10 above the hero", 35, 1, {0, 2, 6}, {3, 4, 0}, {0.8f * 0.6f, 2 + 12, 6}},
      {"first entry, bearing kept", 2, 0, {0, 0, 6}, {3, 4, 0}, {-0.8f * 0.6f, 30, -13 - 0.8f * 17}},
      {"first entry", 43, 0, {0, 0, 6}, {3, 4, 0}, {0, 46, -4 - 0.8f * 17}},
  };
  g_room_states[43].story_flag = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_room_states[c.room].times_cleared = c.cleared;
    // The last case left its own map's faces here, which could catch the hero at its new place.
    empty_face_set(g_walk_faces);
    hero().frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0});
    stand(hero(), c.at);
    // Follows the orientation and the position, because the camera is placed in the hero's space:
    // a hero moved afterwards would change the bearing.
    g_camera_frame->set_position(hero().frame, c.camera);
    g_room_cell = cell_of(c.room);
    enter(c.room, c.room, c.at);
    // Equal positions mean that the camera has not moved since the entry placed it, so the values
    // below are the placement itself and not a point on its way down.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_camera.position[i], g_camera.prev_position[i]);
    EXPECT_NEAR(g_camera.position[0], c.expected.x, 1e-5);
    EXPECT_NEAR(g_camera.position[1], c.expected.y, 1e-5);
    EXPECT_NEAR(g_camera.position[2], c.expected.z, 1e-5);
  }
}

}  // namespace
