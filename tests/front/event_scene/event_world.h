// What the event tests share: the world an event borrows (the devices and scene frames, map 0
// with its layers, the HUD quads, the hero, the game font, sound and music on the offline
// stream), set up as the start-up and a new game make it, in the stand-in set or in a copy of
// it that a test changes; and the event state put back to idle afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "front/event_scene.h"
#include "front/text_overlay.h"
#include "game/actor.h"
#include "game/camera.h"
#include "game/effects.h"
#include "game/game_objects.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/options.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "platform/music.h"
#include "platform/scenes.h"
#include "platform/sound.h"
#include "tests/game/game_world.h"
#include "tests/platform/sound/audio_seams.h"

class EventWorld : public GameWorld {
 protected:
  void TearDown() override {
    GameWorld::TearDown();
    std::filesystem::remove_all(copy_);
    g_event_id = 0;
    g_event_time = 0;
    g_event_line = 0;
    g_event_visible = 0;
    for (std::int32_t& cut : g_event_cuts) cut = 0;
    for (std::int32_t& c : g_event_cut_frames) c = 0;
    for (RoomState& room : g_room_states) room = RoomState{};
    g_actors[0].input = 0;
    g_scene = SCENE_TITLE;
    g_game_state = 0;
    g_fade_state = 0;
    g_fade_level = 0;
    g_light_map = 0;
    g_room_cell = g_prev_room_cell = 0;
    g_tick_clock = 0;
  }

  // The world at w × h with map 0 loaded; `light_map` is the option.
  void start_world(int w = 320, int h = 240, std::int32_t light_map = 0) {
    g_light_map = light_map;
    start_devices(w, h);
    g_animation_frame_counter = 0;  // the hero is the first model named in a run
    ASSERT_TRUE(create_game_objects()) << (boxes_.boxes.empty() ? "" : boxes_.boxes.back().text);
    ASSERT_TRUE(load_map(0));
    create_game_font();
    ASSERT_TRUE(init_sound(nullptr));
    ASSERT_EQ(init_music(), 1);
    ASSERT_TRUE(load_all_sounds());
    ASSERT_TRUE(load_all_music());
    idle_objects_ = host::live_object_count();
  }

  // A copy of the stand-in set as the current folder, for a test that changes its files.
  std::filesystem::path copy_of_the_set() {
    copy_ = std::filesystem::temp_directory_path() / ("kq_events_" + std::to_string(getpid()));
    std::filesystem::remove_all(copy_);
    std::filesystem::copy(test_data_set(), copy_, std::filesystem::copy_options::recursive);
    in_.reset();
    in_.emplace(copy_);
    return copy_;
  }

  // Steps event n with the input word `input` until its script hands over; the steps it took,
  // or -1 after `limit`.
  int play_to_the_end(std::int32_t n, std::int32_t input = 0, int limit = 20000) {
    for (int steps = 1; steps <= limit; ++steps) {
      g_actors[0].input = input;
      step_event(n);
      if (g_scene != SCENE_EVENT || g_event_id != n) return steps;
    }
    return -1;
  }

  std::vector<host::AudioCallRecord> calls_since(std::size_t first) const { return audio_.recorder.calls_from(first); }
  std::size_t calls_so_far() const { return audio_.recorder.calls().size(); }

  AudioSeams audio_;
  int idle_objects_ = 0;  // live scene objects with no event running
  std::filesystem::path copy_;
};
