#include "tools/make_data/pictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/make_data/areas.h"
#include "tools/make_data/font.h"
#include "tools/make_data/image.h"
#include "tools/make_data/vec.h"

namespace make_data {

namespace {

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb KEY{248, 0, 248};  // the transparent background of the colour-keyed pictures

using Painter = void (*)(Image&);

struct PictureRow {
  const char* path;
  int width, height;
  int bits;  // 8 (palette) or 24
  Painter paint;
};

void add_light(Image& img, int x, int y, Rgb c, double k) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || k <= 0) return;
  const Rgb old = img.at(x, y);
  auto add = [k](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::min(255.0, a + b * k)); };
  img.set(x, y, {add(old.r, c.r), add(old.g, c.g), add(old.b, c.b)});
}

// Adds colour c falling off as (1 − r / radius)^power around (cx, cy).
void glow(Image& img, double cx, double cy, double radius, Rgb c, double power) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      if (r < 1) add_light(img, x, y, c, std::pow(1 - r, power));
    }
}

// Adds a ring of colour c with its brightest line at `radius`.
void ring(Image& img, double cx, double cy, double radius, double width, Rgb c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double d = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius) / width;
      if (d < 1) add_light(img, x, y, c, 1 - d * d);
    }
}

// A puff of uneven brightness, for smoke and explosions.
void puff(Image& img, Rgb c, std::uint32_t seed) {
  const double cx = img.width() / 2.0, cy = img.height() / 2.0, radius = img.width() * 0.48;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      const double grain = 0.6 + 0.4 * noise(x / 4, y / 4, seed);
      if (r < 1) add_light(img, x, y, c, (1 - r) * (1 - r) * grain);
    }
}

// The blob shadow multiplies the floor: white (no change) with a soft dark disc. The fade quad
// samples its corner texel, which therefore stays pure white.
void paint_shadow(Image& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double r = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 30;
      const double dark = r < 1 ? std::pow(1 - r * r, 1.5) * 0.75 : 0;
      const auto v = static_cast<std::uint8_t>(255 - 255 * dark);
      img.set(x, y, {v, v, v});
    }
}

// Mirror quads put the texture's bottom-right corner at the effect's centre, so the designs
// below are quarters centred on that corner.
void paint_attack(Image& img) {
  const double cx = 64, cy = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::hypot(dx, dy);
      const double rays = std::pow(std::abs(std::cos(std::atan2(dy, dx) * 6)), 12) * std::max(0.0, 1 - r / 64);
      add_light(img, x, y, {255, 224, 128}, rays + std::max(0.0, 1 - r / 20));
    }
}

void paint_light(Image& img) { glow(img, 32, 32, 32, {200, 230, 255}, 2); }

void paint_impact(Image& img) {
  ring(img, 64, 64, 44, 10, {255, 240, 200});
  glow(img, 64, 64, 24, {255, 255, 255}, 1.5);
}

void paint_smoke(Image& img) { puff(img, {200, 200, 200}, 11); }

// The aura cone: bright at its foot (bottom rows), gone at the top.
void paint_power(Image& img) {
  for (int y = 0; y < img.height(); ++y) {
    const double v = (y + 0.5) / img.height();
    for (int x = 0; x < img.width(); ++x) img.set(x, y, shade({160, 220, 255}, v * v));
  }
}

void paint_flash(Image& img) {
  glow(img, 32, 32, 30, {255, 255, 230}, 3);
  for (int i = 0; i < 64; ++i) {
    const double k = 1 - std::abs(i - 31.5) / 32;
    add_light(img, i, 31, WHITE, k);
    add_light(img, i, 32, WHITE, k);
    add_light(img, 31, i, WHITE, k);
    add_light(img, 32, i, WHITE, k);
  }
}

// Ten digit cells of 16 pixels, white on black. Every cell keeps its three leftmost columns
// black: hidden digits and the HUD's blank sample the strip at u 0 and 0.01.
void paint_figure(Image& img) {
  for (int d = 0; d < 10; ++d) draw_text(img, d * 16 + 3, 1, std::to_string(d), 2, WHITE);
}

// The sword trail: v 0.98 the newest edge (bright), 0.02 the oldest (black); u 0.98 the blade
// side, brighter than the hand side.
void paint_sword(Image& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double u = (x + 0.5) / img.width(), v = (y + 0.5) / img.height();
      img.set(x, y, shade({210, 240, 255}, v * v * (0.4 + 0.6 * u)));
    }
}

