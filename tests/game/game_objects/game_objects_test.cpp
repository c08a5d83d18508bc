// Making the objects every game shares: the hero with its named frames and swords, the ring's
// frames, the mesh tables, the HUD and the pickup frames; each step's box when its file is
// missing; the frame naming the hero's look-ups rely on; and the release of all of it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/collision.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/new_game.h"
#include "tests/game/game_world.h"

namespace {

namespace fs = std::filesystem;

// Builds the shared game objects on a test device, checks the frames, meshes and names that come
// out, and releases them again. The expected frame names count from g_animation_frame_counter, so
// it is set to 0 before each creation whose names are checked. The usual order is counter and
// options, start_devices, create_game_objects, checks, release_all; a live object count of 0
// afterwards shows that nothing was kept. The last test takes one file away at a time and looks at
// the message box and the state in which it appears.
host::Vector world_position(host::Frame* frame) {
  host::Vector v;
  EXPECT_TRUE(frame->get_position(g_scene_frame, v));
  return v;
}

// Compares pointers, so another mesh built from the same file does not count as the one looked
// for.
bool holds(host::Frame* frame, host::Visual* visual) {
  for (host::Visual* v : frame->visuals())
    if (v == visual) return true;
  return false;
}

class GameObjects : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    g_animation_frame_counter = 0;
    g_shadow_type = SHADOW_NONE;
    g_item_data = ItemData{};
  }
  void TearDown() override {
    GameWorld::TearDown();
    g_shadow_type = SHADOW_NONE;
  }
};

TEST_F(GameObjects, TheHeroIsMadeWithItsNamedFramesAndASwordInEachHand) {
  start_devices(320, 240);
  // Chosen before the creation, which reads them to put the swords in the hands. The two differ,
  // so swapped hands would be noticed.
  g_item_data.right_sword = 2;
  g_item_data.left_sword = 5;
  ASSERT_TRUE(create_game_objects());
  EXPECT_TRUE(boxes_.boxes.empty());

  const Actor& hero = g_actors[0];
  EXPECT_EQ(hero.active, 1);
  EXPECT_EQ(hero.slot, 0);
  EXPECT_EQ(hero.frame->get_parent(), g_stage_frame);
  EXPECT_EQ(g_hero_head_frame->name(), "AnimationFrame 0");
  EXPECT_EQ(g_right_hand_frame->name(), "AnimationFrame 1");
  EXPECT_EQ(g_left_hand_frame->name(), "AnimationFrame 4");
  // The counter holds the next free number, so the last name given is one less.
  EXPECT_EQ(hero.frame->name(), "AnimationFrame " + std::to_string(g_animation_frame_counter - 1))
      << "the model's root is named last";
  // Climbs from the hand to the stage frame. If the hand were not below the stage, the climb would
  // reach a null parent and the assertion would end the test before it is followed.
  for (host::Frame* f = g_left_hand_frame; f != g_stage_frame; f = f->get_parent()) ASSERT_NE(f, nullptr);

  // The swords: the weapon frames one unit down each hand's -z, the model's own meshes gone.
  EXPECT_EQ(hero.right_weapon_frame->get_parent(), g_right_hand_frame);
  EXPECT_EQ(hero.left_weapon_frame->get_parent(), g_left_hand_frame);
  host::Vector at;
  ASSERT_TRUE(hero.right_weapon_frame->get_position(g_right_hand_frame, at));
  EXPECT_EQ(at.z, -1.0f);
  // The model's own sword is taken off the hand but not released: its name is still read below.
  EXPECT_FALSE(holds(g_right_hand_frame, g_model_sword_right));
  EXPECT_FALSE(holds(g_left_hand_frame, g_model_sword_left));
  EXPECT_TRUE(holds(g_right_hand_frame, g_sword_meshes[2]));
  EXPECT_TRUE(holds(g_left_hand_frame, g_sword_meshes[5]));
  EXPECT_EQ(g_model_sword_right->name(), "Mesh13_sword_0");

  EXPECT_EQ(hero.map_icon_frame->get_parent(), g_stage_frame);
  EXPECT_EQ(hero.map_icon_frame->visuals().size(), 1u);
  EXPECT_EQ(world_position(g_ring_frame).y, 100.0f);
  EXPECT_EQ(world_position(g_ring_hub_frame).y, 200.0f);
  for (host::Frame* slot : g_ring_slot_frames) EXPECT_EQ(slot->get_parent(), g_ring_hub_frame);
  for (int m = 0; m < RING_MARKER_COUNT; ++m) {
    EXPECT_EQ(world_position(g_ring_marker_frames[m]).y, 100.0f);
    EXPECT_TRUE(holds(g_ring_marker_frames[m], g_ring_marker_meshes[m]));
    EXPECT_TRUE(g_ring_marker_meshes[m]->get_perspective());
  }
  for (host::MeshBuilder* mesh : g_item_meshes) ASSERT_NE(mesh, nullptr);
  EXPECT_NE(g_item_meshes[3], g_item_meshes[4]) << "one file, two builders";
  for (host::Frame* pickup : g_pickup_frames) EXPECT_EQ(pickup->get_parent(), g_stage_frame);
  for (const HudQuad& quad : g_hud_quads) EXPECT_NE(quad.material, 0u);

  release_all();
  // The first call must leave its pointers null, or this one would release the same objects twice.
  release_all();  // a second time finds nothing to release
  EXPECT_EQ(g_actors[0].frame, nullptr);
  EXPECT_EQ(g_ring_frame, nullptr);
  EXPECT_EQ(g_sword_meshes[0], nullptr);
}

