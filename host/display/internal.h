// Inside host/display only.
#pragma once

#include "host/display/display.h"

namespace host {

PresentBackend* sdl_present_backend();  // the default: the game window through an SDL renderer

}  // namespace host
