// Reference counts, destroy callbacks, the parent's hold on its children and the name registry.
#include <gtest/gtest.h>

#include <vector>

#include "host/scene/scene.h"

namespace {

using host::Frame;

// The callback is a plain function with an untyped argument, so each test passes the address of
// its own log as that argument. The log must outlive the objects it watches. The stored pointers
// name objects that are going away, so tests may compare them but not follow them.
struct DestroyLog {
  std::vector<host::Object*> destroyed;
  static void record(host::Object* o, void* log) { static_cast<DestroyLog*>(log)->destroyed.push_back(o); }
};

TEST(SceneObject, DestroyCallbacksRunOnceWhenTheLastReferenceGoes) {
  // A baseline rather than an assumed zero, so the check still holds if other objects are alive
  // when the test starts.
  const int live = host::live_object_count();
  DestroyLog log;
  Frame* f = host::create_frame(nullptr);
  f->add_destroy_callback(DestroyLog::record, &log);
  // Both calls return the count after the change. Creation gives one reference, so the sequence
  // here is 1, 2, 1, 0.
  EXPECT_EQ(2, f->add_ref());
  EXPECT_EQ(1, f->release());
  EXPECT_TRUE(log.destroyed.empty());
  EXPECT_EQ(0, f->release());
  ASSERT_EQ(1u, log.destroyed.size());
  EXPECT_EQ(f, log.destroyed[0]);
  EXPECT_EQ(live, host::live_object_count());
}

TEST(SceneObject, DeletedCallbackDoesNotRun) {
  DestroyLog log;
  Frame* f = host::create_frame(nullptr);
  f->add_destroy_callback(DestroyLog::record, &log);
  EXPECT_TRUE(f->delete_destroy_callback(DestroyLog::record, &log));
  // The function and its argument together identify a registration. The first call removed the
  // only one, so this one finds nothing and returns false.
  EXPECT_FALSE(f->delete_destroy_callback(DestroyLog::record, &log));
  f->release();
  EXPECT_TRUE(log.destroyed.empty());
}

TEST(SceneObject, ParentHoldsItsChildrenAndTheChildsLinkIsWeak) {
  DestroyLog log;
  Frame* root = host::create_frame(nullptr);
  // A frame created under a parent starts with two references, the caller's and the parent's.
  // Releasing the root therefore leaves this one at 1, while the other child, already released
  // once by the test, reaches 0.
  Frame* kept = host::create_frame(root);
  Frame* dropped = host::create_frame(root);
  kept->add_destroy_callback(DestroyLog::record, &log);
  dropped->add_destroy_callback(DestroyLog::record, &log);
  dropped->release();  // the root still holds it
  EXPECT_TRUE(log.destroyed.empty());
  ASSERT_EQ(2u, root->children().size());
  root->release();  // the root goes, and with it the child nobody else holds
  ASSERT_EQ(1u, log.destroyed.size());
  EXPECT_EQ(dropped, log.destroyed[0]);
  // The child outlives its parent here, so its weak link has to be cleared or it would point at a
  // destroyed frame.
  EXPECT_EQ(nullptr, kept->get_parent());
  kept->release();
  EXPECT_EQ(2u, log.destroyed.size());
}

TEST(SceneObject, DetachedFrameGoesWithItsLastReference) {
  DestroyLog log;
  Frame* root = host::create_frame(nullptr);
  Frame* child = host::create_frame(root);
  child->add_destroy_callback(DestroyLog::record, &log);
  child->release();
  // The test has already given up its own reference, so the root's is the last one and detaching
  // destroys the child.
  EXPECT_TRUE(root->delete_child(child));
  EXPECT_EQ(1u, log.destroyed.size());
  root->release();
}

TEST(SceneObject, AVisualHangsInSeveralFramesAndLivesWhileAnyHoldsIt) {
  DestroyLog log;
  Frame* a = host::create_frame(nullptr);
  Frame* b = host::create_frame(nullptr);
  host::MeshBuilder* mesh = host::create_mesh_builder();
  mesh->add_destroy_callback(DestroyLog::record, &log);
  EXPECT_TRUE(a->add_visual(mesh));
  EXPECT_TRUE(b->add_visual(mesh));
  // The mesh had three references: the creator's and one from each frame. This leaves 2, taking it
  // out of the first frame leaves 1, and the end of the second frame destroys it.
  mesh->release();
  host::MeshBuilder* stranger = host::create_mesh_builder();
  EXPECT_FALSE(a->delete_visual(stranger));  // not held: nothing changes
  EXPECT_EQ(1u, a->visuals().size());
  stranger->release();
  EXPECT_TRUE(a->delete_visual(mesh));
  EXPECT_TRUE(log.destroyed.empty());
  b->release();
  EXPECT_EQ(1u, log.destroyed.size());
  a->release();
}

TEST(SceneObject, ChildArrayHoldsItsFrames) {
  Frame* root = host::create_frame(nullptr);
  Frame* c1 = host::create_frame(root);
  Frame* c2 = host::create_frame(root);
  host::FrameArray* children = root->get_children();
  c1->release();
  c2->release();
  root->release();  // the array still holds both children
  ASSERT_EQ(2u, children->get_size());
  EXPECT_EQ(c1, children->get_element(0));
  EXPECT_EQ(c2, children->get_element(1));
  EXPECT_EQ(nullptr, children->get_element(2));
  EXPECT_EQ(nullptr, c1->get_parent());
  // Taken after the root has gone. The three objects that then disappear are the array itself,
  // which is counted too, and the two frames that only it still holds.
  const int live = host::live_object_count();
  children->release();
  EXPECT_EQ(live - 3, host::live_object_count());
}

// Whether a look-up by name finds exactly `expected`; the reference it hands out is returned.
bool finds(const char* name, host::Object* expected) {
  host::Object* found = host::get_named_object(name);
  // Releasing before the comparison is fine because only the address is compared, and a look-up
  // that found nothing has no reference to give back.
  if (found != nullptr) found->release();
  return found == expected;
}

TEST(NameRegistry, EarliestLiveObjectWinsAndCaseMatters) {
  Frame* first = host::create_frame(nullptr);
  Frame* second = host::create_frame(nullptr);
  host::MeshBuilder* mesh = host::create_mesh_builder();
  second->set_name("AnimationFrame 0");  // named first, but created later
  first->set_name("AnimationFrame 0");
  mesh->set_name("Mesh13_sword_0");
  EXPECT_TRUE(finds("AnimationFrame 0", first));
  EXPECT_TRUE(finds("animationframe 0", nullptr));
  EXPECT_TRUE(finds("Mesh13_sword_0", mesh));
  EXPECT_EQ(nullptr, host::find_frame("Mesh13_sword_0"));  // a mesh is no frame
  first->release();
  EXPECT_TRUE(finds("AnimationFrame 0", second));
  // Renaming must drop the old entry as well as add the new one, otherwise the old name would
  // still find this frame.
  second->set_name("AnimationFrame 7");
  EXPECT_TRUE(finds("AnimationFrame 0", nullptr));
  EXPECT_TRUE(finds("AnimationFrame 7", second));
  second->release();
  mesh->release();
  EXPECT_TRUE(finds("AnimationFrame 7", nullptr));
  EXPECT_TRUE(finds("Mesh13_sword_0", nullptr));
}

// The look-up's reference keeps a found frame alive after its model is released, as the
// event camera needs.
TEST(NameRegistry, FoundObjectOutlivesItsModel) {
  Frame* model = host::create_frame(nullptr);
  Frame* camera = host::create_frame(model);
  camera->set_name("Frame26_camera");
  camera->release();
  Frame* target = host::find_frame("Frame26_camera");
  ASSERT_EQ(camera, target);
  // One reference is the model's and one comes from the look-up; the creator's was released above.
  // Releasing the model leaves the test holding the last one.
  EXPECT_EQ(2, target->ref_count());
  model->release();
  EXPECT_EQ(nullptr, target->get_parent());
  EXPECT_EQ("Frame26_camera", target->name());
  target->release();
  EXPECT_TRUE(finds("Frame26_camera", nullptr));
}

}  // namespace
