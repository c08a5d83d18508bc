/*
 * Paces and orders the 3D game scene. game_scene has run_owed_ticks call game_step once per owed
 * tick, then draws a single frame if at least one ran. Inside a tick, step_game_state decides from
 * the current state whether actors, effects and physics advance at all. Action handlers move the
 * frames; update_physics then copies the results into each actor's position, which the next tick's
 * mini-map reads.
 */
#include "game/game_scene.h"

#include <cmath>

#include "front/combo_menu.h"
#include "front/item_ring.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/attack_buttons.h"
#include "game/camera.h"
#include "game/collision.h"
#include "game/combo_playback.h"
#include "game/effects.h"
#include "game/enemy_ai.h"
#include "game/game_objects.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/render_pass.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "game/walking.h"
#include "host/system/system.h"
#include "platform/fps_meter.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"

std::int32_t g_game_state = 0;
std::int32_t g_practice_mode = 0;
float g_view_field = 0.0f;

namespace {

constexpr host::Vector AHEAD{0, 0, 1};
constexpr host::Vector UP{0, 1, 0};
constexpr host::Vector ORIGIN{0, 0, 0};
constexpr host::Vector MINI_MAP_PLACE{0.65f, -0.5f, 1.4f};  // lower right of the view
constexpr std::int32_t FADE_STEP = 4;
constexpr std::int32_t AURA_RESTART_TICKS = 89;  // the aura restarts while the count is at least this
constexpr std::int32_t AURA_FADING = 3;

double timer_now() { return static_cast<double>(host::time_get_time()); }

void run_action(Actor& actor) { g_action_table[actor.action](&actor); }

// One tick of the game scene: the tick, the hit zoom easing back, the turns of the tick applied.
void game_step() {
  game_tick();
  // After a hit sets the field to 0.3, about twenty ticks of 0.025 bring the view back to 0.8.
  if (g_view_field > HIT_ZOOM_REST) {
    g_view_field = HIT_ZOOM_REST;
  } else {
    g_view_field += HIT_ZOOM_STEP;
    g_viewport->set_field(g_view_field);
  }
  g_scene_frame->move(1.0f);
}

// The fade-out has reached black: game over, the title, or the next room.
void end_fade_out() {
  Actor& hero = g_actors[0];
  // Death is tested first, so a hero without hit points gets game over even in practice mode.
  if (hero.hp < 1) {
    g_scene = SCENE_GAME_OVER;
  } else if (g_practice_mode == 1) {
    stop_music(MUSIC_PRACTICE);
    g_scene = SCENE_TITLE;
  } else {
    g_game_state = GAME_FADE_IN;
    enter_room();
    // The fade-out state ends its tick before the actor loop, so the hero's action is run once
    // here for the new room.
    run_action(hero);
    g_tick_clock = timer_now();  // the loading time is not caught up
  }
}

// The state's step; false ends the tick there.
bool step_game_state() {
  Actor& hero = g_actors[0];
  switch (g_game_state) {
    case GAME_PLAY:
      // Menus open only from idle. Returning before the attack and walking calls means the opening
      // tick moves nobody.
      if (hero.action == ACTION_IDLE && (hero.input & INPUT_C)) {
        g_game_state = GAME_RING_MENU;
        return false;
      }
      if (g_practice_mode == 1 && hero.action == ACTION_IDLE && (hero.input & INPUT_S)) {
        g_combo_menu_page = COMBO_PAGE_MAIN;
        g_game_state = GAME_COMBO_MENU;
        return false;
      }
      read_attack_buttons(&hero);
      walk_hero();
      return true;
    case GAME_RING_MENU:
      update_item_ring();
      return true;
    case GAME_FADE_OUT:
      if (screen_fade(1, FADE_STEP) == FADE_DONE) end_fade_out();
      return false;
    case GAME_FADE_IN: {
      const std::int32_t r = screen_fade(0, FADE_STEP);
      if (r == FADE_DONE) {
        g_game_state = GAME_PLAY;
        return true;
      }
      // Any result other than done or running is the fade's midpoint: one full tick runs there,
      // with the hero's input read.
      if (r == FADE_RUNNING) return false;
      read_attack_buttons(&hero);
      walk_hero();
      return true;
    }
    case GAME_COMBO_MENU:
      update_combo_menu();
      return true;
    default:
      return true;
  }
}

}  // namespace

