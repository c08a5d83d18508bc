// The combo files: what a game start reads over the records and what a write leaves on disk.
#include "front/combo_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "../../host/files/unprivileged.h"
#include "host/system/system.h"

namespace {

namespace fs = std::filesystem;

// The fixture tests run in a private folder made the current one, because the code under test
// opens its files by relative paths such as combo/combo1. Each starts with g_combos holding a
// known byte pattern, puts files in place, calls read_combo_files or write_combo_file, and
// compares whole record images with whole file contents, so one stray byte on either side shows.
// Message boxes go to a recorder, which lets a failure be checked by its text and count.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk when this
// returns. An existing file is cut to the new content.
void put_bytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string image_of(const ComboRecord& combo) { return std::string(reinterpret_cast<const char*>(&combo), sizeof combo); }

// A record whose every byte tells its slot and offset apart from the files' bytes.
ComboRecord pattern(int slot) {
  ComboRecord combo;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&combo);
  // For slot 1, offset 14 this gives 0x80 + 7 + 1 = 0x88. The three slots stay within 0x80 to
  // 0x9A, so no byte is zero or an ASCII letter, and the same offset differs between slots.
  for (std::size_t i = 0; i < sizeof combo; ++i) bytes[i] = static_cast<unsigned char>(0x80 + slot * 7 + i % 13);
  return combo;
}

std::string file_image(char fill, std::size_t size) { return std::string(size, fill); }

// A game folder of its own as the current folder, its "combo" folder made, boxes recorded.
class ComboFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kq_combo_files_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart; a folder left by an earlier process with the same
    // id is cleared here.
    fs::remove_all(root_);
    fs::create_directories(root_ / "combo");
    previous_ = fs::current_path();
    fs::current_path(root_);
    host::set_message_boxes(&boxes_);
    host::set_box_echo(false);
    for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot) g_combos[slot] = pattern(slot);
    g_combo_slot = 0;
  }
  // The folder as SetUp left it, for the next case of a table.
  void reset() {
    // Empties root_ without deleting it, since it is the current folder and the relative paths
    // depend on it.
    for (const fs::directory_entry& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
    fs::create_directories(root_ / "combo");
    for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot) g_combos[slot] = pattern(slot);
    g_combo_slot = 0;
    boxes_.boxes.clear();
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so the global pointer to it must go before the
    // fixture does.
    host::set_message_boxes(nullptr);
    host::set_box_echo(true);
    // The current folder moves back first, so that root_ is no longer in use when it is deleted.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  void expect_one_box(const char* text) {
    // The fatal check leaves this helper before boxes[0] is indexed on an empty list; the calling
    // test itself goes on.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, text);
    EXPECT_EQ(boxes_.boxes[0].caption, "");
    EXPECT_EQ(boxes_.boxes[0].flags, host::MB_TOPMOST);
  }
  fs::path root_, previous_;
  host::BoxRecorder boxes_;
};

TEST(ComboRecordImage, IsTheNameThenSixHundredLittleEndianWords) {
  ComboRecord combo{};
  combo.name[0] = 'A';
  combo.inputs[0] = 0x800;
  combo.inputs[599] = 0x31;
  const std::string image = image_of(combo);
  ASSERT_EQ(image.size(), 2420u);
  EXPECT_EQ(image[0], 'A');
  // The name takes bytes 0 to 19 and word n starts at 20 + 4n, so word 599 is at 2416 and the
  // record ends at 2420. The explicit length 4 is needed because the literals contain zero bytes.
  EXPECT_EQ(image.substr(20, 4), std::string("\x00\x08\x00\x00", 4));
  EXPECT_EQ(image.substr(2416, 4), std::string("\x31\x00\x00\x00", 4));
}

