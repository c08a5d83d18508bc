// The resource lists: textures into the texture table (the faces colour-keyed), the game
// scene's HUD pictures with their rectangles for the display size, the sounds and the music,
// each stopping or going on after a failure the way the start-up needs; and their release.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "game/options.h"
#include "game/resources.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "tests/host/audio/fixtures.h"
#include "tests/platform/sound/audio_seams.h"
#include "tests/tools/make_data/data_set_fixture.h"

namespace {

namespace fs = std::filesystem;

// Rectangles are written left, top, right, bottom, so {40, 0, 136, 24} is 96 wide and 24 high.
bool same(const host::Rect& a, const host::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A copy of the parts of the data set a test changes, as the current folder.
class ChangedSet {
 public:
  // The process id in the folder name keeps test processes that run side by side apart. Leftovers
  // under the same name are removed first, and the current folder changes after all the copies are
  // in place.
  explicit ChangedSet(std::initializer_list<const char*> folders)
      : root_(fs::temp_directory_path() / ("kq_resources_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const char* f : folders) fs::copy(test_data_set() / f, root_ / f, fs::copy_options::recursive);
    in_.emplace(root_);
  }
  ~ChangedSet() {
    // The folder is left before it is deleted, so the process does not stand in a directory that
    // is gone.
    in_.reset();
    fs::remove_all(root_);
  }
  void remove(const char* path) { fs::remove(root_ / path); }
  // Replaces the file if it exists. The stream is a temporary that closes at the end of the
  // statement, so the bytes are written out before a loader opens the file.
  void write(const char* path, const std::string& bytes) { std::ofstream(root_ / path, std::ios::binary) << bytes; }

 private:
  fs::path root_;
  // Optional so that the folder can be entered after the copying and left before the removal, both
  // inside the bodies above.
  std::optional<InFolder> in_;
};

class ResourcesTest : public testing::Test {
 protected:
  void TearDown() override {
    // TearDown runs before the members below are destroyed, so the resources are released while
    // the display and the audio seams still exist.
    release_game_resources();
    // The size is global, so it is cleared to keep one test's display from reaching the next.
    g_screen_width = g_screen_height = 0;
  }
  PictureDisplay display_;
  AudioSeams audio_;  // sound on, boxes recorded
};

TEST_F(ResourcesTest, TexturesFillTheirRowsAndOnlyTheFacesAreColourKeyed) {
  InFolder in(test_data_set());
  EXPECT_TRUE(load_all_textures());
  for (int row = 0; row < TEXTURE_SLOT_COUNT; ++row) {
    SCOPED_TRACE(row);
    // Rows from TEXTURE_FILE_COUNT on have no file and must stay empty; the next line skips them
    // because there is no texture to ask for a key.
    EXPECT_EQ(g_textures[row].texture != nullptr, row < TEXTURE_FILE_COUNT);
    if (!g_textures[row].texture) continue;
    std::uint16_t low, high;
    // The return value tells whether a key is set; the range in low and high is not compared.
    EXPECT_EQ(host::get_color_key(g_textures[row].texture, low, high),
              row >= TEXTURE_HERO_FACE && row <= TEXTURE_HUNTER_FACE);
  }
}

TEST_F(ResourcesTest, AMissingTextureLeavesOnlyItsRowEmpty) {
  ChangedSet set({"pic"});
  set.remove("pic/figure");
  // A missing texture does not fail the list, unlike a missing HUD picture or tune in the tests
  // below.
  EXPECT_TRUE(load_all_textures());
  EXPECT_EQ(g_textures[TEXTURE_FIGURE].texture, nullptr);
  EXPECT_NE(g_textures[TEXTURE_SWORD].texture, nullptr);
  EXPECT_NE(g_textures[TEXTURE_WINDOW].texture, nullptr);
}

struct OverlayLayout {
  std::int32_t width, height;
  host::Rect game_over, gauge_frame, name_plate;  // destination rectangles
};

TEST_F(ResourcesTest, HudPicturesAreKeyedAndPlacedForTheDisplaySize) {
  InFolder in(test_data_set());
  // The layouts are the 320 by 240 one scaled by 1.5, 2 and 2.5. The name plate's 40, 0, 136, 24
  // becomes 100, 0, 340, 60 at 800 by 600.
  const OverlayLayout layouts[] = {
      {320, 240, {0, 0, 320, 240}, {0, 8, 320, 136}, {40, 0, 136, 24}},
      {480, 360, {0, 0, 480, 360}, {0, 12, 480, 204}, {60, 0, 204, 36}},
      {640, 480, {0, 0, 640, 480}, {0, 16, 640, 272}, {80, 0, 272, 48}},
      {800, 600, {0, 0, 800, 600}, {0, 20, 800, 340}, {100, 0, 340, 60}},
  };
  for (const OverlayLayout& l : layouts) {
    SCOPED_TRACE(l.width);
    g_screen_width = l.width;
    g_screen_height = l.height;
    ASSERT_TRUE(load_overlay_pictures());
    EXPECT_TRUE(same(g_overlay_pictures[OVERLAY_GAME_OVER].dest_rect, l.game_over));
    EXPECT_TRUE(same(g_overlay_pictures[OVERLAY_GAUGE_FRAME].dest_rect, l.gauge_frame));
    EXPECT_TRUE(same(g_overlay_pictures[OVERLAY_NAME_PLATE].dest_rect, l.name_plate));
    // The source rectangles are the same for every display size, so the scaling happens in the
    // destination: the 96 by 24 plate fills 240 by 60 at 800 by 600.
    EXPECT_TRUE(same(g_overlay_pictures[OVERLAY_GAME_OVER].source_rect, {0, 0, 320, 240}));
    EXPECT_TRUE(same(g_overlay_pictures[OVERLAY_GAUGE_FRAME].source_rect, {0, 0, 320, 128}));
    EXPECT_TRUE(same(g_overlay_pictures[OVERLAY_NAME_PLATE].source_rect, {0, 0, 96, 24}));
    for (int id = OVERLAY_GAME_OVER; id <= OVERLAY_NAME_PLATE; ++id) {
      std::uint16_t low, high;
      EXPECT_TRUE(host::get_color_key(g_overlay_pictures[id].surface, low, high));
    }
    EXPECT_EQ(g_overlay_pictures[3].surface, nullptr);
    // Each size starts from empty tables, so a picture left from the previous layout cannot
    // satisfy the checks.
    release_game_resources();
  }
}

TEST_F(ResourcesTest, AMissingHudPictureFailsTheListAndTheLaterOnesAreNotTried) {
  ChangedSet set({"pic"});
  set.remove("pic/gauge");
  g_screen_width = 640;
  g_screen_height = 480;
  EXPECT_FALSE(load_overlay_pictures());
  // The game-over picture precedes the missing gauge in the list and stays loaded after the
  // failure, until TearDown releases it.
  EXPECT_NE(g_overlay_pictures[OVERLAY_GAME_OVER].surface, nullptr);
  EXPECT_EQ(g_overlay_pictures[OVERLAY_NAME_PLATE].surface, nullptr);
}

TEST_F(ResourcesTest, SoundsFillTheirSlotsWithTheSwingSoundTwice) {
  InFolder in(test_data_set());
  // The buffers are created on the sound device, so it must exist before the list is loaded. The
  // window argument is unused, which is why null will do.
  ASSERT_TRUE(init_sound(nullptr));
  EXPECT_TRUE(load_all_sounds());
  for (int id = 0; id < SOUND_SLOT_COUNT; ++id) EXPECT_EQ(g_sound_buffers[id] != nullptr, id < SOUND_FILE_COUNT) << id;
  // The two ids need separate buffers: playing restarts a buffer from its beginning, so with a
  // shared one the second swing would cut off the first.
  EXPECT_NE(g_sound_buffers[SOUND_SWING], g_sound_buffers[SOUND_RING_SWING]);
  EXPECT_TRUE(audio_.boxes.boxes.empty());
}

TEST_F(ResourcesTest, ABadSoundFileLeavesItsSlotEmptyAndTheListGoesOn) {
  ChangedSet set({"wave"});
  set.remove("wave/down.wav");
  ASSERT_TRUE(init_sound(nullptr));
  // load_wave answers FAILED for this file, which the list passes over; the single box below shows
  // that the other files loaded without complaint.
  EXPECT_TRUE(load_all_sounds());
  EXPECT_EQ(g_sound_buffers[SOUND_DOWN], nullptr);
  EXPECT_NE(g_sound_buffers[SOUND_ITEM], nullptr);
  ASSERT_EQ(audio_.boxes.boxes.size(), 1u);
  EXPECT_EQ(audio_.boxes.boxes[0].text, "ファイルオープンに失敗");
}

// A WAV file the sound device cannot take (24-bit samples) fails the device itself: everything
// is released, so the list must stop and the start-up end rather than go on with no device.
TEST_F(ResourcesTest, ASoundBufferFailureEndsTheListAndTheStartUp) {
  ChangedSet set({"wave"});
  using namespace audio_fixtures;
  // Six data bytes are two whole 3-byte samples, so the file passes load_wave's own checks and the
  // failure comes from creating the buffer.
  const Bytes wav = audio_fixtures::wav(pcm_format(1, 22050, 24), Bytes(6, 1));
  set.write("wave/churge.wav", std::string(wav.begin(), wav.end()));
  ASSERT_TRUE(init_sound(nullptr));
  EXPECT_FALSE(load_all_sounds());
  for (int id = SOUND_CHARGE + 1; id < SOUND_FILE_COUNT; ++id) EXPECT_EQ(g_sound_buffers[id], nullptr) << id;
  ASSERT_EQ(audio_.boxes.boxes.size(), 1u);  // the later files were not tried on a dead device
  // This text belongs to the device failure path, so it shows that the file was not turned down as
  // bad.
  EXPECT_EQ(audio_.boxes.boxes[0].text, "DSOFFBUFFERの作成に失敗しました");
}

TEST_F(ResourcesTest, MusicFillsEverySlot) {
  InFolder in(test_data_set());
  // The music plays on the sound device, so init_sound comes before init_music.
  ASSERT_TRUE(init_sound(nullptr));
  ASSERT_EQ(init_music(), 1);
  EXPECT_TRUE(load_all_music());
  for (int id = 0; id < MUSIC_SLOT_COUNT; ++id) EXPECT_NE(g_music_segments[id], nullptr) << id;
}

TEST_F(ResourcesTest, AMissingTuneFailsTheListAndTheRestAreNotLoaded) {
  ChangedSet set({"midi"});
  set.remove("midi/boss.mid");
  ASSERT_TRUE(init_sound(nullptr));
  ASSERT_EQ(init_music(), 1);
  EXPECT_FALSE(load_all_music());
  // The tune before the missing one is loaded, which shows that the list got that far and stopped
  // at the boss tune rather than at its start.
  EXPECT_NE(g_music_segments[MUSIC_EVENT2], nullptr);
  for (int id = MUSIC_BOSS; id < MUSIC_SLOT_COUNT; ++id) EXPECT_EQ(g_music_segments[id], nullptr) << id;
  ASSERT_EQ(audio_.boxes.boxes.size(), 1u);
  EXPECT_EQ(audio_.boxes.boxes[0].text, "GetObject失敗");
}

TEST_F(ResourcesTest, ReleaseClearsEverythingAndMayRunAgain) {
  InFolder in(test_data_set());
  g_screen_width = 320;
  g_screen_height = 240;
  // The results of the texture, sound and music lists are not checked here; the tests above cover
  // them, and this one needs the tables filled.
  load_all_textures();
  ASSERT_TRUE(load_overlay_pictures());
  ASSERT_TRUE(init_sound(nullptr));
  ASSERT_EQ(init_music(), 1);
  load_all_sounds();
  load_all_music();
  // The second pass releases when everything is already gone, so a pointer left set by the first
  // pass would show up as a second release or a failed check.
  for (int pass = 0; pass < 2; ++pass) {
    release_game_resources();
    for (const TextureSlot& slot : g_textures) EXPECT_EQ(slot.texture, nullptr);
    for (const OverlayPicture& p : g_overlay_pictures) EXPECT_EQ(p.surface, nullptr);
    for (host::SoundBuffer* b : g_sound_buffers) EXPECT_EQ(b, nullptr);
    for (host::MusicSegment* s : g_music_segments) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(g_dsound, nullptr);
    EXPECT_EQ(g_performance, nullptr);
  }
}

}  // namespace
