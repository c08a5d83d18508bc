// The characters, shadows, props and events of the set, loaded by the game's scene graph, with
// the frames, names, keys and poses the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/tools/make_data/data_set_fixture.h"

namespace {

using host::Frame;
using host::Vector;

Vector apply(const host::Matrix& m, Vector p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

float distance(Vector a, Vector b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// A model's frames numbered children first, the way the game names them.
void post_order(Frame* f, std::vector<Frame*>& out) {
  for (Frame* child : f->children()) {
    post_order(child, out);
    out.push_back(child);
  }
}

std::vector<Frame*> frames_of(Frame* root) {
  std::vector<Frame*> out;
  post_order(root, out);
  return out;
}

void for_each_face(Frame* root, const std::function<void(Frame*, const host::MeshBuilder*, const host::Face*)>& f) {
  for (Frame* frame : frames_of(root))
    for (host::Visual* v : frame->visuals())
      if (auto* mesh = dynamic_cast<host::MeshBuilder*>(v))
        for (const host::Face* face : mesh->faces()) f(frame, mesh, face);
}

struct Bounds {
  Vector low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  void add(Vector p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  Vector centre() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2}; }
  float largest() const { return std::max({high.x - low.x, high.y - low.y, high.z - low.z}); }
};

// Everything under root as posed now, in root's space.
Bounds bounds_of(Frame* root) {
  Bounds b;
  for_each_face(root, [&](Frame* frame, const host::MeshBuilder*, const host::Face* face) {
    host::Matrix m;
    frame->get_world_transform(m);
    for (int i = 0; i < 3; ++i) b.add(apply(m, face->positions()[i]));
  });
  return b;
}

// A model file loaded into an animation set under a frame of its own, as the game loads one.
class LoadedModel {
 public:
  explicit LoadedModel(const std::string& path)
      : body_(host::create_frame(nullptr)), set_(host::create_animation_set()) {
    loaded_ = set_->load(path, body_, &error_);
  }
  ~LoadedModel() {
    host::release_and_clear(set_);
    host::release_and_clear(body_);
  }
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;

  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }
  Frame* body() const { return body_; }
  host::AnimationSet* set() const { return set_; }

  // The first and last key time over all the model's animations.
  std::pair<float, float> key_range() const {
    float first = 1e9f, last = -1e9f;
    for (const host::Animation* a : set_->animations())
      for (const auto* keys : {&a->position_keys(), &a->scale_keys()})
        for (const host::VectorKey& k : *keys) first = std::min(first, k.time), last = std::max(last, k.time);
    return {first, last};
  }

 private:
  Frame* body_;
  host::AnimationSet* set_;
  bool loaded_ = false;
  std::string error_;
};

bool holds_mesh_named(Frame* f, const std::string& name) {
  for (host::Visual* v : f->visuals())
    if (v->name() == name) return true;
  return false;
}

class ModelsTest : public testing::Test {
 protected:
  InFolder in_{test_data_set()};
};

TEST_F(ModelsTest, HeroHeadAndHandsAreItsFirstSecondAndFifthFramesAndHoldTheSwordMeshes) {
  LoadedModel hero("obj/chr/KV");
  ASSERT_TRUE(hero.loaded()) << hero.error();
  ASSERT_TRUE(hero.set()->set_time(1));
  const std::vector<Frame*> frames = frames_of(hero.body());
  ASSERT_GE(frames.size(), 5u);
  Vector head, right, left;
  frames[0]->get_position(hero.body(), head);
  frames[1]->get_position(hero.body(), right);
  frames[4]->get_position(hero.body(), left);
  EXPECT_GT(head.y, 1.4f);  // the first-person eye, near the top of a hero two units tall
  EXPECT_LT(head.y, 1.9f);
  EXPECT_LT(right.x, 0.0f);  // the hero faces −z: its right is −x
  EXPECT_GT(left.x, 0.0f);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(holds_mesh_named(frames[i], "Mesh13_sword_0"), i == 1) << "frame " << i;
    EXPECT_EQ(holds_mesh_named(frames[i], "Mesh14_sword_1"), i == 4) << "frame " << i;
  }
}

// A swing or thrust hits an enemy whose centre lies within reach + its radius (0.8) of the
// blade's tip; after separation an enemy stands 1.6 in front, its centre 0.8 up.
struct HitWindow {
  const char* action;
  float from, to;  // animation times of the hit part
  bool right, left;
  float reach;
};

