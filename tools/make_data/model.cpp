/*
 * Serialises meshes, frame trees and animation keys as indented text, and numbers the materials
 * and vertices of a mesh while it is being built. One Writer gathers the whole output: top-level
 * meshes first, then each frame with its meshes and children by recursion, then the animation
 * sets, which refer to frames by name. Mesh pairs each list with a map from value to index, so
 * equal entries share one number and the triangles can store plain indices.
 */
#include "tools/make_data/model.h"

#include <cstdio>
#include <tuple>

namespace make_data {

namespace {

// Ties references instead of copying, so the key must not outlive its material. The emissive alpha
// is left out: materials differing only there count as equal and share an index, and the text
// never carries that value.
auto key_of(const Material& m) {
  return std::tie(m.face.r, m.face.g, m.face.b, m.face.a, m.emissive.r, m.emissive.g, m.emissive.b, m.texture);
}

// Six decimals with the trailing zeros cut (one kept), and never "-0.0", so the same model
// always gives the same bytes.
std::string number(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", v);
  // 1.500000 becomes 1.5 and 2.000000 becomes 2.0, as the loop stops at the digit after the point.
  std::string s = text;
  while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  // Must follow the trimming: -0.0000001 prints as -0.000000 and only then shrinks to the text
  // tested here.
  if (s == "-0.0") s = "0.0";
  return s;
}

class Writer {
 public:
  std::string text;

  void line(int depth, const std::string& s) {
    text.append(static_cast<std::size_t>(depth) * 1, ' ');
    text += s;
    text += '\n';
  }

  // "a;b;c;" then the separator: "," between elements, ";" after the last.
  static std::string vector3(Vec3 v) { return number(v.x) + ";" + number(v.y) + ";" + number(v.z) + ";"; }
  static const char* separator(std::size_t i, std::size_t n) { return i + 1 < n ? "," : ";"; }

  void material(int d, const Material& m) {
    line(d, "Material {");
    line(d + 1, number(m.face.r) + ";" + number(m.face.g) + ";" + number(m.face.b) + ";" + number(m.face.a) + ";;");
    // The format fixes the order by position: face colour, specular power, specular colour,
    // emissive colour. The two zero entries therefore have to stay even though they add nothing.
    line(d + 1, "0.0;");
    line(d + 1, "0.0;0.0;0.0;;");
    line(d + 1, number(m.emissive.r) + ";" + number(m.emissive.g) + ";" + number(m.emissive.b) + ";;");
    if (!m.texture.empty()) line(d + 1, "TextureFilename { \"" + m.texture + "\"; }");
    line(d, "}");
  }

  void mesh(int d, const Mesh& m) {
    const std::size_t nv = m.vertices.size(), nt = m.triangles.size();
    line(d, m.name.empty() ? "Mesh {" : "Mesh " + m.name + " {");
    line(d + 1, std::to_string(nv) + ";");
    for (std::size_t i = 0; i < nv; ++i) line(d + 1, vector3(m.vertices[i].position) + separator(i, nv));
    line(d + 1, std::to_string(nt) + ";");
    for (std::size_t i = 0; i < nt; ++i) line(d + 1, face(m.triangles[i]) + separator(i, nt));

    // Normals have their own face list in the format. Each vertex carries its own normal here, so
    // the same indices serve both lists and the faces are simply repeated.
    line(d + 1, "MeshNormals {");
    line(d + 2, std::to_string(nv) + ";");
    for (std::size_t i = 0; i < nv; ++i) line(d + 2, vector3(m.vertices[i].normal) + separator(i, nv));
    line(d + 2, std::to_string(nt) + ";");
    for (std::size_t i = 0; i < nt; ++i) line(d + 2, face(m.triangles[i]) + separator(i, nt));
    line(d + 1, "}");

    line(d + 1, "MeshTextureCoords {");
    line(d + 2, std::to_string(nv) + ";");
    for (std::size_t i = 0; i < nv; ++i)
      line(d + 2, number(m.vertices[i].u) + ";" + number(m.vertices[i].v) + ";" + separator(i, nv));
    line(d + 1, "}");

    line(d + 1, "MeshMaterialList {");
    line(d + 2, std::to_string(m.materials.size()) + ";");
    line(d + 2, std::to_string(nt) + ";");
    // One material index per triangle, in the order of the faces above. The indices count the
    // materials in the order the next loop writes them, so neither list may be reordered alone.
    for (std::size_t i = 0; i < nt; ++i) line(d + 2, std::to_string(m.triangles[i].material) + separator(i, nt));
    for (const Material& mat : m.materials) material(d + 2, mat);
    line(d + 1, "}");
    line(d, "}");
  }