// An ice shard: apex at (0.5, 0.02), base from (0.02, 0.98) to (0.98, 0.98).
void paint_ice(Image& img) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double u = (x + 0.5) / 64, v = (y + 0.5) / 64;
      const double half_width = (v - 0.02) / 0.96 * 0.48;
      if (v < 0.02 || v > 0.98 || std::abs(u - 0.5) > half_width) continue;
      const double edge = half_width > 0 ? std::abs(u - 0.5) / half_width : 0;
      img.set(x, y, mix({120, 200, 255}, {235, 250, 255}, 1 - edge));
    }
}

void paint_shine(Image& img) {
  glow(img, 32, 32, 10, WHITE, 1);
  for (int i = 0; i < 64; ++i) {
    const double k = std::pow(1 - std::abs(i - 31.5) / 32, 3);
    add_light(img, i, 31, {255, 255, 200}, k);
    add_light(img, i, 32, {255, 255, 200}, k);
    add_light(img, 31, i, {255, 255, 200}, k);
    add_light(img, 32, i, {255, 255, 200}, k);
  }
}

// The charge bar uses columns 10 to 126: yellow at its inner end (right), red at its outer end.
void paint_gauge_pow(Image& img) {
  for (int x = 10; x < 126; ++x) {
    const Rgb c = mix({255, 40, 0}, {255, 230, 60}, (x - 10) / 116.0);
    for (int y = 0; y < img.height(); ++y) img.set(x, y, shade(c, 0.55 + 0.45 * std::sin(PI * (y + 0.5) / img.height())));
  }
}

// The level mark over the charge bar: the same columns, near white.
void paint_gauge_pow2(Image& img) {
  for (int x = 10; x < 126; ++x)
    for (int y = 0; y < img.height(); ++y) img.set(x, y, shade({255, 255, 220}, 0.5 + 0.5 * std::sin(PI * (y + 0.5) / img.height())));
}

// The HP bar uses columns 1 to 109.
void paint_gauge_hp(Image& img) {
  for (int x = 1; x < 109; ++x)
    for (int y = 0; y < img.height(); ++y) img.set(x, y, y < 2 ? Rgb{160, 255, 160} : Rgb{40, 200, 60});
}

// "HITS" in u 0 to 40/128, the damage label in 40/128 to 1.
void paint_word(Image& img) {
  draw_text_centred(img, 40, 5, "HITS", 3, {255, 240, 160});
  draw_text_centred(img, 168, 2, "DAMAGE", 4, {255, 200, 120});
}

void paint_ring(Image& img) { ring(img, 64, 64, 40, 7, {140, 200, 255}); }

void paint_fire(Image& img) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // A teardrop: wide at the bottom, pointed at the top.
      const double v = (y + 0.5) / 64, u = (x + 0.5) / 64 - 0.5;
      const double half_width = 0.42 * std::sqrt(std::max(0.0, v)) * (1.15 - v);
      if (std::abs(u) >= half_width) continue;
      const double heat = (1 - std::abs(u) / half_width) * (0.4 + 0.6 * v) * (0.8 + 0.2 * noise(x / 3, y / 3, 5));
      img.set(x, y, heat > 0.6 ? mix({255, 200, 40}, {255, 255, 200}, (heat - 0.6) / 0.4)
                               : mix({120, 10, 0}, {255, 200, 40}, heat / 0.6));
    }
}

// A bolt zigzagging down the middle; its top and bottom meet so that the ribbon tiles.
void paint_thunder(Image& img) {
  const double offsets[] = {0, 6, -5, 4, -6, 3, 0};
  for (int y = 0; y < img.height(); ++y) {
    const double t = y / (img.height() / 6.0);
    const int i = std::min(5, static_cast<int>(t));
    const double centre = 32 + offsets[i] + (offsets[i + 1] - offsets[i]) * (t - i);
    for (int x = 0; x < img.width(); ++x) {
      const double d = std::abs(x + 0.5 - centre);
      if (d < 10) add_light(img, x, y, {200, 220, 255}, std::pow(1 - d / 10, 3));
      if (d < 1.5) add_light(img, x, y, WHITE, 1);
    }
  }
}

void paint_wind(Image& img) { ring(img, 32, 32, 24, 6, {200, 255, 220}); }

void paint_bomb(Image& img) {
  puff(img, {255, 160, 60}, 23);
  glow(img, 32, 32, 14, {255, 255, 180}, 2);
}

void paint_complete(Image& img) { draw_text_centred(img, 64, 9, "COMPLETE", 2, {255, 230, 80}); }

struct FaceLook {
  Rgb skin, hair, eyes;
};