constexpr HitWindow HIT_WINDOWS[] = {
    {"Z combo 1", 81, 83, false, true, 1},         {"Z combo 2, first thrust", 92, 93, false, true, 0},
    {"Z combo 2, second thrust", 94, 95, false, true, 0}, {"Z combo 2, third thrust", 96, 97, false, true, 0},
    {"Z combo 3", 81, 85, false, true, 0},         {"X combo 1", 102, 102.5f, true, false, 1},
    {"X combo 2", 104.5f, 105.5f, true, false, 1}, {"X combo 3", 107.8f, 108.8f, true, false, 1},
    {"X combo 4", 110.5f, 112.5f, true, false, 1}, {"Z Z X finisher", 131, 134.5f, true, false, 1},
    {"X Z combo", 141, 143.5f, false, true, 1},    {"X Z X finisher", 147, 149.5f, true, false, 1},
    {"ghost dance", 162, 164.5f, true, false, 1},  {"hell's spin, first", 173, 174.5f, true, false, 1},
    {"hell's spin, second", 175, 177.5f, true, false, 1}, {"idual song", 181, 184.5f, true, false, 1},
    {"ice trouble", 183, 184.8f, true, false, 1},  {"blue impact", 188, 189, false, true, 1},
    {"slash beat, first", 191, 193.5f, false, true, 1}, {"slash beat, second", 194, 195.5f, false, true, 1},
    {"cross shock", 201, 202.5f, true, true, 1},   {"last tornado, spin 1", 207, 208, true, true, 0.5f},
    {"last tornado, spin 2", 209, 210, true, true, 0.5f}, {"last tornado, spin 3", 211, 212, true, true, 0.5f},
    {"last tornado, spin 4", 213, 214, true, true, 0.5f}, {"last tornado, spin 5", 215, 216, true, true, 0.5f},
    {"last tornado, spin 6", 217, 217.5f, true, true, 0.5f}, {"blow light", 221, 222.5f, false, true, 1},
    {"double shock", 222, 223, true, true, 1.5f},  {"dragon tail", 232.3f, 233.8f, true, false, 1},
};

TEST_F(ModelsTest, HeroSwingsAndThrustsReachAnEnemyInFrontWithEverySword) {
  LoadedModel hero("obj/chr/KV");
  ASSERT_TRUE(hero.loaded()) << hero.error();
  const std::vector<Frame*> frames = frames_of(hero.body());
  const Vector enemy_centre{0, 0.8f, -1.6f};
  for (float length : {0.7f, 1.0f, 1.5f, 1.7f}) {
    // The sword frames hang at −length on the hands' z, as equipping a sword places them.
    Frame* tips[2] = {host::create_frame(frames[1]), host::create_frame(frames[4])};
    for (Frame* tip : tips) tip->set_position(tip->get_parent(), {0, 0, -length});
    for (const HitWindow& w : HIT_WINDOWS) {
      float closest = 1e9f;
      for (float t = w.from; t <= w.to + 1e-4f; t += 0.05f) {
        hero.set()->set_time(t);
        for (int hand = 0; hand < 2; ++hand) {
          if (!(hand == 0 ? w.right : w.left)) continue;
          Vector p;
          tips[hand]->get_position(hero.body(), p);
          closest = std::min(closest, distance(p, enemy_centre));
        }
      }
      EXPECT_LT(closest, w.reach + 0.8f) << w.action << " with a sword of " << length;
    }
    for (Frame* tip : tips) {
      tip->get_parent()->delete_child(tip);
      tip->release();
    }
  }
}

struct CharacterCase {
  const char* name;
  float last_time;          // the last animation time its actions reach
  float min_top, max_top;   // the top of the model at rest
};

constexpr CharacterCase CHARACTERS[] = {
    {"KV", 235, 1.7f, 2.3f},      {"Zombie", 120, 1.7f, 2.3f},  {"Dullahan", 120, 1.3f, 2.3f},
    {"Death", 120, 1.7f, 2.3f},   {"Death2", 120, 1.7f, 2.3f},  {"knight", 120, 1.7f, 2.3f},
    {"knight2", 120, 1.7f, 2.3f}, {"minotaur", 120, 2.8f, 3.8f}, {"hunter", 120, 1.7f, 2.3f},
};

