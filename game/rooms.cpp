#include "game/rooms.h"

#include <cmath>

#include "front/event_scene.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/camera.h"
#include "game/collision.h"
#include "game/combo_playback.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/game_scene.h"
#include "game/maps.h"
#include "game/new_game.h"
#include "game/options.h"
#include "game/pickups.h"
#include "game/resources.h"
#include "game/room_contents.h"
#include "game/techniques.h"
#include "platform/music.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"
#include "platform/sound.h"

namespace {
constexpr std::uint8_t N = ROOM_NONE;
}  // namespace

// clang-format off
const std::uint8_t g_room_grid[ROOM_GRID_CELLS] = {
    50, 43,  N,  N,  N,  N,  N,  N,  N,  N,
     N, 42,  N,  N,  N, 44,  N,  N,  N,  N,
    36, 37, 38, 40, 41, 45, 11, 12, 13, 19,
    35, 49, 39, 48, 47, 46, 10, 18, 16, 17,
    34, 33, 32, 28, 29, 30,  9,  7, 14,  8,
     N,  N, 31, 25, 26, 27, 21,  5, 15,  6,
     N,  N,  N, 22, 23, 24, 20,  3,  2,  4,
     N,  N,  N,  N,  N,  N,  N,  N,  1,  N,
};
// clang-format on

RoomState g_room_states[ROOM_COUNT + 1] = {};
std::int32_t g_room_cell = 0;
std::int32_t g_prev_room_cell = 0;
std::int32_t g_room_entry_count = 0;

namespace {

constexpr std::int32_t ROOM_TOWER_GATE = 39;     // its west gate opens with the spiral key
constexpr std::int32_t ROOM_CEMETERY_GATE = 27;  // its west gate opens once the cemetery is cleared
constexpr std::int32_t CEMETERY_ROOMS[] = {22, 23, 24, 25, 27, 28, 29, 30};  // the church (26) is not counted
constexpr double ENTRY_EDGE = 13;                // where the hero stands after crossing an edge
constexpr int ENTRY_STEPS = 100;                 // steps walked on through the edge before the room goes
constexpr int CAMERA_SETTLE_TICKS = 1000;
constexpr double CAMERA_ENTRY_HEIGHT = 30;
constexpr double CAMERA_ENTRY_SCALE = 0.8;
constexpr float GATE_PARKED_Y = 100.0f;

const host::Vector UP = {0, 1, 0};

// The room of a cell; ROOM_NONE for a cell without one or outside the grid.
std::int32_t room_at(std::int32_t cell) {
  return cell >= 0 && cell < ROOM_GRID_CELLS ? g_room_grid[cell] : ROOM_NONE;
}

bool is_room(std::int32_t room) { return room >= 1 && room <= ROOM_COUNT; }

void place_frame(Actor& actor) { actor.frame->set_position(g_scene_frame, actor.position); }

bool any_enemy_active() {
  for (int slot = 1; slot < ACTOR_COUNT; ++slot)
    if (g_actors[slot].active) return true;
  return false;
}

void open_gate(std::int32_t room) {
  play_sound(SOUND_ITEM);
  g_room_states[room].story_flag = 1;
  g_room_states[room].cutout_shown = 0;
  g_cutout_frame->set_position(g_scene_frame, {0, GATE_PARKED_Y, 0});
}

void hold_at_tower_gate(Actor& hero) {
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) {
    Actor& enemy = g_actors[slot];
    if (enemy.active && enemy.position.x < -ROOM_EDGE) {
      enemy.position.x = -ROOM_EDGE;
      place_frame(enemy);
    }
  }
  if (!(hero.position.x < -ROOM_EDGE)) return;
  hero.position.x = -ROOM_EDGE;
  place_frame(hero);
  for (std::int32_t& code : g_item_data.ring_items) {
    if (code != ITEM_CODE_SPIRAL_KEY) continue;
    code = 0;
    open_gate(ROOM_TOWER_GATE);
    raise_used_item(ITEM_SPIRAL_KEY);
    break;
  }
}

void hold_at_cemetery_gate(Actor& hero) {
  hero.position.x = -ROOM_EDGE;
  place_frame(hero);
  if (g_difficulty != DIFFICULTY_NORMAL && g_difficulty != DIFFICULTY_HARD) return;
  const std::int32_t needed = g_difficulty == DIFFICULTY_NORMAL ? 2 : 3;
  for (std::int32_t room : CEMETERY_ROOMS)
    if (g_room_states[room].times_cleared < needed) return;
  open_gate(ROOM_CEMETERY_GATE);
}

