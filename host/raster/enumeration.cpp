#include "host/raster/raster.h"

namespace host {

namespace {
// The one device offered: software only, so its hardware description is empty.
const DeviceInfo SOFTWARE_DEVICE{DeviceId::Rgb, "software rasteriser", "RGB Emulation", {}, {1, DEPTH_16}};
const std::vector<DeviceInfo> HOST_DEVICES{SOFTWARE_DEVICE};
const std::vector<DeviceInfo>* g_offered = &HOST_DEVICES;
}  // namespace

void set_offered_devices(const std::vector<DeviceInfo>* devices) { g_offered = devices ? devices : &HOST_DEVICES; }

void enum_devices(const std::function<bool(const DeviceInfo&)>& each) {
  for (const DeviceInfo& device : *g_offered)
    if (!each(device)) return;
}

std::unique_ptr<RasterDevice> create_raster_device(DeviceId id) {
  if (id != DeviceId::Rgb) return nullptr;
  return std::make_unique<RasterDevice>();
}

}  // namespace host