// Shadows are posed with the actor's own animation time and flattened onto the floor: the same
// frames and keys as the character, dark and half transparent, and never the hero's sword names.
TEST_F(ModelsTest, CharactersStandOnTheirFeetKeyEveryActionAndHaveMatchingShadows) {
  for (const CharacterCase& c : CHARACTERS) {
    SCOPED_TRACE(c.name);
    LoadedModel model(std::string("obj/chr/") + c.name);
    ASSERT_TRUE(model.loaded()) << model.error();
    const auto [first, last] = model.key_range();
    EXPECT_LE(first, 0.0f);
    EXPECT_GE(last, c.last_time);
    for (const host::Animation* a : model.set()->animations()) {
      EXPECT_FALSE(a->rotation_keys().empty());
      EXPECT_EQ(a->position_keys().size(), a->scale_keys().size());
    }
    model.set()->set_time(1);
    const Bounds rest = bounds_of(model.body());
    EXPECT_NEAR(rest.low.y, 0.0f, 0.06f);
    EXPECT_GT(rest.high.y, c.min_top);
    EXPECT_LT(rest.high.y, c.max_top);

    LoadedModel shadow(std::string("obj/shadow/") + c.name);
    ASSERT_TRUE(shadow.loaded()) << shadow.error();
    const std::vector<Frame*> mine = frames_of(model.body()), its = frames_of(shadow.body());
    ASSERT_EQ(mine.size(), its.size());
    for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i]->children().size(), its[i]->children().size());
    ASSERT_EQ(shadow.set()->animations().size(), model.set()->animations().size());
    for (std::size_t i = 0; i < model.set()->animations().size(); ++i) {
      const auto& a = model.set()->animations()[i]->position_keys();
      const auto& b = shadow.set()->animations()[i]->position_keys();
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].time, b[k].time);
    }
    for_each_face(shadow.body(), [](Frame*, const host::MeshBuilder* mesh, const host::Face* face) {
      EXPECT_NE(mesh->name(), "Mesh13_sword_0");
      EXPECT_NE(mesh->name(), "Mesh14_sword_1");
      EXPECT_LT(face->get_material()->get_emissive().r, 0.2f);
      EXPECT_LT(face->get_color() >> 24, 255u);
    });
  }
}

// Meshes loaded straight into mesh builders, with the extent each is seen at.
struct PropCase {
  const char* path;
  float min_size, max_size;  // the largest extent along x, y or z
};

constexpr PropCase PROPS[] = {
    {"obj/etc/Star", 0.06f, 0.15f},       {"obj/etc/star_R", 0.06f, 0.15f},   {"obj/etc/star_L", 0.06f, 0.15f},
    {"obj/magic/Magic_1", 0.3f, 0.6f},    {"obj/magic/Magic_2", 0.3f, 0.6f},  {"obj/magic/Magic_3", 0.3f, 0.6f},
    {"obj/item/leaf", 0.2f, 0.6f},        {"obj/item/leaf2", 0.2f, 0.6f},     {"obj/item/book", 0.2f, 0.6f},
    {"obj/item/book2", 0.2f, 0.6f},       {"obj/item/dia", 0.2f, 0.6f},       {"obj/item/key", 0.2f, 0.6f},
    {"obj/chr/Icon_hero", 0.02f, 0.05f},  {"obj/chr/Icon_enemy", 0.01f, 0.03f},
};

Bounds extent_of(const host::MeshBuilder* mesh) {
  Bounds b;
  for (const host::Face* face : mesh->faces())
    for (int i = 0; i < 3; ++i) b.add(face->positions()[i]);
  return b;
}

// Picking an item up fades each face's emissive colour, so every face must show one.
TEST_F(ModelsTest, PropsAreTheirSizeAndEveryFaceShowsItsEmissiveColour) {
  for (const PropCase& c : PROPS) {
    SCOPED_TRACE(c.path);
    host::MeshBuilder* mesh = host::create_mesh_builder();
    std::string error;
    ASSERT_TRUE(mesh->load(c.path, &error)) << error;
    EXPECT_GT(extent_of(mesh).largest(), c.min_size);
    EXPECT_LT(extent_of(mesh).largest(), c.max_size);
    for (const host::Face* face : mesh->faces()) {
      const host::Colour e = face->get_material()->get_emissive();
      EXPECT_GT(e.r + e.g + e.b, 0.5f);
    }
    mesh->release();
  }
}

