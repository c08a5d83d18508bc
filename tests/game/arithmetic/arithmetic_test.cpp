// Tick counts and hit windows rest on the game's float sums being computed as written: a
// product and the sum after it are rounded apart, never fused into one rounding, on every
// target, even where the machine has a fused multiply-add.
#include <gtest/gtest.h>

namespace {

#if defined(__x86_64__) || defined(__i386__)
#define MAY_FUSE __attribute__((target("fma"), noinline))
bool machine_can_fuse() { return __builtin_cpu_supports("fma"); }
#else
#define MAY_FUSE __attribute__((noinline))
bool machine_can_fuse() { return true; }
#endif

MAY_FUSE double product_plus(double a, double b, double c) { return a * b + c; }

TEST(GameArithmetic, AProductAndASumAreRoundedApart) {
  if (!machine_can_fuse()) GTEST_SKIP() << "no fused multiply-add on this machine";
  // (1 + 2^-30)(1 - 2^-30) = 1 - 2^-60 rounds to 1, so the sum is 0; fused it would be -2^-60.
  volatile double a = 1.0 + 0x1p-30, b = 1.0 - 0x1p-30, c = -1.0;
  EXPECT_EQ(product_plus(a, b, c), 0.0);
}

}  // namespace
