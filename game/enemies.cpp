/*
 * Creates and removes the enemies in the actor slots after the hero's. A spawn clears the slot,
 * builds frames, animation, position and map icon, then adds the shadow and the kind's parameters,
 * and marks the slot active last. Removal works only on an active slot, so a spawn that fails
 * halfway releases its objects directly. The two tables are indexed by kind and must keep the
 * order of the ENEMY_ ids.
 */
#include "game/enemies.h"

#include "game/actions.h"
#include "game/actor.h"
#include "game/game_objects.h"
#include "game/options.h"
#include "host/scene/scene.h"
#include "platform/scene_frames.h"

const char g_enemy_model_names[ENEMY_KIND_COUNT][32] = {
    "obj/chr/Zombie", "obj/chr/Dullahan", "obj/chr/Death",    "obj/chr/Death2",
    "obj/chr/knight", "obj/chr/knight2",  "obj/chr/minotaur", "obj/chr/hunter",
};
const char* const ENEMY_ICON_FILE = "obj/chr/Icon_enemy";

namespace {

// One kind's parameters; hp is the easy difficulty's.
struct EnemyRow {
  float speed;
  float radius;
  std::int32_t hp;
  std::int32_t attack;
  std::int32_t defence;
  std::int32_t can_be_knocked_down, can_be_blown_away, can_be_launched, can_be_stunned;
  std::int32_t ai_personality;
  std::int32_t weak_to_fire, weak_to_thunder, weak_to_ice, weak_to_holy;
  float attack_z[3];  // the attack frames rest at (0, 1, z) on the body
};

const EnemyRow ENEMY_ROWS[ENEMY_KIND_COUNT] = {
    {0.01, 0.8, 110, 5, 3, 1, 1, 1, 1, 0, 1, 0, 0, 1, {-1.5, -1.5, -1.5}},   // zombie
    {0.05, 0.8, 140, 11, 5, 1, 1, 1, 1, 0, 0, 1, 0, 0, {-1.5, -1.5, -1.5}},  // dullahan
    {0.09, 0.8, 120, 10, 2, 1, 1, 1, 1, 1, 1, 0, 0, 1, {-1.5, -1.5, -1.5}},  // death
    {0.09, 0.8, 100, 7, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, {-1.5, -1.5, -1.5}},   // death2
    {0.06, 0.8, 1000, 20, 7, 1, 1, 1, 0, 4, 0, 0, 0, 0, {-1, -1, -1}},       // knight
    {0.05, 0.8, 120, 8, 4, 1, 1, 1, 1, 0, 0, 1, 0, 0, {-1.5, -1.5, -1.5}},   // knight2
    {0.04, 1.5, 500, 18, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, {-2, -2, -2}},        // minotaur
    {0.07, 0.8, 600, 10, 5, 1, 1, 1, 1, 3, 0, 0, 0, 0, {-1.5, -1.5, 0}},     // hunter
};

bool is_enemy_slot(std::int32_t slot) { return slot >= ENEMY_SLOT_FIRST && slot <= ENEMY_SLOT_LAST; }

// The child is detached from its parent before its reference is released. It is passed by
// reference so that clearing it reaches the actor's own field.
void release_child(host::Frame* parent, host::Frame*& child) {
  if (child == nullptr) return;
  if (parent != nullptr) parent->delete_child(child);
  host::release_and_clear(child);
}

// Everything an enemy slot holds, in the order the game takes it down; what is missing is skipped.
void release_enemy_objects(Actor& enemy, std::int32_t slot) {
  // The weapon frames hang under the body frame, so they go while enemy.frame is still there to
  // detach them from.
  release_child(enemy.frame, enemy.left_weapon_frame);
  release_child(enemy.frame, enemy.right_weapon_frame);
  release_child(enemy.frame, enemy.third_weapon_frame);
  // The icon mesh leaves its frame before either of them is released.
  if (enemy.map_icon_frame != nullptr && enemy.map_icon_mesh != nullptr)
    enemy.map_icon_frame->delete_visual(enemy.map_icon_mesh);
  host::release_and_clear(enemy.map_icon_mesh);
  release_child(g_stage_frame, enemy.map_icon_frame);
  host::release_and_clear(enemy.anim_set);
  release_child(g_stage_frame, enemy.frame);
  if (g_shadow_type == SHADOW_MODEL) {
    ShadowModel& shadow = g_shadow_models[slot];
    host::release_and_clear(shadow.anim_set);
    release_child(g_stage_frame, shadow.frame);
  }
}

// Steps 2 to 7 of a spawn: false at the first object that cannot be made or loaded.
bool build_enemy(Actor& enemy, std::int32_t kind, float x, float y, float z) {
  // Each object goes straight into the actor's fields, so that after a failure at any step the
  // caller can release whatever exists.
  enemy.frame = host::create_frame(g_stage_frame);
  enemy.anim_set = host::create_animation_set();
  if (enemy.frame == nullptr || enemy.anim_set == nullptr) return false;
  if (!enemy.anim_set->load(g_enemy_model_names[kind], enemy.frame)) return false;
  enemy.left_weapon_frame = host::create_frame(enemy.frame);
  enemy.right_weapon_frame = host::create_frame(enemy.frame);
  enemy.third_weapon_frame = host::create_frame(enemy.frame);
  name_animation_frames(enemy.frame);
  enemy.air_time = 0;
  enemy.rise_speed = 0;
  enemy.base_height = y;
  enemy.ground_point.y = y;
  // The frame hangs under the stage but is placed in the scene root's space. The orientation lines
  // its z axis up with the root's, and since enemies walk along their own -z, a new one faces the
  // root's -z.
  if (!enemy.frame->set_position(g_scene_frame, {x, y, z})) return false;
  if (!enemy.frame->set_orientation(g_scene_frame, {0, 0, 1}, {0, 1, 0})) return false;
  host::Vector p;
  // The position is read back from the frame, and the previous one is set equal to it so that the
  // enemy starts with no movement behind it.
  if (!enemy.frame->get_position(g_scene_frame, p)) return false;
  enemy.position = {p.x, p.y, p.z};
  enemy.previous_position = enemy.position;
  enemy.map_icon_frame = host::create_frame(g_stage_frame);
  enemy.map_icon_mesh = host::create_mesh_builder();
  if (enemy.map_icon_frame == nullptr || enemy.map_icon_mesh == nullptr) return false;
  if (!enemy.map_icon_mesh->load(ENEMY_ICON_FILE)) return false;
  return enemy.map_icon_frame->add_visual(enemy.map_icon_mesh);
}

}  // namespace

