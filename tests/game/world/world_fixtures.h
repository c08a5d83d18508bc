// Small in-memory collision meshes for the world tests: floors, walls and ceilings as
// axis-aligned quads, built as object-file text and sorted into face sets by the game's own
// registration.
#pragma once

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "game/maps.h"
#include "host/scene/scene.h"
#include "platform/scene_frames.h"

namespace world_test {

struct Triangle {
  host::Vector a, b, c;
};
using Triangles = std::vector<Triangle>;

// A floor (normal +y) over x0..x1, z0..z1 at height y.
inline Triangles floor_quad(float x0, float z0, float x1, float z1, float y) {
  return {{{x0, y, z0}, {x0, y, z1}, {x1, y, z1}}, {{x0, y, z0}, {x1, y, z1}, {x1, y, z0}}};
}

// The same quad facing down.
inline Triangles ceiling_quad(float x0, float z0, float x1, float z1, float y) {
  return {{{x0, y, z0}, {x1, y, z1}, {x0, y, z1}}, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}}};
}

// An upright wall from (x0, z0) to (x1, z1) between heights y0 and y1; its normal is
// (z1 - z0, 0, x0 - x1) made unit: a wall drawn along +x faces -z.
inline Triangles wall_quad(float x0, float z0, float x1, float z1, float y0 = -10, float y1 = 10) {
  return {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z1}}, {{x0, y0, z0}, {x1, y1, z1}, {x1, y0, z1}}};
}

inline Triangles operator+(Triangles a, const Triangles& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string mesh_text(const Triangles& triangles) {
  std::ostringstream s;
  s << std::setprecision(9);
  s << "xof 0302txt 0032\nMesh Collision {\n " << triangles.size() * 3 << ";\n";
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const host::Vector v[3] = {triangles[i].a, triangles[i].b, triangles[i].c};
    for (int k = 0; k < 3; ++k)
      s << " " << v[k].x << ";" << v[k].y << ";" << v[k].z << ";" << (i + 1 == triangles.size() && k == 2 ? ";" : ",")
        << "\n";
  }
  s << " " << triangles.size() << ";\n";
  for (std::size_t i = 0; i < triangles.size(); ++i)
    s << " 3;" << i * 3 << "," << i * 3 + 1 << "," << i * 3 + 2 << ";" << (i + 1 == triangles.size() ? ";" : ",")
      << "\n";
  s << "}\n";
  return s.str();
}

inline host::MeshBuilder* make_mesh(const Triangles& triangles) {
  host::MeshBuilder* mesh = host::create_mesh_builder();
  const std::string text = mesh_text(triangles);
  std::string error;
  EXPECT_TRUE(mesh->load_memory(text.data(), text.size(), &error)) << error << "\n" << text;
  return mesh;
}

// The faces of `triangles` in `set`, sorted as the game sorts a room's collision mesh.
inline void fill_face_set(FaceSet& set, const Triangles& triangles, std::int32_t selector = COLLISION_WALK_MESH) {
  host::MeshBuilder*& mesh = selector == COLLISION_WALK_MESH ? g_walk_mesh : g_camera_mesh;
  host::release_and_clear(mesh);
  mesh = make_mesh(triangles);
  ASSERT_TRUE(register_collision_faces(&set, selector));
}

inline void empty_face_set(FaceSet& set) {
  free_face_set(&set);
  set.floor_count = set.wall_count = set.ceiling_count = 0;
}

}  // namespace world_test