// A face on the key colour: a round head, a band of hair, hood or helmet, and two eyes.
void paint_face(Image& img, const FaceLook& look) {
  img.fill_rect(0, 0, img.width(), img.height(), KEY);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double r = std::hypot(x + 0.5 - 16, y + 0.5 - 17);
      if (r < 13) img.set(x, y, y < 10 ? look.hair : look.skin);
      else if (r < 14.5) img.set(x, y, shade(look.hair, 0.6));
    }
  img.fill_rect(10, 14, 13, 17, look.eyes);
  img.fill_rect(19, 14, 22, 17, look.eyes);
  img.fill_rect(12, 22, 20, 23, shade(look.skin, 0.5));
}

// The faces of the HUD, the hero's and one per enemy kind, colour-keyed on their top-left pixel.
struct FaceRow {
  const char* path;
  FaceLook look;
};

constexpr FaceRow FACES[] = {
    {"pic/KV_face", {{240, 200, 160}, {120, 72, 32}, {40, 40, 80}}},
    {"pic/zomb_face", {{120, 168, 96}, {64, 88, 48}, {248, 240, 64}}},
    {"pic/dura_face", {{72, 72, 96}, {40, 40, 56}, {248, 96, 32}}},
    {"pic/deth_face", {{232, 232, 216}, {24, 24, 32}, {200, 0, 0}}},
    {"pic/deth2_face", {{200, 200, 208}, {88, 40, 120}, {120, 248, 248}}},
    {"pic/knig_face", {{168, 176, 192}, {96, 104, 128}, {24, 24, 24}}},
    {"pic/knig2_face", {{184, 144, 80}, {120, 88, 40}, {24, 24, 24}}},
    {"pic/mino_face", {{152, 96, 56}, {232, 224, 200}, {248, 40, 40}}},
    {"pic/hunt_face", {{216, 176, 128}, {56, 104, 48}, {32, 32, 32}}},
};

// The combo menu's cursor and caret, added in red.
void paint_red(Image& img) {
  img.fill_rect(0, 0, 16, 16, {160, 0, 0});
  img.fill_rect(2, 2, 14, 14, {248, 24, 24});
}

// The combo menu's window multiplies the picture: grey darkens, the light frame keeps more.
void paint_window(Image& img) {
  img.fill_rect(0, 0, 16, 16, {200, 200, 216});
  img.fill_rect(1, 1, 15, 15, {80, 80, 96});
}

// The HUD frame over the gauges, on the key colour. Its rows stand 8 design rows below the
// screen's top (it is drawn from H/30), so a design row y is picture row y − 8.
void paint_gauge_frame(Image& img) {
  img.fill_rect(0, 0, img.width(), img.height(), KEY);
  const Rgb gold{216, 176, 80}, dark{96, 72, 32};
  for (int side = 0; side < 2; ++side) {
    auto x = [side](int design_x) { return side == 0 ? design_x : 320 - design_x; };
    const int outer0 = std::min(x(30), x(160)), outer1 = std::max(x(30), x(160));
    img.frame_rect(outer0, 7, outer1, 44, 2, gold);
    img.frame_rect(outer0 + 2, 9, outer1 - 2, 42, 1, dark);
    const int hp0 = std::min(x(32), x(142)), hp1 = std::max(x(32), x(142));
    img.frame_rect(hp0, 16, hp1, 22, 1, gold);
  }
  // The faces' boxes, design (0, 0)–(32, 32) and (288, 0)–(320, 32): their outer sides lie at
  // the screen's edges, beyond the picture, so the top-left pixel stays the key.
  img.frame_rect(-2, -2, 34, 26, 2, gold);
  img.frame_rect(286, -2, 322, 26, 2, gold);
}

// The name plate: a light plate for the black skill names, on the key colour.
void paint_name_plate(Image& img) {
  img.fill_rect(0, 0, img.width(), img.height(), KEY);
  img.fill_rect(2, 1, 94, 23, {120, 88, 48});
  img.fill_rect(1, 2, 95, 22, {120, 88, 48});
  img.fill_rect(3, 3, 93, 21, {240, 232, 208});
}

// The menu labels of the title, rows 0 to 20 and 21 to 41, bright on pure black: the key is
// taken before the dimmed copy is made, and only black stays black when halved.
void paint_title_word(Image& img) {
  draw_text_centred(img, 48, 3, "STORY", 2, {248, 248, 160});
  draw_text_centred(img, 48, 24, "PRACTICE", 2, {160, 248, 248});
}

