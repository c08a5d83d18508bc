// The main of every test program: tests run headless unless the caller says otherwise, and
// draw on one render thread (the test runner already fills every core; the render threads'
// own tests choose their counts).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("KQ_RENDER_THREADS", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
