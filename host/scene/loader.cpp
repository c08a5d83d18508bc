// Turns the data objects of an object file into mesh builders, frames and animations: the
// meaning of each known template, every count and index checked against what the file holds.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>

#include "host/scene/geometry.h"
#include "host/scene/scene.h"
#include "host/scene/xfile.h"

namespace host {
namespace {

// One loader for the whole program. As a local static it is built on first use, so installing one
// during static initialisation works.
TextureLoader& texture_loader() {
  static TextureLoader loader;
  return loader;
}

// Reads the whole file in binary mode, without newline translation. The comma in the returns
// assigns the message and then yields false; the functions below report errors the same way.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = path + ": cannot open the file", false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return error = path + ": cannot read the file", false;
  return true;
}

// Names an object for messages: "Mesh 'hull'", or just "Mesh" when it has no name.
std::string describe(const xfile::DataObject& o) {
  return o.name.empty() ? o.type : o.type + " '" + o.name + "'";
}

// Reads a data object's numbers in order, refusing any count or index the data cannot back.
class Numbers {
 public:
  // Keeps references to the object and the error string, so both must outlive the reader.
  Numbers(const xfile::DataObject& o, std::string& error) : o_(o), error_(error) {}

  // A count of items of at least `per_item` numbers each that must still be in the data.
  bool count(std::size_t& n, std::size_t per_item, const char* what) {
    double v;
    if (!next(v, what)) return false;
    // The negated test catches NaN as well as negative numbers; the comparison with floor refuses
    // fractions.
    if (!(v >= 0) || v != std::floor(v)) return fail(std::string(what) + " is not a count");
    // Bounds the count before callers size their vectors by it: with 30 numbers left and 3 per
    // item, at most 10 items pass. Dividing what is left avoids the overflow of count times
    // per_item.
    if (v > static_cast<double>(left()) / static_cast<double>(std::max<std::size_t>(per_item, 1)))
      return fail(std::string(what) + " is larger than the data holds");
    n = static_cast<std::size_t>(v);
    return true;
  }
  // Reads an index in 0..limit-1. A limit of 0 refuses all of them, so a caller can subscript with
  // the result directly.
  bool index(std::size_t limit, std::size_t& out, const char* what) {
    double v;
    if (!next(v, what)) return false;
    if (!(v >= 0) || v != std::floor(v) || v >= static_cast<double>(limit))
      return fail(std::string(what) + " out of range");
    out = static_cast<std::size_t>(v);
    return true;
  }
  // Values the game's 32-bit floats can hold; anything else (NaN, infinity, out of range)
  // would reach the render and the game's arithmetic, so the file is refused.
  bool reals(float* out, std::size_t n, const char* what) {
    // Checked up front so the loop can read without testing each step. A bad number may still
    // leave the first part of `out` written.
    if (left() < n) return fail(std::string(what) + ": data ends early");
    for (std::size_t i = 0; i < n; ++i) {
      const double v = o_.numbers[pos_++];
      if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return fail(std::string(what) + ": not a usable number");
      out[i] = static_cast<float>(v);
    }
    return true;
  }
  bool value(double& v, const char* what) { return next(v, what); }
  std::size_t left() const { return o_.numbers.size() - pos_; }
  bool fail(const std::string& why) { return error_ = describe(o_) + ": " + why, false; }

 private:
  bool next(double& v, const char* what) {
    if (pos_ >= o_.numbers.size()) return fail(std::string(what) + ": data ends early");
    v = o_.numbers[pos_++];
    return true;
  }
  const xfile::DataObject& o_;
  std::string& error_;
  std::size_t pos_ = 0;
};

// Takes RGBA in 0..1 and packs it as ARGB. Values are clamped, and a non-finite one counts as 0:
// {1, 0.5, 0, 1} becomes 0xFFFF8000, since 127.5 rounds to 128.
std::uint32_t argb_from(const float rgba[4]) {
  auto byte = [](float c) {
    const float clamped = std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(std::lround(clamped * 255.0f));
  };
  return byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
}

const xfile::DataObject* first_mesh(const std::vector<std::unique_ptr<xfile::DataObject>>& objects);

// Searches depth first in file order, so a mesh nested in a frame is found too. Children that are
// references are passed over.
const xfile::DataObject* first_mesh_below(const xfile::DataObject& o) {
  if (o.type == "Mesh") return &o;
  for (const xfile::Child& c : o.children)
    if (c.object)
      if (const xfile::DataObject* m = first_mesh_below(*c.object)) return m;
  return nullptr;
}

const xfile::DataObject* first_mesh(const std::vector<std::unique_ptr<xfile::DataObject>>& objects) {
  for (const auto& o : objects)
    if (const xfile::DataObject* m = first_mesh_below(*o)) return m;
  return nullptr;
}

// Gathers the names referred to at any depth below o; load_animations uses them to tell which
// top-level meshes are placed by something else.
void collect_references(const xfile::DataObject& o, std::set<std::string>& out) {
  for (const xfile::Child& c : o.children) {
    if (c.object)
      collect_references(*c.object, out);
    else
      out.insert(c.reference);
  }
}

}  // namespace