constexpr PictureRow PICTURES[] = {
    {"pic/shadow", 64, 64, 8, paint_shadow},
    {"pic/attack", 64, 64, 24, paint_attack},
    {"pic/light", 64, 64, 24, paint_light},
    {"pic/impact", 64, 64, 24, paint_impact},
    {"pic/smoke", 64, 64, 24, paint_smoke},
    {"pic/power", 64, 64, 8, paint_power},
    {"pic/flash", 64, 64, 24, paint_flash},
    {"pic/figure", 160, 16, 8, paint_figure},
    {"pic/sword", 64, 64, 24, paint_sword},
    {"pic/ice", 64, 64, 24, paint_ice},
    {"pic/shine", 64, 64, 24, paint_shine},
    {"pic/gauge_pow", 128, 32, 24, paint_gauge_pow},
    {"pic/gauge_hp", 128, 8, 8, paint_gauge_hp},
    {"pic/gauge_pow2", 128, 32, 8, paint_gauge_pow2},
    {"pic/word", 256, 32, 8, paint_word},
    {"pic/ring", 64, 64, 24, paint_ring},
    {"pic/fire", 64, 64, 24, paint_fire},
    {"pic/thunder", 64, 64, 24, paint_thunder},
    {"pic/wind", 64, 64, 24, paint_wind},
    {"pic/bomb", 64, 64, 24, paint_bomb},
    {"pic/complete", 128, 32, 8, paint_complete},
    {"pic/red", 16, 16, 24, paint_red},
    {"pic/window", 16, 16, 8, paint_window},
    {"pic/gauge", 320, 128, 8, paint_gauge_frame},
    {"pic/words", 96, 24, 8, paint_name_plate},
    {"pic/title_word", 96, 42, 8, paint_title_word},
};

// The full pictures of the 2D scenes: a flat colour whose channels survive the 16-bit display
// exactly (red and blue multiples of 8, green of 4), the picture's name and a band whose row
// tells the pictures apart on a screen dump.
struct ScenePicture {
  const char* path;
  const char* label;
  Rgb colour;
  int bits;
};

constexpr ScenePicture SCENE_PICTURES[] = {
    {"pic/title", "TITLE", {24, 32, 96}, 24},
    {"pic/logo_qen", "LOGO QEN", {248, 248, 248}, 8},
    {"pic/logo_zorv", "LOGO ZORV", {16, 16, 16}, 8},
    {"pic/load", "LOADING STORY", {48, 40, 24}, 8},
    {"pic/load_p", "LOADING PRACTICE", {24, 48, 48}, 8},
    {"pic/gameover", "GAME OVER", {96, 0, 0}, 24},
    {"pic/continue", "CLEAR RESULTS", {0, 64, 80}, 8},
    {"pic/ending00", "ENDING 00", {64, 64, 128}, 8},
    {"pic/ending01", "ENDING 01", {72, 96, 136}, 8},
    {"pic/ending02", "ENDING 02", {80, 128, 144}, 8},
    {"pic/ending03", "ENDING 03", {88, 160, 152}, 8},
    {"pic/ending04", "ENDING 04", {96, 192, 160}, 8},
    {"pic/ending05", "ENDING 05", {128, 192, 120}, 8},
    {"pic/ending06", "ENDING 06", {160, 192, 80}, 8},
    {"pic/ending07", "ENDING 07", {192, 192, 40}, 8},
    {"pic/ending08", "ENDING 08", {200, 160, 40}, 8},
    {"pic/ending09", "ENDING 09", {208, 128, 40}, 8},
    {"pic/ending10", "ENDING 10", {216, 96, 64}, 8},
    {"pic/ending11", "ENDING 11", {176, 64, 96}, 8},
    {"pic/ending12", "ENDING 12", {136, 48, 128}, 8},
    {"pic/ending13", "ENDING 13", {96, 32, 160}, 8},
};

Image paint_scene_picture(const ScenePicture& p, int index) {
  Image img(320, 240, p.colour);
  const bool light = p.colour.r + p.colour.g + p.colour.b > 3 * 128;
  const Rgb ink = light ? Rgb{32, 32, 32} : Rgb{240, 240, 240};
  const int band = 8 + 6 * index;
  img.fill_rect(0, band, 320, band + 4, ink);
  draw_text_centred(img, 160, 96, p.label, 3, ink);
  return img;
}

std::string encode(const Image& img, int bits, const std::string& path) {
  std::string bytes = bits == 8 ? encode_bmp8(img) : encode_bmp24(img);
  if (bytes.empty()) throw std::runtime_error(path + " has more than 256 colours for an 8-bit picture");
  return bytes;
}

