// Reference counts, destroy callbacks and the one name registry over live objects.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "host/scene/scene.h"

namespace host {
namespace {

// Counts references, runs destroy callbacks and finds live objects by name. Each object takes a
// serial at construction, and the registry orders objects sharing a name by it. The last release
// marks the object as dying, runs its callbacks, takes it out of the registry and deletes it. The
// counters and the registry are plain globals without locking.
std::uint64_t g_next_serial = 1;
int g_live_objects = 0;

// name → live objects of that name, ordered by creation so the earliest is first.
std::map<std::string, std::set<std::pair<std::uint64_t, Object*>>>& registry() {
  static std::map<std::string, std::set<std::pair<std::uint64_t, Object*>>> names;
  return names;
}

void unregister(const std::string& name, std::uint64_t serial, Object* object) {
  if (name.empty()) return;
  auto it = registry().find(name);
  if (it == registry().end()) return;
  it->second.erase({serial, object});
  // Dropping an emptied set leaves only names in use in the map.
  if (it->second.empty()) registry().erase(it);
}

}  // namespace

Object::Object() : serial_(g_next_serial++) { ++g_live_objects; }

Object::~Object() {
  unregister(name_, serial_, this);
  --g_live_objects;
}

int Object::add_ref() {
  if (destroying_) return 0;
  return ++refs_;
}

int Object::release() {
  if (destroying_) return 0;
  if (--refs_ > 0) return refs_;
  // Set before the callbacks run, so an add_ref or release from one of them returns 0 instead of
  // reviving the object or deleting it twice.
  destroying_ = true;
  // A callback may unregister others; walk a copy so each registered one runs exactly once.
  const std::vector<Callback> callbacks = std::move(callbacks_);
  for (const Callback& c : callbacks) c.callback(this, c.context);
  unregister(name_, serial_, this);
  // With the name empty, the destructor's own unregister returns at once.
  name_.clear();
  delete this;
  return 0;
}

void Object::set_name(const std::string& name) {
  if (destroying_) return;
  // Must run before name_ changes, since the old name is the key of the entry to remove.
  unregister(name_, serial_, this);
  name_ = name;
  if (!name_.empty()) registry()[name_].insert({serial_, this});
}

void Object::add_destroy_callback(DestroyCallback callback, void* context) {
  if (callback != nullptr && !destroying_) callbacks_.push_back({callback, context});
}

bool Object::delete_destroy_callback(DestroyCallback callback, void* context) {
  auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const Callback& c) {
    return c.callback == callback && c.context == context;
  });
  if (it == callbacks_.end()) return false;
  callbacks_.erase(it);
  return true;
}

int live_object_count() { return g_live_objects; }

namespace {

Object* first_named(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() || it->second.empty() ? nullptr : it->second.begin()->second;
}

template <class T>
T* take_named(const std::string& name) {
  // Only the earliest object of the name is tried: if a mesh builder was created before a frame of
  // the same name, find_frame returns nullptr.
  T* object = dynamic_cast<T*>(first_named(name));
  if (object != nullptr) object->add_ref();
  return object;
}

}  // namespace

Object* get_named_object(const std::string& name) { return take_named<Object>(name); }
Frame* find_frame(const std::string& name) { return take_named<Frame>(name); }
MeshBuilder* find_mesh_builder(const std::string& name) { return take_named<MeshBuilder>(name); }

}  // namespace host