TEST_F(ComboFolder, ReadsTheFilesOverTheStartOfTheirRecords) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool result;
    const char* box;
    std::function<std::string(int slot)> expected;  // the record's image after the read
  } cases[] = {
      {"an empty folder: three empty files made, nothing read", [] {}, true, nullptr,
       [](int slot) { return image_of(pattern(slot)); }},
      {"a file of 100 bytes fills the name and 20 words",
       [] { put_bytes("combo/combo2", file_image('b', 100)); }, true, nullptr,
       [](int slot) {
         // 100 bytes are the 20 of the name plus 80 for 20 words; from byte 100 on the record
         // keeps its old pattern.
         const std::string kept = image_of(pattern(slot));
         return slot == 1 ? file_image('b', 100) + kept.substr(100) : kept;
       }},
      {"a longer file: only its first 2420 bytes",
       [] {
         for (int s = 0; s < 3; ++s) put_bytes(g_combo_files[s], file_image(static_cast<char>('a' + s), 2420) + "tail");
       },
       true, nullptr, [](int slot) { return file_image(static_cast<char>('a' + slot), 2420); }},
      {"a read-only file still reads",
       [] {
         put_bytes("combo/combo1", file_image('r', 2420));
         // Mode 0444 denies writing to an ordinary user, so the file must be readable without
         // write access to it.
         chmod("combo/combo1", 0444);
       },
       true, nullptr,
       [](int slot) { return slot == 0 ? file_image('r', 2420) : image_of(pattern(slot)); }},
      {"no combo folder: one box, nothing read",
       [] { fs::remove_all("combo"); }, false, "読み込み失敗",
       [](int slot) { return image_of(pattern(slot)); }},
      {"a folder in slot 1's place: slot 0 read, slot 2 never tried",
       [] {
         put_bytes("combo/combo1", file_image('a', 2420));
         // A folder cannot be opened as a file to write or create. Slot 0 keeps what was already
         // read, as nothing is rolled back, and slot 2 keeps its pattern although combo3 is valid.
         fs::create_directory("combo/combo2");
         put_bytes("combo/combo3", file_image('c', 2420));
       },
       false, "読み込み失敗",
       [](int slot) { return slot == 0 ? file_image('a', 2420) : image_of(pattern(slot)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    c.prepare();
    EXPECT_EQ(read_combo_files(), c.result);
    if (c.box) {
      expect_one_box(c.box);
    } else {
      EXPECT_TRUE(boxes_.boxes.empty());
    }
    for (int slot = 0; slot < COMBO_SLOT_COUNT; ++slot) EXPECT_EQ(image_of(g_combos[slot]), c.expected(slot)) << slot;
    // A successful read also creates the files that were missing, so all three exist even where
    // the case made only one.
    if (c.result) {
      for (const char* path : g_combo_files) EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
  }
}

TEST_F(ComboFolder, ANameWithoutAZeroByteKeepsItsBytesAndIsBoundedToTwenty) {
  // Twenty bytes fill the name exactly and end before the first word. Neither the name nor the
  // pattern after it has a zero byte, so only the bound stops the count at 20.
  put_bytes("combo/combo1", file_image('n', 20));
  ASSERT_TRUE(read_combo_files());
  EXPECT_EQ(std::string(g_combos[0].name, 20), file_image('n', 20));
  EXPECT_EQ(combo_name_bytes(g_combos[0]), 20);
  g_combos[1].name[3] = 0;
  EXPECT_EQ(combo_name_bytes(g_combos[1]), 3);
}

TEST_F(ComboFolder, WritesTheSelectedRecordOverTheStartOfItsFile) {
  g_combo_slot = 1;
  ASSERT_TRUE(write_combo_file());
  EXPECT_EQ(file_bytes("combo/combo2"), image_of(g_combos[1]));
  EXPECT_FALSE(fs::exists("combo/combo1"));

  // A longer file keeps its tail; a second write of the same record changes nothing else.
  g_combo_slot = 2;
  put_bytes("combo/combo3", file_image('x', 3000));
  ASSERT_TRUE(write_combo_file());
  // The write does not truncate: 3000 - 2420 = 580 old bytes stay behind the record.
  EXPECT_EQ(file_bytes("combo/combo3"), image_of(g_combos[2]) + file_image('x', 580));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ComboFolder, ASlotOutsideTheThreeActsAsSlotZero) {
  for (std::int32_t slot : {-1, 3, 1000}) {
    SCOPED_TRACE(slot);
    g_combo_slot = slot;
    EXPECT_EQ(selected_combo_slot(), 0);
    EXPECT_EQ(&selected_combo(), &g_combos[0]);
    // Removed on each pass, so the file checked below must come from this pass's write.
    fs::remove("combo/combo1");
    ASSERT_TRUE(write_combo_file());
    EXPECT_EQ(file_bytes("combo/combo1"), image_of(g_combos[0]));
  }
  EXPECT_FALSE(fs::exists("combo/combo2"));
  EXPECT_FALSE(fs::exists("combo/combo3"));
}

TEST_F(ComboFolder, AWriteThatCannotBeDoneShowsOneBoxAndKeepsTheRecord) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"no combo folder", [] { fs::remove_all("combo"); }},
      {"a folder in the file's place", [] { fs::create_directory("combo/combo1"); }},
      {"a full disk", [] { fs::create_symlink("/dev/full", "combo/combo1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    c.prepare();
    const std::string before = image_of(g_combos[0]);
    EXPECT_FALSE(write_combo_file());
    expect_one_box("書き込み失敗");
    EXPECT_EQ(image_of(g_combos[0]), before);
  }
}

TEST_F(ComboFolder, AReadOnlyFileIsNotWritten) {
  put_bytes("combo/combo1", file_image('r', 2420));
  chmod("combo/combo1", 0444);
  chmod(".", 0755);
  // Other users need search permission on both folders to reach the file, whatever the umask gave
  // them.
  chmod("combo", 0755);
  // The superuser may write a 0444 file, so the write has to run without privileges. The checks
  // inside fold into 0 or 1, the result read back here; 125 means the privileges could not be
  // dropped.
  const int code = run_unprivileged([] {
    host::BoxRecorder boxes;
    host::set_message_boxes(&boxes);
    const bool written = write_combo_file();
    const bool one_box = boxes.boxes.size() == 1 && boxes.boxes[0].text == "書き込み失敗";
    return !written && one_box && file_bytes("combo/combo1") == file_image('r', 2420) ? 0 : 1;
  });
  if (code == 125) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
}

}  // namespace
