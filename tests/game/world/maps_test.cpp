// The rooms' maps: the file of each layer, the layers loaded onto their frames, and the
// collision faces sorted into floors, walls and ceilings.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/maps.h"
#include "game/options.h"
#include "game/rooms.h"
#include "host/system/system.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace world_test;

// Checks the map loader in three steps: the table of file names alone, then the sorting of faces
// on small meshes built by hand, then whole loads from the test data set. The loader keeps its
// results in globals (meshes, frames and two face sets), so each fixture releases them in TearDown
// and compares the count of live objects with the one taken in SetUp; a reference too many fails
// the test that left it. Message boxes go to a recorder, which FaceSetTest reads and MapLoadTest
// expects to stay empty.
TEST(MapFiles, EachLayerOfEachMapNamesItsFile) {
  // Map ids count from zero across the areas, file numbers from one within an area: id 13 is
  // town14, id 20 is room07 because room01 sits at 14, and id 48 is garden19 because garden01 sits
  // at 30. Id 49 has visual and walk files of its own but borrows the light files of garden19.
  struct Case {
    int layer, map;
    const char* name;
  } cases[] = {
      {MAP_LAYER_VISUAL, 0, "obj/map/town01"},
      {MAP_LAYER_WALK, 13, "obj/map/town14_j"},
      {MAP_LAYER_CAMERA, 14, "obj/map/room01_c"},
      {MAP_LAYER_MINI_MAP, 20, "obj/map/room07_v"},
      {MAP_LAYER_LIGHT_A, 21, "obj/map/cemetery01_a"},
      {MAP_LAYER_LIGHT_M, 29, "obj/map/cemetery09_m"},
      {MAP_LAYER_VISUAL, 30, "obj/map/garden01"},
      {MAP_LAYER_VISUAL, 48, "obj/map/garden19"},
      {MAP_LAYER_VISUAL, 49, "obj/map/P_map"},
      {MAP_LAYER_WALK, 49, "obj/map/P_map_j"},
      {MAP_LAYER_LIGHT_A, 49, "obj/map/garden19_a"},
      {MAP_LAYER_LIGHT_M, 49, "obj/map/garden19_m"},
      {MAP_LAYER_CUTOUT, 0, "obj/map/town01_n"},
      {MAP_LAYER_CUTOUT, 3, "obj/map/town04_n"},
      {MAP_LAYER_CUTOUT, 4, "obj/map/N_map"},
      {MAP_LAYER_CUTOUT, 6, "obj/map/town07_n"},
      {MAP_LAYER_CUTOUT, 8, "obj/map/N_map"},
      {MAP_LAYER_CUTOUT, 12, "obj/map/town13_n"},
      {MAP_LAYER_CUTOUT, 13, "obj/map/N_map"},
      {MAP_LAYER_CUTOUT, 26, "obj/map/cemetery06_n"},
      {MAP_LAYER_CUTOUT, 38, "obj/map/TowerGate"},
      {MAP_LAYER_CUTOUT, 49, "obj/map/N_map"},
  };
  for (const Case& c : cases) EXPECT_STREQ(g_map_files.name[c.layer][c.map], c.name) << c.layer << " " << c.map;
}

// A triangle of the mesh whose normal has exactly this y, found among the nearest floats of
// the slope it needs.
Triangle triangle_with_normal_y(float y) {
  // A normal (0, 1, z) scaled to unit length has y = 1 / sqrt(1 + z * z), solved here for z. For y
  // = 0.5 that is sqrt(3), about 1.732; squaring y gives the same slope for -0.5.
  const float want = std::sqrt(1 / (y * y) - 1);  // rise over run of the normal
  // The mesh rounds when it normalizes, so the computed slope may miss y by a bit. The loop steps
  // one float at a time through a band of 0.01 % on either side, until the mesh itself returns y
  // exactly.
  for (float z = want * 0.9999f; z < want * 1.0001f; z = std::nextafter(z, 2 * want)) {
    // Normal (0, 1, z) up to a positive factor (negative for a downward y).
    const Triangle t = y > 0 ? Triangle{{0, 0, 0}, {0, -z, 1}, {1, 0, 0}} : Triangle{{0, 0, 0}, {1, 0, 0}, {0, z, 1}};
    host::MeshBuilder* mesh = make_mesh({t});
    const float got = mesh->get_face(0)->get_normal().y;
    mesh->release();
    if (got == y) return t;
  }
  // Does not end the calling test; it goes on with a triangle of three equal points, which has no
  // normal.
  ADD_FAILURE() << "no triangle with normal y " << y;
  return {};
}

