#include "host/raster/bands.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "host/raster/raster.h"

namespace host::raster_impl {
namespace {

// How long a render thread keeps looking for work before it sleeps: the handfuls of one
// picture follow each other closely, and a sleep and a wake-up cost more than the wait, but
// the looking burns a core (measured: looking 500 µs, the game's render threads took three
// times the single thread's processor time at 60 frames a second; 200 costs the benchmark
// frames a few per cent). Once a frame is shown, the next one is either at once (a benchmark,
// the driver) or many milliseconds away (the game), so they look only REST_SPIN_TIME. The
// caller, waiting for a band held by a thread that may have lost its core, gives its own core
// away after SPIN_ROUNDS looks.
constexpr auto SPIN_TIME = std::chrono::microseconds(200);
constexpr auto REST_SPIN_TIME = std::chrono::microseconds(60);
constexpr int SPIN_ROUNDS = 4000;

inline void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The chunks of rows a job may touch. They are kept apart from the jobs, since every band reads
// all of them and a triangle is read only by the bands it touches: the caller writes the next
// jobs over the lines the bands have read, and each line read by another thread costs it.
struct ChunkRange {
  int first, last;
};

// Jobs and their chunks, one for one, with the draw calls' contexts and the Gouraud-shaded
// triangles' corner colours they refer to.
struct Handful {
  std::vector<TriangleJob> jobs;
  std::vector<ChunkRange> rows;
  std::vector<SpanContext> calls;
  std::vector<CornerColour> colours;
};

// Whether one of the chunks first..last belongs to the band.
bool in_band(const ChunkRange& r, const RowBand& band) {
  if (band.count < 2) return true;
  const int to_own = (band.index - r.first % band.count + band.count) % band.count;
  return to_own <= r.last - r.first;
}

void clear_band(const TriangleJob& j, const SpanTarget& target, const RowBand& band) {
  std::uint16_t* rows = j.clear_depth ? target.depth : target.pixels;
  for (int y = band_row_from(target.y0, band); y < target.y1; y = band_row_from(y + 1, band)) {
    std::uint16_t* row = rows + static_cast<std::ptrdiff_t>(y) * target.pitch;
    std::fill(row + target.x0, row + target.x1, j.clear_value);
  }
}

void fill_band(const Handful& h, const SpanTarget& target, const RowBand& band) {
  for (std::size_t k = 0; k < h.jobs.size(); ++k) {
    if (!in_band(h.rows[k], band)) continue;
    const TriangleJob& j = h.jobs[k];
    if (!j.look.span) {
      clear_band(j, target, band);
      continue;
    }
    const TriangleLook& look = j.look;
    SpanContext ctx = h.calls[j.call];
    ctx.texels = look.texels;
    ctx.tex_pitch = look.tex_pitch;
    ctx.red = look.red;
    ctx.green = look.green;
    ctx.blue = look.blue;
    ctx.alpha = look.alpha;
    ctx.solid = look.solid;
    ScreenVertex v[3];
    for (int i = 0; i < 3; ++i) {
      const Corner& c = j.corners[i];
      const CornerColour k = look.gouraud ? h.colours[j.colours + i] : CornerColour{};
      v[i] = {c.x, c.y, c.z, c.q, c.uq, c.vq, k.r, k.g, k.b, k.a, k.sr, k.sg, k.sb};
    }
    fill_triangle(v[0], v[1], v[2], look.span, look.gouraud, ctx, target, band);
  }
}

// One band for each thread, the caller's included. Handfuls are numbered in the order they are
// handed out, from the pool's start, and handful k waits in slot k mod BAND_SLOTS. Each band
// counts the handfuls it has drawn and is drawn, in that order, by whichever thread holds it: its
// own render thread mostly, any other that has caught up with its own, and the caller whenever
// it waits, for a free slot or in finish_drawing.
class BandPool {
 public:
  explicit BandPool(int threads) : count_(threads), bands_(std::make_unique<Band[]>(static_cast<std::size_t>(threads))) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { work(i); });
  }
  ~BandPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  // Hands the triangles over; `jobs` holds a drawn handful's triangles instead.
  void hand_out(Handful& jobs, const SpanTarget& target) {
    const std::uint64_t k = published_.load(std::memory_order_relaxed);  // the caller alone moves it
    wait_until_drawn(k + 1 > BAND_SLOTS ? k + 1 - BAND_SLOTS : 0);
    Slot& slot = slots_[k % BAND_SLOTS];
    std::swap(slot.jobs, jobs);  // jobs gets the drawn handful back, as room for the next
    slot.target = target;
    resting_.store(false, std::memory_order_relaxed);
    published_.store(k + 1);
    if (sleeping_.load() > 0) {
      { std::lock_guard<std::mutex> lock(mutex_); }  // a thread counted asleep is now waiting
      wake_.notify_one();  // which wakes the next
    }
  }

