// A small fight: the scene root and stage, the hero with its two blade frames, up to three
// enemies standing where a test puts them, the sword table, and the sounds that fights play
// recorded by buffer.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "front/event_scene.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/combo_playback.h"
#include "game/effects.h"
#include "game/game_scene.h"
#include "game/hits.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "game/techniques.h"
#include "host/scene/scene.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"
#include "platform/sound.h"
#include "tests/host/audio/fixtures.h"
#include "tests/platform/sound/audio_seams.h"

namespace fights {


// Every sound a fight plays, each its own file so the recorder tells them apart.
constexpr int FIGHT_SOUNDS[] = {SOUND_L_ATTACK, SOUND_R_ATTACK, SOUND_SWING, SOUND_CHARGE};

class FightTest : public testing::Test {
 protected:
  void SetUp() override {
    for (Actor& a : g_actors) a = Actor{};
    for (EffectSlot& s : g_effect_slots) s = EffectSlot{};
    g_item_data = ItemData{};
    g_item_data.right_sword = 0;
    g_item_data.left_sword = 1;
    build_sword_table();
    g_hit_count = g_hit_damage = g_hit_counter_request = 0;
    g_hold_x_ticks = g_hold_z_ticks = g_combo_step_accepted = 0;
    g_technique_step = 0;
    g_combo_play_state = COMBO_PLAY_OFF;
    g_practice_mode = 0;
    g_view_field = 0.8;
    g_scene = SCENE_GAME;

    g_scene_frame = host::create_frame(nullptr);
    g_stage_frame = host::create_frame(g_scene_frame);
    frames_ = {g_scene_frame, g_stage_frame};
    Actor& hero = g_actors[0];
    hero.frame = make_frame(g_stage_frame);
    hero.right_weapon_frame = make_frame(hero.frame);
    hero.left_weapon_frame = make_frame(hero.frame);
    stand(0, {0, 0, 0});

    ASSERT_TRUE(init_sound(nullptr));
    for (int id : FIGHT_SOUNDS) {
      audio_fixtures::Bytes samples = audio_fixtures::level16(static_cast<std::int16_t>(1000 + id), 64);
      std::string path = dir_.write("wave/" + std::to_string(id) + ".wav",
                                    audio_fixtures::wav(audio_fixtures::pcm_format(1, 48000, 16), samples));
      ASSERT_EQ(load_wave(path.c_str(), id), WaveLoad::LOADED);
    }
  }

  void TearDown() override {
    release_event_objects();  // what a story threshold's event start left
    release_sound();
    for (int i = 1; i < ACTOR_COUNT; ++i)
      if (g_actors[i].frame) g_actors[i].frame->release();
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) (*it)->release();
    g_scene_frame = g_stage_frame = nullptr;
    for (Actor& a : g_actors) a = Actor{};
  }

  host::Frame* make_frame(host::Frame* parent) {
    host::Frame* f = host::create_frame(parent);
    frames_.push_back(f);
    return f;
  }

  // An actor of slot i standing at p (frame and position), radius 0.5, 100 HP, facing -z.
  Actor& stand(int i, D3DVECTOR p) {
    Actor& a = g_actors[i];
    if (!a.frame) {
      // An enemy's frame is its own, as a spawned one's: remove_enemy may release it.
      a.frame = i == 0 ? make_frame(g_stage_frame) : host::create_frame(g_stage_frame);
      a.can_be_knocked_down = a.can_be_blown_away = a.can_be_launched = a.can_be_stunned = 1;
    }
    a.frame->set_position(g_scene_frame, p);
    a.position = p;
    a.radius = 0.5;
    a.max_hp = a.hp = 100;
    a.slot = i;
    a.active = 1;
    return a;
  }

  // Puts a frame's origin at p in the scene.
  static void place(host::Frame* f, D3DVECTOR p) { f->set_position(g_scene_frame, p); }

  // The fight sounds played since the last call, by sound id.
  std::vector<int> sounds() {
    std::vector<int> out;
    std::vector<host::AudioCallRecord> calls = seams_.recorder.calls();
    for (std::size_t n = seen_; n < calls.size(); ++n) {
      if (calls[n].call != host::AudioCall::SOUND_PLAYED) continue;
      for (int id : FIGHT_SOUNDS)
        if (calls[n].object == g_sound_buffers[id]) out.push_back(id);
    }
    seen_ = calls.size();
    return out;
  }

  std::vector<host::Frame*> frames_;
  audio_fixtures::TempDir dir_;
  AudioSeams seams_;
  std::size_t seen_ = 0;
};

}  // namespace fights
