// The object-file reader: every form of one file loads to the same scene; the number forms and
// separators the original loader took; malformed files fail with a message and never overrun.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "host/scene/scene.h"
#include "host/scene/xfile.h"
#include "tests/host/scene/fixtures.h"
#include "tests/host/scene/xfile_writer.h"

namespace {

using scene_test::compress;
using scene_test::to_binary;

// A 2×2 picture for every texture path that starts with "pic/".
class PictureLoader : public testing::Test {
 protected:
  // The loader captures this fixture, so it must not stay installed after the test; TearDown
  // replaces it with an empty function. Each request is recorded before the path is checked, so
  // refused pictures are listed too.
  void SetUp() override {
    host::set_texture_loader([this](const std::string& path, host::TextureImage& out) {
      requested.push_back(path);
      // A search that may only match at position 0 is a prefix test. Returning false makes the
      // load that asked for the picture fail.
      if (path.rfind("pic/", 0) != 0) return false;
      out.width = out.height = 2;
      out.pixels = {1, 2, 3, 4};
      return true;
    });
  }
  void TearDown() override { host::set_texture_loader({}); }
  std::vector<std::string> requested;
};

// Hexadecimal notation writes a float exactly, so two descriptions are equal only if the values
// are. Decimal output with few digits could hide a small difference between two forms of a file,
// and this form also tells -0 from 0.
std::string hex(float f) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(f));
  return buffer;
}

void describe(std::ostream& out, const host::Vector& v) { out << hex(v.x) << ',' << hex(v.y) << ',' << hex(v.z) << ' '; }

// Writes every face in stored order, corner by corner, so a change of face order or winding shows
// up as well. Textures are compared by file name, because each load creates its own texture
// objects and their addresses always differ.
void describe(std::ostream& out, const host::MeshBuilder& mesh) {
  out << "mesh " << mesh.name() << '\n';
  for (const host::Face* f : mesh.faces()) {
    for (int k = 0; k < 3; ++k) {
      describe(out, f->positions()[k]);
      describe(out, f->vertex_normals()[k]);
      out << hex(f->texture_coordinates()[k].u) << ',' << hex(f->texture_coordinates()[k].v) << ' ';
    }
    describe(out, f->get_normal());
    // The material is used without a null check, so every face described here needs one.
    // MeshBuilderTakesTheFirstMesh checks that a face has a material even when its file lists
    // none.
    const host::Material* m = f->get_material();
    out << std::hex << f->get_color() << ' ' << hex(m->get_power()) << ' ' << hex(m->get_emissive().r) << ','
        << hex(m->get_emissive().g) << ',' << hex(m->get_emissive().b) << ' ' << hex(m->get_specular().r) << ' '
        << (f->get_texture() ? f->get_texture()->file_name() : "-") << '\n';
  }
}

// Goes depth first: the frame's own matrix, then its meshes, then its children, each in stored
// order. Moving a mesh to another frame or swapping two children therefore changes the text.
// Visuals that are not mesh builders are passed over.
void describe(std::ostream& out, const host::Frame& frame) {
  out << "frame " << frame.name() << ':';
  for (const auto& row : frame.get_transform().m)
    for (float v : row) out << ' ' << hex(v);
  out << '\n';
  for (const host::Visual* v : frame.visuals())
    if (auto* mesh = dynamic_cast<const host::MeshBuilder*>(v)) describe(out, *mesh);
  for (const host::Frame* c : frame.children()) describe(out, *c);
}

// Everything a load made, as text: frames, meshes, faces, materials and keys.
std::string describe(const host::Frame& parent, const host::AnimationSet& set) {
  std::ostringstream out;
  describe(out, parent);
  for (const host::Animation* a : set.animations()) {
    out << "animation " << a->get_frame()->name() << (a->is_closed() ? " closed" : " open") << '\n';
    for (const auto& k : a->rotation_keys())
      out << hex(k.time) << ' ' << hex(k.value.w) << ',' << hex(k.value.x) << ',' << hex(k.value.y) << ','
          << hex(k.value.z) << '\n';
    // Scale keys come before position keys with no label between them. Both descriptions use the
    // same order, so a comparison stays meaningful.
    for (const auto* keys : {&a->scale_keys(), &a->position_keys()})
      for (const auto& k : *keys) {
        out << hex(k.time) << ' ';
        describe(out, k.value);
        out << '\n';
      }
  }
  return out.str();
}

