// One step of the opening event plus its picture, over the town's map on the stand-in data set,
// against the game frame's budget (at least 200 frames a second at 640 x 480, 120 at 800 x 600).
// The event is held in its third cut, where the line shows, so every iteration does the same work.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "front/event_scene.h"
#include "front/text_overlay.h"
#include "game/game_objects.h"
#include "game/maps.h"
#include "game/options.h"
#include "host/display/display.h"
#include "platform/devices.h"

namespace {

struct OpeningOverTheTown {
  OpeningOverTheTown(std::int32_t width, std::int32_t height) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(KQ_DATA_SET);
    host::set_present_backend(&capture);
    g_screen_width = width;
    g_screen_height = height;
    g_light_map = 1;
    init_direct3d(nullptr);
    init_scene_graph();
    g_animation_frame_counter = 0;  // each set-up is a new run: the hero is the first model named
    create_game_objects();
    load_map(0);
    create_game_font();
    start_event(EVENT_OPENING);
    while (g_event_cuts[EVENT_OPENING] < 3 || g_event_line == 0) step_event(EVENT_OPENING);
    time = g_event_time;
    frames = g_event_cut_frames[EVENT_OPENING];
  }
  ~OpeningOverTheTown() {
    release_all();
    host::set_present_backend(nullptr);
    std::filesystem::current_path(previous);
  }
  void step_and_draw() {
    step_event(EVENT_OPENING);
    render_event_frame();
    g_event_time = time;
    g_event_cuts[EVENT_OPENING] = 3;
    g_event_cut_frames[EVENT_OPENING] = frames;
  }
  std::filesystem::path previous;
  host::FrameCapture capture;
  float time;
  std::int32_t frames;
};

void BM_OpeningStepAndFrame(benchmark::State& state) {
  OpeningOverTheTown event(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) event.step_and_draw();
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpeningStepAndFrame)->Args({640, 480})->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
