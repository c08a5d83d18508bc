// The C runtime's linear congruential generator, so that seeded sequences and
// `rand() % n` give the same numbers as the original program did.
#include "host/system/system.h"

namespace host {
namespace {
std::uint32_t g_seed = 1;
bool g_seed_fixed = false;
std::uint32_t g_fixed_seed = 0;
}  // namespace

void srand(std::uint32_t seed) { g_seed = g_seed_fixed ? g_fixed_seed : seed; }

void fix_random_seed(std::uint32_t seed) {
  g_seed_fixed = true;
  g_fixed_seed = seed;
  g_seed = seed;
}

int rand() {
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int>((g_seed >> 16) & 0x7FFFu);
}

}  // namespace host