// Loads a file into a fresh parent and animation set and keeps both, with the result and message,
// for the test to inspect. The destructor gives back one reference to each, also after a failed
// load or an early return from an ASSERT, so a Loaded must not be copied.
struct Loaded {
  host::Frame* parent = host::create_frame(nullptr);
  host::AnimationSet* set = host::create_animation_set();
  bool ok = false;
  std::string error;
  explicit Loaded(const std::string& file) { ok = set->load_memory(file.data(), file.size(), parent, &error); }
  ~Loaded() {
    set->release();
    parent->release();
  }
};

using ObjectFile = PictureLoader;

TEST_F(ObjectFile, EveryFormLoadsTheSameScene) {
  const std::string text = scene_test::HERO_TEXT;
  Loaded reference(text);
  ASSERT_TRUE(reference.ok) << reference.error;
  const std::string expected = describe(*reference.parent, *reference.set);
  const std::string binary = to_binary(text);
  // Each entry carries the same content as the reference text. The 97-byte blocks force many
  // compressed blocks, so a reader must carry data over from one block to the next. The last entry
  // changes only the four version digits, which start at offset 4, right after "xof ".
  const std::pair<const char*, std::string> forms[] = {
      {"binary", binary},
      {"binary, 64-bit floats", to_binary(text, true)},
      {"compressed text", compress(text)},
      {"compressed binary", compress(binary)},
      {"compressed text in small blocks", compress(text, 97)},
      {"version 0303", std::string(text).replace(4, 4, "0303")},
  };
  for (const auto& [what, file] : forms) {
    Loaded other(file);
    // An ASSERT stops at the first form that fails to load, since comparing a half-filled scene
    // would only add noise; the label says which form it was.
    ASSERT_TRUE(other.ok) << what << ": " << other.error;
    EXPECT_EQ(expected, describe(*other.parent, *other.set)) << what;
  }
}

TEST_F(ObjectFile, LoadsFramesMeshesMaterialsAndKeysAsWritten) {
  Loaded l(scene_test::HERO_TEXT);
  ASSERT_TRUE(l.ok) << l.error;
  ASSERT_EQ(1u, l.parent->children().size());
  const host::Frame* body = l.parent->children()[0];
  EXPECT_EQ("Body", body->name());
  ASSERT_EQ(1u, body->children().size());  // the unknown template is skipped whole
  const host::Frame* arm = body->children()[0];
  EXPECT_EQ("Arm", arm->name());
  EXPECT_EQ(1.5f, arm->get_transform().m[3][1]);
  ASSERT_EQ(1u, body->visuals().size());
  const auto* quad = dynamic_cast<const host::MeshBuilder*>(body->visuals()[0]);
  ASSERT_NE(nullptr, quad);
  EXPECT_EQ("Quad", quad->name());
  // Corners 0, 1, 2, 3 become triangles (0, 1, 2) and (0, 2, 3), and face 1 is the second of
  // these.
  ASSERT_EQ(2, quad->get_face_count());  // the quad split into a fan
  const host::Face* f = quad->get_face(1);
  EXPECT_EQ(1.0f, f->positions()[1].x);  // corners 0, 2, 3
  EXPECT_EQ(1.0f, f->positions()[1].z);
  EXPECT_EQ(0.0f, f->positions()[2].z);
  EXPECT_EQ(1.0f, f->get_normal().y);
  // Alpha is the top byte, 0x80, followed by red 0xFF, then green and blue at 0.
  EXPECT_EQ(0x80FF0000u, f->get_color());  // ARGB from the material's RGBA
  EXPECT_EQ(0.75f, f->get_material()->get_emissive().r);
  EXPECT_EQ(8.0f, f->get_material()->get_power());
  EXPECT_EQ(0.25f, f->get_material()->get_specular().g);
  ASSERT_NE(nullptr, f->get_texture());
  EXPECT_EQ(2, f->get_texture()->get_width());
  // Both triangles use the same texture object, and the next check shows that the picture was
  // asked for once only.
  EXPECT_EQ(quad->get_face(0)->get_texture(), f->get_texture());  // one texture per file name and load
  EXPECT_THAT(requested, testing::ElementsAre("pic/red.bmp"));
  ASSERT_EQ(2u, l.set->animations().size());
  // The animation refers to the very frame object in the loaded tree, not to a second frame of the
  // same name.
  EXPECT_EQ(arm, l.set->animations()[0]->get_frame());
  EXPECT_FALSE(l.set->animations()[0]->is_closed());
  EXPECT_EQ(3u, l.set->animations()[0]->position_keys().size());
  EXPECT_EQ(20.0f, l.set->animations()[0]->position_keys()[2].time);
}

