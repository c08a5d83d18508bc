#include "game/collision.h"

#include "game/actor.h"
#include "game/maps.h"