TEST_F(GameObjects, ShadowModelsAreMadeOnlyWithTheirOptionAndNamedAfterTheHero) {
  for (const std::int32_t type : {SHADOW_NONE, SHADOW_BLOB, SHADOW_MODEL}) {
    SCOPED_TRACE(type);
    // Each round makes the hero again, and without the reset its left hand would not be frame 4
    // after the first round.
    g_animation_frame_counter = 0;
    g_shadow_type = type;
    // Puts the slot back to idle, since the blob round starts it and the model round after it
    // expects it idle.
    g_effect_slots[EFFECT_SHADOW].state = EFFECT_STATE_IDLE;
    start_devices(320, 240);
    ASSERT_TRUE(create_game_objects());
    const ShadowModel& shadow = g_shadow_models[0];
    EXPECT_EQ(g_effect_slots[EFFECT_SHADOW].state, type == SHADOW_BLOB ? EFFECT_STATE_START : EFFECT_STATE_IDLE);
    if (type != SHADOW_MODEL) {
      EXPECT_EQ(shadow.frame, nullptr);
      EXPECT_EQ(g_left_hand_frame->name(), "AnimationFrame 4");
    } else {
      ASSERT_NE(shadow.frame, nullptr);
      EXPECT_EQ(shadow.frame->get_parent(), g_stage_frame);
      EXPECT_EQ(g_left_hand_frame->name(), "AnimationFrame 4") << "the shadow's frames come after the hero's";
      // The shadow's root takes the last number given, so its frames were named after the hero's
      // and cannot shift the names its look-ups use.
      EXPECT_EQ(shadow.frame->name(), "AnimationFrame " + std::to_string(g_animation_frame_counter - 1));
      host::Vector dir, up;
      ASSERT_TRUE(shadow.frame->get_orientation(g_actors[0].frame, dir, up));
      // Measured in the hero's frame, the shadow model's z axis points the opposite way.
      EXPECT_EQ(dir.z, -1.0f);
    }
    release_all();
    // Checked in every round, so a leak shows under the shadow type that caused it.
    EXPECT_EQ(host::live_object_count(), 0);
  }
}

TEST_F(GameObjects, TheShutDownLeavesTheFaceSetsEmptyNotCountingFreedLists) {
  start_devices(320, 240);
  ASSERT_TRUE(create_game_objects());
  ASSERT_TRUE(load_map(1));
  // Makes sure the map did fill the set; the checks for empty sets below would otherwise prove
  // nothing.
  ASSERT_GT(g_walk_faces.wall_count, 0);
  release_all();
  for (const FaceSet* set : {&g_walk_faces, &g_camera_faces}) {
    EXPECT_EQ(set->walls, nullptr);
    EXPECT_EQ(set->floor_count + set->wall_count + set->ceiling_count, 0);
  }
  start_devices(320, 240);  // a second start collides with nothing left over
  g_animation_frame_counter = 0;
  ASSERT_TRUE(create_game_objects());
  // Has no expectation of its own. A count left over from the freed map would send this call
  // through lists that are gone.
  collide_actor_with_map(&g_actors[0], &g_walk_faces);
}

