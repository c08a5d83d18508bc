// Stands in for the 3D immediate-mode device the game draws its effects, HUD quads and
// (through host/scene) its meshes with: render states, materials, texture handles, strips,
// lists and fans of untransformed or pre-transformed vertices, and the clip status.
// Our own CPU rasteriser draws into a 16-bit render target with a 16-bit z-buffer of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

namespace raster_impl {
struct DeviceState;
}

// ---- Pixels and textures ------------------------------------------------------------

// The 16-bit pixel layout of the render target and of every texture drawn into it.
struct PixelLayout {
  std::uint16_t red_mask, green_mask, blue_mask;
};
constexpr PixelLayout LAYOUT_565{0xF800, 0x07E0, 0x001F};
constexpr PixelLayout LAYOUT_555{0x7C00, 0x03E0, 0x001F};

// A locked 16-bit surface to draw into; pitch is in bytes.
struct RenderTarget {
  std::uint16_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  PixelLayout layout = LAYOUT_565;
};

// A texture's texels, in the render target's layout; pitch is in bytes. A decal texture
// leaves out every texel equal to `transparent`.
struct TextureView {
  const std::uint16_t* texels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  bool decal = false;
  std::uint16_t transparent = 0;
};

using TextureHandle = std::uint32_t;  // 0: no texture
using MaterialHandle = std::uint32_t; // 0: no material
// Looks a handle up for one draw; false when the handle names no texture (drawn untextured).
using TextureResolver = std::function<bool(TextureHandle, TextureView&)>;

// No lights are ever made: a lit vertex shows the emissive colour, clamped to 0..1.
struct EmissiveMaterial {
  float red = 0, green = 0, blue = 0;  // emissive
  float alpha = 1;                     // alpha of lit vertices
};

// ---- Vertices and matrices ------------------------------------------------------------

// Untransformed, unlit: transformed by world, view and projection, lit by the material.
struct Vertex {
  float x, y, z;
  float nx, ny, nz;
  float tu, tv;
};

// Pre-transformed: screen pixels, depth 0..1, reciprocal w; colours are ARGB, 8 bits each.
struct TLVertex {
  float sx, sy, sz, rhw;
  std::uint32_t color, specular;
  float tu, tv;
};

// Matrices are float[4][4] for row vectors, v' = v·M, left-handed, y up: the scene graph's
// matrices pass as they are.
using Matrix4 = float[4][4];
// The projection of a viewport whose field is the half-width of the view at distance 1,
// for a width × height view with front and back clip planes (0 < front < back).
void perspective_from_field(float field, int width, int height, float front, float back, Matrix4& out);

// ---- Device states --------------------------------------------------------------------

enum class RenderState {
  ZEnable,            // 0 off, else on (test and, with ZWriteEnable, write)
  ZWriteEnable,       // 0 off, else on
  AlphaBlendEnable,   // 0: opaque, SrcBlend and DestBlend unused
  SrcBlend,           // a BlendFactor
  DestBlend,          // a BlendFactor
  TextureHandle,      // a TextureHandle
  TexturePerspective, // 0: texture coordinates interpolated across the screen
  SpecularEnable,     // 0: the pre-transformed vertices' specular colour is not added
  CullMode,           // a CullMode
  TextureFilter,      // a TextureFilter
};
enum class BlendFactor : std::uint32_t {
  Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha, DestColor, InvDestColor,
};
enum class CullMode : std::uint32_t { None = 1, Clockwise, CounterClockwise };  // culls that screen winding
enum class TextureFilter : std::uint32_t { Nearest = 0, Linear };
enum class TransformKind { World, View, Projection };
enum class Primitive { TriangleList, TriangleStrip, TriangleFan };

// The rectangle of the render target the projection maps onto.
struct ViewportRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Screen rectangle and depth range touched by the draws since the last set_clip_status.
struct ClipStatus {
  float x_min = 2048, x_max = 0, y_min = 2048, y_max = 0, z_min = 0, z_max = 0;
};

// One flat-shaded mesh triangle in the current world space, drawn for the scene graph.
struct MeshFace {
  Vertex corners[3];               // positions and texture coordinates; normals unused
  float red, green, blue;          // the lit colour, 0..1
  float alpha;                     // below 1: blended, drawn back to front at end_scene
  TextureHandle texture;           // 0: untextured
};