void set_texture_loader(TextureLoader loader) { texture_loader() = std::move(loader); }

// One load of one file. It keeps a reference to what it shares between objects of the file
// (top-level meshes and materials, textures by file name) until it ends.
struct SceneBuilder {
  // The maps point into the document's objects and errors go to the caller's string, so both must
  // outlive the builder.
  SceneBuilder(const xfile::Document& doc, std::string& error) : error_(error) {
    for (const auto& o : doc.objects)
      if (!o->name.empty()) top_named_.emplace(o->name, o.get());  // the first of a name wins
  }
  // Gives back the builder's own references. What was put to use lives on through the references
  // taken by faces and frames.
  ~SceneBuilder() {
    for (auto& [o, m] : meshes_) m->release();
    for (auto& [o, m] : materials_) m->release();
    for (auto& [p, t] : textures_) t->release();
    release_and_clear(default_material_);
  }

  static bool load_mesh(MeshBuilder& mb, const xfile::Document& doc, std::string& error);
  static bool load_animations(AnimationSet& set, const xfile::Document& doc, Frame* parent, std::string& error);

  bool mesh_faces(const xfile::DataObject& mesh, std::vector<Face*>& faces);
  bool frame(const xfile::DataObject& o, Frame* parent, Frame*& out);
  bool animation(const xfile::DataObject& o, Animation*& out);
  MeshBuilder* shared_mesh(const xfile::DataObject& o);  // lent; built once per load
  // Finds top-level objects only; null when the name is unknown.
  const xfile::DataObject* named(const std::string& name) const {
    auto it = top_named_.find(name);
    return it == top_named_.end() ? nullptr : it->second;
  }

 private:
  // What a face takes from its material entry. The pointers are lent by the builder's maps, and
  // the defaults stand for opaque white without a texture.
  struct FaceMaterial {
    Material* material = nullptr;
    Texture* texture = nullptr;
    std::uint32_t color = 0xFFFFFFFFu;
  };
  bool material(const xfile::DataObject& o, FaceMaterial& out);
  bool material_list(const xfile::DataObject& o, std::size_t file_faces, std::vector<FaceMaterial>& slots,
                     std::vector<std::size_t>& per_face);
  bool texture(const std::string& path, Texture*& out);

  std::string& error_;
  std::map<std::string, const xfile::DataObject*> top_named_;
  std::map<const xfile::DataObject*, MeshBuilder*> meshes_;
  std::map<const xfile::DataObject*, Material*> materials_;
  std::map<const xfile::DataObject*, FaceMaterial> material_looks_;
  std::map<std::string, Texture*> textures_;
  // Holds no references. A multimap keeps frames of the same name in the order they were built, so
  // the first can be found.
  std::multimap<std::string, Frame*> frames_by_name_;
  Material* default_material_ = nullptr;
};

// Loads each file name once per load; materials naming the same picture share one texture. A
// failed attempt is not remembered.
bool SceneBuilder::texture(const std::string& path, Texture*& out) {
  if (auto it = textures_.find(path); it != textures_.end()) return out = it->second, true;
  const TextureLoader& loader = texture_loader();
  TextureImage image;
  if (!loader) return error_ = "texture '" + path + "': no picture loader is installed", false;
  if (!loader(path, image)) return error_ = "texture '" + path + "': the picture cannot be loaded", false;
  Texture* t = create_texture(std::move(image), path);
  if (t == nullptr) return error_ = "texture '" + path + "': the picture's size and pixels disagree", false;
  textures_.emplace(path, t);
  out = t;
  return true;
}

