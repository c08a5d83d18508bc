// Feeds arbitrary bytes to the object-file reader, both as a mesh and as an animation set,
// and poses whatever loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loader_set = [] {
    host::set_texture_loader([](const std::string& path, host::TextureImage& out) {
      if (path.empty() || path[0] == 'x') return false;  // some pictures are missing
      out.width = out.height = 1;
      out.pixels = {0};
      return true;
    });
    return true;
  }();
  (void)loader_set;

  host::MeshBuilder* mesh = host::create_mesh_builder();
  std::string error;
  mesh->load_memory(data, size, &error);
  mesh->release();

  host::Frame* parent = host::create_frame(nullptr);
  host::AnimationSet* set = host::create_animation_set();
  if (set->load_memory(data, size, parent, &error)) {
    for (float t : {-1.0f, 0.0f, 0.5f, 7.0f, 1e9f}) set->set_time(t);
    host::Vector v;
    for (host::Frame* f : parent->children()) f->get_position(nullptr, v);
  }
  set->release();
  parent->release();
  return 0;
}
