#include "game/options.h"

#include "host/files/files.h"

std::int32_t g_difficulty = 0;
std::int32_t g_screen_mode = 0;
std::int32_t g_shadow_type = 0;
std::int32_t g_texture_type = 0;
std::int32_t g_light_map = 0;
std::int32_t g_sound_on = 0;

std::int32_t g_screen_width = 0;
std::int32_t g_screen_height = 0;

namespace {

constexpr const char* OPTIONS_FILE = "dat/opt.dat";

struct ScreenSize {
  std::int32_t width, height;
};
constexpr ScreenSize SCREEN_SIZES[] = {{320, 240}, {480, 360}, {640, 480}, {800, 600}};

std::int32_t read_option(const char* key) { return host::get_private_profile_int("option", key, 0, OPTIONS_FILE); }

}  // namespace

bool read_options() {
  g_difficulty = read_option("difficulty");
  g_screen_mode = read_option("screen");
  g_shadow_type = read_option("shadowtype");
  g_texture_type = read_option("texturetype");
  g_light_map = read_option("lightmap");
  g_sound_on = read_option("sound");

  // The difficulty indexes the enemies' tables: an unknown one plays as easy.
  if (g_difficulty < DIFFICULTY_EASY || g_difficulty > DIFFICULTY_HARD) g_difficulty = DIFFICULTY_EASY;

  // An unknown screen leaves no display size, and the display set-up then fails with its box.
  g_screen_width = 0;
  g_screen_height = 0;
  if (g_screen_mode >= SCREEN_320X240 && g_screen_mode <= SCREEN_800X600) {
    g_screen_width = SCREEN_SIZES[g_screen_mode].width;
    g_screen_height = SCREEN_SIZES[g_screen_mode].height;
  }
  return true;
}
