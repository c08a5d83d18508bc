#include "front/title_scene.h"

const char g_title_picture_names[6][24] = {"pic/title", "pic/logo_qen", "pic/logo_zorv",
                                           "pic/title", "pic/load",     "pic/load_p"};

std::uint32_t g_title_last_frame_ms = 0;
std::int32_t g_title_phase = 0;
std::int32_t g_title_logo_step = 0;
std::int32_t g_title_logo_frames = 0;
std::int32_t g_title_menu_step = 0;
std::int32_t g_title_selection = 0;
std::int32_t g_game_objects_created = 0;
