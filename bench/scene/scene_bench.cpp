// One tick of the scene graph's share of the game: pose a 30-frame model from its animation
// set, then read 100 world positions (the actors, their hands and the effect frames).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/scene/scene.h"

namespace {

constexpr int LIMBS = 4;
constexpr int LIMB_LENGTH = 7;  // 4 × 7 + the body and the head: 30 frames
constexpr int KEYS = 20;

std::string frame_name(int limb, int joint) { return "J" + std::to_string(limb) + "_" + std::to_string(joint); }

// A body with a head and four limbs of seven joints, every frame animated by rotation and
// position keys.
std::string model_file() {
  std::string s = "xof 0302txt 0032\nFrame Body {\n Frame Head { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,2,0,1;; } }\n";
  for (int limb = 0; limb < LIMBS; ++limb) {
    for (int joint = 0; joint < LIMB_LENGTH; ++joint)
      s += " Frame " + frame_name(limb, joint) + " { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0.5,0,0,1;; }\n";
    s += std::string(LIMB_LENGTH, '}') + "\n";
  }
  s += "}\nAnimationSet Walk {\n";
  std::vector<std::string> names = {"Body", "Head"};
  for (int limb = 0; limb < LIMBS; ++limb)
    for (int joint = 0; joint < LIMB_LENGTH; ++joint) names.push_back(frame_name(limb, joint));
  for (const std::string& n : names) {
    s += " Animation { {" + n + "}\n  AnimationKey { 0; " + std::to_string(KEYS) + ";";
    for (int k = 0; k < KEYS; ++k)
      s += " " + std::to_string(k * 5) + "; 4; " + (k % 2 ? "0.9238795,0,0.3826834,0" : "1,0,0,0") + ";;" +
           (k + 1 < KEYS ? "," : ";");
    s += " }\n  AnimationKey { 2; " + std::to_string(KEYS) + ";";
    for (int k = 0; k < KEYS; ++k)
      s += " " + std::to_string(k * 5) + "; 3; 0.5," + std::to_string(k % 3) + ".0,0;;" + (k + 1 < KEYS ? "," : ";");
    s += " }\n }\n";
  }
  return s + "}\n";
}

void pose_and_read(benchmark::State& state) {
  host::Frame* scene = host::create_frame(nullptr);
  host::Frame* stage = host::create_frame(scene);
  host::Frame* body = host::create_frame(stage);
  host::AnimationSet* walk = host::create_animation_set();
  const std::string file = model_file();
  std::string error;
  if (!walk->load_memory(file.data(), file.size(), body, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The frames read each tick: the model's 30, and 70 effect frames hung from the root.
  std::vector<host::Frame*> read;
  std::vector<host::Frame*> stack = {body->children()[0]};
  while (!stack.empty()) {
    host::Frame* f = stack.back();
    stack.pop_back();
    read.push_back(f);
    for (host::Frame* c : f->children()) stack.push_back(c);
  }
  while (read.size() < 100) {
    host::Frame* effect = host::create_frame(scene);
    effect->set_position(scene, {1, 2, 3});
    read.push_back(effect);
    effect->release();
  }
  float t = 0;
  host::Vector sum;
  for (auto _ : state) {
    walk->set_time(t);
    t = t >= 95.0f ? 0.0f : t + 0.7f;
    for (host::Frame* f : read) {
      host::Vector p;
      f->get_position(scene, p);
      sum.x += p.x;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::to_string(walk->animations().size()) + " animated frames, " + std::to_string(read.size()) +
                 " positions");
  walk->release();
  body->release();
  stage->release();
  scene->release();
}

BENCHMARK(pose_and_read)->Unit(benchmark::kMicrosecond);

}  // namespace
