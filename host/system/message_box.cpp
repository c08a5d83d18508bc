// Message boxes: echoed to stderr, shown by SDL where a display exists.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/system/internal.h"
#include "host/system/system.h"

namespace host {
namespace {

bool display_available() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

class SdlBoxes : public MessageBoxBackend {
 public:
  void show(const BoxRecord& box) override {
    if (!display_available()) return;
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    const unsigned icon = box.flags & 0xF0u;
    if (icon == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
    if (icon == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;
    // Blocks until the player closes it.
    SDL_ShowSimpleMessageBox(kind, box.caption.c_str(), box.text.c_str(), box_owner());
  }
};

SdlBoxes g_sdl_boxes;
MessageBoxBackend* g_boxes = &g_sdl_boxes;
bool g_echo = true;

}  // namespace

// The game's boxes are top-most: over the full-screen window a box without an owner may open
// behind it, so while the window is shown the box is made its transient, which the window
// manager keeps above it.
SDL_Window* box_owner() {
  Window* w = focused_window();
  return window_visible(w) ? sdl_window(w) : nullptr;
}

void set_message_boxes(MessageBoxBackend* boxes) { g_boxes = boxes ? boxes : &g_sdl_boxes; }
void set_box_echo(bool on) { g_echo = on; }

void message_box(const char* text, const char* caption, unsigned flags) {
  BoxRecord box{caption ? caption : "", text ? text : "", flags};
  if (g_echo) std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
  g_boxes->show(box);
}

}  // namespace host