TEST(NameAnimationFrames, NumbersChildrenBeforeTheirParentGoingOnFromTheCounter) {
  host::Frame* root = host::create_frame(nullptr);
  host::Frame* a = host::create_frame(root);
  host::Frame* a1 = host::create_frame(a);
  host::Frame* a2 = host::create_frame(a);
  host::Frame* b = host::create_frame(root);
  g_animation_frame_counter = 7;
  // Goes depth first and names a frame after its children: a1 and a2 take 7 and 8, then a takes 9,
  // b 10 and root 11, which leaves the counter at 12.
  name_animation_frames(root);
  EXPECT_EQ(a1->name(), "AnimationFrame 7");
  EXPECT_EQ(a2->name(), "AnimationFrame 8");
  EXPECT_EQ(a->name(), "AnimationFrame 9");
  EXPECT_EQ(b->name(), "AnimationFrame 10");
  EXPECT_EQ(root->name(), "AnimationFrame 11");
  EXPECT_EQ(g_animation_frame_counter, 12);
  for (host::Frame* f : {a1, a2, a, b}) f->release();
  root->release();
  g_animation_frame_counter = 0;
}

// Records whether the display was still up when each box was shown.
struct ReleaseOrderBoxes : host::BoxRecorder {
  void show(const host::BoxRecord& box) override {
    // g_ddraw is null once the display has been released, so false means that the release came
    // before the box.
    display_up.push_back(g_ddraw != nullptr);
    BoxRecorder::show(box);
  }
  // Runs parallel to boxes, one entry for each box shown, so the two are cleared together before
  // each case.
  std::vector<bool> display_up;
};

TEST_F(GameObjects, EachStepWithAMissingFileShowsItsBoxAfterEverythingIsReleased) {
  struct Case {
    const char* missing;
    const char* box;  // nullptr: the step goes on
  };
  const Case cases[] = {
      {"pic/figure", nullptr},
      {"pic/gauge", "ＢＭＰの読みこみに失敗しました。"},
      {"obj/chr/KV", "キャラの作成に失敗しました。"},
      {"obj/chr/Icon_hero", "キャラの作成に失敗しました。"},
      {"obj/etc/star_L", "リングの作成に失敗しました。"},
      {"obj/sword/sword_7", "剣の作成に失敗しました。"},
      {"obj/magic/Magic_3", "魔法の作成に失敗しました。"},
      {"obj/item/key", "アイテムの作成に失敗しました。"},
  };
  ReleaseOrderBoxes boxes;
  host::set_message_boxes(&boxes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // Leaves the old data folder before the set behind it is replaced on the next line.
    in_.reset();
    set_.emplace();  // a fresh copy with only this file missing
    in_.emplace(set_->root());
    set_->remove(c.missing);
    boxes.boxes.clear();
    boxes.display_up.clear();
    g_animation_frame_counter = 0;
    start_devices(320, 240);
    // A null box marks a file the game can do without, so creation has to succeed there and to
    // fail in the other cases.
    EXPECT_EQ(create_game_objects(), c.box == nullptr);
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      // Must stop the test on a mismatch, as the lines below read the first entry.
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, c.box);
      EXPECT_EQ(boxes.boxes[0].caption, "警告");
      EXPECT_EQ(boxes.boxes[0].flags, host::MB_TOPMOST);
      EXPECT_FALSE(boxes.display_up[0]) << "release_all ran before the box";
      // Counted before this test's own release_all, so the failed creation itself has to have
      // released everything.
      EXPECT_EQ(host::live_object_count(), 0);
    }
    release_all();
    EXPECT_EQ(host::live_object_count(), 0);
  }
  // Hands the boxes back to the fixture's recorder, because the local one is destroyed when the
  // test ends.
  host::set_message_boxes(&boxes_);
}

}  // namespace
