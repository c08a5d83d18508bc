// The content of one object file: meshes with per-face materials, a frame tree and an
// animation set, as the game's object files hold them. `write_object_file` turns it into the
// text form of the DirectX file format.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/make_data/vec.h"

namespace make_data {

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
};

// The game lights nothing, so what shows is the emissive colour (times the texture), with the
// face colour's alpha as the face's opacity.
struct Material {
  Rgba face;
  Rgba emissive;  // alpha unused
  std::string texture;  // file name, "" for none
};

bool operator<(const Material& a, const Material& b);

struct Vertex {
  Vec3 position;
  Vec3 normal;
  double u = 0, v = 0;
};

struct Triangle {
  int a, b, c;  // vertex indices, clockwise seen from the front
  int material;
};

struct Mesh {
  std::string name;  // "" for an unnamed mesh
  std::vector<Vertex> vertices;
  std::vector<Triangle> triangles;
  std::vector<Material> materials;

  int material_index(const Material& m);  // adds the material when it is new
  int vertex_index(const Vertex& v);      // shares a vertex that is the same in every value
  bool empty() const { return triangles.empty(); }

 private:
  std::map<Material, int> material_ids_;
  std::map<std::vector<double>, int> vertex_ids_;
};

struct Frame {
  std::string name;
  Pose rest;  // the frame's transform in the file
  std::vector<Mesh> meshes;
  std::vector<std::unique_ptr<Frame>> children;

  Frame& add_child(std::string child_name, Pose child_rest = {});
};

// The keys of one frame: its pose at each key time, every key giving scale, rotation and position.
// Key times are whole numbers, as the file format stores them.
struct FrameTrack {
  std::string frame;
  std::vector<int> times;
  std::vector<Pose> poses;
};

struct AnimationSet {
  std::string name;
  bool open = true;  // holds the end keys outside the range instead of wrapping
  std::vector<FrameTrack> tracks;
};

struct ObjectFile {
  std::vector<Mesh> meshes;  // top-level meshes (files loaded straight into a mesh)
  std::vector<std::unique_ptr<Frame>> frames;
  std::vector<AnimationSet> animations;
};

std::string write_object_file(const ObjectFile& file);

}  // namespace make_data
