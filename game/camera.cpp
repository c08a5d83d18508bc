#include "game/camera.h"

#include "game/maps.h"

CameraState g_camera = {};
D3DVECTOR g_head_history[HEAD_HISTORY_LENGTH] = {};
