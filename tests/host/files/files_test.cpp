/*
 * Checks opening, reading and writing files, and looking up integers in option files, against real
 * files on disk. Each test works in its own temporary folder, which the fixture creates and
 * removes; most seed a file with write_text, call the host functions on its path and compare the
 * result and the byte count. Two tests depend on process state: one lowers the file size limit and
 * puts it back, the other does its checks in a child process without root rights.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/files/files.h"
#include "tests/host/files/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs at the same time, and tests of one run, out of
    // each other's folders.
    dir_ = fs::temp_directory_path() / ("kq_files_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) { return (dir_ / name).string(); }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next call opens it. An existing file is replaced.
  void write_text(const char* name, const std::string& text) { std::ofstream(path(name)) << text; }
  fs::path dir_;
};

TEST_F(Files, OpenAlwaysCreatesAMissingFileEmpty) {
  host::File* f = host::open_always(path("itm.dat").c_str(), host::Access::READ);
  ASSERT_NE(f, nullptr);
  char buffer[96];
  // Starts at a value that is not zero, so the check below proves that the call stored the count.
  std::size_t moved = 99;
  EXPECT_TRUE(host::read_file(f, buffer, sizeof buffer, &moved));
  EXPECT_EQ(moved, 0u);  // reported as a short read, not as an error
  host::close_file(f);
  EXPECT_TRUE(fs::exists(path("itm.dat")));
  // Only the file itself is created, not its parent folders, whichever access is asked for.
  EXPECT_EQ(host::open_always(path("no/such/dir/file").c_str(), host::Access::READ), nullptr);
  EXPECT_EQ(host::open_always(path("no/such/dir/file").c_str(), host::Access::WRITE), nullptr);
}

TEST_F(Files, WritesNeverTruncateAndShortReadsAreReported) {
  write_text("f", "0123456789");
  host::File* f = host::open_always(path("f").c_str(), host::Access::WRITE);
  std::size_t moved = 0;
  // The two bytes replace the first two of ten and the rest stays: 0123456789 becomes ab23456789,
  // still 10 bytes long.
  EXPECT_TRUE(host::write_file(f, "ab", 2, &moved));
  EXPECT_EQ(moved, 2u);
  host::close_file(f);
  f = host::open_always(path("f").c_str(), host::Access::READ);
  EXPECT_EQ(host::file_size(f), 10);
  char buffer[16] = {};
  EXPECT_TRUE(host::read_file(f, buffer, sizeof buffer, &moved));
  EXPECT_EQ(moved, 10u);
  EXPECT_EQ(std::string(buffer, moved), "ab23456789");
  host::close_file(f);
}

TEST_F(Files, AShortWriteIsReportedWithWhatWasWritten) {
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
  // the write fails with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // without extra rights.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  host::File* f = host::open_always(path("big").c_str(), host::Access::WRITE);
  char data[256] = {};
  std::size_t moved = 0;
  // Of 256 bytes only 100 fit, so the call returns false yet still reports the 100. The result is
  // kept and checked after the limit is back, so that test output written to a file is not cut off
  // by it.
  const bool ok = host::write_file(f, data, sizeof data, &moved);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  host::close_file(f);
  EXPECT_FALSE(ok);
  EXPECT_EQ(moved, 100u);
}

// A file the user may read but not write, in a folder the user may not write: reading works,
// writing fails, and a missing file cannot be created there.
TEST_F(Files, AReadOnlyFileOpensForReadingAndOnlyItsWriteFails) {
  write_text("itm.dat", "0123");
  fs::permissions(path("itm.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Others may list and enter the folder but add nothing to it. The owner keeps full rights, which
  // TearDown needs to delete the contents.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const std::string file = path("itm.dat");
  const std::string missing = path("combo1");
  // Test assertions made in the child would not reach this process, so each failing step returns
  // its own number, which the check below then shows: 1 for reading, 2 for opening to write, 3 for
  // creating the missing file.
  const int code = run_unprivileged([&] {
    host::File* f = host::open_always(file.c_str(), host::Access::READ);
    char buffer[8] = {};
    std::size_t moved = 0;
    if (!f || !host::read_file(f, buffer, sizeof buffer, &moved) || moved != 4) return 1;
    host::close_file(f);
    if (host::open_always(file.c_str(), host::Access::WRITE)) return 2;
    if (host::open_always(missing.c_str(), host::Access::READ)) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(fs::file_size(file), 4u);  // nothing truncated
}

// One lookup and its expected result; `file` holds the text to write, not a path.
struct ProfileCase {
  const char* file;  // nullptr: no file at all
  const char* section;
  const char* key;
  int expected;
};

TEST_F(Files, ProfileIntegersFollowTheSystemRules) {
  // Names match in any case, spaces around the equals sign are skipped, and the first of two equal
  // keys wins. Digits are read up to the first other character, so 12abc gives 12, while abc or
  // nothing gives the default. 99999999999 is held at the largest int, and a key before any
  // section is not found.
  const ProfileCase cases[] = {
      {nullptr, "option", "screen", -5},
      {"[option]\nscreen=2\n", "option", "screen", 2},
      {"[OPTION]\nSCREEN = 3\n", "option", "screen", 3},
      {"[option]\nscreen=   -1\n", "option", "screen", -1},
      {"[option]\nscreen=+4\n", "option", "screen", 4},
      {"[option]\nscreen=12abc\n", "option", "screen", 12},
      {"[option]\nscreen=abc\n", "option", "screen", -5},
      {"[option]\nscreen=\n", "option", "screen", -5},
      {"[option]\nsound=1\n", "option", "screen", -5},
      {"[other]\nscreen=1\n", "option", "screen", -5},
      {"[other]\nscreen=1\n[option]\nscreen=2\n", "option", "screen", 2},
      {"[option]\nscreen=1\nscreen=2\n", "option", "screen", 1},
      {"[option]\r\nscreen=3\r\n", "option", "screen", 3},
      {"; screen=9\n[option]\n;screen=8\nscreen=2\n", "option", "screen", 2},
      {"[option]\nscreen=99999999999\n", "option", "screen", 2147483647},
      {"screen=1\n", "option", "screen", -5},
  };
  for (const ProfileCase& c : cases) {
    // Removes the previous case's file, so that a case without a file really finds none.
    fs::remove(path("opt.dat"));
    if (c.file) write_text("opt.dat", c.file);
    // The default of -5 is a value no case's text contains, so getting it means the lookup fell
    // back.
    EXPECT_EQ(host::get_private_profile_int(c.section, c.key, -5, path("opt.dat").c_str()), c.expected)
        << (c.file ? c.file : "(no file)");
  }
}

}  // namespace