TEST_F(ObjectFile, EachLoadHasItsOwnTextures) {
  host::MeshBuilder* a = host::create_mesh_builder();
  host::MeshBuilder* b = host::create_mesh_builder();
  const std::string text = scene_test::HERO_TEXT;
  ASSERT_TRUE(a->load_memory(text.data(), text.size()));
  ASSERT_TRUE(b->load_memory(text.data(), text.size()));
  host::Texture* ta = a->get_face(0)->get_texture();
  // Transparency is a setting on the texture object. If two loads of one file shared that object,
  // changing it through one mesh would change the other.
  ta->set_decal_transparency(true);
  EXPECT_NE(ta, b->get_face(0)->get_texture());
  EXPECT_FALSE(b->get_face(0)->get_texture()->get_decal_transparency());
  a->release();
  b->release();
}

TEST_F(ObjectFile, TwoTopLevelFramesKeepEveryName) {
  Loaded l(scene_test::TWO_FRAMES_TEXT);
  ASSERT_TRUE(l.ok) << l.error;
  ASSERT_EQ(2u, l.parent->children().size());
  // Each look-up by name adds a reference, which the loop at the end gives back. The earliest live
  // object of a name wins, so these checks also depend on other tests having released their frames
  // of the same names.
  host::Frame* camera26 = host::find_frame("Frame26_camera");
  host::Frame* camera30 = host::find_frame("Frame30_camera");
  EXPECT_EQ(l.parent->children()[0], camera26);
  EXPECT_EQ(l.parent->children()[1], camera30);
  host::MeshBuilder* sword0 = host::find_mesh_builder("Mesh13_sword_0");
  host::MeshBuilder* sword1 = host::find_mesh_builder("Mesh14_sword_1");
  ASSERT_NE(nullptr, sword0);
  ASSERT_NE(nullptr, sword1);
  EXPECT_THAT(camera26->visuals(), testing::ElementsAre(sword0));
  EXPECT_THAT(camera30->visuals(), testing::ElementsAre(sword1));
  EXPECT_TRUE(l.parent->visuals().empty());  // the referenced top-level mesh is not added twice
  host::Vector p;
  // The position is asked for relative to the frame that was loaded into.
  ASSERT_TRUE(camera30->get_position(l.parent, p));
  EXPECT_EQ(6.0f, p.z);
  // The list type is spelled out because frames and mesh builders are different pointer types,
  // which a braced list could not deduce; both convert to their common base.
  for (host::Object* found : std::initializer_list<host::Object*>{camera26, camera30, sword0, sword1}) found->release();
}

TEST_F(ObjectFile, MeshBuilderTakesTheFirstMesh) {
  host::MeshBuilder* mesh = host::create_mesh_builder();
  const std::string text = scene_test::TWO_FRAMES_TEXT;
  ASSERT_TRUE(mesh->load_memory(text.data(), text.size()));
  EXPECT_EQ("Mesh14_sword_1", mesh->name());
  ASSERT_EQ(1, mesh->get_face_count());
  EXPECT_EQ(0xFFFFFFFFu, mesh->get_face(0)->get_color());  // no material list: white
  EXPECT_NE(nullptr, mesh->get_face(0)->get_material());
  mesh->release();
}

// Wraps a body in the 16-character text header and an unnamed mesh. With its line breaks the
// wrapper puts 24 characters before the body, which the cut-off case further down relies on.
std::string mesh_file(const std::string& body) { return "xof 0302txt 0032\nMesh {\n" + body + "\n}\n"; }

