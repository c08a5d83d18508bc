// The battle effects: one tick of update_effects (with the shadows and the root's move, as the
// game tick runs them) and one frame of the scene render, with the stand-in textures, for
//  - busy: thirty live slots of a busy fight (shadows, trails, the charge aura, five numbers,
//    four sparks, four dust clouds, four bursts, two invincibility auras, two stun rings and
//    both blade smokes), and
//  - heavy: the heaviest load, about 1 000 strips (six blade streams, the fire pillar, the
//    judge light, four sparks and the resident effects),
// with the hero and three enemies standing round the origin and the camera at the follow
// camera's least distance. Each run restarts its effects every 30 ticks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/options.h"
#include "game/resources.h"
#include "host/display/display.h"
#include "platform/devices.h"
#include "platform/scene_frames.h"

namespace {

constexpr int RESTART_TICKS = 30;

std::vector<int> busy_starts() {
  std::vector<int> ids = {EFFECT_INVINCIBLE_AURA, EFFECT_INVINCIBLE_AURA + 1, EFFECT_STUN_RING + 2,
                          EFFECT_STUN_RING + 3, EFFECT_BLADE_SMOKE, EFFECT_BLADE_SMOKE + 1};
  for (int a = 0; a < ACTOR_COUNT; ++a)
    for (int base : {EFFECT_HIT_SPARK, EFFECT_DUST, EFFECT_BURST}) ids.push_back(base + a);
  return ids;
}
std::vector<int> heavy_starts() {
  std::vector<int> ids = {EFFECT_FIRE_PILLAR, EFFECT_JUDGE_LIGHT};
  for (int hand = 0; hand < 2; ++hand)
    for (int base : {EFFECT_BLADE_SMOKE, EFFECT_BLADE_LIGHT, EFFECT_BLADE_BOMB}) ids.push_back(base + hand);
  for (int a = 0; a < ACTOR_COUNT; ++a) ids.push_back(EFFECT_HIT_SPARK + a);
  return ids;
}

class Fight {
 public:
  Fight(int width, int height, std::int32_t texture_type, bool heavy)
      : in_(KQ_DATA_SET), starts_(heavy ? heavy_starts() : busy_starts()), heavy_(heavy) {
    host::set_present_backend(&capture_);
    g_screen_width = width;
    g_screen_height = height;
    g_texture_type = texture_type;
    init_direct3d(nullptr);
    init_scene_graph();
    load_all_textures();
    for (int i = 0; i < ACTOR_COUNT; ++i) {
      Actor& a = g_actors[i];
      a = {};
      a.slot = i;
      a.active = 1;
      a.radius = 0.5f;
      a.hp = a.max_hp = 1000000;
      a.frame = host::create_frame(g_stage_frame);
      const float x = i == 0 ? 0.0f : 2.0f * (i - 2), z = i == 0 ? 0.0f : -2.0f;
      a.position = a.ground_point = {x, 0, z};
      a.frame->set_position(g_stage_frame, {x, 0, z});
    }
    Actor& hero = g_actors[0];
    g_right_hand_frame = host::create_frame(hero.frame);
    g_left_hand_frame = host::create_frame(hero.frame);
    g_right_hand_frame->set_position(hero.frame, {0.5f, 1, 0});
    g_left_hand_frame->set_position(hero.frame, {-0.5f, 1, 0});
    hero.right_weapon_frame = host::create_frame(g_right_hand_frame);
    hero.left_weapon_frame = host::create_frame(g_left_hand_frame);
    hero.right_weapon_frame->set_position(g_right_hand_frame, {0, 0, -1});
    hero.left_weapon_frame->set_position(g_left_hand_frame, {0, 0, -1});
    hero.action = 12;  // swinging: both trails run
    for (int i = 2; i < ACTOR_COUNT; ++i) {
      g_actors[i].action = ACTION_STUNNED;
      g_actors[i].stun_ticks = 1000000;
    }
    g_camera_frame->set_position(g_scene_frame, {0, 3, 6});  // the least distance and height
    host::Frame* target = host::create_frame(g_scene_frame);
    target->set_position(g_scene_frame, {0, 1, 0});
    g_camera_frame->look_at(target, g_scene_frame);
    g_scene_frame->delete_child(target);
    target->release();
    create_resident_effects();
    g_hold_x_ticks = heavy ? 0 : 20;
    for (int a = 0; a < ACTOR_COUNT; ++a) start_effect(EFFECT_SHADOW + a);
    restart();
    for (int t = 0; t < 10; ++t) tick();
  }
  ~Fight() {
    release_effects();
    Actor& hero = g_actors[0];
    host::release_and_clear(hero.right_weapon_frame);
    host::release_and_clear(hero.left_weapon_frame);
    host::release_and_clear(g_right_hand_frame);
    host::release_and_clear(g_left_hand_frame);
    for (Actor& a : g_actors) {
      if (a.frame != nullptr) g_stage_frame->delete_child(a.frame);
      host::release_and_clear(a.frame);
      a = {};
    }
    g_hold_x_ticks = 0;
    release_all();
    host::set_present_backend(nullptr);
  }

  void restart() {
    for (int id : starts_) start_effect(id);
    if (!heavy_)
      for (int k = 0; k < 5; ++k) start_damage_number(1, 100 + k);
  }
  void tick() {
    if (++ticks_ % RESTART_TICKS == 0) restart();
    for (int a = 0; a < ACTOR_COUNT; ++a) update_shadow(a);
    update_effects();
    g_scene_frame->move(1.0f);
  }
  void render() {
    g_viewport->clear();
    g_viewport->render(g_scene_frame);
  }
  int live_slots() const {
    int n = 0;
    for (const EffectSlot& s : g_effect_slots) n += s.frame != nullptr && s.state != 0;
    return n;
  }
  int strips() const {
    int n = 0;
    for (const EffectSlot& s : g_effect_slots)
      if (s.frame != nullptr) n += s.element_count;
    return n;
  }

 private:
  struct InFolder {
    explicit InFolder(const char* folder) : previous(std::filesystem::current_path()) {
      std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
  } in_;
  host::FrameCapture capture_;
  std::vector<int> starts_;
  bool heavy_;
  int ticks_ = 0;
};

void tick(benchmark::State& state) {
  Fight fight(800, 600, 0, state.range(0) != 0);
  for (auto _ : state) fight.tick();
  state.counters["strips"] = fight.strips();
}

void frame(benchmark::State& state) {
  Fight fight(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
              static_cast<std::int32_t>(state.range(3)), state.range(0) != 0);
  for (auto _ : state) fight.render();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["strips"] = fight.strips();
}

// range 0: 0 busy, 1 heavy; then width, height, texture filter (0 nearest, 1 linear).
BENCHMARK(tick)->ArgName("heavy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame)
    ->ArgNames({"heavy", "w", "h", "linear"})
    ->ArgsProduct({{0, 1}, {800}, {600}, {0, 1}})
    ->ArgsProduct({{0, 1}, {640}, {480}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
