// The scene frames, the viewport and their part of the shut-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/options.h"
#include "platform/scene_frames.h"

namespace {

// Gives each test a device but no scene frames, and counts live host objects around it. A test
// that leaks a reference, or frees one too many, fails in TearDown even if its own checks pass.
class SceneFrames : public testing::Test {
 protected:
  void SetUp() override {
    // Counted before the device exists, so the device has to be gone as well when the count is
    // compared.
    baseline = host::live_object_count();
    g_rm_device = host::create_device(640, 480);
    // Type 0 selects nearest filtering; the global could still hold 1 or 2 from another test.
    g_texture_type = 0;
  }
  void TearDown() override {
    // The same order as the real shut-down: layers, root, device. Tests that have already released
    // some of these rely on the calls accepting empty globals.
    release_scene_layers();
    release_scene_root();
    host::release_and_clear(g_rm_device);
    EXPECT_EQ(baseline, host::live_object_count());
  }

  // What the map loader leaves: each layer's frame on the stage and its mesh on the frame.
  void load_map_layers() {
    // The frames are created under the stage, so create_scene_frames() must have succeeded before
    // this runs.
    for (host::Frame** frame : {&g_map_frame, &g_light_m_frame, &g_light_a_frame, &g_cutout_frame, &g_mini_map_frame})
      *frame = host::create_frame(g_stage_frame);
    // Meshes are listed by address because they are filled in below, but the frames are copied by
    // value. The list therefore has to come after the loop that creates them, or it would hold
    // stale pointers.
    const std::pair<host::MeshBuilder**, host::Frame*> meshes[] = {
        {&g_map_mesh, g_map_frame},       {&g_walk_mesh, nullptr},          {&g_camera_mesh, nullptr},
        {&g_light_m_mesh, g_light_m_frame}, {&g_light_a_mesh, g_light_a_frame}, {&g_cutout_mesh, g_cutout_frame},
        {&g_mini_map_mesh, g_mini_map_frame}};
    for (const auto& [mesh, frame] : meshes) {
      *mesh = host::create_mesh_builder();
      // The walk and camera meshes are not drawn and have no frame, so their globals are all that
      // refers to them.
      if (frame != nullptr) frame->add_visual(*mesh);
    }
  }

