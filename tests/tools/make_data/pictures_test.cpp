// Every picture of the set loaded the way the game loads it (textures into texture slots, the
// others into off-screen surfaces, on a 5-6-5 display), with the sizes and pixels its code
// relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "tests/tools/make_data/data_set_fixture.h"

namespace {

using Rows = std::vector<std::vector<std::uint16_t>>;

int red(std::uint16_t p) { return p >> 11; }
int green(std::uint16_t p) { return (p >> 5) & 63; }
int blue(std::uint16_t p) { return p & 31; }
bool lit(std::uint16_t p) { return p != 0; }
constexpr std::uint16_t WHITE = 0xFFFF;

int width(const Rows& r) { return static_cast<int>(r[0].size()); }
int height(const Rows& r) { return static_cast<int>(r.size()); }

bool column_lit(const Rows& rows, int x) {
  for (const auto& row : rows)
    if (lit(row[x])) return true;
  return false;
}

bool any_lit(const Rows& rows, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (lit(rows[y][x])) return true;
  return false;
}

// The blob shadow multiplies the floor, and the fade quad samples its corner texel.
void white_corners_dark_centre(const Rows& r) {
  EXPECT_EQ(r[0][0], WHITE);
  EXPECT_EQ(r[0][width(r) - 1], WHITE);
  EXPECT_EQ(r[height(r) - 1][0], WHITE);
  EXPECT_EQ(r[height(r) - 1][width(r) - 1], WHITE);
  EXPECT_LT(red(r[height(r) / 2][width(r) / 2]), 16);
}

// Ten cells across; hidden digits sample u 0 and the HUD's blank u 0.01.
void ten_digit_cells(const Rows& r) {
  ASSERT_EQ(width(r) % 10, 0);
  const int cell = width(r) / 10;
  for (int d = 0; d < 10; ++d) {
    EXPECT_FALSE(column_lit(r, d * cell)) << "digit " << d;
    EXPECT_FALSE(column_lit(r, d * cell + 1)) << "digit " << d;
    EXPECT_TRUE(any_lit(r, d * cell, 0, (d + 1) * cell, height(r))) << "digit " << d;
  }
}

// The key is taken before the dimmed copy is made: only black stays the key when halved, and
// the label pixels must stay visibly different when halved.
void two_bright_labels_on_black(const Rows& r) {
  EXPECT_EQ(r[0][0], 0);
  EXPECT_TRUE(any_lit(r, 0, 0, 96, 21));
  EXPECT_TRUE(any_lit(r, 0, 21, 96, 42));
  for (const auto& row : r)
    for (std::uint16_t p : row)
      if (lit(p)) {
        EXPECT_GE(red(p), 2);
        EXPECT_GE(green(p), 4);
        EXPECT_GE(blue(p), 2);
      }
}

void keyed_face(const Rows& r) {
  EXPECT_EQ(width(r), height(r));
  EXPECT_NE(r[height(r) / 2][width(r) / 2], r[0][0]);
}

// A frame over the screen: mostly the key colour, so the scene shows through it.
void keyed_frame(const Rows& r) {
  std::size_t keyed = 0, drawn = 0;
  for (const auto& row : r)
    for (std::uint16_t p : row) ++(p == r[0][0] ? keyed : drawn);
  EXPECT_GT(drawn, 0u);
  EXPECT_GT(keyed, 3 * drawn);
}

// Black skill names are drawn over the middle of the plate.
void light_plate(const Rows& r) {
  const std::uint16_t middle = r[12][48];
  EXPECT_NE(middle, r[0][0]);
  EXPECT_GT(red(middle) + blue(middle), 40);
}

// Mirror quads put the bottom-right corner at the effect's centre.
void quarter_design(const Rows& r) {
  EXPECT_FALSE(lit(r[0][0]));
  EXPECT_TRUE(any_lit(r, width(r) / 2, height(r) / 2, width(r), height(r)));
}

// Added to the picture: black where nothing shows, lit in the middle.
void centred_on_black(const Rows& r) {
  EXPECT_FALSE(lit(r[0][0]));
  EXPECT_FALSE(lit(r[0][width(r) - 1]));
  EXPECT_FALSE(lit(r[height(r) - 1][0]));
  EXPECT_TRUE(any_lit(r, width(r) / 4, height(r) / 4, 3 * width(r) / 4, 3 * height(r) / 4));
}

// The aura cone runs from v 0.02 at its top to 0.98 at its foot.
void bright_at_the_bottom(const Rows& r) {
  EXPECT_LT(blue(r[0][width(r) / 2]), 3);
  EXPECT_GT(blue(r[height(r) - 1][width(r) / 2]), 20);
}

// The trail: v 0.98 is the newest edge, u 0.98 the blade's side.
void trail(const Rows& r) {
  bright_at_the_bottom(r);
  EXPECT_GT(green(r[height(r) - 1][width(r) - 1]), green(r[height(r) - 1][0]));
}

// The shard's corners sit at (0.5, 0.02), (0.02, 0.98) and (0.98, 0.98).
void shard(const Rows& r) {
  EXPECT_FALSE(lit(r[0][0]));
  EXPECT_FALSE(lit(r[0][width(r) - 1]));
  EXPECT_TRUE(lit(r[3][width(r) / 2]));
  EXPECT_TRUE(lit(r[height(r) - 3][3]));
  EXPECT_TRUE(lit(r[height(r) - 3][width(r) - 4]));
}

void lit_columns(const Rows& r, int first, int end) {
  for (int x = 0; x < width(r); ++x) EXPECT_EQ(column_lit(r, x), x >= first && x < end) << "column " << x;
}
void charge_bar(const Rows& r) { lit_columns(r, 10, 126); }
void hp_bar(const Rows& r) { lit_columns(r, 1, 109); }

// "HITS" in u 0 to 40/128, the damage label after it.
void two_labels(const Rows& r) {
  const int split = width(r) * 40 / 128;
  EXPECT_TRUE(any_lit(r, 0, 0, split, height(r)));
  EXPECT_TRUE(any_lit(r, split, 0, width(r), height(r)));
}

void red_cursor(const Rows& r) {
  const std::uint16_t p = r[height(r) / 2][width(r) / 2];
  EXPECT_GT(red(p), 20);
  EXPECT_GT(red(p), 4 * blue(p));
}

// The window multiplies the picture: a darkening grey inside a lighter frame.
void grey_window(const Rows& r) {
  EXPECT_LT(green(r[height(r) / 2][width(r) / 2]), green(r[0][0]));
  EXPECT_LT(green(r[height(r) / 2][width(r) / 2]), 40);
}

void anything(const Rows&) {}

enum class Load { TEXTURE, KEYED_TEXTURE, SURFACE };

struct PictureCase {
  const char* path;
  Load load;
  int width, height;  // 0: any size
  void (*check)(const Rows&);
};

const PictureCase PICTURES[] = {
    {"pic/shadow", Load::TEXTURE, 0, 0, white_corners_dark_centre},
    {"pic/attack", Load::TEXTURE, 0, 0, quarter_design},
    {"pic/light", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/impact", Load::TEXTURE, 0, 0, quarter_design},
    {"pic/smoke", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/power", Load::TEXTURE, 0, 0, bright_at_the_bottom},
    {"pic/flash", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/figure", Load::TEXTURE, 0, 0, ten_digit_cells},
    {"pic/sword", Load::TEXTURE, 0, 0, trail},
    {"pic/ice", Load::TEXTURE, 0, 0, shard},
    {"pic/shine", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/gauge_pow", Load::TEXTURE, 128, 0, charge_bar},
    {"pic/gauge_hp", Load::TEXTURE, 128, 0, hp_bar},
    {"pic/gauge_pow2", Load::TEXTURE, 128, 0, charge_bar},
    {"pic/word", Load::TEXTURE, 0, 0, two_labels},
    {"pic/ring", Load::TEXTURE, 0, 0, quarter_design},
    {"pic/fire", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/thunder", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/wind", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/bomb", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/complete", Load::TEXTURE, 0, 0, centred_on_black},
    {"pic/KV_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/zomb_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/dura_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/deth_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/deth2_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/knig_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/knig2_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/mino_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/hunt_face", Load::KEYED_TEXTURE, 0, 0, keyed_face},
    {"pic/red", Load::TEXTURE, 0, 0, red_cursor},
    {"pic/window", Load::TEXTURE, 0, 0, grey_window},
    {"pic/gauge", Load::SURFACE, 320, 128, keyed_frame},
    {"pic/words", Load::SURFACE, 96, 24, light_plate},
    {"pic/title_word", Load::SURFACE, 96, 42, two_bright_labels_on_black},
    {"pic/title", Load::SURFACE, 320, 240, anything},
    {"pic/logo_qen", Load::SURFACE, 320, 240, anything},
    {"pic/logo_zorv", Load::SURFACE, 320, 240, anything},
    {"pic/load", Load::SURFACE, 320, 240, anything},
    {"pic/load_p", Load::SURFACE, 320, 240, anything},
    {"pic/gameover", Load::SURFACE, 320, 240, anything},
    {"pic/continue", Load::SURFACE, 320, 240, anything},
    {"pic/ending00", Load::SURFACE, 320, 240, anything},
    {"pic/ending01", Load::SURFACE, 320, 240, anything},
    {"pic/ending02", Load::SURFACE, 320, 240, anything},
    {"pic/ending03", Load::SURFACE, 320, 240, anything},
    {"pic/ending04", Load::SURFACE, 320, 240, anything},
    {"pic/ending05", Load::SURFACE, 320, 240, anything},
    {"pic/ending06", Load::SURFACE, 320, 240, anything},
    {"pic/ending07", Load::SURFACE, 320, 240, anything},
    {"pic/ending08", Load::SURFACE, 320, 240, anything},
    {"pic/ending09", Load::SURFACE, 320, 240, anything},
    {"pic/ending10", Load::SURFACE, 320, 240, anything},
    {"pic/ending11", Load::SURFACE, 320, 240, anything},
    {"pic/ending12", Load::SURFACE, 320, 240, anything},
    {"pic/ending13", Load::SURFACE, 320, 240, anything},
};

class PicturesTest : public testing::Test {
 protected:
  InFolder in_{test_data_set()};
  PictureDisplay display_;
};

TEST_F(PicturesTest, EachLoadsAsTheGameLoadsItWithThePixelsItsCodeNeeds) {
  for (const PictureCase& c : PICTURES) {
    SCOPED_TRACE(c.path);
    host::Surface* surface = nullptr;
    TextureSlot slot{};
    if (c.load == Load::SURFACE) {
      ASSERT_TRUE(load_bitmap_surface(c.path, &surface, true, false));
    } else {
      ASSERT_TRUE(load_texture(c.path, &slot, c.load == Load::KEYED_TEXTURE));
      surface = slot.texture;
    }
    const Rows rows = pixel_rows(surface);
    if (c.width != 0) {
      EXPECT_EQ(width(rows), c.width);
    }
    if (c.height != 0) {
      EXPECT_EQ(height(rows), c.height);
    }
    std::uint16_t low, high;
    if (c.load != Load::TEXTURE) {
      ASSERT_TRUE(host::get_color_key(surface, low, high));
      EXPECT_EQ(rows[0][0], low);
    }
    c.check(rows);
    host::release_surface(surface);
  }
}

// Screen dumps of the 2D scenes tell their pictures apart by colour; both picture depths occur.
TEST_F(PicturesTest, ScenePicturesAreEachTheirOwnColourInBothDepths) {
  std::set<std::uint16_t> colours;
  std::set<int> depths;
  int scene_pictures = 0;
  for (const PictureCase& c : PICTURES) {
    if (c.width != 320 || c.height != 240) continue;
    ++scene_pictures;
    host::Surface* surface = nullptr;
    ASSERT_TRUE(load_bitmap_surface(c.path, &surface, true, false));
    std::map<std::uint16_t, int> counts;
    for (const auto& row : pixel_rows(surface))
      for (std::uint16_t p : row) ++counts[p];
    host::release_surface(surface);
    std::uint16_t most = 0;
    for (const auto& [p, n] : counts)
      if (n > counts[most]) most = p;
    EXPECT_TRUE(colours.insert(most).second) << c.path << " shares its colour";
    std::ifstream file(c.path, std::ios::binary);
    char header[30];
    file.read(header, sizeof header);
    depths.insert(header[28]);
  }
  EXPECT_EQ(scene_pictures, 21);
  EXPECT_EQ(depths, (std::set<int>{8, 24}));
}

}  // namespace
