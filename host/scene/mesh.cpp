// Faces and mesh builders.
#include <utility>

#include "host/scene/scene.h"

namespace host {

// Keeps the references that faces hold on their material and texture and that mesh builders hold
// on their faces.
Face::~Face() {
  release_and_clear(material_);
  release_and_clear(texture_);
}

bool Face::get_vertex(int i, Vector& position, Vector& normal) const {
  if (i < 0 || i > 2) return false;
  position = position_[i];
  normal = normal_[i];
  return true;
}

void Face::set_texture(Texture* texture) {
  // The new reference is taken before the old one is dropped, so setting the current texture again
  // cannot destroy it midway.
  if (texture != nullptr) texture->add_ref();
  release_and_clear(texture_);
  texture_ = texture;
}

MeshBuilder* create_mesh_builder() { return new MeshBuilder(); }

MeshBuilder::~MeshBuilder() { replace_faces({}); }

// Takes over the caller's references without adding any; the destructor passes an empty list to
// drop them.
void MeshBuilder::replace_faces(std::vector<Face*> faces) {
  for (Face* f : faces_) f->release();
  faces_ = std::move(faces);
}

Face* MeshBuilder::get_face(int i) const {
  return i >= 0 && i < get_face_count() ? faces_[static_cast<std::size_t>(i)] : nullptr;
}

FaceArray* MeshBuilder::get_faces() const { return FaceArray::create(faces_); }

void MeshBuilder::set_color(std::uint32_t argb) {
  for (Face* f : faces_) f->set_color(argb);
}

}  // namespace host