bool spawn_enemy(std::int32_t slot, std::int32_t kind, float x, float y, float z) {
  if (!is_enemy_slot(slot) || kind < 0 || kind >= ENEMY_KIND_COUNT) return false;
  // The old enemy goes first, so a failed build leaves the slot empty rather than keeping the old
  // one.
  remove_enemy(slot);
  Actor& enemy = g_actors[slot];
  if (!build_enemy(enemy, kind, x, y, z)) {
    // remove_enemy would do nothing here, because the slot is not active yet.
    release_enemy_objects(enemy, slot);
    return false;
  }
  create_shadow(slot, 1 + kind);  // a missing shadow does not keep the enemy away
  // Needs the finished body: it places the weapon frames relative to enemy.frame.
  set_enemy_parameters(slot, kind);
  enemy.anim_time = 0;
  enemy.action = ACTION_IDLE;
  enemy.slot = slot;
  // A new game may have cut the slot's last death hold short: the new enemy starts alive.
  g_death_timers[slot] = 0;
  enemy.active = 1;
  return true;
}

void remove_enemy(std::int32_t slot) {
  // Keeps slot 0, the hero, from being taken down.
  if (!is_enemy_slot(slot)) return;
  Actor& enemy = g_actors[slot];
  if (!enemy.active) return;
  release_enemy_objects(enemy, slot);
  enemy.invincible_ticks = 0;
  enemy.active = 0;
}

// Starts from the table each time, so a repeated call refills the hit points and does not scale
// them twice.
bool set_enemy_parameters(std::int32_t slot, std::int32_t kind) {
  if (!is_enemy_slot(slot) || kind < 0 || kind >= ENEMY_KIND_COUNT) return false;
  const EnemyRow& row = ENEMY_ROWS[kind];
  Actor& enemy = g_actors[slot];
  enemy.speed = row.speed;
  enemy.radius = row.radius;
  enemy.max_hp = row.hp;
  enemy.hp = row.hp;
  enemy.attack = row.attack;
  enemy.defence = row.defence;
  enemy.can_be_knocked_down = row.can_be_knocked_down;
  enemy.can_be_blown_away = row.can_be_blown_away;
  enemy.can_be_launched = row.can_be_launched;
  enemy.can_be_stunned = row.can_be_stunned;
  enemy.kind = kind;
  enemy.ai_personality = row.ai_personality;
  enemy.weak_to_fire = row.weak_to_fire;
  enemy.weak_to_thunder = row.weak_to_thunder;
  enemy.weak_to_ice = row.weak_to_ice;
  enemy.weak_to_holy = row.weak_to_holy;
  host::Frame* attack_frames[3] = {enemy.left_weapon_frame, enemy.right_weapon_frame, enemy.third_weapon_frame};
  // Entry n of attack_z belongs to the left, right and third frame in turn. Negative z is ahead of
  // the body; the hunter's third frame, at 0, stays above its origin.
  for (int n = 0; n < 3; ++n)
    if (attack_frames[n] != nullptr) attack_frames[n]->set_position(enemy.frame, {0, 1, row.attack_z[n]});
  if (g_difficulty == DIFFICULTY_NORMAL) {
    // The zombie's 110 become 165 here and 220 on hard; easy keeps the row's value. The hit points
    // in the table are all even, so the cast drops no fraction.
    enemy.max_hp = static_cast<std::int32_t>(enemy.max_hp * 1.5);
    enemy.hp = static_cast<std::int32_t>(enemy.hp * 1.5);
  } else if (g_difficulty == DIFFICULTY_HARD) {
    enemy.max_hp = enemy.max_hp * 2;
    enemy.hp = enemy.hp * 2;
  }
  return true;
}
