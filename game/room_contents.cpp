#include "game/room_contents.h"