// faceColor RGBA, power, specular RGB, emissive RGB, then an optional TextureFilename.
bool SceneBuilder::material(const xfile::DataObject& o, FaceMaterial& out) {
  if (auto it = material_looks_.find(&o); it != material_looks_.end()) return out = it->second, true;
  Numbers n(o, error_);
  float v[11];
  if (!n.reals(v, 11, "material values")) return false;
  Material* m = new Material();
  // Registered before anything further can fail, so the destructor releases it on each path. A
  // separate map, filled at the end, marks a material as complete.
  materials_.emplace(&o, m);
  if (!o.name.empty()) m->set_name(o.name);
  m->power_ = v[4];
  m->specular_ = {v[5], v[6], v[7]};
  m->emissive_ = {v[8], v[9], v[10]};
  FaceMaterial look;
  look.material = m;
  look.color = argb_from(v);
  // The first inline texture name counts; the break skips later ones.
  for (const xfile::Child& c : o.children) {
    if (!c.object || c.object->type != "TextureFilename") continue;
    if (c.object->strings.empty()) return error_ = describe(o) + ": texture file name missing", false;
    if (!texture(c.object->strings[0], look.texture)) return false;
    break;
  }
  material_looks_.emplace(&o, look);
  out = look;
  return true;
}

// Fills `slots` with the materials and `per_face` with one slot number per face, including faces
// the file gives no index for.
bool SceneBuilder::material_list(const xfile::DataObject& o, std::size_t file_faces,
                                 std::vector<FaceMaterial>& slots, std::vector<std::size_t>& per_face) {
  Numbers n(o, error_);
  std::size_t count, indexed;
  double declared;
  // Read as a plain value because the materials are child objects: the numbers left say nothing
  // about how many there should be.
  if (!n.value(declared, "material count")) return false;
  if (!(declared >= 0) || declared != std::floor(declared)) return n.fail("material count is not a count");
  if (!n.count(indexed, 1, "face index count")) return false;
  if (indexed > file_faces) return n.fail("more face indices than the mesh has faces");
  // The cap keeps the conversion to an integer in range. No memory is sized from this count, as
  // slots grows with the children found.
  count = static_cast<std::size_t>(std::min(declared, 1e9));
  // Starts at 0, so a list without indices gives all faces the first material.
  per_face.resize(file_faces, 0);
  for (std::size_t i = 0; i < indexed; ++i)
    if (!n.index(count, per_face[i], "material index")) return false;
  // Faces past the end repeat the last index: 5 faces with indices 0, 2 become 0, 2, 2, 2, 2.
  for (std::size_t i = indexed; i < file_faces && indexed > 0; ++i) per_face[i] = per_face[indexed - 1];
  for (const xfile::Child& c : o.children) {
    // Materials beyond the declared count are ignored.
    if (slots.size() == count) break;
    // A material can be written in place or named; a name must belong to a top-level object.
    const xfile::DataObject* m = c.object ? c.object.get() : named(c.reference);
    if (!c.object && m == nullptr) return n.fail("refers to a missing material '" + c.reference + "'");
    if (m->type != "Material") continue;
    FaceMaterial look;
    if (!material(*m, look)) return false;
    slots.push_back(look);
  }
  if (slots.size() < count) return n.fail("fewer materials than it declares");
  // With no materials the zeros above would index an empty `slots`. An empty `per_face` tells
  // mesh_faces to use the default material instead.
  if (count == 0 && file_faces > 0) per_face.clear();
  return true;
}

