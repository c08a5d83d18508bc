// Stands in for the retained-mode scene graph the game was written against: frames, mesh builders
// from object files, animation sets, named objects, user visuals, the viewport and the device,
// which draws the scene through our raster device.
// Left-handed, y up, row vectors (v' = v·M), 32-bit floats, world transforms computed when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/raster/raster.h"

namespace host {

// ---- Values ---------------------------------------------------------------------------

struct Vector {
  float x = 0, y = 0, z = 0;
};

struct TextureCoordinate {
  float u = 0, v = 0;
};

// Row-major; a point p becomes p·M, the translation sits in row 3.
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// w = cos(θ/2), (x, y, z) = sin(θ/2)·axis: the turn that set_rotation would make by θ about axis.
struct Quaternion {
  float w = 1, x = 0, y = 0, z = 0;
};

// How a new transform meets the frame's local matrix M.
enum CombineType : int {
  COMBINE_REPLACE = 0,  // M = T
  COMBINE_BEFORE = 1,   // M = T·M: along the frame's own axes
  COMBINE_AFTER = 2,    // M = M·T: along the parent's axes, the translation too
};

// Render quality word: shade mode | light | fill.
enum : std::uint32_t {
  QUALITY_SHADE_FLAT = 0,
  QUALITY_SHADE_GOURAUD = 1,
  QUALITY_SHADE_PHONG = 2,
  QUALITY_SHADE_MASK = 7,
  QUALITY_LIGHT_ON = 8,
  QUALITY_FILL_POINTS = 0,
  QUALITY_FILL_WIREFRAME = 64,
  QUALITY_FILL_SOLID = 128,
  QUALITY_FILL_MASK = 192,
  RENDER_FLAT = QUALITY_SHADE_FLAT | QUALITY_LIGHT_ON | QUALITY_FILL_SOLID,        // 136
  RENDER_GOURAUD = QUALITY_SHADE_GOURAUD | QUALITY_LIGHT_ON | QUALITY_FILL_SOLID,  // 137
};
enum : std::uint32_t { TEXTURE_NEAREST = 0, TEXTURE_LINEAR = 1 };
enum : std::uint32_t { RENDER_MODE_BLENDED_TRANSPARENCY = 1, RENDER_MODE_SORTED_TRANSPARENCY = 2 };

// ---- Objects and lifetime -------------------------------------------------------------

class Object;
using DestroyCallback = void (*)(Object* object, void* context);

// Every scene object is reference-counted: create_* and the name look-ups hand the caller one
// reference, getters lend pointers without adding one, and a holder (parent frame, frame visual
// list, face, array, animation, viewport) keeps its own reference.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int add_ref();   // the new count; 0 (and nothing done) once destruction has begun
  int release();   // the count left; at 0 the destroy callbacks run, once, then the object goes
  int ref_count() const { return refs_; }

  void set_name(const std::string& name);  // "" unnames; the name joins the one registry
  const std::string& name() const { return name_; }
  std::uint64_t serial() const { return serial_; }  // creation order, never reused

  void add_destroy_callback(DestroyCallback callback, void* context);
  bool delete_destroy_callback(DestroyCallback callback, void* context);  // false: not registered

 protected:
  Object();
  virtual ~Object();

 private:
  struct Callback {
    DestroyCallback callback;
    void* context;
  };
  int refs_ = 1;
  bool destroying_ = false;
  std::uint64_t serial_;
  std::string name_;
  std::vector<Callback> callbacks_;
};

// Releases a held reference when there is one and clears the pointer.
template <class T>
void release_and_clear(T*& object) {
  if (object != nullptr) {
    object->release();
    object = nullptr;
  }
}

int live_object_count();  // scene objects alive now (leak checks)

// The live object with this exact name (case-sensitive) that was created first, with one
// reference for the caller to release; nullptr when none.
Object* get_named_object(const std::string& name);

// A list of objects that holds a reference to each; released by its owner like any object.
template <class T>
class ObjectArray : public Object {
 public:
  static ObjectArray* create(const std::vector<T*>& elements) { return new ObjectArray(elements); }
  std::size_t get_size() const { return elements_.size(); }
  T* get_element(std::size_t i) const { return i < elements_.size() ? elements_[i] : nullptr; }  // lent

