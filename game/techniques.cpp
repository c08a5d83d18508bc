#include "game/techniques.h"

std::int32_t g_technique_step;