class FaceSetTest : public testing::Test {
 protected:
  void SetUp() override {
    live_before_ = host::live_object_count();
    host::set_message_boxes(&boxes_);
  }
  // The set and both meshes hold references to faces, so all three are let go before the count is
  // compared. A test may have released a mesh already.
  void TearDown() override {
    empty_face_set(set_);
    host::release_and_clear(g_walk_mesh);
    host::release_and_clear(g_camera_mesh);
    host::set_message_boxes(nullptr);
    EXPECT_EQ(host::live_object_count(), live_before_);
  }
  FaceSet set_ = {};
  host::BoxRecorder boxes_;
  int live_before_ = 0;
};

// The boundary cases need normals of exactly 0.5 and -0.5: both must land among the walls, while
// 0.51 and -0.51 are already floor and ceiling. Five of the six triangles are sorted, one is
// dropped.
TEST_F(FaceSetTest, FacesAreSortedByTheirNormalWithHalfAUprightBoundaryCountingAsWall) {
  const Triangle wall_up = triangle_with_normal_y(0.5f);
  const Triangle wall_down = triangle_with_normal_y(-0.5f);
  const Triangle floor = triangle_with_normal_y(0.51f);
  const Triangle ceiling = triangle_with_normal_y(-0.51f);
  // Three points on one line: the cross product of its edges is zero.
  const Triangle no_area = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  fill_face_set(set_, {wall_up, floor, no_area, ceiling, wall_down, floor}, COLLISION_CAMERA_MESH);
  EXPECT_EQ(set_.floor_count, 2);
  EXPECT_EQ(set_.wall_count, 2);  // the face without area is no wall: it has no normal to push along
  EXPECT_EQ(set_.ceiling_count, 1);
  // In the mesh's order, each face held by its set.
  const std::vector<host::Face*>& faces = g_camera_mesh->faces();
  EXPECT_EQ(set_.walls[0], faces[0]);
  EXPECT_EQ(set_.walls[1], faces[4]);
  EXPECT_EQ(set_.floors[0], faces[1]);
  EXPECT_EQ(set_.floors[1], faces[5]);
  EXPECT_EQ(set_.ceilings[0], faces[3]);
  // One reference from the mesh, one from the set.
  EXPECT_EQ(faces[0]->ref_count(), 2);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(FaceSetTest, TheFacesOutliveTheirMeshAndGoWithTheSet) {
  // Two quads of two triangles each make four walls, the last two from the second quad. Kinds
  // without a face keep a null array.
  fill_face_set(set_, wall_quad(-1, 0, 1, 0) + wall_quad(1, 0, 1, 2));
  EXPECT_EQ(set_.floor_count, 0);
  EXPECT_EQ(set_.floors, nullptr);
  EXPECT_EQ(set_.ceilings, nullptr);
  ASSERT_EQ(set_.wall_count, 4);
  host::release_and_clear(g_walk_mesh);
  EXPECT_EQ(set_.walls[3]->get_normal().x, 1);
  // A new registration lets the old faces go first.
  host::Face* old = set_.walls[3];
  // Keeps the face alive past the registration, so that release() below can return 0 and show that
  // the set had dropped its own reference.
  old->add_ref();
  g_walk_mesh = make_mesh(floor_quad(0, 0, 1, 1, 0));
  ASSERT_TRUE(register_collision_faces(&set_, COLLISION_WALK_MESH));
  EXPECT_EQ(old->release(), 0);
  EXPECT_EQ(set_.wall_count, 0);
  EXPECT_EQ(set_.walls, nullptr);
  EXPECT_EQ(set_.floor_count, 2);
  free_face_set(&set_);
  EXPECT_EQ(set_.floors, nullptr);
  EXPECT_EQ(set_.floor_count, 2);  // the counts are the caller's to clear
  // The array is gone, so the count goes to zero before TearDown empties the set.
  set_.floor_count = 0;
}

TEST_F(FaceSetTest, WithoutAMeshTheSetIsEmptiedAndTheFailureShown) {
  fill_face_set(set_, floor_quad(0, 0, 1, 1, 0));
  host::release_and_clear(g_walk_mesh);
  EXPECT_FALSE(register_collision_faces(&set_, COLLISION_WALK_MESH));
  EXPECT_EQ(set_.floor_count, 0);
  EXPECT_EQ(set_.floors, nullptr);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "地面フェイス登録失敗");
  EXPECT_EQ(boxes_.boxes[0].caption, "");
  EXPECT_EQ(boxes_.boxes[0].flags, host::MB_TOPMOST);
}

