// The viewport's clear and render: the frame tree walked depth first and drawn through the
// device's raster device, meshes as flat emissive faces, user visuals called where they hang.
#include <algorithm>

#include "host/scene/drawing.h"
#include "host/scene/geometry.h"

namespace host {
namespace g = geometry;
namespace {

// Clears a viewport and renders a frame tree into it through the device's raster device. A render
// sets the projection, view and texture filter once, then walks the frames, passing world matrices
// down as arguments and setting the current one again before each mesh or user visual. A failed
// user visual only turns the result false; the walk continues and the scene is still ended. Update
// marks are merged into one rectangle that lasts until the next successful clear.
void to_raster(const Matrix& m, Matrix4& out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = m.m[i][j];
}

ViewportRect rectangle_of(const Viewport& v) { return {v.get_x(), v.get_y(), v.get_width(), v.get_height()}; }

const Frame* root_of(const Frame* f) {
  while (f->get_parent() != nullptr) f = f->get_parent();
  return f;
}

// One render's walk: the world transform of each frame is its local matrix times its parent's.
class SceneWalk {
 public:
  SceneWalk(Viewport& viewport, RasterDevice& raster)
      : viewport_(viewport),
        raster_(raster),
        layout_(raster.render_target().layout),
        blended_((viewport.get_device()->get_render_mode() & RENDER_MODE_BLENDED_TRANSPARENCY) != 0) {}

  // False when a user visual failed to draw; the walk goes on regardless.
  bool visit(Frame* frame, const Matrix& world) {
    bool drawn = true;
    for (Visual* visual : frame->visuals()) {
      if (const auto* mesh = dynamic_cast<const MeshBuilder*>(visual)) {
        draw_mesh(*mesh, world);
      } else if (auto* user = dynamic_cast<UserVisual*>(visual)) {
        // The call stands to the left of &&, so it is made even after an earlier failure.
        drawn = call_user_visual(user, frame, world) && drawn;
      }
    }
    // Row vectors put the child's local matrix on the left: a child moved by (1, 0, 0) under a
    // parent moved by (0, 2, 0) ends up at (1, 2, 0). As above, the visit comes before && so that
    // no child is skipped.
    for (Frame* child : frame->children()) drawn = visit(child, g::multiply(child->get_transform(), world)) && drawn;
    return drawn;
  }

 private:
  void use_world(const Matrix& world) {
    Matrix4 m;
    to_raster(world, m);
    raster_.set_transform(TransformKind::World, m);
  }

  // No lights are ever made, so a face shows its material's emissive colour; without blended
  // transparency on the device every face is drawn opaque.
  void draw_mesh(const MeshBuilder& mesh, const Matrix& world) {
    faces_.clear();
    // Consecutive faces sharing a texture bind it once; the null start pairs with handle 0, so
    // leading untextured faces bind nothing.
    const Texture* last_texture = nullptr;
    TextureHandle last_handle = 0;
    for (const Face* face : mesh.faces()) {
      MeshFace out;
      for (int k = 0; k < 3; ++k) {
        const Vector& p = face->positions()[k];
        const TextureCoordinate& uv = face->texture_coordinates()[k];
        out.corners[k] = {p.x, p.y, p.z, 0, 0, 0, uv.u, uv.v};
      }
      const Colour emissive = face->get_material()->get_emissive();
      out.red = emissive.r;
      out.green = emissive.g;
      out.blue = emissive.b;
      // The top byte of the ARGB colour is the alpha: 0x80FFFFFF gives 128 / 255, about 0.5.
      out.alpha = blended_ ? static_cast<float>(face->get_color() >> 24) / 255.0f : 1.0f;
      Texture* texture = face->get_texture();
      if (texture != last_texture) {
        last_handle = texture != nullptr ? bind_scene_texture(texture, layout_) : 0;
        last_texture = texture;
      }
      out.texture = last_handle;
      faces_.push_back(out);
    }
    use_world(world);
    raster_.draw_faces(faces_.data(), static_cast<int>(faces_.size()));
  }

  bool call_user_visual(UserVisual* visual, Frame* frame, const Matrix& world) {
    use_world(world);
    Device* device = viewport_.get_device();
    // A visual that declines CAN_SEE counts as success, so skipping it does not make the render
    // report failure.
    if (!visual->callback()(visual, visual->context(), USER_VISUAL_CAN_SEE, device, &viewport_, frame)) return true;
    return visual->callback()(visual, visual->context(), USER_VISUAL_RENDER, device, &viewport_, frame);
  }

  Viewport& viewport_;
  RasterDevice& raster_;
  PixelLayout layout_;
  bool blended_;
  std::vector<MeshFace> faces_;
};

}  // namespace

bool Viewport::clear() {
  RasterDevice* raster = device_->get_raster_device();
  if (raster == nullptr) return false;
  raster->set_viewport(rectangle_of(*this));
  raster->clear_target(pack_colour(root_of(camera_)->get_scene_background(), raster->render_target().layout));
  raster->clear_zbuffer();
  forced_ = false;
  return true;
}

bool Viewport::render(Frame* scene) {
  RasterDevice* raster = device_->get_raster_device();
  Matrix camera_world, view, scene_world;
  // begin_scene comes last in this chain, so a failed check returns before a scene is opened that
  // would need end_scene. Writing the clip test as !(front_ < back_) refuses equal distances and
  // NaN too.
  if (raster == nullptr || scene == nullptr || !(front_ < back_) || !camera_->get_world_transform(camera_world) ||
      !g::invert_affine(camera_world, view) || !scene->get_world_transform(scene_world) || !raster->begin_scene())
    return false;

  raster->set_viewport(rectangle_of(*this));
  Matrix4 m;
  perspective_from_field(field_, width_, height_, front_, back_, m);
  raster->set_transform(TransformKind::Projection, m);
  // The view matrix is the inverse of the camera's world matrix, taking world points into camera
  // space.
  to_raster(view, m);
  raster->set_transform(TransformKind::View, m);
  // The filter stays set for the immediate-mode drawing that follows the render.
  raster->set_render_state(RenderState::TextureFilter,
                           static_cast<std::uint32_t>(device_->get_texture_quality() == TEXTURE_LINEAR
                                                          ? TextureFilter::Linear
                                                          : TextureFilter::Nearest));
  SceneWalk walk(*this, *raster);
  // Starting from the scene's own world transform keeps a subtree in its place when the scene
  // frame has parents.
  const bool drawn = walk.visit(scene, scene_world);
  raster->end_scene();
  return drawn;
}

bool Viewport::force_update(int x1, int y1, int x2, int y2) {
  if (x2 < x1 || y2 < y1) return false;
  // The first mark after a clear replaces the stored bounds, which may be stale; later ones grow
  // them: (10, 10)-(20, 20) and then (5, 15)-(12, 40) give (5, 10)-(20, 40).
  if (!forced_) {
    forced_x1_ = x1;
    forced_y1_ = y1;
    forced_x2_ = x2;
    forced_y2_ = y2;
  } else {
    forced_x1_ = std::min(forced_x1_, x1);
    forced_y1_ = std::min(forced_y1_, y1);
    forced_x2_ = std::max(forced_x2_, x2);
    forced_y2_ = std::max(forced_y2_, y2);
  }
  forced_ = true;
  return true;
}

bool Viewport::get_forced_update(int& x1, int& y1, int& x2, int& y2) const {
  if (!forced_) return false;
  x1 = forced_x1_;
  y1 = forced_y1_;
  x2 = forced_x2_;
  y2 = forced_y2_;
  return true;
}

}  // namespace host
