/*
 * Sets up and tears down the device, scene and viewport behind the render tests, and makes meshes
 * by writing each Quad as a text object file and loading it. A texture named in a mesh comes from
 * pictures_ through the loader, while a bare handle comes from others_ through the resolver. Tests
 * add pictures, hang meshes under a frame, call draw and read the result from pixels_.
 */
#include "tests/host/scene_render/render_fixture.h"

#include <sstream>

namespace render_test {

void SceneRender::SetUp() {
  objects_before_ = host::live_object_count();
  // The raster draws straight into pixels_, W * 2 bytes a row, so the vector must keep its storage
  // while the device is in use.
  ASSERT_TRUE(raster_.set_render_target({pixels_.data(), W * 2, W, H, host::LAYOUT_565}, true));
  // Every other texture here is one texel.
  raster_.set_texture_resolver(host::scene_texture_resolver([this](host::TextureHandle h, host::TextureView& v) {
    const auto it = others_.find(h);
    if (it == others_.end()) return false;
    v = {it->second.data(), 2, 1, 1, false, 0};
    return true;
  }));
  host::set_texture_loader([this](const std::string& path, host::TextureImage& out) {
    const auto it = pictures_.find(path);
    if (it == pictures_.end()) return false;
    out = it->second;
    return true;
  });
  device_ = host::create_device_from_raster(&raster_);
  ASSERT_NE(device_, nullptr);
  ASSERT_TRUE(device_->set_render_mode(host::RENDER_MODE_BLENDED_TRANSPARENCY | host::RENDER_MODE_SORTED_TRANSPARENCY));
  root_ = host::create_frame(nullptr);
  camera_ = host::create_frame(root_);
  viewport_ = host::create_viewport(device_, camera_, 0, 0, W, H);
  ASSERT_NE(viewport_, nullptr);
  viewport_->set_field(1);
}

void SceneRender::TearDown() {
  host::release_and_clear(viewport_);
  host::release_and_clear(camera_);
  host::release_and_clear(root_);
  host::release_and_clear(device_);
  // The loader captured this fixture, so it is dropped before the fixture dies; the count then
  // fails a test that kept a reference.
  host::set_texture_loader({});
  EXPECT_EQ(host::live_object_count(), objects_before_);
}

void SceneRender::add_picture(const std::string& name, int w, int h, std::vector<std::uint16_t> pixels) {
  pictures_[name] = {w, h, std::move(pixels)};
}

host::MeshBuilder* SceneRender::load_quad(const Quad& q) {
  // One byte of the colour as 0..1: 0x7FFFFFFF at shift 24 gives 127 / 255, about 0.498.
  auto unit = [](std::uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
  std::ostringstream x;
  x << "xof 0302txt 0032\nMesh Quad {\n 4;\n";
  // Corners run top-left, top-right, bottom-right, bottom-left, the order the texture coordinates
  // below rely on.
  x << " " << q.x0 << ";" << q.y0 << ";" << q.z << ";,\n";
  x << " " << q.x1 << ";" << q.y0 << ";" << q.z << ";,\n";
  x << " " << q.x1 << ";" << q.y1 << ";" << q.z << ";,\n";
  x << " " << q.x0 << ";" << q.y1 << ";" << q.z << ";;\n";
  x << " 1;\n 4;0,1,2,3;;\n";
  x << " MeshTextureCoords {\n  4;\n  0.0;0.0;,\n  1.0;0.0;,\n  1.0;1.0;,\n  0.0;1.0;;\n }\n";
  x << " MeshMaterialList {\n  1;\n  1;\n  0;;\n  Material {\n";
  x << "   " << unit(q.face_argb, 16) << ";" << unit(q.face_argb, 8) << ";" << unit(q.face_argb, 0) << ";"
    << unit(q.face_argb, 24) << ";;\n";
  x << "   0.0;\n   0.0;0.0;0.0;;\n";
  x << "   " << q.emissive.r << ";" << q.emissive.g << ";" << q.emissive.b << ";;\n";
  if (!q.texture.empty()) x << "   TextureFilename {\n    \"" << q.texture << "\";\n   }\n";
  x << "  }\n }\n}\n";
  const std::string text = x.str();
  host::MeshBuilder* mesh = host::create_mesh_builder();
  std::string error;
  EXPECT_TRUE(mesh->load_memory(text.data(), text.size(), &error)) << error << "\n" << text;
  return mesh;
}

host::Frame* SceneRender::hang(host::Visual* visual, host::Vector position, host::Frame* parent) {
  host::Frame* f = host::create_frame(parent != nullptr ? parent : root_);
  // The returned pointer is borrowed: it lasts only while the parent keeps the frame.
  f->release();  // held by its parent
  f->set_position(f->get_parent(), position);
  f->add_visual(visual);
  visual->release();
  return f;
}

bool SceneRender::draw(std::uint32_t background) {
  // Set before the clear, which fills the viewport with it.
  root_->set_scene_background(background);
  EXPECT_TRUE(viewport_->clear());
  return viewport_->render(root_);
}

}  // namespace render_test