// The map frames on a stage, the stand-in data set as the current folder.
class MapLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    live_before_ = host::live_object_count();
    host::set_message_boxes(&boxes_);
    // Loading reads cutout_shown of the room, so a flag left by another test would move the
    // cutout.
    for (RoomState& r : g_room_states) r = {};
  }
  void TearDown() override {
    release_maps();
    g_light_map = 0;
    host::set_message_boxes(nullptr);
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(host::live_object_count(), live_before_);
  }
  // The option is set before the frames are made, because create_map_frames decides by it whether
  // the light map frames exist. The stage hangs below the scene frame, which is the root.
  void make_frames(int light_map) {
    g_light_map = light_map;
    g_scene_frame = host::create_frame(nullptr);
    g_stage_frame = host::create_frame(g_scene_frame);
    ASSERT_TRUE(create_map_frames());
  }
  // Also called inside a test and then again by TearDown, so a second call finds everything
  // already released.
  void release_maps() {
    empty_face_set(g_walk_faces);
    empty_face_set(g_camera_faces);
    release_scene_layers();
    release_scene_root();
  }
  // Exactly one visual: a load that added its mesh without removing the last one would leave two.
  static bool holds_only(host::Frame* frame, host::MeshBuilder* mesh) {
    return frame != nullptr && mesh != nullptr && frame->visuals().size() == 1 && frame->visuals()[0] == mesh;
  }

  InFolder in_{test_data_set()};
  SceneTextures textures_;
  host::BoxRecorder boxes_;
  int live_before_ = 0;
};

TEST_F(MapLoadTest, EveryMapLoadsEachLayerOntoItsFrameOnce) {
  make_frames(1);
  for (int map = 0; map < MAP_COUNT; ++map) {
    SCOPED_TRACE(map);
    // Map 0 is loaded twice to show that a repeat replaces its meshes; the later maps show the
    // same for a change of map.
    for (int again = 0; again < (map == 0 ? 2 : 1); ++again) ASSERT_TRUE(load_map(map));
    EXPECT_TRUE(holds_only(g_map_frame, g_map_mesh));
    EXPECT_TRUE(g_map_mesh->get_perspective());
    EXPECT_TRUE(holds_only(g_mini_map_frame, g_mini_map_mesh));
    EXPECT_FALSE(g_mini_map_mesh->get_perspective());
    EXPECT_TRUE(holds_only(g_light_m_frame, g_light_m_mesh));
    EXPECT_TRUE(holds_only(g_light_a_frame, g_light_a_mesh));
    EXPECT_TRUE(holds_only(g_cutout_frame, g_cutout_mesh));
    EXPECT_EQ(g_cutout_mesh->get_quality(), host::RENDER_GOURAUD);
    for (host::Face* face : g_cutout_mesh->faces())
      if (face->get_texture() != nullptr) {
        EXPECT_TRUE(face->get_texture()->get_decal_transparency());
      }
    EXPECT_GT(g_walk_faces.floor_count, 0);
    EXPECT_GT(g_camera_faces.floor_count, 0);
    // The sum matches the mesh only because the walk meshes of the data set have no face without
    // area, which sorting would drop.
    EXPECT_EQ(g_walk_faces.floor_count + g_walk_faces.wall_count + g_walk_faces.ceiling_count,
              g_walk_mesh->get_face_count());
  }
}

