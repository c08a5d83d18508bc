// The game's own frames, from outside: tools/drive plays the title, the opening and the first
// room at 800 x 600 with linear filtering, on one render thread and on several, and every frame
// it captures must be the same bytes whatever the count.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/tools/drive/drive_runs.h"

namespace {

namespace fs = std::filesystem;

using Frames = std::map<std::string, std::string>;  // file name → bytes

Frames captured(const fs::path& dir) {
  Frames frames;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    frames[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return frames;
}

// The frames of one run: the story chosen, its opening skipped, the hero walking in room 2.
Frames play(const fs::path& dir, int threads) {
  const fs::path game = dir / ("game_" + std::to_string(threads)), frames = dir / ("frames_" + std::to_string(threads));
  drive_runs::make_game_folder(game, "difficulty=0\nscreen=3\nshadowtype=1\ntexturetype=1\nlightmap=1\nsound=0\n");
  fs::create_directories(frames);
  drive_runs::run("KQ_RENDER_THREADS=" + std::to_string(threads) + " " + DRIVE_PATH + " --seed 1 --until-ms 22000" +
                  " --every 20 --frames " + frames.string() + " --keys " + PLAYTHROUGH_KEYS + " " + game.string() +
                  " >/dev/null 2>&1");
  return captured(frames);
}

TEST(RenderThreadsDrive, EveryFrameOfTheGameIsTheSameOnOneThreadAndOnSeveral) {
  const fs::path dir = fs::temp_directory_path() / ("kq_render_threads_drive_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const Frames one = play(dir, 1);
  ASSERT_GT(one.size(), 50u) << "the run captures its frames";
  for (int threads : {3, 8}) {
    const Frames many = play(dir, threads);
    ASSERT_EQ(many.size(), one.size()) << threads << " threads";
    int differing = 0;
    for (const auto& [name, bytes] : one) differing += many.at(name) != bytes;
    EXPECT_EQ(differing, 0) << threads << " threads";
  }
  fs::remove_all(dir);
}

}  // namespace
