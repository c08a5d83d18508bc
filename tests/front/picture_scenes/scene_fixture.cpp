/*
 * Builds BMP files and in-memory picture records, and surrounds each test with a fake clock,
 * scripted keys and recorders for boxes, frames and audio. SetUp attaches these and moves into a
 * scratch folder; a test then starts the display before it makes records or loads the data set.
 * TearDown releases the game's resources while the fakes are still attached, resets the shared
 * globals, and only then detaches them. The game's relative paths resolve inside the scratch
 * folder.
 */
#include "tests/front/picture_scenes/scene_fixture.h"

#include <unistd.h>

#include <fstream>

#include "front/pictures.h"
#include "front/title_scene.h"
#include "game/game_objects.h"
#include "game/actor.h"
#include "game/options.h"
#include "game/resources.h"
#include "platform/devices.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"

namespace {
// Writes the low byte first whatever the machine's byte order: 54 becomes 36 00 00 00 in hex. The
// four bytes must already exist in the vector.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
}  // namespace

std::vector<std::uint8_t> bmp24(std::int32_t width, std::int32_t height, const std::function<Colour(int, int)>& rgb) {
  // BMP rows are padded to a multiple of 4 bytes: 320 pixels take 960 bytes as they are, 321 take
  // 963 and become 964.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // The 14-byte file header and the 40-byte info header come before the pixels. Zero filling also
  // sets the fields not written below, such as no compression, and the row padding.
  std::vector<std::uint8_t> b(54 + row * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, static_cast<std::uint32_t>(width));
  put32(b, 22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A positive height means the bottom row is stored first, so with 240 rows the first stored
      // row asks for y = 239.
      const Colour c = rgb(x, height - 1 - y);
      std::uint8_t* p = &b[54 + y * row + x * 3];
      // The bytes go blue, green, red: 0x182060 is stored as 60 20 18.
      p[0] = static_cast<std::uint8_t>(c);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c >> 16);
    }
  return b;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file can be loaded as
  // soon as the function returns. An existing file is replaced.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_picture(const std::string& path, Colour colour, std::int32_t width, std::int32_t height) {
  write_file(path, bmp24(width, height, [colour](int, int) { return colour; }));
}

