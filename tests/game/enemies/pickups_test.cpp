#include "tests/game/enemies/world_fixture.h"