// Reads vertices and polygons, then the child objects, and builds triangles last. Faces are
// created after the last check that can fail, so a refused mesh adds none. The caller owns those
// it gets.
bool SceneBuilder::mesh_faces(const xfile::DataObject& mesh, std::vector<Face*>& faces) {
  namespace g = geometry;
  Numbers n(mesh, error_);
  std::size_t vertex_count, face_count;
  if (!n.count(vertex_count, 3, "vertex count")) return false;
  std::vector<Vector> vertices(vertex_count);
  // Passing &v.x for three numbers depends on x, y and z lying next to each other as floats.
  for (Vector& v : vertices)
    if (!n.reals(&v.x, 3, "vertices")) return false;
  if (!n.count(face_count, 1, "face count")) return false;
  std::vector<std::vector<std::size_t>> polygons(face_count);
  for (auto& polygon : polygons) {
    std::size_t k;
    if (!n.count(k, 1, "face vertex count")) return false;
    if (k < 3) return n.fail("a face with fewer than three vertices");
    polygon.resize(k);
    for (std::size_t& index : polygon)
      if (!n.index(vertex_count, index, "vertex index")) return false;
  }

  // Gathered first and used after the loop, so the child objects may come in any order.
  std::vector<Vector> normals;
  std::vector<std::vector<std::size_t>> normal_polygons;
  std::vector<TextureCoordinate> uvs;
  std::vector<FaceMaterial> slots;
  std::vector<std::size_t> material_of;
  for (const xfile::Child& c : mesh.children) {
    if (!c.object) continue;
    const xfile::DataObject& o = *c.object;
    Numbers m(o, error_);
    if (o.type == "MeshNormals") {
      std::size_t count, faces_listed;
      if (!m.count(count, 3, "normal count")) return false;
      normals.resize(count);
      for (Vector& v : normals)
        if (!m.reals(&v.x, 3, "normals")) return false;
      if (!m.count(faces_listed, 1, "normal face count")) return false;
      // Both counts must match the mesh, because the triangles below look up a normal by the same
      // face and corner number as the position.
      if (faces_listed != face_count) return m.fail("face count differs from the mesh's");
      normal_polygons.resize(face_count);
      for (std::size_t f = 0; f < face_count; ++f) {
        std::size_t k;
        if (!m.count(k, 1, "normal face vertex count")) return false;
        if (k != polygons[f].size()) return m.fail("a face's vertex count differs from the mesh's");
        normal_polygons[f].resize(k);
        for (std::size_t& index : normal_polygons[f])
          if (!m.index(count, index, "normal index")) return false;
      }
    } else if (o.type == "MeshTextureCoords") {
      std::size_t count;
      if (!m.count(count, 2, "texture coordinate count")) return false;
      // Texture coordinates are looked up by vertex index, so there must be one per vertex.
      if (count != vertex_count) return m.fail("count differs from the mesh's vertex count");
      uvs.resize(count);
      for (TextureCoordinate& uv : uvs)
        if (!m.reals(&uv.u, 2, "texture coordinates")) return false;
    } else if (o.type == "MeshMaterialList") {
      if (!material_list(o, face_count, slots, material_of)) return false;
    } else if (o.type == "MeshVertexColors") {
      // Vertex colours are checked and not kept, but a bad index or number still refuses the file.
      // Each entry is one index and four components, hence 5 numbers.
      std::size_t count, index;
      float rgba[4];
      if (!m.count(count, 5, "vertex colour count")) return false;
      for (std::size_t i = 0; i < count; ++i)
        if (!m.index(vertex_count, index, "vertex colour index") || !m.reals(rgba, 4, "vertex colours"))
          return false;
    } else if (o.type == "MeshFaceWraps") {
      std::size_t count;
      if (!m.count(count, 2, "face wrap count")) return false;
    } else if (o.type == "VertexDuplicationIndices") {
      std::size_t count, original, index;
      if (!m.count(count, 1, "index count")) return false;
      double declared;
      // The original count sits between the index count and the indices, so the room for the
      // indices is checked again after reading it.
      if (!m.value(declared, "original vertex count")) return false;
      if (!(declared >= 0) || declared != std::floor(declared)) return m.fail("original vertex count is not a count");
      original = static_cast<std::size_t>(std::min(declared, 1e9));
      if (m.left() < count) return m.fail("index count is larger than the data holds");
      for (std::size_t i = 0; i < count; ++i)
        if (!m.index(original, index, "original vertex index")) return false;
    }
  }

  FaceMaterial plain;
  // No material list, or a list without materials: the faces share one default material, created
  // once per load.
  if (material_of.empty()) {
    if (default_material_ == nullptr) default_material_ = new Material();
    plain.material = default_material_;
  }
  for (std::size_t f = 0; f < face_count; ++f) {
    const std::vector<std::size_t>& p = polygons[f];
    const FaceMaterial& look = material_of.empty() ? plain : slots[material_of[f]];
    // Splits a polygon into a fan around its first corner: five corners give (0,1,2), (0,2,3) and
    // (0,3,4). This fills convex polygons.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
      const std::size_t corner[3] = {0, i, i + 1};
      Face* face = new Face();
      faces.push_back(face);
      for (int k = 0; k < 3; ++k) {
        face->position_[k] = vertices[p[corner[k]]];
        if (!uvs.empty()) face->uv_[k] = uvs[p[corner[k]]];
      }
      const Vector cr = g::cross(g::sub(face->position_[1], face->position_[0]),
                                 g::sub(face->position_[2], face->position_[0]));
      const float len = g::length(cr);
      // A triangle without area has no direction; it gets Vector{} instead of a division by zero
      // and stays in the list.
      face->face_normal_ = len > 0.0f && std::isfinite(len) ? g::scale(cr, 1.0f / len) : Vector{};
      // Without a normals object the three corners share the face normal, which gives flat
      // shading.
      for (int k = 0; k < 3; ++k)
        face->normal_[k] = normal_polygons.empty() ? face->face_normal_ : normals[normal_polygons[f][corner[k]]];
      face->material_ = look.material;
      // A reference for the face, because the builder drops its own when the load ends.
      face->material_->add_ref();
      face->set_texture(look.texture);
      face->color_ = look.color;
    }
  }
  return true;
}

