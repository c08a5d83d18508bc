#include "front/dialogue.h"
