#include "game/enemy_attacks.h"
