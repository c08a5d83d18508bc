// Feeds each input to the picture loader as a file, on a 5-6-5 display, colour-keyed as the
// game loads its pictures and as a texture.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/display/display.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/pictures.h"

namespace {

struct Setup {
  Setup() {
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
    g_ddraw = host::create_display();
    host::Surface* probe = host::create_surface(1, 1, host::FORMAT_565, host::SurfaceKind::PRIMARY);
    check_pixel_format(probe);
    host::release_surface(probe);
    fd = memfd_create("picture", 0);
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  host::BoxRecorder boxes;
  int fd = -1;
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (ftruncate(setup.fd, 0) != 0 || pwrite(setup.fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  host::Surface* surface = nullptr;
  if (load_bitmap_surface(setup.path.c_str(), &surface, true, false)) host::release_surface(surface);
  TextureSlot slot{};
  if (load_texture(setup.path.c_str(), &slot, false)) host::release_surface(slot.texture);
  setup.boxes.boxes.clear();
  return 0;
}