// One coordinate a tick, in this order.
void clamp_into_room(Actor& hero) {
  if (hero.position.x > ROOM_EDGE)
    hero.position.x = ROOM_EDGE;
  else if (hero.position.x < -ROOM_EDGE)
    hero.position.x = -ROOM_EDGE;
  else if (hero.position.z > ROOM_EDGE)
    hero.position.z = ROOM_EDGE;
  else if (hero.position.z < -ROOM_EDGE)
    hero.position.z = -ROOM_EDGE;
  place_frame(hero);
}

// The cell across the edge the hero has crossed, or -1 when it has crossed none. An edge that leads off the grid, across a row's end or into a cell without a room is a wall:
// the hero is held at it and stays in this room.
std::int32_t crossed_cell(Actor& hero) {
  const std::int32_t cell = g_room_cell;
  const std::int32_t column = cell % ROOM_GRID_COLUMNS;
  D3DVECTOR& p = hero.position;
  std::int32_t next;
  if (p.x > ROOM_EDGE) {
    next = column + 1 < ROOM_GRID_COLUMNS ? cell + 1 : -1;
    if (!is_room(room_at(next))) p.x = ROOM_EDGE;
  } else if (p.x < -ROOM_EDGE) {
    next = column > 0 ? cell - 1 : -1;
    if (!is_room(room_at(next))) p.x = -ROOM_EDGE;
  } else if (p.z > ROOM_EDGE) {
    next = cell - ROOM_GRID_COLUMNS;
    if (!is_room(room_at(next))) p.z = ROOM_EDGE;
  } else if (p.z < -ROOM_EDGE) {
    next = cell + ROOM_GRID_COLUMNS;
    if (!is_room(room_at(next))) p.z = -ROOM_EDGE;
  } else {
    return -1;
  }
  if (is_room(room_at(next))) return next;
  place_frame(hero);
  return -1;
}

// The story event that the first entry of a room starts, or -1.
std::int32_t first_entry_event(std::int32_t room) {
  const RoomState& state = g_room_states[room];
  if (state.times_cleared != 0 || state.story_flag != 0) return -1;
  switch (room) {
    case 46: return EVENT_HUNTER_MEETING;
    case 44: return EVENT_MINOTAUR;
    case 43: return EVENT_KNIGHT_MEETING;
    default: return -1;
  }
}

struct FirstEntry {
  std::int32_t room;
  D3DVECTOR position;
  host::Vector direction;
  bool keeps_camera_side;  // the camera offset's x stays the old bearing's
};
constexpr FirstEntry FIRST_ENTRIES[] = {
    {2, {0, 0, -13}, {0, 0, -1}, true},
    {43, {0, 16, -4}, {0, 0, -1}, false},
    {44, {0, 2, -4}, {0, 0, -1}, false},
    {46, {0, 0, 0}, {1, 0, 0}, false},
    {50, {0, 0.5f, -4}, {0, 0, -1}, false},
};
constexpr double FIRST_ENTRY_CAMERA_Z = 17;

constexpr std::int32_t HIGH_CAMERA_ROOMS[] = {35, 37};  // the camera starts 10 above the hero
constexpr double HIGH_CAMERA_LIFT = 10;

// The upper floor's rooms carry the hero's height between them.
struct CarriedHeight {
  std::int32_t room, from;
  float y;
};
constexpr CarriedHeight CARRIED_HEIGHTS[] = {
    {5, 15, 6}, {14, 15, 6}, {14, 16, 6}, {15, 14, 8}, {15, 5, 8}, {16, 14, 8},
};