 private:
  explicit ObjectArray(const std::vector<T*>& elements) : elements_(elements) {
    for (T* e : elements_) e->add_ref();
  }
  ~ObjectArray() override {
    for (T* e : elements_) e->release();
  }
  std::vector<T*> elements_;
};

class Frame;
class Face;
using FrameArray = ObjectArray<Frame>;
using FaceArray = ObjectArray<Face>;

// ---- Materials and textures -----------------------------------------------------------

struct Colour {
  float r = 0, g = 0, b = 0;
};

class Material : public Object {
 public:
  Colour get_emissive() const { return emissive_; }
  void set_emissive(Colour c) { emissive_ = c; }  // every later draw of its faces shows it
  Colour get_specular() const { return specular_; }
  float get_power() const { return power_; }

 private:
  friend struct SceneBuilder;
  Material() = default;
  Colour emissive_, specular_;
  float power_ = 0;
};

// A picture as the picture loader delivers it: 16-bit pixels in the display's layout, rows top
// down, width × height values.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

// The picture loader that object-file loads use for the textures they name; path is the name
// in the file, relative to the current folder. Returns false when the picture cannot be read.
using TextureLoader = std::function<bool(const std::string& path, TextureImage& out)>;
void set_texture_loader(TextureLoader loader);  // an empty function removes it

class Texture : public Object {
 public:
  int get_width() const { return image_.width; }
  int get_height() const { return image_.height; }
  const std::vector<std::uint16_t>& pixels() const { return image_.pixels; }
  const std::string& file_name() const { return file_name_; }  // as named in the object file
  void set_decal_transparency(bool on) { decal_transparency_ = on; }
  bool get_decal_transparency() const { return decal_transparency_; }
  // ARGB; texels of this colour are skipped while decal transparency is on (default black).
  void set_decal_transparent_color(std::uint32_t argb) { transparent_color_ = argb; }
  std::uint32_t get_decal_transparent_color() const { return transparent_color_; }

 private:
  friend Texture* create_texture(TextureImage image, std::string file_name);
  friend TextureHandle bind_scene_texture(Texture* texture, const PixelLayout& layout);
  Texture() = default;
  ~Texture() override;
  TextureHandle handle_ = 0;  // given when first drawn
  TextureImage image_;
  std::string file_name_;
  bool decal_transparency_ = false;
  std::uint32_t transparent_color_ = 0;
};

// A texture of its own over these pixels; nullptr when the size and pixel count disagree.
Texture* create_texture(TextureImage image, std::string file_name = {});

// The render binds a face's texture on the raster device under a handle with this bit set.
// A raster device's resolver made by scene_texture_resolver hands those handles to the live
// scene textures and every other handle to `others` (which may be empty).
constexpr TextureHandle SCENE_TEXTURE_BIT = 0x80000000u;
TextureResolver scene_texture_resolver(TextureResolver others);

// ---- Faces and mesh builders ----------------------------------------------------------

// One triangle of a mesh builder (polygons of the file are split into fans). It holds its own
// copy of its data, so it outlives its mesh builder while someone holds it.
class Face : public Object {
 public:
  int get_vertex_count() const { return 3; }
  bool get_vertex(int i, Vector& position, Vector& normal) const;  // false: i outside 0..2
  const Vector* positions() const { return position_; }
  const Vector* vertex_normals() const { return normal_; }
  const TextureCoordinate* texture_coordinates() const { return uv_; }
  Vector get_normal() const { return face_normal_; }  // unit (v2−v1)×(v3−v1); zero when degenerate
  Material* get_material() const { return material_; }  // lent; never null
  Texture* get_texture() const { return texture_; }     // lent; null when untextured
  void set_texture(Texture* texture);                   // null removes it
  std::uint32_t get_color() const { return color_; }    // ARGB; alpha drives blended transparency
  void set_color(std::uint32_t argb) { color_ = argb; }