TEST_F(ObjectFile, TakesLooseNumbersAndSeparatorsAndSplitsPolygonsIntoFans) {
  // Five vertices with mixed signs, exponents, bare decimal points and commas where semicolons
  // would usually stand, then one face with five corners. The line break after the comment
  // matters: without it the face count would be part of the comment.
  const std::string file = mesh_file(
      "5; 0,0,0, 0,0,1., +1,0,1.0e0, 1.5E0,0,.5, 1,0,-.0   # trailing comment\n"
      "1; 5,0,1,2,3,4");
  host::MeshBuilder* mesh = host::create_mesh_builder();
  std::string error;
  ASSERT_TRUE(mesh->load_memory(file.data(), file.size(), &error)) << error;
  ASSERT_EQ(3, mesh->get_face_count());
  // The vertices have x = 0, 0, 1, 1.5, 1. The fan keeps corner 0 and gives triangles (0, 1, 2),
  // (0, 2, 3) and (0, 3, 4), which yields these rows.
  const float expected_x[3][3] = {{0, 0, 1}, {0, 1, 1.5f}, {0, 1.5f, 1}};
  for (int f = 0; f < 3; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(expected_x[f][k], mesh->get_face(f)->positions()[k].x) << f << k;
  EXPECT_EQ(0.5f, mesh->get_face(1)->positions()[2].z);
  host::Vector position, normal;
  EXPECT_TRUE(mesh->get_face(0)->get_vertex(2, position, normal));
  // The edges from corner 0 are (0, 0, 1) and (1, 0, 1), and their cross product is (0, 1, 0).
  EXPECT_EQ(1.0f, normal.y);  // no normals in the file: the face's own
  EXPECT_FALSE(mesh->get_face(0)->get_vertex(3, position, normal));
  mesh->release();
}

TEST_F(ObjectFile, DegenerateTriangleHasAZeroNormal) {
  // The three points lie on one line, so the cross product of the edges is zero. Dividing by its
  // length would give NaN, which equals nothing and would fail the checks below.
  const std::string file = mesh_file("3; 0;0;0;, 1;1;1;, 2;2;2;; 1; 3;0,1,2;;");
  host::MeshBuilder* mesh = host::create_mesh_builder();
  ASSERT_TRUE(mesh->load_memory(file.data(), file.size()));
  const host::Vector n = mesh->get_face(0)->get_normal();
  EXPECT_EQ(0.0f, n.x);
  EXPECT_EQ(0.0f, n.y);
  EXPECT_EQ(0.0f, n.z);
  mesh->release();
}

TEST_F(ObjectFile, MissingTextureFailsTheLoadAndKeepsTheOldMesh) {
  const std::string good = mesh_file("3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;;");
  // The fixture's picture loader accepts only paths that start with "pic/", so it refuses this
  // texture although the rest of the file is well formed.
  const std::string textured = mesh_file(
      "3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;;"
      "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 1;1;1;; TextureFilename { \"tex/gone.bmp\"; } } }");
  host::MeshBuilder* mesh = host::create_mesh_builder();
  ASSERT_TRUE(mesh->load_memory(good.data(), good.size()));
  std::string error;
  EXPECT_FALSE(mesh->load_memory(textured.data(), textured.size(), &error));
  EXPECT_THAT(error, testing::HasSubstr("tex/gone.bmp"));
  EXPECT_EQ(1, mesh->get_face_count());
  // With no loader installed the cause is a different one, and the message has to say so instead
  // of blaming the file name.
  host::set_texture_loader({});
  EXPECT_FALSE(mesh->load_memory(textured.data(), textured.size(), &error));
  EXPECT_THAT(error, testing::HasSubstr("no picture loader"));
  mesh->release();
}

TEST_F(ObjectFile, LoadByPathUsesTheExactName) {
  const std::string path = testing::TempDir() + "scene_mesh_Exact";
  const std::string file = mesh_file("3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;;");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, out);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  host::MeshBuilder* mesh = host::create_mesh_builder();
  std::string error;
  EXPECT_TRUE(mesh->load(path, &error)) << error;
  // The name is used as given: an extension is neither added nor stripped, and the next check
  // differs from the written file in the case of one letter only.
  EXPECT_FALSE(mesh->load(path + ".x", &error));
  EXPECT_FALSE(mesh->load(testing::TempDir() + "scene_mesh_exact", &error));
  EXPECT_THAT(error, testing::HasSubstr("cannot open"));
  mesh->release();
  std::remove(path.c_str());
}