  // Returns once every band has drawn every handful handed out.
  void finish() { wait_until_drawn(published_.load(std::memory_order_relaxed)); }

  // The render threads look for work only briefly once they run out, until the next hand-out.
  void rest() { resting_.store(true, std::memory_order_relaxed); }

 private:
  struct Slot {
    Handful jobs;
    SpanTarget target{};
  };
  struct alignas(64) Band {
    std::atomic<std::uint64_t> drawn{0};  // handfuls
    std::atomic<bool> held{false};
  };

  RowBand rows(int band) const { return {band, count_, BAND_CHUNK_SHIFT}; }

  std::uint64_t least_drawn() const {
    std::uint64_t least = ~std::uint64_t{0};
    for (int b = 0; b < count_; ++b) least = std::min(least, bands_[b].drawn.load(std::memory_order_acquire));
    return least;
  }

  bool has_work() const {
    const std::uint64_t out = published_.load();  // after sleeping_ has counted a sleeper
    for (int b = 0; b < count_; ++b)
      if (!bands_[b].held.load(std::memory_order_relaxed) && bands_[b].drawn.load(std::memory_order_relaxed) < out)
        return true;
    return false;
  }

  // Draws the band up to the last handful out, unless another thread holds it; true if it drew.
  bool catch_up(int b) {
    Band& band = bands_[b];
    if (band.held.load(std::memory_order_relaxed) ||
        band.drawn.load(std::memory_order_relaxed) >= published_.load(std::memory_order_acquire) ||
        band.held.exchange(true, std::memory_order_acquire)) {
      return false;
    }
    bool drew = false;
    for (std::uint64_t k = band.drawn.load(std::memory_order_relaxed);;) {
      const std::uint64_t out = published_.load(std::memory_order_acquire);
      if (k == out) break;
      for (; k < out; ++k) {
        const Slot& slot = slots_[k % BAND_SLOTS];
        fill_band(slot.jobs, slot.target, rows(b));
      }
      band.drawn.store(k, std::memory_order_release);
      drew = true;
    }
    band.held.store(false, std::memory_order_release);
    return drew;
  }

  // One pass over the bands, starting with `first`; true if it drew any.
  bool help(int first) {
    bool drew = false;
    for (int i = 0; i < count_; ++i) drew |= catch_up((first + i) % count_);
    return drew;
  }

  // The caller's wait until every band has drawn `handfuls`, drawing what it can meanwhile.
  void wait_until_drawn(std::uint64_t handfuls) {
    for (int idle = 0; least_drawn() < handfuls;) {
      if (help(0)) {
        idle = 0;
      } else if (++idle < SPIN_ROUNDS) {
        pause_briefly();
      } else {
        std::this_thread::yield();  // a render thread holding a band has lost its core
      }
    }
  }

  // Whether work turns up within SPIN_TIME, or REST_SPIN_TIME once a frame has been shown.
  bool spin_for_work() const {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      for (int i = 0; i < 64; ++i) {
        if (has_work()) return true;
        pause_briefly();
      }
      const auto looked = std::chrono::steady_clock::now() - start;
      if (looked >= SPIN_TIME || (looked >= REST_SPIN_TIME && resting_.load(std::memory_order_relaxed))) return false;
    }
  }

  void work(int index) {
    for (;;) {
      if (help(index) || spin_for_work()) continue;
      std::unique_lock<std::mutex> lock(mutex_);
      sleeping_.fetch_add(1);
      wake_.wait(lock, [this] { return stop_ || has_work(); });
      sleeping_.fetch_sub(1);
      if (stop_) return;
      lock.unlock();
      if (sleeping_.load() > 0) wake_.notify_one();  // the caller woke one alone, which wakes the next
    }
  }

  const int count_;
  std::unique_ptr<Band[]> bands_;
  std::array<Slot, BAND_SLOTS> slots_;
  alignas(64) std::atomic<std::uint64_t> published_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<int> sleeping_{0};
  std::atomic<bool> resting_{false};
  bool stop_ = false;
  std::vector<std::thread> workers_;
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

namespace {

bool same_target(const SpanTarget& a, const SpanTarget& b) {
  return a.pixels == b.pixels && a.depth == b.depth && a.pitch == b.pitch && a.x0 == b.x0 && a.y0 == b.y0 &&
         a.x1 == b.x1 && a.y1 == b.y1;
}

// The triangles queued and not yet handed out, all for one target, and the texture copies
// that queued triangles read.
struct Queue {
  Handful jobs;  // the first `queued` are queued, the others room for more
  std::size_t queued = 0;
  std::uint64_t call = 0;  // the draw call whose context is the handful's last; 0: none
  SpanTarget target{};
  double pixels = 0;  // the triangles' bounding boxes since the last finish, as a measure of the work
  bool handed_out = false;  // some of them are with the render threads
  std::vector<std::vector<std::uint16_t>> copies;
  std::size_t copies_used = 0;