TEST_F(ModelsTest, SwordsRunFromTheGripAtTheOriginAlongMinusZToTheirLength) {
  constexpr float LENGTHS[8] = {1.0f, 1.0f, 1.0f, 0.7f, 1.0f, 1.5f, 1.5f, 1.7f};
  for (int id = 0; id < 8; ++id) {
    SCOPED_TRACE(id);
    host::MeshBuilder* mesh = host::create_mesh_builder();
    ASSERT_TRUE(mesh->load("obj/sword/sword_" + std::to_string(id)));
    const Bounds e = extent_of(mesh);
    EXPECT_NEAR(e.low.z, -LENGTHS[id], 0.002f);
    EXPECT_GT(e.high.z, 0.0f);
    EXPECT_LT(e.high.z, 0.3f);
    EXPECT_LT(e.high.x - e.low.x, 0.3f);
    mesh->release();
  }
}

TEST_F(ModelsTest, TheHeroIconPointsAlongMinusZ) {
  host::MeshBuilder* mesh = host::create_mesh_builder();
  ASSERT_TRUE(mesh->load("obj/chr/Icon_hero"));
  const Bounds e = extent_of(mesh);
  EXPECT_GT(-e.low.z, 1.5f * e.high.z);
  mesh->release();
}

struct EventCase {
  int number;  // the file's number: event id + 1
  const char* camera;
  float floor_y;  // where its characters stand
  float first_time, last_time;  // the event times its script produces
};

constexpr EventCase EVENTS[] = {
    {1, "Frame26_camera", 0, 1, 68.1f},  {2, "Frame30_camera", 0, 1, 66},    {3, "Frame15_camera", 0, 1, 15},
    {4, "Frame14_camera", 2, 1, 11.1f},  {5, "Frame15_camera", 16, 0, 34.1f}, {6, "Frame29_camera", 16, 1, 31.1f},
    {7, "Frame14_camera", 0, 1, 10},     {8, "Frame13_camera", 0, 1, 1},     {9, "Frame26_camera", 0, 1, 58},
    {10, "Frame16_camera", 0, 1, 45},
};

bool under(const Frame* f, const Frame* root) {
  for (; f != nullptr; f = f->get_parent())
    if (f == root) return true;
  return false;
}

// The event's camera is found by name and looks along its frame's +z at the characters; its
// keys give position, rotation and scale, so posing the event overrides whatever the game did
// to the frame. The shadow copy is the same animation without the camera.
TEST_F(ModelsTest, EventsHoldTheirCameraFrameKeyedOverTheirWholeScript) {
  for (const EventCase& c : EVENTS) {
    SCOPED_TRACE(c.number);
    {
      LoadedModel event("obj/event/event_" + std::to_string(c.number));
      ASSERT_TRUE(event.loaded()) << event.error();
      const auto [first, last] = event.key_range();
      EXPECT_LE(first, c.first_time);
      EXPECT_GE(last, c.last_time);
      Frame* camera = host::find_frame(c.camera);
      ASSERT_NE(camera, nullptr);
      EXPECT_TRUE(under(camera, event.body()));
      const host::Animation* keyed = nullptr;
      for (const host::Animation* a : event.set()->animations())
        if (a->get_frame() == camera) keyed = a;
      ASSERT_NE(keyed, nullptr);
      EXPECT_FALSE(keyed->position_keys().empty());
      EXPECT_FALSE(keyed->rotation_keys().empty());
      EXPECT_FALSE(keyed->scale_keys().empty());

      event.set()->set_time(std::max(c.first_time, 1.0f));
      Vector eye, dir, up;
      camera->get_position(event.body(), eye);
      camera->get_orientation(event.body(), dir, up);
      const Bounds scene = bounds_of(event.body());
      EXPECT_NEAR(scene.low.y, c.floor_y, 0.15f);
      const Vector centre = scene.centre();
      const Vector to_centre{centre.x - eye.x, centre.y - eye.y, centre.z - eye.z};
      const float d = std::hypot(to_centre.x, to_centre.y, to_centre.z);
      EXPECT_GT((dir.x * to_centre.x + dir.y * to_centre.y + dir.z * to_centre.z) / d, 0.8f);
      const int animations = static_cast<int>(event.set()->animations().size());
      camera->release();

      LoadedModel shadow("obj/event/event_s_" + std::to_string(c.number));
      ASSERT_TRUE(shadow.loaded()) << shadow.error();
      EXPECT_EQ(static_cast<int>(shadow.set()->animations().size()), animations - 1);
    }
    EXPECT_EQ(host::find_frame(c.camera), nullptr);  // nothing of the event outlives it
  }
}

}  // namespace