std::uint16_t rgb565(Colour c) {
  // Each channel keeps its top bits: 0x182060 gives red 3, green 8 and blue 12, which pack to
  // 0x190C.
  return static_cast<std::uint16_t>(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}

void SceneTest::SetUp() {
  host::set_message_boxes(&boxes);
  host::set_box_echo(false);
  host::set_clock(&clock);
  host::set_input(&input);
  host::set_present_backend(&capture);
  host::set_audio_recorder(&audio);
  host::set_audio_output(&audio_output);
  // The process number and the test's name keep tests running side by side out of each other's
  // folders.
  folder = std::filesystem::temp_directory_path() /
           ("kq_picture_scenes_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  g_actors[0] = Actor{};
}

void SceneTest::TearDown() {
  release_all();  // the pictures go with the game's resources, and the game's objects
  // This must be noted before the flag is cleared; the static member carries it to later tests in
  // the same program.
  if (g_game_objects_created) objects_released_ = true;
  g_game_objects_created = 0;
  g_canvas_crossfade = CanvasCrossfade{};
  g_canvas_fade = CanvasLineEffect{};
  g_canvas_reveal = CanvasLineEffect{};
  host::Message m;
  // Emptying the queue keeps a quit posted by this test from reaching the next one.
  while (host::peek_message(m)) {
  }
  // The scratch folder is left before it is deleted. The data set's links are removed as links, so
  // the files they lead to stay.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  g_sound_on = 0;
  // The fakes are members of the test and die with it, so the host must let go of them here.
  host::set_audio_output(nullptr);
  host::set_audio_recorder(nullptr);
  host::set_present_backend(nullptr);
  host::set_input(nullptr);
  host::set_clock(nullptr);
  host::set_message_boxes(nullptr);
  host::set_box_echo(true);
}

void SceneTest::start_display(const host::PixelFormat& format, std::int32_t width, std::int32_t height) {
  g_screen_width = width;
  g_screen_height = height;
  // The green mask alone tells the layouts apart. A failed assertion returns only from this
  // function, not from the test that called it.
  if (format.green_mask == host::FORMAT_565.green_mask) {
    ASSERT_TRUE(init_direct3d(nullptr));
    ASSERT_TRUE(init_scene_graph());  // the frames the game's objects hang in
    return;
  }
  // Only the pixel format matters to the transitions: a bare display of that layout.
  g_ddraw = host::create_display(format);
  // The 1 x 1 surface exists just long enough for the format check to read its layout.
  host::Surface* probe = host::create_surface(1, 1, format, host::SurfaceKind::PRIMARY);
  ASSERT_TRUE(check_pixel_format(probe));
  host::release_surface(probe);
}

// The second pair of rectangles copies the current screen size, so the display must be started
// first.
void SceneTest::make_record(std::int32_t id, const std::function<std::uint16_t(int, int)>& pixel) {
  Picture& p = g_pictures[id];
  p.surface = create_offscreen_surface(CANVAS_WIDTH, CANVAS_HEIGHT, false);
  ASSERT_NE(p.surface, nullptr);
  p.pixels = new std::uint16_t[CANVAS_PIXELS]();
  const host::SurfacePixels px = host::surface_pixels(p.surface);
  for (int y = 0; y < CANVAS_HEIGHT; ++y)
    for (int x = 0; x < CANVAS_WIDTH; ++x) px.row(y)[x] = p.pixels[y * CANVAS_WIDTH + x] = pixel(x, y);
  p.src_rects[0] = p.dest_rects[0] = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
  p.src_rects[1] = p.dest_rects[1] = {0, 0, g_screen_width, g_screen_height};
  p.loaded = 1;
}

void SceneTest::use_data_set() {
  for (const char* sub : {"pic", "wave", "midi", "obj"})
    std::filesystem::create_directory_symlink(std::filesystem::path(KQ_DATA_SET) / sub, sub);
  // A plain copy takes the files directly in the folder and not its subfolders.
  std::filesystem::copy(std::filesystem::path(KQ_DATA_SET) / "combo", "combo");  // a new game reads them
  std::filesystem::create_directories("dat");
  g_sound_on = 1;
  ASSERT_TRUE(init_sound(nullptr));
  ASSERT_EQ(init_music(), 1);
  ASSERT_TRUE(load_all_sounds());
  ASSERT_TRUE(load_all_music());
}

void SceneTest::make_game_objects() {
  ASSERT_TRUE(create_game_objects());
  // Set only once creation has succeeded; TearDown reads it to remember that this program has made
  // the objects.
  g_game_objects_created = 1;
}

std::vector<std::uint16_t> SceneTest::canvas_pixels() const {
  std::vector<std::uint16_t> out;
  const host::SurfacePixels px = host::surface_pixels(g_pictures[PICTURE_CANVAS].surface);
  // Going row by row leaves out any gap between surface rows, so the result holds exactly width x
  // height pixels.
  for (int y = 0; y < px.height; ++y) out.insert(out.end(), px.row(y), px.row(y) + px.width);
  return out;
}

std::vector<std::string> SceneTest::sounds_played(std::size_t from) const {
  std::vector<std::string> out;
  const std::vector<host::AudioCallRecord> calls = audio.calls();
  // A test passes the call count it noted earlier to see only what came after; a start at or past
  // the end gives an empty list.
  for (std::size_t i = from; i < calls.size(); ++i)
    if (calls[i].call == host::AudioCall::SOUND_PLAYED) out.push_back(calls[i].name);
  return out;
}

std::vector<std::string> SceneTest::music_calls(std::size_t from) const {
  std::vector<std::string> out;
  const std::vector<host::AudioCallRecord> calls = audio.calls();
  for (std::size_t i = from; i < calls.size(); ++i) {
    const host::AudioCallRecord& r = calls[i];
    if (r.call == host::AudioCall::MUSIC_PLAYED_NOW) out.push_back("now " + r.name);
    if (r.call == host::AudioCall::MUSIC_QUEUED) out.push_back("queued " + r.name);
    if (r.call == host::AudioCall::MUSIC_STOPPED) out.push_back("stopped " + r.name);
  }
  return out;
}