// Returns null with the error set when the mesh is refused. The map holds the reference, so
// callers that keep the mesh must take their own.
MeshBuilder* SceneBuilder::shared_mesh(const xfile::DataObject& o) {
  if (auto it = meshes_.find(&o); it != meshes_.end()) return it->second;
  std::vector<Face*> faces;
  if (!mesh_faces(o, faces)) {
    for (Face* f : faces) f->release();
    return nullptr;
  }
  MeshBuilder* mb = create_mesh_builder();
  if (!o.name.empty()) mb->set_name(o.name);
  mb->replace_faces(std::move(faces));
  meshes_.emplace(&o, mb);
  return mb;
}

// A frame with its matrix, meshes and child frames in file order, under parent. `out` is the
// caller's reference.
bool SceneBuilder::frame(const xfile::DataObject& o, Frame* parent, Frame*& out) {
  Frame* f = create_frame(parent);
  // Set before anything can fail, so the caller has a frame to release and detach even when this
  // returns false.
  out = f;
  if (!o.name.empty()) {
    f->set_name(o.name);
    // Entered before the children, so a frame precedes a nested one with the same name.
    frames_by_name_.emplace(o.name, f);
  }
  for (const xfile::Child& c : o.children) {
    if (!c.object) {
      const xfile::DataObject* target = named(c.reference);
      if (target == nullptr) return error_ = describe(o) + ": refers to a missing object '" + c.reference + "'", false;
      // A reference to something other than a mesh is passed over, though its name must exist.
      if (target->type != "Mesh") continue;
      MeshBuilder* mb = shared_mesh(*target);
      if (mb == nullptr) return false;
      f->add_visual(mb);
      continue;
    }
    const xfile::DataObject& child = *c.object;
    if (child.type == "FrameTransformMatrix") {
      Numbers n(child, error_);
      Matrix m;
      // Sixteen numbers fill the matrix row by row. reals lets no NaN or infinity through, so
      // add_transform has no reason to refuse the result.
      if (!n.reals(&m.m[0][0], 16, "matrix")) return false;
      f->add_transform(COMBINE_REPLACE, m);
    } else if (child.type == "Mesh") {
      MeshBuilder* mb = shared_mesh(child);
      if (mb == nullptr) return false;
      f->add_visual(mb);
    } else if (child.type == "Frame") {
      Frame* sub = nullptr;
      const bool ok = frame(child, f, sub);
      // Drops this function's reference; the parent frame holds its own, so the child stays in the
      // tree, also when its loading failed.
      sub->release();
      if (!ok) return false;
    }
  }
  return true;
}

