#include "front/ending_scene.h"

const char g_ending_picture_names[ENDING_PICTURE_COUNT][24] = {
    "pic/ending00", "pic/ending00", "pic/ending01", "pic/ending02", "pic/ending03",
    "pic/ending04", "pic/ending05", "pic/ending06", "pic/ending07", "pic/ending08",
    "pic/ending09", "pic/ending10", "pic/ending11", "pic/ending12", "pic/ending13",
};

std::uint32_t g_ending_last_frame_ms = 0;
std::int32_t g_ending_phase = 0;
std::int32_t g_ending_step = 0;
std::int32_t g_ending_frames = 0;