 private:
  friend struct SceneBuilder;
  Face() = default;
  ~Face() override;
  Vector position_[3], normal_[3], face_normal_;
  TextureCoordinate uv_[3];
  Material* material_ = nullptr;
  Texture* texture_ = nullptr;
  std::uint32_t color_ = 0xFFFFFFFFu;
};

// Something a frame can carry.
class Visual : public Object {
 protected:
  Visual() = default;
};

class MeshBuilder : public Visual {
 public:
  // Loads the first mesh of an object file (exact path, no extension added), replacing what the
  // builder held. A texture it names that the loader cannot deliver (or with no loader set)
  // fails the whole load; on failure the builder keeps its old contents and `error` says why.
  bool load(const std::string& path, std::string* error = nullptr);
  bool load_memory(const void* data, std::size_t size, std::string* error = nullptr);

  int get_face_count() const { return static_cast<int>(faces_.size()); }
  Face* get_face(int i) const;          // lent; nullptr outside the range
  FaceArray* get_faces() const;         // a new array the caller releases
  const std::vector<Face*>& faces() const { return faces_; }  // file order

  void set_color(std::uint32_t argb);   // every face, alpha kept
  void set_perspective(bool on) { perspective_ = on; }
  bool get_perspective() const { return perspective_; }
  void set_quality(std::uint32_t quality) { quality_ = quality; }  // capped by the device's when drawn
  std::uint32_t get_quality() const { return quality_; }

 private:
  friend MeshBuilder* create_mesh_builder();
  friend struct SceneBuilder;
  MeshBuilder() = default;
  ~MeshBuilder() override;
  void replace_faces(std::vector<Face*> faces);
  std::vector<Face*> faces_;
  bool perspective_ = false;
  std::uint32_t quality_ = RENDER_GOURAUD;
};

MeshBuilder* create_mesh_builder();

// ---- Frames ---------------------------------------------------------------------------

// A frame's place in its parent: a local matrix, and a rotation velocity that the root's
// move() applies. A parent holds its children; a child's link to its parent is weak. A null
// reference frame in these calls means the frame's parent (the world for a root).
class Frame : public Object {
 public:
  Frame* get_parent() const { return parent_; }  // lent
  const std::vector<Frame*>& children() const { return children_; }  // insertion order
  FrameArray* get_children() const;              // a new array the caller releases
  // Takes `child` from any previous parent (its local matrix kept) and appends it last;
  // false when it would make a cycle.
  bool add_child(Frame* child);
  bool delete_child(Frame* child);  // detaches only; false when it is not a child of this frame

  const std::vector<Visual*>& visuals() const { return visuals_; }  // order added
  bool add_visual(Visual* visual);     // a visual may hang in several frames
  bool delete_visual(Visual* visual);  // false (nothing changed) when this frame does not hold it

  // Places the origin at v in ref's space, stored relative to the parent (a snapshot). With the
  // frame itself as ref: a step along its own axes, scale included. Only the translation changes.
  bool set_position(const Frame* ref, Vector v);
  bool get_position(const Frame* ref, Vector& out) const;  // the origin in ref's space
  // +z along dir and +y along up made perpendicular, both in ref's space; rotation and scale
  // replaced, position kept. A zero dir or an up parallel to it leaves the frame unchanged.
  bool set_orientation(const Frame* ref, Vector dir, Vector up);
  bool get_orientation(const Frame* ref, Vector& dir, Vector& up) const;  // unit +z and +y in ref
  // Points +z at target's origin without roll: +y stays in the plane of ref's y axis.
  bool look_at(const Frame* target, const Frame* ref);

  bool add_scale(CombineType combine, float sx, float sy, float sz);
  bool add_translation(CombineType combine, float x, float y, float z);
  bool add_rotation(CombineType combine, Vector axis, float theta);  // false: zero axis
  bool add_transform(CombineType combine, const Matrix& matrix);
  const Matrix& get_transform() const { return local_; }  // the local matrix
  bool get_world_transform(Matrix& out) const;  // local·parent's world, computed now

  // Rotation velocity of theta radians per move(1.0) about axis in ref's space; it stays until
  // set again (theta 0 clears it). Positive theta about +y turns +z toward +x.
  bool set_rotation(const Frame* ref, Vector axis, float theta);
  void move(float delta);  // applies the rotation velocity of this frame and all below it, once

