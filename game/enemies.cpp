#include "game/enemies.h"

const char g_enemy_model_names[ENEMY_KIND_COUNT][32] = {
    "obj/chr/Zombie", "obj/chr/Dullahan", "obj/chr/Death",    "obj/chr/Death2",
    "obj/chr/knight", "obj/chr/knight2",  "obj/chr/minotaur", "obj/chr/hunter",
};
const char* const ENEMY_ICON_FILE = "obj/chr/Icon_enemy";