  // At exit the render threads go before the copies they may still be reading.
  ~Queue() { g_pool.reset(); }

  // Draws the queued triangles or hands them out; their room is kept for the next.
  void send(BandPool* bands) {
    jobs.jobs.resize(queued);
    jobs.rows.resize(queued);
    if (bands) {
      bands->hand_out(jobs, target);
      handed_out = true;
    } else {
      fill_band(jobs, target, {});
    }
    queued = 0;
    jobs.calls.clear();
    jobs.colours.clear();
    call = 0;
  }

  // Queues the job in the room, which touches `rows` and covers about `area` pixels.
  void commit(const ChunkRange& rows, double area) {
    jobs.rows[queued++] = rows;
    pixels += area;
    if (queued == BAND_HANDFUL) send(pixels >= g_band_min_pixels ? pool() : nullptr);
  }

  void finish() {
    copies_used = 0;  // no queued triangle is left to read them
    if (queued == 0 && !handed_out) return;
    BandPool* bands = handed_out || pixels >= g_band_min_pixels ? pool() : nullptr;
    if (queued > 0) send(bands);
    if (bands) bands->finish();
    pixels = 0;
    handed_out = false;
  }
};

// A texture copy holds at most 64 × 64 texels; this many waiting are reason enough to draw.
constexpr std::size_t MAX_WAITING_COPIES = 256;

Queue g_queue;

}  // namespace

void use_target(const SpanTarget& target) {
  Queue& q = g_queue;
  if (!same_target(q.target, target)) {
    q.finish();
    q.target = target;
  }
}

namespace {

TriangleJob& room(const SpanTarget& target) {
  use_target(target);
  Queue& q = g_queue;
  if (q.jobs.jobs.size() == q.queued) {
    q.jobs.jobs.emplace_back();
    q.jobs.rows.emplace_back();
  }
  return q.jobs.jobs[q.queued];
}

}  // namespace


std::uint64_t next_draw_call() {
  static std::uint64_t last = 0;
  return ++last;
}

TriangleJob& triangle_room(const SpanTarget& target, std::uint64_t call, const SpanContext& context) {
  TriangleJob& j = room(target);
  Queue& q = g_queue;
  if (q.call != call) {
    q.jobs.calls.push_back(context);
    q.call = call;
  }
  j.call = static_cast<std::uint32_t>(q.jobs.calls.size() - 1);
  return j;
}

CornerColour* corner_colours() {
  Queue& q = g_queue;
  q.jobs.jobs[q.queued].colours = static_cast<std::uint32_t>(q.jobs.colours.size());
  q.jobs.colours.resize(q.jobs.colours.size() + 3);
  return &q.jobs.colours[q.jobs.colours.size() - 3];
}

void queue_triangle() {
  Queue& q = g_queue;
  const TriangleJob& j = q.jobs.jobs[q.queued];
  const Corner &a = j.corners[0], &b = j.corners[1], &c = j.corners[2];
  const float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
  // The rows fill_triangle may draw, widened by one at each end; clipped triangles lie within
  // the target, so the values stay small.
  const int first_row = std::max(static_cast<int>(std::floor(top)) - 1, 0);
  const int last_row = std::max(static_cast<int>(std::ceil(bottom)) + 1, first_row);
  const float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
  q.commit({first_row >> BAND_CHUNK_SHIFT, last_row >> BAND_CHUNK_SHIFT}, static_cast<double>(w) * (bottom - top));
}

void queue_clear(const SpanTarget& target, bool depth, std::uint16_t value) {
  if (target.y0 >= target.y1 || target.x0 >= target.x1) return;
  TriangleJob& j = room(target);
  j.look.span = nullptr;
  j.clear_depth = depth;
  j.clear_value = value;
  g_queue.commit({target.y0 >> BAND_CHUNK_SHIFT, (target.y1 - 1) >> BAND_CHUNK_SHIFT},
                 static_cast<double>(target.x1 - target.x0) * (target.y1 - target.y0));
}

std::uint16_t* texture_copy(std::size_t texels) {
  Queue& q = g_queue;
  if (q.copies_used >= MAX_WAITING_COPIES) q.finish();
  if (q.copies_used == q.copies.size()) q.copies.emplace_back();
  std::vector<std::uint16_t>& copy = q.copies[q.copies_used++];
  copy.resize(texels);
  return copy.data();
}

}  // namespace host::raster_impl

namespace host {

void finish_drawing() { raster_impl::g_queue.finish(); }

void rest_render_threads() {
  if (raster_impl::g_pool) raster_impl::g_pool->rest();
}

void set_render_threads(int count) {
  finish_drawing();
  raster_impl::g_pool.reset();
  raster_impl::g_render_threads = std::clamp(count, 1, 64);
}

int render_threads() {
  if (raster_impl::g_render_threads == 0) raster_impl::g_render_threads = raster_impl::default_threads();
  return raster_impl::g_render_threads;
}

}  // namespace host
