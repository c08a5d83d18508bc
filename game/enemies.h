// The enemies of a room, in actor slots 1 to 3: the eight kinds with their models and parameter
// rows, the spawn that builds one in a slot and the removal that takes it down again.
#pragma once

#include <cstdint>

enum : std::int32_t {
  ENEMY_ZOMBIE = 0,
  ENEMY_DULLAHAN = 1,
  ENEMY_DEATH = 2,
  ENEMY_DEATH2 = 3,
  ENEMY_KNIGHT = 4,
  ENEMY_KNIGHT2 = 5,
  ENEMY_MINOTAUR = 6,
  ENEMY_HUNTER = 7,
  ENEMY_KIND_COUNT = 8,
};

constexpr int ENEMY_SLOT_FIRST = 1;  // enemies use actor slots 1..3
constexpr int ENEMY_SLOT_LAST = 3;

extern const char g_enemy_model_names[ENEMY_KIND_COUNT][32];  // animation-set files by kind
extern const char* const ENEMY_ICON_FILE;                       // "obj/chr/Icon_enemy"

// Builds an enemy of `kind` standing at (x, y, z) in the scene root's space, after removing the
// slot's old one. False when a model, icon or frame could not be made: what was made is released
// again and the slot stays inactive. A slot outside 1..3 or an unknown kind is refused the same way.
bool spawn_enemy(std::int32_t slot, std::int32_t kind, float x, float y, float z);
// Takes the slot's enemy down and releases what it held; nothing for an inactive slot.
void remove_enemy(std::int32_t slot);
// The kind's parameter row, the attack frames placed, hit points scaled by the difficulty; true.
bool set_enemy_parameters(std::int32_t slot, std::int32_t kind);