  int baseline = 0;
};

TEST_F(SceneFrames, RootHasItsThreeChildrenInOrderAndABlackBackground) {
  ASSERT_TRUE(create_scene_frames());
  EXPECT_EQ(nullptr, g_scene_frame->get_parent());
  EXPECT_EQ(0xFF000000u, g_scene_frame->get_scene_background());
  // The order of the children is compared too, not only which frames they are.
  const std::vector<host::Frame*> expected = {g_stage_frame, g_camera_target_frame, g_camera_frame};
  EXPECT_EQ(expected, g_scene_frame->children());
  // Creating the frames also sets up the device: flat shading, nearest filtering for texture type
  // 0 and both transparency modes.
  EXPECT_EQ(host::RENDER_FLAT, g_rm_device->get_quality());
  EXPECT_EQ(host::TEXTURE_NEAREST, g_rm_device->get_texture_quality());
  EXPECT_EQ(host::RENDER_MODE_BLENDED_TRANSPARENCY | host::RENDER_MODE_SORTED_TRANSPARENCY,
            g_rm_device->get_render_mode());
}

TEST_F(SceneFrames, TextureTypeOneOrTwoFiltersLinearly) {
  for (std::int32_t type : {1, 2}) {
    g_texture_type = type;
    // The type is read anew at each call, and no scene frames are needed for it.
    ASSERT_TRUE(set_render_quality());
    EXPECT_EQ(host::TEXTURE_LINEAR, g_rm_device->get_texture_quality()) << type;
  }
}

TEST_F(SceneFrames, FailWithoutTheDevice) {
  // Both creators need the device; without it they must report failure and leave their globals
  // null, so that the shut-down has nothing to undo.
  host::release_and_clear(g_rm_device);
  EXPECT_FALSE(create_scene_frames());
  EXPECT_EQ(nullptr, g_scene_frame);
  EXPECT_FALSE(create_viewport());
  EXPECT_EQ(nullptr, g_viewport);
}

TEST_F(SceneFrames, ViewportCoversTheDeviceAndKeepsItsFrontPlane) {
  // The viewport looks through g_camera_frame, so the frames have to exist first. Its size comes
  // from the 640 by 480 device.
  ASSERT_TRUE(create_scene_frames());
  ASSERT_TRUE(create_viewport());
  EXPECT_EQ(g_camera_frame, g_viewport->get_camera());
  EXPECT_EQ(0, g_viewport->get_x());
  EXPECT_EQ(640, g_viewport->get_width());
  EXPECT_EQ(480, g_viewport->get_height());
  EXPECT_EQ(100.0f, g_viewport->get_back());
  EXPECT_EQ(1.0f, g_viewport->get_front());  // the front of 0 is refused
  EXPECT_EQ(0.5f, g_viewport->get_field());
}

TEST_F(SceneFrames, ShutDownReleasesEverythingInTwoHalves) {
  ASSERT_TRUE(create_scene_frames());
  ASSERT_TRUE(create_viewport());
  load_map_layers();
  // Remembered to show that the first half keeps this very frame and does not replace it.
  host::Frame* stage = g_stage_frame;
  release_scene_layers();
  for (const void* p : {(void*)g_camera_frame, (void*)g_camera_target_frame, (void*)g_viewport, (void*)g_map_frame,
                        (void*)g_map_mesh, (void*)g_walk_mesh, (void*)g_camera_mesh, (void*)g_light_m_frame,
                        (void*)g_light_a_frame, (void*)g_light_m_mesh, (void*)g_light_a_mesh, (void*)g_cutout_frame,
                        (void*)g_cutout_mesh, (void*)g_mini_map_frame, (void*)g_mini_map_mesh})
    EXPECT_EQ(nullptr, p);
  // The split point: the root and the stage stay for the z-buffer's release in between.
  ASSERT_NE(nullptr, g_scene_frame);
  EXPECT_EQ(stage, g_stage_frame);
  // Clearing the globals is not enough: the layers must also be detached, or the stage would keep
  // them alive.
  EXPECT_TRUE(g_stage_frame->children().empty());
  const std::vector<host::Frame*> only_stage = {g_stage_frame};
  // The camera and its target were children of the root and are gone from it as well.
  EXPECT_EQ(only_stage, g_scene_frame->children());
  release_scene_root();
  EXPECT_EQ(nullptr, g_stage_frame);
  EXPECT_EQ(nullptr, g_scene_frame);
  // The device alone is left: it belongs to the 3D device's release.
  EXPECT_EQ(baseline + 1, host::live_object_count());
}

TEST_F(SceneFrames, ShutDownIsHarmlessBeforeStartUpAndWhenRepeated) {
  // The first pair meets globals that were not filled, the last pair globals already released;
  // only the middle pair has frames to free.
  release_scene_layers();
  release_scene_root();
  ASSERT_TRUE(create_scene_frames());
  release_scene_layers();
  release_scene_root();
  release_scene_layers();
  release_scene_root();
  EXPECT_EQ(nullptr, g_scene_frame);
}

TEST_F(SceneFrames, ShutDownDuringARenderMoveStillFreesTheLayers) {
  ASSERT_TRUE(create_scene_frames());
  load_map_layers();
  // The layer now hangs on the root and no longer on the stage, so emptying the stage would not
  // reach it. The object count in TearDown shows whether it was freed in the end.
  g_scene_frame->add_child(g_light_a_frame);  // as the render parents it
  release_scene_layers();
  release_scene_root();  // the root takes the layer with it
  EXPECT_EQ(nullptr, g_light_a_frame);
}

TEST_F(SceneFrames, ClearingForgetsWithoutReleasing) {
  ASSERT_TRUE(create_scene_frames());
  ASSERT_TRUE(create_viewport());
  // Once the globals are cleared, these copies are the only way left to reach the objects.
  host::Device* device = g_rm_device;
  host::Viewport* viewport = g_viewport;
  host::Frame* held[] = {g_camera_frame, g_camera_target_frame, g_stage_frame, g_scene_frame};
  clear_scene_globals();
  EXPECT_EQ(nullptr, g_rm_device);
  EXPECT_EQ(nullptr, g_viewport);
  EXPECT_EQ(nullptr, g_scene_frame);
  EXPECT_EQ(nullptr, g_camera_frame);
  // held[3] is the root; its three children show that nothing was released along with the
  // pointers.
  EXPECT_EQ(3u, held[3]->children().size());  // still alive
  EXPECT_EQ(640, device->get_width());
  viewport->release();
  // Children come before the root in the array, and the device goes last. TearDown then finds
  // empty globals and checks that these releases balanced the count.
  for (host::Frame* f : held) f->release();
  device->release();
}

}  // namespace