bool SceneBuilder::animation(const xfile::DataObject& o, Animation*& out) {
  Animation* a = new Animation();
  // As with frames, the caller gets the object at once and releases it on failure.
  out = a;
  for (const xfile::Child& c : o.children) {
    if (!c.object) {
      // Searches the frames built in this load, so these must exist before animations are read. A
      // later reference must also resolve, but the first one stays the animated frame.
      auto it = frames_by_name_.lower_bound(c.reference);  // the first of that name
      if (it == frames_by_name_.end() || it->first != c.reference)
        return error_ = describe(o) + ": refers to a missing frame '" + c.reference + "'", false;
      if (a->frame_ == nullptr) {
        a->frame_ = it->second;
        a->frame_->add_ref();
      }
      continue;
    }
    const xfile::DataObject& child = *c.object;
    Numbers n(child, error_);
    if (child.type == "AnimationOptions") {
      double open;
      if (!n.value(open, "open or closed")) return false;
      a->closed_ = open == 0;
    } else if (child.type == "AnimationKey") {
      double type;
      std::size_t keys;
      if (!n.value(type, "key type")) return false;
      // Numbers per key by key type: rotation 4, scale and position 3, and types 3 and 4 a whole
      // matrix of 16.
      static constexpr std::size_t VALUES[] = {4, 3, 3, 16, 16};
      if (!(type >= 0 && type <= 4) || type != std::floor(type)) return n.fail("unknown key type");
      const std::size_t values = VALUES[static_cast<int>(type)];
      // Each key also carries a time and a value count, so 5 rotation keys need 5·6 = 30 numbers.
      if (!n.count(keys, 2 + values, "key count")) return false;
      for (std::size_t k = 0; k < keys; ++k) {
        float t = 0;
        std::size_t count;
        float v[16];
        if (!n.reals(&t, 1, "key time") || !n.count(count, 1, "key value count")) return false;
        if (count != values) return n.fail("a key has the wrong number of values");
        if (!n.reals(v, values, "key values")) return false;
        switch (static_cast<int>(type)) {
          // The quaternion is stored in the order w, x, y, z, so the first number is w.
          case 0: a->rotation_.push_back({t, {v[0], v[1], v[2], v[3]}}); break;
          case 1: a->scale_.push_back({t, {v[0], v[1], v[2]}}); break;
          case 2: a->position_.push_back({t, {v[0], v[1], v[2]}}); break;
          default: {
            MatrixKey key{t, {}};
            std::copy(v, v + 16, &key.value.m[0][0]);
            a->matrix_.push_back(key);
          }
        }
      }
    }
  }
  if (a->frame_ == nullptr) return error_ = describe(o) + ": names no frame", false;
  auto by_time = [](const auto& x, const auto& y) { return x.time < y.time; };
  // sample() and widen() need keys in time order, which the file may not give. The stable sort
  // keeps keys of equal time in file order, and with it which of them ends a step.
  std::stable_sort(a->rotation_.begin(), a->rotation_.end(), by_time);
  std::stable_sort(a->scale_.begin(), a->scale_.end(), by_time);
  std::stable_sort(a->position_.begin(), a->position_.end(), by_time);
  std::stable_sort(a->matrix_.begin(), a->matrix_.end(), by_time);
  return true;
}

namespace {

bool parse_bytes(const void* data, std::size_t size, xfile::Document& doc, std::string& error) {
  return xfile::parse(static_cast<const std::uint8_t*>(data), size, doc, error);
}

}  // namespace

// Takes the first mesh in the file. `mb` is changed only after the mesh has been read in full, so
// a failed load leaves its faces and name as they were.
bool SceneBuilder::load_mesh(MeshBuilder& mb, const xfile::Document& doc, std::string& error) {
  const xfile::DataObject* mesh = first_mesh(doc.objects);
  if (mesh == nullptr) return error = "no mesh in the file", false;
  SceneBuilder builder(doc, error);
  std::vector<Face*> faces;
  if (!builder.mesh_faces(*mesh, faces)) {
    for (Face* f : faces) f->release();
    return false;
  }
  mb.replace_faces(std::move(faces));
  if (!mesh->name.empty()) mb.set_name(mesh->name);
  return true;
}