// ---- Malformed files --------------------------------------------------------------------

const char SMALL_MESH[] = R"(xof 0302txt 0032
Mesh Tri {
 3; 0.0;0.0;0.0;, 0.0;0.0;1.0;, 1.0;0.0;0.0;;
 1; 3;0,1,2;;
 MeshNormals { 1; 0.0;1.0;0.0;; 1; 3;0,0,0;; }
 MeshTextureCoords { 3; 0.0;0.0;, 0.0;1.0;, 1.0;0.0;; }
 MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 1.0;1.0;1.0;; TextureFilename { "pic/a.bmp"; } } }
}
)";

TEST_F(ObjectFile, EveryTruncationFailsCleanly) {
  const std::string text = SMALL_MESH;
  const std::string binary = to_binary(text);
  // The second value is the shortest prefix that must load, and 0 stands for the whole file. The
  // text form is complete at its last closing brace, as only a line break follows; the binary form
  // needs every byte.
  const std::pair<std::string, std::size_t> forms[] = {
      {text, text.rfind('}') + 1}, {binary, binary.size()}, {compress(text), 0}, {compress(binary, 40), 0}};
  for (const auto& [file, shortest_good] : forms) {
    const std::size_t good = shortest_good == 0 ? file.size() : shortest_good;
    // The full length is not tried here. For the text form the last cut drops just the final line
    // break, so it is the one cut expected to succeed; in the other forms every cut must fail.
    for (std::size_t n = 0; n < file.size(); ++n) {
      host::MeshBuilder* mesh = host::create_mesh_builder();
      std::string error;
      // A copy of exactly n bytes, so the sanitizer sees any read past the end.
      const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      const bool ok = mesh->load_memory(prefix.data(), prefix.size(), &error);
      EXPECT_EQ(n >= good, ok) << "cut at " << n << " of " << file.size() << ": " << error;
      if (!ok) {
        EXPECT_FALSE(error.empty());
      }
      mesh->release();
    }
  }
}

// One malformed file: a label for test output, the bytes, and a fragment that the error message
// must contain.
struct Bad {
  const char* what;
  std::string file;
  const char* message;
};

std::string bad_list_count() {
  std::string file = to_binary(mesh_file("3; 0.0;0.0;0.0;, 0.0;0.0;1.0;, 1.0;0.0;0.0;; 1; 3;0,1,2;;"));
  // Code 6 starts a list of whole numbers, followed by its length as four bytes, low byte first.
  // The first list of length 1 is the vertex count. The explicit size 6 is needed because the
  // pattern contains zero bytes, which would end a plain C string.
  const std::size_t list = file.find(std::string("\x06\x00\x01\x00\x00\x00", 6));  // the vertex count list
  // This is the highest byte of the length, so 1 becomes 0x40000001, over a billion entries. The
  // reader must compare that with the bytes left before it reserves or reads anything.
  file[list + 5] = 0x40;
  return file;
}

std::string compressed_with_wrong_size() {
  std::string file = compress(SMALL_MESH);
  // The four bytes after the 16-byte header hold the unpacked size, low byte first. Changing the
  // lowest makes the declared size disagree while the packed blocks stay intact.
  file[16] = static_cast<char>(file[16] + 1);
  return file;
}

