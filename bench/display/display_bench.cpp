// The 2D share of an 800 × 600 game frame: clearing the back buffer, the gauge frame's keyed
// stretch (320 × 128 onto 800 × 340) and the present, each alone and as one frame; the present
// goes to a frame capture, or to the SDL window on whatever video driver SDL_VIDEODRIVER names.
#include <benchmark/benchmark.h>

#include "host/display/display.h"
#include "host/system/system.h"

namespace {

constexpr std::uint16_t KEY = 0xF81F;

// An 800 × 600 display with its primary, back buffer and a keyed 320 × 128 picture, half of
// whose pixels are the key colour.
struct Scene {
  explicit Scene(host::PresentBackend* backend, host::Window* window = nullptr) {
    host::set_present_backend(backend);
    display = host::create_display();
    host::set_exclusive_mode(display, window);
    ok = host::set_display_mode(display, 800, 600, 16);
    primary = host::create_primary_surface(display);
    back = primary ? host::attached_surface(primary, host::SurfaceKind::BACK_BUFFER) : nullptr;
    picture = host::create_display_surface(display, 320, 128, host::SurfaceKind::SYSTEM_MEMORY);
    const host::SurfacePixels px = host::surface_pixels(picture);
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) px.row(y)[x] = (x / 8 + y / 8) % 2 ? KEY : static_cast<std::uint16_t>(x * 97 + y);
    host::set_color_key(picture, KEY, KEY);
  }
  ~Scene() {
    host::release_surface(picture);
    host::release_surface(back);
    host::release_surface(primary);
    host::release_display(display);
    host::set_present_backend(nullptr);
  }
  void clear() { host::fill_rect(back, nullptr, 0); }
  void gauge_frame() {
    const host::Rect from{0, 0, 320, 128}, to{0, 0, 800, 340};
    host::blit(back, &to, picture, &from, host::BLIT_KEY_SOURCE);
  }
  void present() { host::blit(primary, nullptr, back, nullptr, 0); }
  void frame() {
    clear();
    gauge_frame();
    present();
  }

  host::Display* display = nullptr;
  host::Surface *primary = nullptr, *back = nullptr, *picture = nullptr;
  bool ok = false;
};

// One step of the frame, or the whole frame, presented to a capture.
template <void (Scene::*Step)()>
void BM_ToCapture(benchmark::State& state) {
  host::FrameCapture capture;
  Scene scene(&capture);
  for (auto _ : state) (scene.*Step)();
}
BENCHMARK(BM_ToCapture<&Scene::clear>)->Name("Clear");
BENCHMARK(BM_ToCapture<&Scene::gauge_frame>)->Name("KeyedStretch");
BENCHMARK(BM_ToCapture<&Scene::present>)->Name("PresentToCapture");
BENCHMARK(BM_ToCapture<&Scene::frame>)->Name("FrameToCapture");

void BM_FrameToSdlWindow(benchmark::State& state) {
  host::register_class({"KQ_BENCH", host::def_window_proc});
  host::Window* window = host::create_window("KQ_BENCH", "display bench", 800, 600);
  {
    Scene scene(nullptr, window);
    if (!scene.ok) state.SkipWithError("no SDL renderer");
    for (auto _ : state) scene.frame();
  }
  host::destroy_window(window);
  host::unregister_class("KQ_BENCH");
}
BENCHMARK(BM_FrameToSdlWindow)->Name("FrameToSdlWindow");

}  // namespace