// Frames and unreferenced top-level meshes go under parent first, then the animations bind to
// the frames of this load by name.
bool SceneBuilder::load_animations(AnimationSet& set, const xfile::Document& doc, Frame* parent,
                                   std::string& error) {
  if (parent == nullptr) return error = "no parent frame", false;
  SceneBuilder builder(doc, error);
  // A mesh that something refers to is placed by that reference; adding it under the parent as
  // well would show it twice.
  std::set<std::string> referenced;
  for (const auto& o : doc.objects) collect_references(*o, referenced);
  std::vector<Frame*> top;
  std::vector<Visual*> top_visuals;
  std::vector<Animation*> animations;
  bool ok = true;
  for (const auto& o : doc.objects) {
    if (o->type == "Frame") {
      Frame* f = nullptr;
      ok = builder.frame(*o, parent, f);
      // Recorded even after a failure, because the half-built frame already hangs under parent and
      // must be taken off again.
      top.push_back(f);
    } else if (o->type == "Mesh" && (o->name.empty() || !referenced.count(o->name))) {
      MeshBuilder* mb = builder.shared_mesh(*o);
      ok = mb != nullptr && parent->add_visual(mb);
      if (ok) top_visuals.push_back(mb);
    }
    if (!ok) break;
  }
  // The animation is listed even when it could not be finished, so the undo below releases it.
  auto add_animation = [&](const xfile::DataObject& o) {
    Animation* a = nullptr;
    const bool built = builder.animation(o, a);
    animations.push_back(a);
    return built;
  };
  // A second pass, once the frames exist: an animation may stand before its frame in the file.
  for (const auto& o : doc.objects) {
    if (!ok) break;
    if (o->type == "Animation") ok = add_animation(*o);
    if (o->type != "AnimationSet") continue;
    for (const xfile::Child& c : o->children)
      if (ok && c.object && c.object->type == "Animation") ok = add_animation(*c.object);
  }
  // Undoes the load: animations let go of their frames, then the visuals and frames added here
  // leave the parent. Each frame loses two references, the parent's through delete_child and the
  // one held in `top`. The set has not been touched yet.
  if (!ok) {
    for (Animation* a : animations) a->release();
    for (Visual* v : top_visuals) parent->delete_visual(v);
    for (Frame* f : top) {
      parent->delete_child(f);
      f->release();
    }
    return false;
  }
  // The parent keeps the frames alive from here on. The animations' references pass to the set,
  // whose destructor releases them.
  for (Frame* f : top) f->release();
  set.animations_.insert(set.animations_.end(), animations.begin(), animations.end());
  return true;
}

bool MeshBuilder::load(const std::string& path, std::string* error) {
  std::string why;
  std::vector<std::uint8_t> bytes;
  xfile::Document doc;
  const bool ok = read_file(path, bytes, why) && parse_bytes(bytes.data(), bytes.size(), doc, why) &&
                  SceneBuilder::load_mesh(*this, doc, why);
  // rfind with position 0 tests whether the message begins with the path. Those of read_file do,
  // so the path is not put in front twice; the caller may pass null to skip the message.
  if (!ok && error != nullptr) *error = why.rfind(path, 0) == 0 ? why : path + ": " + why;
  return ok;
}

// As load, but there is no path to put before the message.
bool MeshBuilder::load_memory(const void* data, std::size_t size, std::string* error) {
  std::string why;
  xfile::Document doc;
  const bool ok = parse_bytes(data, size, doc, why) && SceneBuilder::load_mesh(*this, doc, why);
  if (!ok && error != nullptr) *error = why;
  return ok;
}

// Adds to the animations the set already holds. A null parent is refused after the file has been
// read and parsed, so a file error is reported first.
bool AnimationSet::load(const std::string& path, Frame* parent, std::string* error) {
  std::string why;
  std::vector<std::uint8_t> bytes;
  xfile::Document doc;
  const bool ok = read_file(path, bytes, why) && parse_bytes(bytes.data(), bytes.size(), doc, why) &&
                  SceneBuilder::load_animations(*this, doc, parent, why);
  if (!ok && error != nullptr) *error = why.rfind(path, 0) == 0 ? why : path + ": " + why;
  return ok;
}

// The bytes are read during the call; frames and meshes go under parent and the animations join
// the set, or neither changes on failure.
bool AnimationSet::load_memory(const void* data, std::size_t size, Frame* parent, std::string* error) {
  std::string why;
  xfile::Document doc;
  const bool ok = parse_bytes(data, size, doc, why) && SceneBuilder::load_animations(*this, doc, parent, why);
  if (!ok && error != nullptr) *error = why;
  return ok;
}

}  // namespace host