TEST_F(ObjectFile, MalformedFilesFailWithAClearMessage) {
  const std::string tri = "3; 0;0;0;, 0;0;1;, 1;0;0;;";
  // Most cases spoil one thing in a small triangle. 1e39 is above the largest float, about 3.4e38.
  // The material index case names {Red}, which is defined nowhere, yet expects the index message,
  // so indices are checked before references. The last case keeps 26 characters: the 24 before the
  // body and "3;".
  const Bad cases[] = {
      {"not an object file", "hello world, this is text", "not an object file"},
      {"unknown version", "xof 0201txt 0032 Mesh { }", "version"},
      {"vertex count beyond the data", mesh_file("1000; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;;"), "larger than the data"},
      {"face count beyond the data", mesh_file(tri + " 9; 3;0,1,2;;"), "face"},
      {"face vertex count beyond the data", mesh_file(tri + " 1; 300;0,1,2;;"), "larger than the data"},
      {"vertex index out of range", mesh_file(tri + " 1; 3;0,1,3;;"), "vertex index out of range"},
      {"negative index", mesh_file(tri + " 1; 3;0,-1,2;;"), "out of range"},
      {"number beyond a float", mesh_file("3; 1e39;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;;"), "not a usable number"},
      {"fractional count", mesh_file("2.5; 0;0;0;, 0;0;1;, 1;0;0;;"), "not a count"},
      {"face of two vertices", mesh_file(tri + " 1; 2;0,1;;"), "fewer than three"},
      {"normal index out of range", mesh_file(tri + " 1; 3;0,1,2;; MeshNormals { 1; 0;1;0;; 1; 3;0,0,1;; }"), "normal index"},
      {"normal faces differ", mesh_file(tri + " 1; 3;0,1,2;; MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;; 3;0,0,0;; }"), "differs"},
      {"texture coordinates for too few vertices", mesh_file(tri + " 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; }"), "differs"},
      {"material index out of range", mesh_file(tri + " 1; 3;0,1,2;; MeshMaterialList { 1; 1; 4;; {Red} }"), "material index"},
      {"reference to a missing material", mesh_file(tri + " 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; {Blue} }"), "missing material 'Blue'"},
      {"fewer materials than declared", mesh_file(tri + " 1; 3;0,1,2;; MeshMaterialList { 2; 1; 1;; }"), "fewer materials"},
      {"material values cut short", mesh_file(tri + " 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; Material { 1;1;1; } }"), "ends early"},
      {"no mesh at all", "xof 0302txt 0032\nHeader { 1; 0; 1; }\n", "no mesh"},
      {"unterminated string", mesh_file(tri + " \"abc"), "unterminated string"},
      {"stray character", mesh_file(tri + " @"), "unexpected character"},
      {"binary list count beyond the file", bad_list_count(), "longer than the file"},
      {"compressed size that disagrees", compressed_with_wrong_size(), "size"},
      {"file ends inside an object", mesh_file("3;").substr(0, 26), "ends inside Mesh"},
  };
  for (const Bad& c : cases) {
    host::MeshBuilder* mesh = host::create_mesh_builder();
    std::string error;
    // The mesh is new for each case, so nothing left by an earlier file can affect the result.
    EXPECT_FALSE(mesh->load_memory(c.file.data(), c.file.size(), &error)) << c.what;
    EXPECT_THAT(error, testing::HasSubstr(c.message)) << c.what;
    mesh->release();
  }
}

TEST(ObjectFileNesting, DeepNestingFailsWithoutExhaustingTheStack) {
  std::string file = "xof 0302txt 0032\n";
  // None of these frames is ever closed, but the expected message is the one about depth, so the
  // parser has to stop at its nesting limit long before it reaches the end of the file.
  for (int i = 0; i < 100000; ++i) file += "Frame {";
  host::xfile::Document doc;
  std::string error;
  EXPECT_FALSE(host::xfile::parse(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), doc, error));
  EXPECT_THAT(error, testing::HasSubstr("nested too deeply"));
}

TEST_F(ObjectFile, AnimationNamingAMissingFrameFailsAndLeavesNothingBehind) {
  std::string text = scene_test::HERO_TEXT;
  // The braces make this match a reference to the frame, not its definition. The animation then
  // points at a name the file does not define, while the frames themselves are still fine.
  text.replace(text.find("{Arm}"), 5, "{Leg}");
  host::Frame* parent = host::create_frame(nullptr);
  host::AnimationSet* set = host::create_animation_set();
  // Taken after the parent and the set exist, so a failed load must destroy every frame, mesh and
  // texture it had made to get back to this number.
  const int live = host::live_object_count();
  std::string error;
  EXPECT_FALSE(set->load_memory(text.data(), text.size(), parent, &error));
  EXPECT_THAT(error, testing::HasSubstr("missing frame 'Leg'"));
  EXPECT_TRUE(parent->children().empty());
  EXPECT_TRUE(set->animations().empty());
  EXPECT_EQ(live, host::live_object_count());
  // The look-up covers all live objects, so it would also find a frame that was left alive without
  // being attached to the parent.
  EXPECT_EQ(nullptr, host::find_frame("Body"));
  set->release();
  parent->release();
}

}  // namespace
