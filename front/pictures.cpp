#include "front/pictures.h"

Picture g_pictures[PICTURE_COUNT];
CanvasCrossfade g_canvas_crossfade;
CanvasLineEffect g_canvas_fade;
CanvasLineEffect g_canvas_reveal;
