// Frame operations against hand-computed results.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "host/scene/scene.h"

namespace {

using host::Frame;
using host::Vector;

constexpr float HALF_PI = 1.5707963267948966f;

// root ─┬─ parent: turned 90° about y (its +z is the world's +x), at (1, 2, 3)
//       │    └─ child: at (0, 0, 2) in the parent
//       ├─ sibling: at (5, 0, 0)
//       └─ scaled: scale 2, at (0, 1, 0)
struct World {
  // Members are initialised in the order they are declared, so each frame must stand below the one
  // it names as its parent.
  Frame* root = host::create_frame(nullptr);
  Frame* parent = host::create_frame(root);
  Frame* child = host::create_frame(parent);
  Frame* sibling = host::create_frame(root);
  Frame* scaled = host::create_frame(root);

  World() {
    // Replace discards the whole local matrix, so the rotation has to come before the translation.
    // Combined after it, the translation stays (1, 2, 3) in the root's axes instead of being
    // turned.
    parent->add_rotation(host::COMBINE_REPLACE, {0, 1, 0}, HALF_PI);
    parent->add_translation(host::COMBINE_AFTER, 1, 2, 3);
    child->set_position(parent, {0, 0, 2});
    sibling->set_position(root, {5, 0, 0});
    // Replacing with a scale also clears the position, so the position is set afterwards.
    scaled->add_scale(host::COMBINE_REPLACE, 2, 2, 2);
    scaled->set_position(root, {0, 1, 0});
  }
  ~World() {
    // Gives back the reference that each create_frame call returned.
    for (Frame* f : {child, parent, sibling, scaled, root}) f->release();
  }
};

// The result starts as NaN, so a call that fails without writing cannot pass for a correct answer:
// Near rejects NaN.
Vector position(const Frame* f, const Frame* ref) {
  Vector v{NAN, NAN, NAN};
  EXPECT_TRUE(f->get_position(ref, v));
  return v;
}

Vector direction(const Frame* f, const Frame* ref) {
  Vector dir{NAN, NAN, NAN}, up;
  EXPECT_TRUE(f->get_orientation(ref, dir, up));
  return dir;
}

Vector up_of(const Frame* f, const Frame* ref) {
  Vector dir, up{NAN, NAN, NAN};
  EXPECT_TRUE(f->get_orientation(ref, dir, up));
  return up;
}

// Each component must differ by less than 1e-5. A NaN makes its comparison false, so it never
// matches.
MATCHER_P(Near, expected, "") {
  return std::fabs(arg.x - expected.x) < 1e-5f && std::fabs(arg.y - expected.y) < 1e-5f &&
         std::fabs(arg.z - expected.z) < 1e-5f;
}

// One table row: run may change the world it is given, and the vector it returns is compared with
// expected.
struct Case {
  const char* what;
  std::function<Vector(World&)> run;
  Vector expected;
};

// Most rows build on the child's place in the root: (0, 0, 2) turned by the parent is (2, 0, 0),
// plus (1, 2, 3) gives (3, 2, 3). Seen from the sibling, subtract (5, 0, 0) for (-2, 2, 3); seen
// from the scaled frame, subtract (0, 1, 0) and halve for (1.5, 0.5, 1.5).
const Case CASES[] = {
    {"position relative to the root", [](World& w) { return position(w.child, w.root); }, {3, 2, 3}},
    {"position relative to the parent", [](World& w) { return position(w.child, w.parent); }, {0, 0, 2}},
    {"null reference means the parent", [](World& w) { return position(w.child, nullptr); }, {0, 0, 2}},
    {"position relative to a sibling", [](World& w) { return position(w.child, w.sibling); }, {-2, 2, 3}},
    {"position relative to a scaled frame", [](World& w) { return position(w.child, w.scaled); }, {1.5f, 0.5f, 1.5f}},
    {"position relative to itself", [](World& w) { return position(w.child, w.child); }, {0, 0, 0}},
    {"set in the root's space is stored in the parent's",
     [](World& w) {
       // The root's origin lies at (-1, -2, -3) from the parent. The parent's x axis is the
       // world's -z and its z axis the world's +x, which gives (3, -2, -1).
       w.child->set_position(w.root, {0, 0, 0});
       return position(w.child, w.parent);
     },
     {3, -2, -1}},
    {"set relative to itself steps along its own axes",
     [](World& w) {
       // The child's own +z is the world's +x, so (3, 2, 3) becomes (4, 2, 3).
       w.child->set_position(w.child, {0, 0, 1});
       return position(w.child, w.root);
     },
     {4, 2, 3}},
    {"a step along own axes includes the scale",
     [](World& w) {
       // One unit along the frame's own x is two in the root: (0, 1, 0) + (2, 0, 0).
       w.scaled->set_position(w.scaled, {1, 0, 0});
       return position(w.scaled, w.root);
     },
     {2, 1, 0}},
    {"set relative to a sibling is a snapshot",
     [](World& w) {
       w.child->set_position(w.sibling, {1, 0, 0});
       // Moving the sibling afterwards must not drag the child from (5, 0, 0) + (1, 0, 0).
       w.sibling->set_position(w.root, {-50, 0, 0});
       return position(w.child, w.root);
     },
     {6, 0, 0}},
    {"set relative to a scaled frame",
     [](World& w) {
       // (1, 1, 1) doubled, plus the frame's position (0, 1, 0), is (2, 3, 2).
       w.child->set_position(w.scaled, {1, 1, 1});
       return position(w.child, w.root);
     },
     {2, 3, 2}},
    {"set position keeps the orientation",
     [](World& w) {
       w.parent->set_position(w.root, {9, 9, 9});
       return direction(w.parent, w.root);
     },
     {1, 0, 0}},
    {"orientation of a turned frame", [](World& w) { return direction(w.parent, w.root); }, {1, 0, 0}},
    {"a child turns with its parent", [](World& w) { return direction(w.child, w.root); }, {1, 0, 0}},
    {"set orientation in the root's space",
     [](World& w) {
       // The direction has length 3, and the one read back has length 1.
       w.child->set_orientation(w.root, {0, 0, -3}, {0, 1, 0});
       return direction(w.child, w.root);
     },
     {0, 0, -1}},
    {"set orientation makes up perpendicular",
     [](World& w) {
       // Up loses its part along the direction: (0, 1, 1) - (0, 0, 1) = (0, 1, 0).
       w.child->set_orientation(w.root, {0, 0, 1}, {0, 1, 1});
       return up_of(w.child, w.root);
     },
     {0, 1, 0}},
    {"set orientation keeps the position",
     [](World& w) {
       w.child->set_orientation(w.root, {1, 1, 0}, {0, 1, 0});
       return position(w.child, w.root);
     },
     {3, 2, 3}},
    {"set orientation drops the scale",
     [](World& w) {
       w.scaled->set_orientation(w.root, {0, 0, 1}, {0, 1, 0});
       // The child serves as a probe: it would land at (2, 1, 0) if the scale of 2 had survived.
       w.child->set_position(w.scaled, {1, 0, 0});
       return position(w.child, w.root);
     },
     {1, 1, 0}},
    {"look at points +z at the target",
     [](World& w) {
       // From (5, 0, 0) to (3, 2, 3) is (-2, 2, 3), divided by its length √17 ≈ 4.123.
       w.sibling->look_at(w.child, w.root);
       return direction(w.sibling, w.root);
     },
     {-0.485071f, 0.485071f, 0.727607f}},
    {"look at from inside a turned parent",
     [](World& w) {
       // The reverse of the previous row, but the result has to be stored in the axes of a turned
       // parent.
       w.child->look_at(w.sibling, w.root);
       return direction(w.child, w.root);
     },
     {0.485071f, -0.485071f, -0.727607f}},
    {"add scale replace drops rotation and position",
     [](World& w) {
       // Only the scale is left in the parent, so the child's (0, 0, 2) is doubled and nothing
       // else.
       w.parent->add_scale(host::COMBINE_REPLACE, 2, 2, 2);
       return position(w.child, w.root);
     },
     {0, 0, 4}},
    {"add scale after scales along the parent's axes, translation too",
     [](World& w) {
       // The world x of 3 is 1 from the parent's translation and 2 from the child's offset, and
       // both double to make 6.
       w.parent->add_scale(host::COMBINE_AFTER, 2, 1, 1);
       return position(w.child, w.root);
     },
     {6, 2, 3}},
    {"add scale before scales along the frame's own axes",
     [](World& w) {
       // Only the offset along the parent's own z grows, from 2 to 4. That is the world's x, so 1
       // + 4 = 5.
       w.parent->add_scale(host::COMBINE_BEFORE, 1, 1, 2);
       return position(w.child, w.root);
     },
     {5, 2, 3}},
    {"add translation before moves along own axes",
     [](World& w) {
       // The parent's own +z is the world's +x, so its x goes from 1 to 2.
       w.parent->add_translation(host::COMBINE_BEFORE, 0, 0, 1);
       return position(w.parent, w.root);
     },
     {2, 2, 3}},
    {"add rotation after turns about the parent's origin",
     [](World& w) {
       // The same quarter turn that takes +z to +x takes +x to -z, and the position swings with
       // it.
       w.sibling->add_rotation(host::COMBINE_AFTER, {0, 1, 0}, HALF_PI);
       return position(w.sibling, w.root);
     },
     {0, 0, -5}},
    {"re-parenting keeps the local matrix",
     [](World& w) {
       // The child keeps its local (0, 0, 2) under the new parent at (5, 0, 0), so its place in
       // the world changes.
       EXPECT_TRUE(w.sibling->add_child(w.child));
       return position(w.child, w.root);
     },
     {5, 0, 2}},
};

class FrameOperation : public testing::TestWithParam<Case> {};

TEST_P(FrameOperation, GivesTheHandComputedResult) {
  // A fresh world for each row keeps one row's changes out of the next.
  World w;
  EXPECT_THAT(GetParam().run(w), Near(GetParam().expected)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, FrameOperation, testing::ValuesIn(CASES));

// Degenerate inputs leave the local matrix as it was, bit for bit.
TEST(FrameDegenerate, LeavesTheFrameUnchanged) {
  // One world serves all the calls. That works because the child's matrix is copied before each
  // call and compared only with that copy.
  World w;
  const Frame* target = w.child;
  const std::function<bool(World&)> calls[] = {
      [](World& x) { return x.child->set_orientation(x.root, {0, 0, 0}, {0, 1, 0}); },
      [](World& x) { return x.child->set_orientation(x.root, {0, 2, 0}, {0, 1, 0}); },
      [](World& x) { return x.child->set_orientation(x.root, {0, 0, 1}, {0, 0, 0}); },
      [](World& x) { return x.child->set_orientation(x.root, {NAN, 0, 1}, {0, 1, 0}); },
      [](World& x) { return x.child->look_at(x.child, x.root); },
      [](World& x) {
        // Puts the sibling straight above the child at (3, 2, 3), so the direction to look along
        // is parallel to up. Only the child's matrix is compared, so moving the sibling does no
        // harm.
        x.sibling->set_position(x.root, {3, 9, 3});
        return x.child->look_at(x.sibling, x.root);
      },
      [](World& x) { return x.child->set_position(x.root, {INFINITY, 0, 0}); },
      [](World& x) { return x.child->add_rotation(host::COMBINE_AFTER, {0, 0, 0}, 1); },
      [](World& x) { return x.child->add_scale(host::COMBINE_AFTER, NAN, 1, 1); },
      [](World& x) { return x.child->look_at(nullptr, x.root); },
  };
  for (const auto& call : calls) {
    const host::Matrix before = target->get_transform();
    EXPECT_FALSE(call(w));
    // Comparing bytes also catches a zero that changed its sign, which a float comparison would
    // miss.
    EXPECT_EQ(0, std::memcmp(&before, &target->get_transform(), sizeof before));
  }
}

// A look direction leaves the turn about +z open, so this pins it down. Each matrix row holds one
// of the frame's axes, and column 1 is its height.
TEST(FrameLookAt, KeepsTheXAxisLevelSoThereIsNoRoll) {
  World w;
  ASSERT_TRUE(w.sibling->look_at(w.child, w.root));
  host::Matrix world;
  ASSERT_TRUE(w.sibling->get_world_transform(world));
  EXPECT_NEAR(0.0f, world.m[0][1], 1e-6f);   // x axis has no height
  EXPECT_GT(world.m[1][1], 0.0f);            // y axis still points up
}

TEST(FrameRotation, VelocityAppliedOncePerMoveUntilCleared) {
  Frame* root = host::create_frame(nullptr);
  Frame* f = host::create_frame(root);
  f->set_position(root, {1, 0, 0});
  ASSERT_TRUE(f->set_rotation(f, {0, 1, 0}, HALF_PI));
  EXPECT_THAT(direction(f, root), Near(Vector{0, 0, 1}));  // setting turns nothing yet
  // Moving the root reaches the frames below it, so the velocity set on f takes effect here.
  root->move(1.0f);
  EXPECT_THAT(direction(f, root), Near(Vector{1, 0, 0}));  // +z toward +x
  EXPECT_THAT(position(f, root), Near(Vector{1, 0, 0}));   // about its own origin
  root->move(1.0f);
  EXPECT_THAT(direction(f, root), Near(Vector{0, 0, -1}));
  // A zero angle with a valid axis is accepted and stops the spin, while the half turn already
  // made stays.
  ASSERT_TRUE(f->set_rotation(f, {0, 1, 0}, 0));
  root->move(1.0f);
  EXPECT_THAT(direction(f, root), Near(Vector{0, 0, -1}));
  f->release();
  root->release();
}

TEST(FrameRotation, AxisInAnotherFramesSpace) {
  World w;
  // The parent's own +z is the world's +x: a spin about it, given in the parent's space,
  // rolls the sibling about the world's x axis, in place.
  ASSERT_TRUE(w.sibling->set_rotation(w.parent, {0, 0, 1}, HALF_PI));
  // The quarter turn takes up from +y to +z. Turning about the parent's position instead would
  // have carried the sibling to (5, 5, 1).
  w.root->move(1.0f);
  EXPECT_THAT(up_of(w.sibling, w.root), Near(Vector{0, 0, 1}));
  EXPECT_THAT(position(w.sibling, w.root), Near(Vector{5, 0, 0}));
}

TEST(FrameRotation, RebuiltFrameShowsExactlyOneTurn) {
  Frame* root = host::create_frame(nullptr);
  Frame* f = host::create_frame(root);
  f->set_rotation(f, {0, 1, 0}, HALF_PI);
  for (int tick = 0; tick < 3; ++tick) {
    // Replace wipes the turn made by the last move but not the velocity, so each pass ends at 90°.
    // Without it, three moves would add up to 270° and the direction would be (-1, 0, 0).
    f->add_scale(host::COMBINE_REPLACE, 1, 1, 1);
    root->move(1.0f);
  }
  EXPECT_THAT(direction(f, root), Near(Vector{1, 0, 0}));
  f->release();
  root->release();
}

TEST(FrameFlattened, ChildrenStillReportPositionsButTheFrameIsNeverInverted) {
  Frame* root = host::create_frame(nullptr);
  Frame* shadow = host::create_frame(root);
  Frame* limb = host::create_frame(shadow);
  shadow->set_position(root, {0, 1, 0});
  // Scaling after the translation flattens the frame's own height as well, from 1 to 0, so the
  // limb ends at (1, 0, 1).
  shadow->add_scale(host::COMBINE_AFTER, 1, 0, 1);
  limb->set_position(shadow, {1, 1, 1});
  EXPECT_THAT(position(limb, root), Near(Vector{1, 0, 1}));
  EXPECT_THAT(position(limb, shadow), Near(Vector{1, 1, 1}));
  // Placing the limb in the root's space would need the flat matrix inverted: refused.
  const host::Matrix before = limb->get_transform();
  EXPECT_FALSE(limb->set_position(root, {0, 0, 0}));
  EXPECT_EQ(0, std::memcmp(&before, &limb->get_transform(), sizeof before));
  Vector out;
  // Measuring from the limb needs the inverse of its world matrix, which contains the flat scale.
  EXPECT_FALSE(root->get_position(limb, out));
  // The flattened frame itself can still be moved in its parent's space.
  EXPECT_TRUE(shadow->set_position(root, {2, 0.01f, 0}));
  // The flat scale still applies to the limb's offset: (1, 0, 1) + (2, 0.01, 0).
  EXPECT_THAT(position(limb, root), Near(Vector{3, 0.01f, 1}));
  for (Frame* f : {limb, shadow, root}) f->release();
}

TEST(FrameHierarchy, ReparentingAppendsLastAndRefusesCycles) {
  World w;
  // The order was parent, sibling, scaled and becomes sibling, scaled, parent, with the count
  // still 3.
  ASSERT_TRUE(w.root->add_child(w.parent));  // already a child: moves to the end
  ASSERT_EQ(3u, w.root->children().size());
  EXPECT_EQ(w.sibling, w.root->children()[0]);
  EXPECT_EQ(w.parent, w.root->children()[2]);
  // The parent is the child's own ancestor, so accepting it would close a loop.
  EXPECT_FALSE(w.child->add_child(w.parent));
  EXPECT_FALSE(w.child->add_child(w.child));
  EXPECT_FALSE(w.sibling->delete_child(w.child));  // not its child: nothing happens
  EXPECT_EQ(w.parent, w.child->get_parent());
  // The test still holds its own reference, so the child outlives being detached.
  ASSERT_TRUE(w.parent->delete_child(w.child));
  EXPECT_EQ(nullptr, w.child->get_parent());
  EXPECT_THAT(position(w.child, nullptr), Near(Vector{0, 0, 2}));  // a root now: local is world
}

}  // namespace