  void frame(int d, const Frame& f) {
    line(d, "Frame " + f.name + " {");
    line(d + 1, "FrameTransformMatrix {");
    const Mat3 r = matrix_of(f.rest.rotation);
    // Each rotation row is multiplied by its own axis scale, so scaling acts before rotation for
    // row vectors. The position fills the fourth row. With no rotation and a scale of 2, the first
    // row is 2, 0, 0, 0.
    const Vec3 rows[3] = {r.x * f.rest.scale.x, r.y * f.rest.scale.y, r.z * f.rest.scale.z};
    std::string values;
    for (const Vec3& row : rows) values += number(row.x) + "," + number(row.y) + "," + number(row.z) + ",0.0,";
    const Vec3& t = f.rest.position;
    line(d + 2, values + number(t.x) + "," + number(t.y) + "," + number(t.z) + ",1.0;;");
    line(d + 1, "}");
    for (const Mesh& m : f.meshes) mesh(d + 1, m);
    // Children are written inside the parent's braces, which makes their transforms relative to
    // the parent.
    for (const auto& child : f.children) frame(d + 1, *child);
    line(d, "}");
  }

  void animation_set(int d, const AnimationSet& set) {
    line(d, "AnimationSet " + set.name + " {");
    for (const FrameTrack& track : set.tracks) {
      line(d + 1, "Animation {");
      // The track finds its frame by this name, so it must match a frame's name exactly.
      line(d + 2, "{" + track.frame + "}");
      line(d + 2, "AnimationOptions { " + std::string(set.open ? "1" : "0") + "; 1; }");
      key_list(d + 2, track, 0);
      key_list(d + 2, track, 1);
      key_list(d + 2, track, 2);
      line(d + 1, "}");
    }
    line(d, "}");
  }

 private:
  static std::string face(const Triangle& t) {
    return "3;" + std::to_string(t.a) + "," + std::to_string(t.b) + "," + std::to_string(t.c) + ";";
  }

  // Key type 0 rotation (w, x, y, z), 1 scale, 2 position.
  void key_list(int d, const FrameTrack& track, int type) {
    // The count comes from the times alone, so the track needs at least as many poses.
    const std::size_t n = track.times.size();
    line(d, "AnimationKey {");
    line(d + 1, std::to_string(type) + ";");
    line(d + 1, std::to_string(n) + ";");
    for (std::size_t i = 0; i < n; ++i) {
      const Pose& p = track.poses[i];
      std::string values;
      if (type == 0) {
        values = "4;" + number(p.rotation.w) + "," + number(p.rotation.x) + "," + number(p.rotation.y) + "," +
                 number(p.rotation.z);
      } else {
        const Vec3 v = type == 1 ? p.scale : p.position;
        values = "3;" + number(v.x) + "," + number(v.y) + "," + number(v.z);
      }
      // A scale key at time 0 with another key after it reads "0;3;1.0,1.0,1.0;;,", and the last
      // key ends in ";" instead of the comma.
      line(d + 1, std::to_string(track.times[i]) + ";" + values + ";;" + separator(i, n));
    }
    line(d, "}");
  }
};

}  // namespace

bool operator<(const Material& a, const Material& b) { return key_of(a) < key_of(b); }

// The size before the append is the index a new material will get, and emplace leaves a known one
// untouched. Adding to the public list directly would put the map and the list out of step.
int Mesh::material_index(const Material& m) {
  const auto [it, added] = material_ids_.emplace(m, static_cast<int>(materials.size()));
  if (added) materials.push_back(m);
  return it->second;
}

// Compares all eight numbers exactly. Corners at one position with different normals or texture
// coordinates stay separate, which keeps hard edges and texture seams intact.
int Mesh::vertex_index(const Vertex& v) {
  const std::vector<double> key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                                v.normal.z,   v.u,          v.v};
  const auto [it, added] = vertex_ids_.emplace(key, static_cast<int>(vertices.size()));
  if (added) vertices.push_back(v);
  return it->second;
}

// Each child has its own heap allocation, so the returned reference stays valid when more children
// are added and the vector grows.
Frame& Frame::add_child(std::string child_name, Pose child_rest) {
  children.push_back(std::make_unique<Frame>());
  Frame& f = *children.back();
  f.name = std::move(child_name);
  f.rest = child_rest;
  return f;
}

std::string write_object_file(const ObjectFile& file) {
  Writer w;
  // This 16-character signature must open the file: format version 0302, text form, 32-bit floats.
  w.line(0, "xof 0302txt 0032");
  w.line(0, "");
  for (const Mesh& m : file.meshes) w.mesh(0, m);
  for (const auto& f : file.frames) w.frame(0, *f);
  for (const AnimationSet& a : file.animations) w.animation_set(0, a);
  return w.text;
}

}  // namespace make_data