bool run_owed_ticks(void (*tick)()) {
  // A clock set to the present inside a tick, as end_fade_out does, still gains TICK_MS afterwards
  // and can lie ahead of real time. Pulling it back keeps fabs from turning that lead into a
  // backlog.
  if (timer_now() < g_tick_clock) g_tick_clock = timer_now();
  g_tick_backlog = std::fabs(timer_now() - g_tick_clock);
  if (g_tick_backlog < TICK_MS) return false;
  do {
    // With 40 ms owed, two ticks run (40, 23.34, 6.68). The clock advances by 33.32 ms, so the
    // remaining 6.68 ms count towards the next call.
    g_tick_backlog -= TICK_MS;
    poll_input();
    tick();
    g_tick_clock += TICK_MS;
  } while (g_tick_backlog >= TICK_MS);
  return true;
}

bool game_scene() {
  if (!run_owed_ticks(game_step)) return true;
  render_game_frame();
  update_fps_meter();
  return true;
}

bool game_tick() {
  play_back_combo();
  if (g_practice_mode == 1) record_combo();
  update_camera(&g_camera, &g_camera_faces);
  // Must precede step_game_state: it cancels the last tick's turns and would wipe out any set
  // during this one.
  place_mini_map();
  if (!step_game_state()) return true;
  for (int k = 1; k < ACTOR_COUNT; ++k)
    if (g_actors[k].active) enemy_think(k);
  for (int k = 0; k < ACTOR_COUNT; ++k) {
    update_shadow(k);
    if (!g_actors[k].active) continue;
    run_action(g_actors[k]);
    count_down_invincibility(k);
  }
  update_shadow_models();
  update_effects();
  update_physics();
  update_pickups();
  return true;
}

void place_mini_map() {
  g_mini_map_frame->set_position(g_camera_frame, MINI_MAP_PLACE);
  // The mini-map is placed relative to the camera but oriented by g_map_frame, so it does not turn
  // with the view.
  g_mini_map_frame->set_orientation(g_map_frame, AHEAD, UP);
  for (int k = 0; k < ACTOR_COUNT; ++k) {
    const Actor& actor = g_actors[k];
    if (!actor.active) continue;
    const host::Vector icon{static_cast<float>(actor.position.x * 0.015), static_cast<float>(actor.position.y * 0.015),
                            static_cast<float>(actor.position.z * 0.015)};
    actor.map_icon_frame->set_position(g_mini_map_frame, icon);
    if (k == 0) actor.map_icon_frame->set_orientation(actor.frame, AHEAD, UP);
    actor.frame->set_rotation(actor.frame, UP, 0);  // cancels the turn of the tick before
  }
  if (g_light_map != 0) {
    for (host::Frame* layer : {g_light_m_frame, g_light_a_frame}) {
      layer->set_position(g_map_frame, ORIGIN);
      layer->set_orientation(g_map_frame, AHEAD, UP);
    }
  }
}

void update_physics() {
  for (Actor& actor : g_actors) {
    if (!actor.active) continue;
    actor.previous_position = actor.position;
    actor.frame->get_position(g_scene_frame, actor.position);  // the handlers moved the frame itself
  }
  // Every position must be fresh before actors are compared with each other; map collision follows
  // so that it also sees what the separation changed.
  separate_actors();
  for (Actor& actor : g_actors)
    if (actor.active) collide_actor_with_map(&actor, &g_walk_faces);
  check_room_exit();
}

void update_shadow_models() {
  if (g_shadow_type != SHADOW_MODEL) return;
  for (int k = 0; k < ACTOR_COUNT; ++k) {
    const Actor& actor = g_actors[k];
    const ShadowModel& shadow = g_shadow_models[k];
    // A shadow copy that could not be made is left out.
    if (!actor.active || shadow.frame == nullptr || shadow.anim_set == nullptr) continue;
    shadow.anim_set->set_time(actor.anim_time);
    shadow.frame->set_orientation(actor.frame, AHEAD, UP);
    shadow.frame->add_scale(host::COMBINE_AFTER, 1, 0, 1);  // flattened onto the ground
    // Placed last: the scale combines after the existing transform, so it would flatten a height
    // set earlier to 0. The 0.01 lifts the copy just clear of the ground.
    shadow.frame->set_position(g_scene_frame,
                               {actor.position.x, static_cast<float>(actor.ground_point.y + 0.01), actor.position.z});
  }
}

void count_down_invincibility(std::int32_t slot) {
  Actor& actor = g_actors[slot];
  if (!actor.active || actor.invincible_ticks <= 0) return;
  EffectSlot& aura = g_effect_slots[EFFECT_INVINCIBLE_AURA + slot];
  // Tested before the decrement: a count of 89 restarts the aura once more and becomes 88, after
  // which it is left alone until the count reaches 0.
  if (actor.invincible_ticks >= AURA_RESTART_TICKS) aura.state = EFFECT_STATE_START;
  --actor.invincible_ticks;
  if (actor.invincible_ticks == 0 && aura.state == EFFECT_STATE_RUNNING) aura.state = AURA_FADING;
}
