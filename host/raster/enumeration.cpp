#include "host/raster/raster.h"

namespace host {

namespace {
// The one device offered: software only, so its hardware description is empty.
const DeviceInfo SOFTWARE_DEVICE{DeviceId::Rgb, "software rasteriser", "RGB Emulation", {}, {1, DEPTH_16}};
}  // namespace

void enum_devices(const std::function<bool(const DeviceInfo&)>& each) { each(SOFTWARE_DEVICE); }

std::unique_ptr<RasterDevice> create_raster_device(DeviceId id) {
  if (id != DeviceId::Rgb) return nullptr;
  return std::make_unique<RasterDevice>();
}

}  // namespace host
