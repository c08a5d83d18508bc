// The file layer: the program's own path and the copy that replaces a file in one step.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/file_system.h"
#include "test_files.h"

namespace patcher::test {
namespace {

TEST(ModuleFileName, IsTheRunningProgram) {
  EXPECT_EQ(module_file_name(), std::filesystem::read_symlink("/proc/self/exe").string());
  override_module_file_name("/elsewhere/patcher");
  EXPECT_EQ(module_file_name(), "/elsewhere/patcher");
  override_module_file_name(std::nullopt);
}

class Copy : public ::testing::Test {
 protected:
  // Nothing but the target itself is left in its folder.
  void expect_only_target_in(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename(), "target") << "left behind: " << entry.path();
  }
  TempFolder folder_;
  std::string from_ = folder_ / "source";
  std::string to_ = folder_ / "out/target";
};

TEST_F(Copy, ReplacesTheTargetWithTheBytesModeAndTimeOfTheSource) {
  write_file(from_, std::string(200000, 'x') + "end", 06755);
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
  ::utimensat(AT_FDCWD, from_.c_str(), times, 0);
  write_file(to_, "old", 0600);

  ASSERT_TRUE(copy_file_replacing(from_, to_));
  EXPECT_EQ(read_file(to_), read_file(from_));
  struct stat st;
  ::stat(to_.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0755u);  // no setuid, no setgid
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  expect_only_target_in(folder_ / "out");

  ::unlink(to_.c_str());
  ASSERT_TRUE(copy_file_replacing(from_, to_));  // a missing target is simply created
  EXPECT_EQ(read_file(to_), read_file(from_));
}

TEST_F(Copy, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  write_file(from_, std::string(64 * 1024, 'n'));
  write_file(to_, "old contents");
  // A file size limit makes the write fail part way, for the superuser too.
  rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool copied = copy_file_replacing(from_, to_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  EXPECT_FALSE(copied);
  EXPECT_EQ(read_file(to_), "old contents");
  expect_only_target_in(folder_ / "out");
}

TEST_F(Copy, RefusesWhatCannotBeReplacedSafely) {
  write_file(from_, "new");
  make_folders(to_);  // a folder where the file should go
  EXPECT_FALSE(copy_file_replacing(from_, to_));
  EXPECT_TRUE(std::filesystem::is_directory(to_));
  expect_only_target_in(folder_ / "out");

  std::filesystem::remove(to_);
  std::filesystem::create_hard_link(from_, to_);  // the same file under two names
  EXPECT_FALSE(copy_file_replacing(from_, to_));
  EXPECT_FALSE(copy_file_replacing(from_, from_));
  EXPECT_EQ(read_file(from_), "new");

  const std::string pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_FALSE(copy_file_replacing(pipe, folder_ / "out/piped"));  // and does not wait for a writer
  EXPECT_FALSE(copy_file_replacing(folder_ / "missing", folder_ / "out/other"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out/other"));
}

TEST(RegularFileOpens, OnlyForRegularFiles) {
  TempFolder folder;
  write_file(folder / "game.exe", "x");
  const std::string pipe = folder / "pipe";
  ::mkfifo(pipe.c_str(), 0644);
  EXPECT_TRUE(regular_file_opens(folder / "game.exe"));
  EXPECT_FALSE(regular_file_opens(folder.path()));
  EXPECT_FALSE(regular_file_opens(pipe));
  EXPECT_FALSE(regular_file_opens(folder / "missing"));
}

}  // namespace
}  // namespace patcher::test