// ---- The device ---------------------------------------------------------------------------

class RasterDevice {
 public:
  RasterDevice();
  ~RasterDevice();
  RasterDevice(const RasterDevice&) = delete;
  RasterDevice& operator=(const RasterDevice&) = delete;

  // Draw into `target` (false for a bad target or layout); the viewport becomes the whole target.
  bool set_render_target(const RenderTarget& target, bool with_zbuffer);
  const RenderTarget& render_target() const;  // no pixels and a size of 0 before a target is set
  void set_texture_resolver(TextureResolver resolver);
  const TextureResolver& texture_resolver() const;  // empty until one is set

  void set_render_state(RenderState state, std::uint32_t value);
  std::uint32_t render_state(RenderState state) const;
  void set_transform(TransformKind kind, const Matrix4& m);  // all identity at first
  void set_viewport(const ViewportRect& v);  // clamped to the target
  const ViewportRect& viewport() const;

  MaterialHandle create_material(const EmissiveMaterial& m);            // never 0
  bool set_material(MaterialHandle h, const EmissiveMaterial& m);        // false for an unknown handle
  bool get_material(MaterialHandle h, EmissiveMaterial& out) const;      // false for an unknown handle
  void release_material(MaterialHandle h);
  void set_current_material(MaterialHandle h);                   // lights untransformed vertices

  void clear_target(std::uint16_t colour);  // the viewport's rectangle
  void clear_zbuffer();                     // the viewport's rectangle, to the far value

  bool begin_scene();  // false when a scene is already open
  bool end_scene();    // draws the queued blended mesh faces, then finish_drawing; false when no scene is open
  // Draw outside a scene, or without vertices, fails; fewer than 3 vertices draw nothing.
  bool draw_primitive(Primitive p, const Vertex* vertices, int count);
  bool draw_primitive(Primitive p, const TLVertex* vertices, int count);
  // Mesh faces with the current world matrix: z-tested, z-written, counter-clockwise ones
  // culled; opaque faces now, the others queued. False outside a scene.
  bool draw_faces(const MeshFace* faces, int count);

  void set_clip_status(const ClipStatus& s);
  ClipStatus clip_status() const;

 private:
  std::unique_ptr<raster_impl::DeviceState> state_;
};

// ---- Render threads ------------------------------------------------------------------------

// The threads that scan-convert the draw calls together, each its own bands of rows (the
// picture is the same at any count): KQ_RENDER_THREADS, or else the machine's cores (at most
// 64); 1 draws on the caller's thread alone. Set it only while nothing is being drawn.
void set_render_threads(int count);
int render_threads();

// A draw call or a clear returns once it is queued: the pixels and depths are written
// meanwhile, and are all in place when this returns. The device does it at end_scene and when
// its target changes or it goes; every surface access outside the device (a lock, blit, fill
// or release) does it too. Whoever reads or writes a render target, a z-buffer or a texture by
// its pointer calls it first.
void finish_drawing();

// A frame has been shown: once the render threads have drawn what they hold, they look for
// more only briefly before they sleep. In the game the next frame is many milliseconds away,
// and looking for it would only burn the machine's cores.
void rest_render_threads();

// ---- Device enumeration ------------------------------------------------------------------

// The devices this host offers: no hardware device, and the software rasteriser under the
// RGB software device's identity. The Ramp and MMX devices are known but refused.
enum class DeviceId : std::uint32_t { Ramp = 1, Rgb, Mmx };
enum : std::uint32_t { DEPTH_16 = 1u << 0, DEPTH_24 = 1u << 1, DEPTH_32 = 1u << 2 };
struct DeviceCaps {
  std::uint32_t color_model = 0;     // 0: not this kind of device
  std::uint32_t zbuffer_depths = 0;  // DEPTH_ bits
};
struct DeviceInfo {
  DeviceId id;
  const char* description;
  const char* name;
  DeviceCaps hardware, software;
};
// Calls `each` once per offered device until it returns false.
void enum_devices(const std::function<bool(const DeviceInfo&)>& each);
// Tests: the list enum_devices offers instead of the host's own (nullptr restores it). A device
// in it that is not the software rasteriser cannot be created.
void set_offered_devices(const std::vector<DeviceInfo>* devices);
std::unique_ptr<RasterDevice> create_raster_device(DeviceId id);  // nullptr for a refused device

}  // namespace host
