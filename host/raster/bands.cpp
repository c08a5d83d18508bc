#include "host/raster/bands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "host/raster/raster.h"

namespace host::raster_impl {
namespace {

// How long a render thread keeps looking for the next batch before it sleeps: the batches of
// one picture follow each other closely, a sleep and a wake-up cost more than the wait.
constexpr int SPIN_ROUNDS = 4000;

inline void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Whether one of the chunks first..last belongs to the band.
bool in_band(const TriangleJob& j, const RowBand& band) {
  if (band.count < 2) return true;
  const int to_own = (band.index - j.first_chunk % band.count + band.count) % band.count;
  return to_own <= j.last_chunk - j.first_chunk;
}

void fill_band(const std::vector<TriangleJob>& jobs, const SpanTarget& target, const RowBand& band) {
  for (const TriangleJob& j : jobs) {
    if (!in_band(j, band)) continue;
    SpanContext ctx = j.ctx;
    fill_triangle(j.a, j.b, j.c, j.span, j.gouraud, ctx, target, band);
  }
}

// The caller draws band 0; each of the pool's threads one band more. A batch is handed out by
// raising the generation; the caller waits until every thread has counted itself done.
class BandPool {
 public:
  explicit BandPool(int threads) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { work(i); });
  }
  ~BandPool() {
    stop_.store(true, std::memory_order_relaxed);
    hand_out();
    for (std::thread& t : workers_) t.join();
  }
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int bands() const { return static_cast<int>(workers_.size()) + 1; }

  void draw(const std::vector<TriangleJob>& jobs, const SpanTarget& target) {
    jobs_ = &jobs;
    target_ = &target;
    busy_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
    hand_out();
    fill_band(jobs, target, band(0));
    for (int i = 0; i < SPIN_ROUNDS && busy_.load(std::memory_order_acquire) != 0; ++i) pause_briefly();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_.load(std::memory_order_acquire) == 0; });
  }

 private:
  RowBand band(int index) const { return {index, bands(), BAND_CHUNK_SHIFT}; }

  void hand_out() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      generation_.fetch_add(1, std::memory_order_release);
    }
    handed_out_.notify_all();
  }

  void work(int index) {
    std::uint32_t seen = 0;  // nothing is handed out before every thread has started
    for (;;) {
      for (int i = 0; i < SPIN_ROUNDS && generation_.load(std::memory_order_acquire) == seen; ++i) pause_briefly();
      {
        std::unique_lock<std::mutex> lock(mutex_);
        handed_out_.wait(lock, [&] { return generation_.load(std::memory_order_acquire) != seen; });
      }
      seen = generation_.load(std::memory_order_acquire);
      if (stop_.load(std::memory_order_relaxed)) return;
      fill_band(*jobs_, *target_, band(index));
      if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_one();
      }
    }
  }

  std::vector<std::thread> workers_;
  std::atomic<std::uint32_t> generation_{0};
  std::atomic<int> busy_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable handed_out_, done_;
  const std::vector<TriangleJob>* jobs_ = nullptr;
  const SpanTarget* target_ = nullptr;
};

int default_threads() {
  if (const char* env = std::getenv("KQ_RENDER_THREADS")) {
    const int n = std::atoi(env);
    if (n >= 1) return std::min(n, 64);
  }
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
}

int g_render_threads = 0;  // 0: not decided yet
std::unique_ptr<BandPool> g_pool;
double g_band_min_pixels = BAND_MIN_PIXELS;

BandPool* pool() {
  if (g_render_threads == 0) g_render_threads = default_threads();
  if (g_render_threads < 2) return nullptr;
  if (!g_pool) g_pool = std::make_unique<BandPool>(g_render_threads);
  return g_pool.get();
}

}  // namespace

void set_band_min_pixels(double pixels) { g_band_min_pixels = pixels; }

void TriangleBatch::add(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SpanFn span, bool gouraud,
                        const SpanContext& ctx) {
  const float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
  // The rows fill_triangle may draw, widened by one at each end; clipped triangles lie within
  // the target, so the values stay small.
  const int first_row = std::max(static_cast<int>(std::floor(top)) - 1, 0);
  const int last_row = std::max(static_cast<int>(std::ceil(bottom)) + 1, first_row);
  jobs_.push_back({a, b, c, span, gouraud, ctx, first_row >> BAND_CHUNK_SHIFT, last_row >> BAND_CHUNK_SHIFT});
  const float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
  pixels_ += static_cast<double>(w) * (bottom - top);
}

void TriangleBatch::flush(const SpanTarget& target) {
  if (jobs_.empty()) return;
  BandPool* bands = pixels_ >= g_band_min_pixels ? pool() : nullptr;
  if (bands) {
    bands->draw(jobs_, target);
  } else {
    fill_band(jobs_, target, {});
  }
  jobs_.clear();
  pixels_ = 0;
}

}  // namespace host::raster_impl

namespace host {

void set_render_threads(int count) {
  raster_impl::g_pool.reset();
  raster_impl::g_render_threads = std::clamp(count, 1, 64);
}

int render_threads() {
  if (raster_impl::g_render_threads == 0) raster_impl::g_render_threads = raster_impl::default_threads();
  return raster_impl::g_render_threads;
}

}  // namespace host
