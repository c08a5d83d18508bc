/*
 * Builds the character object files from one table and writes each row twice, as a normal model
 * and as a shadow copy. Both copies start from the same build and timeline, so they move alike.
 * The table's builds are also handed out by name, which lets the event scenes reuse the same
 * figures.
 */
#include "tools/make_data/characters.h"

#include <stdexcept>

namespace make_data {

namespace {

// `file` serves both as the lookup key and as the file name in the two output folders. The
// timeline is a borrowed pointer to a shared object, not a copy owned by the row.
struct CharacterRow {
  const char* file;
  Build build;
  const Timeline* timeline;
};

// The hero's own sword meshes are looked up by name and taken off its hands; the equipped
// swords replace them. The shadow copies must not carry these names.
const CharacterRow CHARACTERS[] = {
    {"KV",
     {"KV", 1, {0.94, 0.78, 0.63}, {0.2, 0.3, 0.7}, {0.25, 0.2, 0.15}, {0.8, 0.15, 0.15}, {0.1, 0.1, 0.2}, true, false, false,
      WEAPON_SWORD, WEAPON_SWORD, "Mesh13_sword_0", "Mesh14_sword_1"},
     &HERO_TIMELINE},
    {"Zombie",
     {"Zombie", 1, {0.47, 0.66, 0.38}, {0.35, 0.3, 0.25}, {0.4, 0.55, 0.33}, {0.55, 0.45, 0.3}, {0.9, 0.9, 0.2}, true, false, false,
      WEAPON_CLAWS, WEAPON_CLAWS, "", ""},
     &ENEMY_TIMELINE},
    {"Dullahan",
     {"Dullahan", 1, {0.3, 0.3, 0.4}, {0.25, 0.25, 0.35}, {0.3, 0.3, 0.4}, {0.9, 0.4, 0.1}, {0.9, 0.4, 0.1}, false, false, false,
      WEAPON_SWORD, WEAPON_SHIELD, "", ""},
     &ENEMY_TIMELINE},
    {"Death",
     {"Death", 1, {0.9, 0.9, 0.85}, {0.12, 0.1, 0.15}, {0.12, 0.1, 0.15}, {0.8, 0, 0}, {0.8, 0, 0}, true, false, true,
      WEAPON_SCYTHE, WEAPON_NONE, "", ""},
     &ENEMY_TIMELINE},
    {"Death2",
     {"Death2", 1, {0.8, 0.8, 0.82}, {0.35, 0.16, 0.47}, {0.35, 0.16, 0.47}, {0.47, 0.97, 0.97}, {0.47, 0.97, 0.97}, true, false, true,
      WEAPON_SCYTHE, WEAPON_NONE, "", ""},
     &ENEMY_TIMELINE},
    {"knight",
     {"knight", 1, {0.66, 0.69, 0.75}, {0.6, 0.63, 0.7}, {0.5, 0.52, 0.6}, {0.2, 0.3, 0.7}, {0.1, 0.1, 0.1}, true, false, false,
      WEAPON_SWORD, WEAPON_SHIELD, "", ""},
     &ENEMY_TIMELINE},
    {"knight2",
     {"knight2", 1, {0.72, 0.56, 0.31}, {0.62, 0.47, 0.25}, {0.5, 0.4, 0.22}, {0.55, 0.15, 0.1}, {0.1, 0.1, 0.1}, true, false, false,
      WEAPON_SWORD, WEAPON_NONE, "", ""},
     &ENEMY_TIMELINE},
    {"minotaur",
     {"minotaur", 1.6, {0.6, 0.38, 0.22}, {0.45, 0.28, 0.15}, {0.55, 0.35, 0.2}, {0.9, 0.88, 0.78}, {0.9, 0.15, 0.15}, true, true, false,
      WEAPON_AXE, WEAPON_NONE, "", ""},
     &ENEMY_TIMELINE},
    {"hunter",
     {"hunter", 1, {0.85, 0.69, 0.5}, {0.22, 0.41, 0.19}, {0.3, 0.25, 0.15}, {0.45, 0.3, 0.15}, {0.1, 0.1, 0.1}, true, false, true,
      WEAPON_SPEAR, WEAPON_NONE, "", ""},
     &ENEMY_TIMELINE},
};

// The match is exact and case-sensitive, so "knight" does not find "knight2". An unknown name
// throws, so callers need no null check; the returned reference stays valid because the table is
// static.
const CharacterRow& row_of(const std::string& name) {
  for (const CharacterRow& row : CHARACTERS)
    if (name == row.file) return row;
  throw std::invalid_argument("no character " + name);
}

ObjectFile character_file(const std::string& name, bool shadow) {
  const CharacterRow& row = row_of(name);
  // Work on a copy, since the table is constant and shared with character_build.
  Build build = row.build;
  // An empty mesh name stays empty, so just the characters with named weapon meshes are renamed:
  // the hero's "Mesh13_sword_0" becomes "KV_shadow_blade_R".
  if (shadow) {
    build.right_weapon_mesh = build.right_weapon_mesh.empty() ? "" : build.name + "_shadow_blade_R";
    build.left_weapon_mesh = build.left_weapon_mesh.empty() ? "" : build.name + "_shadow_blade_L";
  }
  ObjectFile file;
  file.frames.push_back(build_character(build, shadow));
  // The tracks get the same name and scale as the frames built above, 1.6 for the minotaur; change
  // either in one place and the animation no longer fits the model.
  file.animations.push_back({build.name + "_actions", true, character_tracks(build.name, *row.timeline, build.scale)});
  return file;
}

}  // namespace

// Refers to the table's own entry; a caller that wants other names or weapons must copy it first,
// as the event scenes do.
const Build& character_build(const std::string& name) { return row_of(name).build; }

void write_characters(Output& out) {
  for (const CharacterRow& row : CHARACTERS) {
    out.write(std::string("obj/chr/") + row.file, write_object_file(character_file(row.file, false)));
    out.write(std::string("obj/shadow/") + row.file, write_object_file(character_file(row.file, true)));
  }
}

}  // namespace make_data
