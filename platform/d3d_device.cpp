// The 3D half of the device set-up: the device list, the z-buffer, the immediate-mode
// device on the back buffer and the retained-mode device made from it.
#include "game/options.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "platform/scene_frames.h"

host::RasterDevice* g_d3d_device = nullptr;

namespace {

// The software devices in the order they are tried when no hardware device was taken.
constexpr host::DeviceId SOFTWARE_DEVICES[] = {host::DeviceId::Ramp, host::DeviceId::Mmx, host::DeviceId::Rgb};

host::RasterDevice* make_raster_device(host::DeviceId id) { return host::create_raster_device(id).release(); }

// Textures are bound by the handle of their surface.
bool resolve_surface_texture(host::TextureHandle handle, host::TextureView& view) {
  host::Surface* texture = host::resolve_texture(handle);
  if (!texture) return false;
  const host::SurfacePixels pixels = host::surface_pixels(texture);
  view.texels = pixels.pixels;
  view.pitch = pixels.pitch;
  view.width = pixels.width;
  view.height = pixels.height;
  view.decal = host::decal_transparency(texture, view.transparent);
  return true;
}

bool aim_at_back_buffer(host::RasterDevice& device) {
  const host::SurfacePixels back = host::surface_pixels(g_back_buffer);
  host::RenderTarget target;
  target.pixels = back.pixels;
  target.pitch = back.pitch;
  target.width = back.width;
  target.height = back.height;
  target.layout = host::PixelLayout{static_cast<std::uint16_t>(g_pixel_format.red_mask),
                                    static_cast<std::uint16_t>(g_pixel_format.green_mask),
                                    static_cast<std::uint16_t>(g_pixel_format.blue_mask)};
  host::Surface* zbuffer = host::attached_surface(g_back_buffer, host::SurfaceKind::Z_BUFFER);
  const bool with_zbuffer = zbuffer != nullptr;
  host::release_surface(zbuffer);
  if (!device.set_render_target(target, with_zbuffer)) return false;
  // The textures of object files are the scene's own; every other handle is a texture surface.
  device.set_texture_resolver(host::scene_texture_resolver(resolve_surface_texture));
  return true;
}

}  // namespace

bool enum_device_callback(const host::DeviceInfo& device, DeviceChoice& choice) {
  if (choice.found == 1 || device.hardware.color_model == 0) return true;
  // The last test that matches wins, so 16 bits are preferred over 24 over 32.
  if (device.hardware.zbuffer_depths & host::DEPTH_32) choice.zbuffer_depth = 32;
  if (device.hardware.zbuffer_depths & host::DEPTH_24) choice.zbuffer_depth = 24;
  if (device.hardware.zbuffer_depths & host::DEPTH_16) choice.zbuffer_depth = 16;
  choice.found = 1;
  choice.device_guid = static_cast<std::uint32_t>(device.id);
  return true;
}

bool create_zbuffer(std::int32_t depth) {
  if (!g_back_buffer || depth <= 0) return false;
  g_zbuffer = host::create_surface(g_screen_width, g_screen_height, host::surface_format(g_back_buffer),
                                   host::SurfaceKind::Z_BUFFER);
  if (!g_zbuffer) return false;
  return host::attach_surface(g_back_buffer, g_zbuffer);
}

bool init_d3d_device(host::Window*) {
  install_object_texture_loader();  // the retained mode reads the textures its object files name
  host::enum_devices([](const host::DeviceInfo& device) { return enum_device_callback(device, g_device_choice); });
  create_zbuffer(g_device_choice.zbuffer_depth);  // without it the device draws with no depth test

  if (g_device_choice.device_guid != 0) {
    g_d3d_device = make_raster_device(static_cast<host::DeviceId>(g_device_choice.device_guid));
  } else {
    for (host::DeviceId id : SOFTWARE_DEVICES)
      if ((g_d3d_device = make_raster_device(id))) break;
  }
  if (!g_d3d_device || !aim_at_back_buffer(*g_d3d_device)) return false;

  g_rm_device = host::create_device_from_raster(g_d3d_device);
  if (!g_rm_device) return false;
  return g_rm_device->set_buffer_count(2);
}

void release_d3d_devices() {
  host::release_and_clear(g_rm_device);
  delete g_d3d_device;
  g_d3d_device = nullptr;
}
