// The device, the viewport and user visuals: state the render reads.
#include <cmath>

#include "host/scene/scene.h"

namespace host {

// Returns null without a callback, so a visual made here has one to call.
UserVisual* create_user_visual(UserVisualCallback callback, void* context) {
  if (callback == nullptr) return nullptr;
  UserVisual* v = new UserVisual();
  v->callback_ = callback;
  v->context_ = context;
  return v;
}

Device* create_device(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  Device* d = new Device();
  d->width_ = width;
  d->height_ = height;
  return d;
}

// The device takes its size from the raster's render target; an empty target yields null through
// create_device's own check.
Device* create_device_from_raster(RasterDevice* raster) {
  if (raster == nullptr) return nullptr;
  Device* d = create_device(raster->render_target().width, raster->render_target().height);
  if (d != nullptr) d->raster_ = raster;
  return d;
}

// Refuses unknown bits, a shade value above Phong and a fill field with all its bits set. A
// refused value leaves the old quality in force, as in the setters below.
bool Device::set_quality(std::uint32_t quality) {
  const std::uint32_t known = QUALITY_SHADE_MASK | QUALITY_LIGHT_ON | QUALITY_FILL_MASK;
  if ((quality & ~known) != 0 || (quality & QUALITY_SHADE_MASK) > QUALITY_SHADE_PHONG ||
      (quality & QUALITY_FILL_MASK) == QUALITY_FILL_MASK)
    return false;
  quality_ = quality;
  return true;
}

bool Device::set_texture_quality(std::uint32_t filter) {
  if (filter != TEXTURE_NEAREST && filter != TEXTURE_LINEAR) return false;
  texture_quality_ = filter;
  return true;
}

bool Device::set_render_mode(std::uint32_t flags) {
  // Zero passes and turns both modes off; a bit outside the two is refused.
  if ((flags & ~(RENDER_MODE_BLENDED_TRANSPARENCY | RENDER_MODE_SORTED_TRANSPARENCY)) != 0) return false;
  render_mode_ = flags;
  return true;
}

bool Device::set_buffer_count(int count) {
  if (count < 1) return false;
  buffer_count_ = count;
  return true;
}

// The rectangle must lie wholly on the device: 640 pixels wide with a 320 wide viewport allows x
// from 0 to 320. Subtracting the size from the device's avoids the overflow that x + width could
// cause. The viewport takes its own references to device and camera, which its destructor gives
// back.
Viewport* create_viewport(Device* device, Frame* camera, int x, int y, int width, int height) {
  if (device == nullptr || camera == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      x > device->get_width() - width || y > device->get_height() - height)
    return nullptr;
  Viewport* v = new Viewport();
  device->add_ref();
  camera->add_ref();
  v->device_ = device;
  v->camera_ = camera;
  v->x_ = x;
  v->y_ = y;
  v->width_ = width;
  v->height_ = height;
  return v;
}

Viewport::~Viewport() {
  release_and_clear(camera_);
  release_and_clear(device_);
}

bool Viewport::set_camera(Frame* camera) {
  if (camera == nullptr) return false;
  // Taken before the old one is released: if the same camera is set again and this viewport holds
  // its last reference, releasing first would destroy it.
  camera->add_ref();
  release_and_clear(camera_);
  camera_ = camera;
  return true;
}

namespace {

// The original platform refuses a clip or field of zero or less and keeps what it had.
bool take_positive(float value, float& into) {
  // The negated comparison also refuses NaN, and isfinite refuses infinity; `into` is written only
  // after both tests.
  if (!(value > 0.0f) || !std::isfinite(value)) return false;
  into = value;
  return true;
}

}  // namespace

bool Viewport::set_field(float field) { return take_positive(field, field_); }
bool Viewport::set_front(float front) { return take_positive(front, front_); }
bool Viewport::set_back(float back) { return take_positive(back, back_); }

}  // namespace host
