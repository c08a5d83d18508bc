// The millisecond timer and its test clock.
#include <time.h>

#include "host/system/system.h"

namespace host {
namespace {

class RealClock : public ClockBackend {
 public:
  std::uint32_t now_ms() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncation to 32 bits is the timer's contract: it wraps about every 49.7 days.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
  }
  void sleep_ms(std::uint32_t ms) override {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
  }
};

RealClock g_real_clock;
ClockBackend* g_clock = &g_real_clock;
int g_timer_periods = 0;

}  // namespace

std::uint32_t FakeClock::now_ms() {
  if (read_since_sleep_) ++now_;  // a second read without a sleep: someone is busy-waiting
  read_since_sleep_ = true;
  return now_;
}

void FakeClock::sleep_ms(std::uint32_t ms) {
  now_ += ms;
  read_since_sleep_ = false;
}

void set_clock(ClockBackend* clock) { g_clock = clock ? clock : &g_real_clock; }
std::uint32_t time_get_time() { return g_clock->now_ms(); }
void sleep_ms(std::uint32_t ms) { g_clock->sleep_ms(ms); }

bool time_begin_period(std::uint32_t ms) {
  if (ms == 0) return false;
  ++g_timer_periods;
  return true;
}

bool time_end_period(std::uint32_t ms) {
  if (ms == 0 || g_timer_periods == 0) return false;
  --g_timer_periods;
  return true;
}

int active_timer_periods() { return g_timer_periods; }

}  // namespace host
