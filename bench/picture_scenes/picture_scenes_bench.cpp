// The 2D scenes' frame work against the 17 ms frame: one call of each transition on the
// 320 x 240 canvas, the canvas stretched over an 800 x 600 back buffer and the present; and the
// whole start-up on the stand-in data set up to the title's first frame (budget: one second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "front/pictures.h"
#include "front/title_scene.h"
#include "game/options.h"
#include "host/display/display.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/pictures.h"
#include "platform/winmain.h"

namespace {

namespace fs = std::filesystem;

// The display at the given size with the canvas and pictures 1 and 2 made of noise.
struct Canvas {
  Canvas(std::int32_t width, std::int32_t height) {
    host::set_present_backend(&capture);
    g_screen_width = width;
    g_screen_height = height;
    init_direct3d(nullptr);
    std::uint32_t seed = 1;
    for (std::int32_t id = 0; id <= 2; ++id) {
      Picture& p = g_pictures[id];
      p.surface = create_offscreen_surface(CANVAS_WIDTH, CANVAS_HEIGHT, false);
      p.pixels = new std::uint16_t[CANVAS_PIXELS]();
      const host::SurfacePixels px = host::surface_pixels(p.surface);
      for (int y = 0; y < CANVAS_HEIGHT; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x) {
          seed = seed * 1103515245u + 12345u;
          px.row(y)[x] = p.pixels[y * CANVAS_WIDTH + x] = static_cast<std::uint16_t>(seed >> 16);
        }
      p.src_rects[0] = p.dest_rects[0] = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
      p.src_rects[1] = p.dest_rects[1] = {0, 0, width, height};
      p.loaded = 1;
    }
  }
  ~Canvas() {
    release_all();
    host::set_present_backend(nullptr);
  }
  host::FrameCapture capture;
};

void BM_CrossFade(benchmark::State& state) {
  Canvas canvas(800, 600);
  for (auto _ : state) crossfade_canvas(2, 1, 1);
}
BENCHMARK(BM_CrossFade)->Unit(benchmark::kMicrosecond);

void BM_FullFade(benchmark::State& state) {
  Canvas canvas(800, 600);
  for (auto _ : state) fade_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18);
}
BENCHMARK(BM_FullFade)->Unit(benchmark::kMicrosecond);

void BM_FullReveal(benchmark::State& state) {
  Canvas canvas(800, 600);
  for (auto _ : state) reveal_canvas_lines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18);
}
BENCHMARK(BM_FullReveal)->Unit(benchmark::kMicrosecond);

void BM_TitleMenuLeaving(benchmark::State& state) {
  Canvas canvas(800, 600);
  for (auto _ : state) fade_canvas_lines(0, 0, 1, 4, 2, 110, 0, 130, 0, 2, 0, 2, 320, 20, 100);
}
BENCHMARK(BM_TitleMenuLeaving)->Unit(benchmark::kMicrosecond);

void BM_CanvasStretchAndPresent800x600(benchmark::State& state) {
  Canvas canvas(800, 600);
  for (auto _ : state) {
    draw_canvas();
    host::blit(g_primary, nullptr, g_back_buffer, nullptr, 0);
  }
}
BENCHMARK(BM_CanvasStretchAndPresent800x600)->Unit(benchmark::kMicrosecond);

// Ends the program at the title's first frame: the display shows one frame when it is made.
class FirstTitleFrame : public host::FrameCapture {
 public:
  void show(const host::SurfacePixels& frame) override {
    host::FrameCapture::show(frame);
    if (frames() == 2) host::post_quit_message(0);
  }
};

// WinMain on the stand-in data set (linked into a scratch folder, at 800 x 600 with sound on)
// until the title's first frame is presented.
void BM_StartUpToTheFirstTitleFrame(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("kq_startup_bench_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "dat");
  for (const char* sub : {"pic", "wave", "midi", "obj", "combo"})
    fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, folder / sub);
  std::ofstream(folder / "dat" / "opt.dat") << "[option]\nscreen=3\nsound=1\n";
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  host::set_instance_lock_dir(".");
  host::set_box_echo(false);
  for (auto _ : state) {
    FirstTitleFrame capture;
    host::set_present_backend(&capture);
    WinMain(nullptr, nullptr, nullptr, host::SW_HIDE);
    state.PauseTiming();
    release_all();
    g_title_phase = 0;  // the next run starts the title afresh, as a new program would
    g_canvas_reveal = CanvasLineEffect{};
    host::unregister_class("KQ");
    host::release_instance_lock();
    host::set_present_backend(nullptr);
    if (capture.frames() != 2) state.SkipWithError("the title showed no frame");
    state.ResumeTiming();
  }
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_StartUpToTheFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