  void set_scene_background(std::uint32_t argb) { background_ = argb; }
  std::uint32_t get_scene_background() const { return background_; }

 private:
  friend Frame* create_frame(Frame* parent);
  Frame() = default;
  ~Frame() override;
  bool commit(const Matrix& m);  // refuses a matrix with NaN or infinity
  bool set_axes(Vector dir, Vector up);  // in the parent's space; the position kept
  void detach_child(std::size_t index);

  Frame* parent_ = nullptr;
  std::vector<Frame*> children_;
  std::vector<Visual*> visuals_;
  Matrix local_;
  Vector spin_axis_;
  float spin_theta_ = 0;
  bool spin_own_axes_ = true;  // axis in the frame's own space (applied before) or the parent's
  std::uint32_t background_ = 0xFF000000u;
};

Frame* create_frame(Frame* parent);  // identity transform, appended to parent's children
Frame* find_frame(const std::string& name);  // get_named_object when that is a frame, else nullptr
MeshBuilder* find_mesh_builder(const std::string& name);  // likewise for a mesh builder

// ---- Animation sets -------------------------------------------------------------------

struct VectorKey {
  float time;
  Vector value;
};
struct RotationKey {
  float time;
  Quaternion value;
};
struct MatrixKey {
  float time;
  Matrix value;
};

// The keys of one frame. Channels without keys keep what the frame has; matrix keys, when
// present, set the whole local matrix.
class Animation : public Object {
 public:
  Frame* get_frame() const { return frame_; }  // lent
  bool is_closed() const { return closed_; }   // closed: time wraps; open (the default): the end key holds
  const std::vector<RotationKey>& rotation_keys() const { return rotation_; }
  const std::vector<VectorKey>& scale_keys() const { return scale_; }
  const std::vector<VectorKey>& position_keys() const { return position_; }
  const std::vector<MatrixKey>& matrix_keys() const { return matrix_; }
  bool set_time(float t);  // poses the frame; linear keys, rotation by slerp

 private:
  friend struct SceneBuilder;
  Animation() = default;
  ~Animation() override;
  Frame* frame_ = nullptr;
  bool closed_ = false;
  std::vector<RotationKey> rotation_;
  std::vector<VectorKey> scale_, position_;
  std::vector<MatrixKey> matrix_;
};

class AnimationSet : public Object {
 public:
  // Loads an object file's frames (with their meshes) under parent in file order and binds its
  // animations to them by name. On failure nothing of this load stays and `error` says why.
  bool load(const std::string& path, Frame* parent, std::string* error = nullptr);
  bool load_memory(const void* data, std::size_t size, Frame* parent, std::string* error = nullptr);
  bool set_time(float t);  // poses every bound frame at once
  const std::vector<Animation*>& animations() const { return animations_; }

 private:
  friend AnimationSet* create_animation_set();
  friend struct SceneBuilder;
  AnimationSet() = default;
  ~AnimationSet() override;
  std::vector<Animation*> animations_;
};

AnimationSet* create_animation_set();

// ---- User visuals ---------------------------------------------------------------------

class Device;
class Viewport;
class UserVisual;

enum UserVisualEvent { USER_VISUAL_CAN_SEE = 0, USER_VISUAL_RENDER = 1 };

// Called by the render where the visual is met: first CAN_SEE (false skips it), then RENDER
// (false reports a failed draw). `frame` is the frame that carries the visual.
using UserVisualCallback = bool (*)(UserVisual* visual, void* context, UserVisualEvent event,
                                    Device* device, Viewport* viewport, Frame* frame);

class UserVisual : public Visual {
 public:
  UserVisualCallback callback() const { return callback_; }
  void* context() const { return context_; }

 private:
  friend UserVisual* create_user_visual(UserVisualCallback callback, void* context);
  UserVisual() = default;
  UserVisualCallback callback_ = nullptr;
  void* context_ = nullptr;
};

UserVisual* create_user_visual(UserVisualCallback callback, void* context);  // nullptr: no callback

// ---- Device and viewport --------------------------------------------------------------