// The area music and the rooms it starts from.
enum MusicRule { MUSIC_NEVER, MUSIC_ALWAYS, MUSIC_FROM_OUTSIDE };
struct AreaMusic {
  std::int32_t first, last;  // rooms entered
  std::int32_t music;
  MusicRule rule;
  std::int32_t area_first, area_last;  // from outside these rooms (and from the church for the cemetery)
};
constexpr AreaMusic AREA_MUSIC[] = {
    {1, 14, MUSIC_TOWN, MUSIC_FROM_OUTSIDE, 1, 14},
    {15, 21, MUSIC_ROOMS, MUSIC_FROM_OUTSIDE, 15, 21},
    {22, 25, MUSIC_CEMETERY, MUSIC_FROM_OUTSIDE, 22, 30},
    {26, 26, MUSIC_CHURCH, MUSIC_ALWAYS, 0, 0},
    {27, 30, MUSIC_CEMETERY, MUSIC_FROM_OUTSIDE, 22, 30},
    {31, 42, MUSIC_GARDEN, MUSIC_FROM_OUTSIDE, 31, 48},
    {43, 43, MUSIC_LAST, MUSIC_ALWAYS, 0, 0},
    {44, 48, MUSIC_GARDEN, MUSIC_FROM_OUTSIDE, 31, 48},
    {49, 49, MUSIC_TOWER, MUSIC_ALWAYS, 0, 0},
    {50, 50, 0, MUSIC_NEVER, 0, 0},
};
constexpr std::int32_t ROOM_CHURCH = 26;
constexpr std::int32_t ROOM_MINOTAUR = 44;  // leaving it after its first clearing keeps the garden music

// The follow camera's limits by room; every other room keeps the default.
struct CameraLimits {
  float min_distance, min_height;
  std::int32_t rooms[8];  // 0 ends the list
};
constexpr CameraLimits DEFAULT_CAMERA_LIMITS = {8, 3, {}};
constexpr CameraLimits ROOM_CAMERA_LIMITS[] = {
    {10, 4, {22, 23, 24, 25, 27, 28, 29, 30}},
    {6, 3, {43, 46, 50}},
    {6, 4, {26, 44, 49}},
};

const CameraLimits& camera_limits(std::int32_t room) {
  for (const CameraLimits& limits : ROOM_CAMERA_LIMITS)
    for (std::int32_t r : limits.rooms)
      if (r == room) return limits;
  return DEFAULT_CAMERA_LIMITS;
}

}  // namespace

void check_room_exit() {
  Actor& hero = g_actors[0];
  const std::int32_t room = room_at(g_room_cell);
  if (!is_room(room)) return;

  if (room == ROOM_TOWER_GATE && g_room_states[room].story_flag == 0) hold_at_tower_gate(hero);
  if (room == ROOM_CEMETERY_GATE && g_room_states[room].story_flag == 0 && hero.position.x < -ROOM_EDGE)
    hold_at_cemetery_gate(hero);

  if (any_enemy_active()) {
    clamp_into_room(hero);
    return;
  }
  if (g_combo_record_state > 0 || g_combo_play_state > 0 || g_pickup_phases[0] != 0 || g_pickup_phases[1] != 0)
    return;
  // A hit earlier in this tick may have removed the last enemy and started an event (the
  // hunter's retreat, room 12's envoy) that hands the game back in this same room: the room is
  // not left under it, or the map and the room cell would part.
  if (g_scene != SCENE_GAME) return;

  const std::int32_t next = crossed_cell(hero);
  if (next < 0) return;
  g_prev_room_cell = g_room_cell;
  g_room_cell = next;
  g_game_state = GAME_FADE_OUT;
  RoomState& left = g_room_states[room];
  if (++left.times_cleared > TIMES_CLEARED_MAX) left.times_cleared = TIMES_CLEARED_MAX;
}

void enter_room() {
  const std::int32_t room = room_at(g_room_cell);
  if (!is_room(room)) return;
  ++g_room_entry_count;

  turn_hero_into_room();
  clear_room();
  load_map(room - 1);

  if (first_entry_event(room) >= 0) {
    g_scene = SCENE_EVENT;
    start_event(first_entry_event(room));
    g_technique_step = 0;
    return;
  }

  place_hero_and_camera();
  spawn_room_contents();
  choose_room_music();
  update_shadow_models();

  const CameraLimits& limits = camera_limits(room);
  g_camera.min_distance = limits.min_distance;
  g_camera.min_height = limits.min_height;
  g_technique_step = 0;
}

void turn_hero_into_room() {
  Actor& hero = g_actors[0];
  if (hero.position.x > ROOM_EDGE)
    hero.frame->set_orientation(g_scene_frame, {-1, 0, 0}, UP);
  else if (hero.position.x < -ROOM_EDGE)
    hero.frame->set_orientation(g_scene_frame, {1, 0, 0}, UP);
  else if (hero.position.z > ROOM_EDGE)
    hero.frame->set_orientation(g_scene_frame, {0, 0, -1}, UP);
  else if (hero.position.z < -ROOM_EDGE)
    hero.frame->set_orientation(g_scene_frame, {0, 0, 1}, UP);

  for (int i = 0; i < ENTRY_STEPS; ++i) {
    hero.frame->set_position(hero.frame, {0, 0, -hero.speed});
    hero.previous_position = hero.position;
    hero.frame->get_position(g_scene_frame, hero.position);
    collide_actor_with_map(&hero, &g_walk_faces);
  }
}