// Textures of the maps: stones, planks, grass and so on, drawn from noise.
struct SurfacePattern {
  Rgb base, accent;
  int cell;         // size of the tiles, planks or bricks in pixels
  bool staggered;   // rows shifted by half a cell (bricks, planks)
  std::uint32_t seed;
};

Image paint_surface(const SurfacePattern& s) {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int row = y / s.cell;
      const int shifted = x + (s.staggered && row % 2 ? s.cell / 2 : 0);
      const bool seam = y % s.cell == 0 || shifted % (s.cell * 2) == 0;
      const double grain = noise(shifted / 2, y / 2, s.seed) * 0.35 + noise(shifted / (s.cell * 2), row, s.seed) * 0.3;
      img.set(x, y, seam ? s.accent : mix(s.base, WHITE, grain * 0.5));
    }
  return img;
}

struct AreaTextures {
  Area area;
  SurfacePattern floor, wall;
};

constexpr AreaTextures AREA_TEXTURES[] = {
    {Area::TOWN, {{120, 112, 100}, {60, 56, 52}, 8, true, 1}, {{150, 96, 72}, {90, 80, 70}, 8, true, 2}},
    {Area::ROOMS, {{140, 96, 56}, {72, 48, 24}, 8, true, 3}, {{200, 188, 160}, {150, 136, 112}, 16, false, 4}},
    {Area::CEMETERY, {{56, 88, 48}, {40, 64, 36}, 16, false, 5}, {{96, 96, 104}, {56, 56, 64}, 16, true, 6}},
    {Area::CHURCH, {{200, 200, 200}, {64, 64, 72}, 16, false, 7}, {{216, 208, 184}, {160, 150, 130}, 16, true, 8}},
    {Area::GARDEN, {{96, 152, 72}, {72, 120, 56}, 32, false, 9}, {{40, 104, 48}, {24, 72, 32}, 8, false, 10}},
    {Area::TOWER, {{128, 128, 144}, {80, 80, 96}, 16, true, 11}, {{112, 112, 136}, {72, 72, 88}, 8, true, 12}},
    {Area::PRACTICE, {{64, 72, 96}, {180, 190, 220}, 16, false, 13}, {{88, 96, 120}, {150, 160, 190}, 32, false, 14}},
};

// A lattice fence: bars with black (cut-out) gaps between them.
Image paint_lattice() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x + y) % 16 < 3 || (x - y + 64) % 16 < 3 || y < 4 || y >= 60) img.set(x, y, {120, 96, 64});
  return img;
}

// Iron gate bars, black between them.
Image paint_bars() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (x % 16 < 4 || y < 5 || (y >= 30 && y < 34) || y >= 59)
        img.set(x, y, shade({112, 112, 128}, 0.7 + 0.3 * noise(x, y, 31)));
  return img;
}

Image paint_glow() {
  Image img(64, 64);
  glow(img, 32, 32, 32, {255, 230, 180}, 1.5);
  return img;
}

}  // namespace

const char* area_name(Area area) {
  static constexpr const char* NAMES[AREA_COUNT] = {"town",   "rooms", "cemetery", "church",
                                                   "garden", "tower", "practice"};
  return NAMES[static_cast<int>(area)];
}

std::string floor_texture(Area area) { return std::string("obj/tex/") + area_name(area) + "_floor.bmp"; }
std::string wall_texture(Area area) { return std::string("obj/tex/") + area_name(area) + "_wall.bmp"; }

void write_pictures(Output& out) {
  for (const PictureRow& row : PICTURES) {
    Image img(row.width, row.height);
    row.paint(img);
    out.write(row.path, encode(img, row.bits, row.path));
  }
  for (const FaceRow& face : FACES) {
    Image img(32, 32);
    paint_face(img, face.look);
    out.write(face.path, encode(img, 8, face.path));
  }
  int index = 0;
  for (const ScenePicture& p : SCENE_PICTURES)
    out.write(p.path, encode(paint_scene_picture(p, index++), p.bits, p.path));
}

void write_object_textures(Output& out) {
  for (const AreaTextures& a : AREA_TEXTURES) {
    out.write(floor_texture(a.area), encode_bmp24(paint_surface(a.floor)));
    out.write(wall_texture(a.area), encode_bmp24(paint_surface(a.wall)));
  }
  out.write(LATTICE_TEXTURE, encode_bmp8(paint_lattice()));
  out.write(BARS_TEXTURE, encode(paint_bars(), 8, BARS_TEXTURE));
  out.write(GLOW_TEXTURE, encode_bmp24(paint_glow()));
}

}  // namespace make_data