// Draws through a raster device that it lends, not owns: the raster device must outlive it.
class Device : public Object {
 public:
  RasterDevice* get_raster_device() const { return raster_; }  // lent; null: nothing to draw on
  int get_width() const { return width_; }
  int get_height() const { return height_; }
  bool set_quality(std::uint32_t quality);  // false for an unknown shade or fill mode
  std::uint32_t get_quality() const { return quality_; }
  bool set_texture_quality(std::uint32_t filter);  // TEXTURE_NEAREST or TEXTURE_LINEAR
  std::uint32_t get_texture_quality() const { return texture_quality_; }
  bool set_render_mode(std::uint32_t flags);  // RENDER_MODE_* bits only
  std::uint32_t get_render_mode() const { return render_mode_; }
  bool set_buffer_count(int count);  // 1 or more
  int get_buffer_count() const { return buffer_count_; }
  bool update() { return true; }  // the render has drawn everything already: nothing to flush

 private:
  friend Device* create_device(int width, int height);
  friend Device* create_device_from_raster(RasterDevice* raster);
  Device() = default;
  RasterDevice* raster_ = nullptr;
  int width_ = 0, height_ = 0;
  std::uint32_t quality_ = RENDER_FLAT;
  std::uint32_t texture_quality_ = TEXTURE_NEAREST;
  std::uint32_t render_mode_ = 0;
  int buffer_count_ = 1;
};

Device* create_device(int width, int height);  // nullptr unless both are above 0; draws nothing
// A device drawing through `raster`, as large as its render target; nullptr without a target.
Device* create_device_from_raster(RasterDevice* raster);

// Field: half the width of the view at distance 1. Front and back clip distances along the
// camera's +z. Holds a reference to its device and camera frame.
class Viewport : public Object {
 public:
  Device* get_device() const { return device_; }
  Frame* get_camera() const { return camera_; }
  bool set_camera(Frame* camera);  // false for null
  bool set_field(float field);     // refused (false, unchanged) unless above 0; default 0.5
  float get_field() const { return field_; }
  bool set_front(float front);     // refused unless above 0; default 1.0
  float get_front() const { return front_; }
  bool set_back(float back);       // refused unless above 0; default 100.0
  float get_back() const { return back_; }
  int get_x() const { return x_; }
  int get_y() const { return y_; }
  int get_width() const { return width_; }
  int get_height() const { return height_; }

  // Fills the rectangle with the background of the camera's root frame and empties its depth.
  // False when the device has nothing to draw on.
  bool clear();
  // Draws `scene` and everything below it from the camera: depth first, a frame's visuals in the
  // order added and then its children in order. Mesh faces show their material's emissive colour
  // times their texture, with the face colour's alpha; blended faces come last, farthest first.
  // User visuals are asked CAN_SEE and then RENDER where they are met, with their frame's world
  // transform current on the raster device; they must not change the scene while it is drawn.
  // False when nothing can be drawn (no raster device, a scene already begun on it, a front clip
  // not before the back one, a camera that cannot be inverted) or a user visual failed its
  // RENDER; the rest is drawn all the same.
  bool render(Frame* scene);
  // Marks a rectangle (x1, y1)-(x2, y2) of the picture as changed; false for an inverted one.
  // Every render draws the whole picture, so this only records the marks since the last clear.
  bool force_update(int x1, int y1, int x2, int y2);
  bool get_forced_update(int& x1, int& y1, int& x2, int& y2) const;  // their union; false: none

 private:
  friend Viewport* create_viewport(Device*, Frame*, int, int, int, int);
  Viewport() = default;
  ~Viewport() override;
  Device* device_ = nullptr;
  Frame* camera_ = nullptr;
  float field_ = 0.5f, front_ = 1.0f, back_ = 100.0f;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  bool forced_ = false;
  int forced_x1_ = 0, forced_y1_ = 0, forced_x2_ = 0, forced_y2_ = 0;
};

// nullptr when device or camera is missing or the rectangle is empty or leaves the device.
Viewport* create_viewport(Device* device, Frame* camera, int x, int y, int width, int height);

}  // namespace host