void place_hero_and_camera() {
  Actor& hero = g_actors[0];
  const std::int32_t room = room_at(g_room_cell);
  const std::int32_t before = room_at(g_prev_room_cell);

  // The camera's old bearing from the hero; a camera right at the hero looks on from behind.
  host::Vector c;
  g_camera_frame->get_position(hero.frame, c);
  const float c_length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  const host::Vector u = c_length != 0 ? host::Vector{c.x / c_length, c.y / c_length, c.z / c_length}
                                       : host::Vector{0, 0, 1};
  host::Vector offset = {u.x, static_cast<float>(CAMERA_ENTRY_HEIGHT), u.z};

  D3DVECTOR& p = hero.position;
  if (p.x > ROOM_EDGE)
    p.x = -ENTRY_EDGE;
  else if (p.x < -ROOM_EDGE)
    p.x = ENTRY_EDGE;
  else if (p.z > ROOM_EDGE)
    p.z = -ENTRY_EDGE;
  else if (p.z < -ROOM_EDGE)
    p.z = ENTRY_EDGE;

  if (g_room_states[room].times_cleared == 0) {
    for (const FirstEntry& entry : FIRST_ENTRIES) {
      if (entry.room != room) continue;
      p = entry.position;
      hero.frame->set_orientation(g_scene_frame, entry.direction, UP);
      offset = {entry.keeps_camera_side ? u.x : 0, static_cast<float>(CAMERA_ENTRY_HEIGHT),
                static_cast<float>(FIRST_ENTRY_CAMERA_Z)};
    }
  }

  for (std::int32_t r : HIGH_CAMERA_ROOMS)
    if (r == room) offset.y = p.y + HIGH_CAMERA_LIFT;

  for (const CarriedHeight& carried : CARRIED_HEIGHTS)
    if (carried.room == room && carried.from == before) p.y = carried.y;

  hero.base_height = p.y;
  hero.ground_point.y = p.y;
  place_frame(hero);
  hero.previous_position = p;
  hero.anim_time = 1.0;
  hero.anim_set->set_time(1.0f);
  hero.action = ACTION_IDLE;
  for (std::int32_t& queued : hero.attack_queue) queued = 0;
  hero.pending_charge = 0;
  hero.invincible_ticks = 0;

  g_camera_frame->set_position(hero.frame, {static_cast<float>(CAMERA_ENTRY_SCALE * offset.x), offset.y,
                                            static_cast<float>(CAMERA_ENTRY_SCALE * offset.z)});
  host::Vector at;
  g_camera_frame->get_position(g_scene_frame, at);
  g_camera.position[0] = g_camera.prev_position[0] = at.x;
  g_camera.position[1] = g_camera.prev_position[1] = at.y;
  g_camera.position[2] = g_camera.prev_position[2] = at.z;
  for (int i = 0; i < CAMERA_SETTLE_TICKS; ++i) update_camera(&g_camera, &g_camera_faces);
}

void choose_room_music() {
  if (g_scene != SCENE_GAME) return;
  const std::int32_t room = room_at(g_room_cell);
  const std::int32_t before = room_at(g_prev_room_cell);

  if (room >= 31 && room <= 48 && before == ROOM_MINOTAUR && g_room_states[ROOM_MINOTAUR].times_cleared == 1) {
    play_music(MUSIC_GARDEN, MUSIC_REPEAT_ENDLESS);
    return;
  }
  for (const AreaMusic& area : AREA_MUSIC) {
    if (room < area.first || room > area.last) continue;
    const bool from_outside = before < area.area_first || before > area.area_last;
    const bool from_church = area.music == MUSIC_CEMETERY && before == ROOM_CHURCH;
    if (area.rule == MUSIC_ALWAYS || (area.rule == MUSIC_FROM_OUTSIDE && (from_outside || from_church)))
      play_music(area.music, MUSIC_REPEAT_ENDLESS);
    return;
  }
}

void clear_room() {
  finish_transient_effects();
  for (int slot = 1; slot < ACTOR_COUNT; ++slot) remove_enemy(slot);
  clear_pickups();
}