// Option 0 makes no light frames, option 2 makes them but leaves them without meshes. Both loads
// still succeed with the visual layer in place.
TEST_F(MapLoadTest, LightMapsLoadOnlyWithTheOptionAtOne) {
  for (int option : {0, 2}) {
    SCOPED_TRACE(option);
    make_frames(option);
    ASSERT_TRUE(load_map(21));
    EXPECT_EQ(g_light_m_frame != nullptr, option == 2);
    EXPECT_EQ(g_light_a_frame != nullptr, option == 2);
    EXPECT_EQ(g_light_m_mesh, nullptr);
    EXPECT_EQ(g_light_a_mesh, nullptr);
    EXPECT_NE(g_map_mesh, nullptr);
    release_maps();
  }
}

TEST_F(MapLoadTest, TheCutoutShowsOnlyInRoomsThatShowIt) {
  make_frames(0);
  g_room_states[27].cutout_shown = 1;  // map 26
  // Room numbers are one above map ids. The shown room comes first, so map 25 has to lift the
  // cutout from 0 to its hidden height of 100.
  for (int map : {26, 25}) {
    SCOPED_TRACE(map);
    ASSERT_TRUE(load_map(map));
    host::Vector at;
    ASSERT_TRUE(g_cutout_frame->get_position(g_scene_frame, at));
    EXPECT_EQ(at.y, map == 26 ? 0 : 100);
  }
}

// The last valid id is 49, so 50 is the first beyond the end. The meshes of map 3 must stay in
// place after the refused loads.
TEST_F(MapLoadTest, AnIdOutsideTheMapsLoadsNothing) {
  make_frames(1);
  ASSERT_TRUE(load_map(3));
  host::MeshBuilder* const meshes[] = {g_map_mesh, g_walk_mesh, g_camera_mesh, g_cutout_mesh, g_light_a_mesh};
  for (int map : {-1, 50, 100}) {
    EXPECT_FALSE(load_map(map));
    EXPECT_FALSE(load_light_map_layers(map));
    EXPECT_FALSE(load_cutout_layer(map));
  }
  const host::MeshBuilder* const after[] = {g_map_mesh, g_walk_mesh, g_camera_mesh, g_cutout_mesh, g_light_a_mesh};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], meshes[i]);
}

TEST_F(MapLoadTest, AMissingLayerStopsTheLoadThereAndTheSetsKeepTheRoomBefore) {
  // A copy of the maps as links, without map 1's walk mesh.
  const fs::path root = fs::temp_directory_path() / ("kq_maps_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "obj/map");
  fs::create_directory_symlink(test_data_set() / "obj/tex", root / "obj/tex");
  for (const fs::directory_entry& e : fs::directory_iterator(test_data_set() / "obj/map"))
    if (e.path().filename() != "town02_j") fs::create_symlink(e.path(), root / "obj/map" / e.path().filename());
  {
    InFolder in(root);
    make_frames(0);
    ASSERT_TRUE(load_map(0));
    host::MeshBuilder* const old_camera = g_camera_mesh;
    host::MeshBuilder* const old_cutout = g_cutout_mesh;
    host::Face* const old_floor = g_walk_faces.floors[0];
    // Visual and mini map load before the walk layer, camera and cutout after it. The face sets
    // are not registered again on this path, so the old floor faces live on through the set's
    // references although their mesh is released.
    EXPECT_FALSE(load_map(1));
    EXPECT_TRUE(holds_only(g_map_frame, g_map_mesh));       // the new map's
    EXPECT_TRUE(holds_only(g_mini_map_frame, g_mini_map_mesh));
    EXPECT_EQ(g_walk_mesh, nullptr);                        // the failing layer holds nothing
    EXPECT_EQ(g_camera_mesh, old_camera);                   // the layers after it keep the old map
    EXPECT_EQ(g_cutout_mesh, old_cutout);
    EXPECT_EQ(g_walk_faces.floors[0], old_floor);
    // The next load mends it.
    EXPECT_TRUE(load_map(2));
    EXPECT_NE(g_walk_mesh, nullptr);
  }
  fs::remove_all(root);
}

}  // namespace
