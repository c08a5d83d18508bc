// The breadth-first folder walkers: keys, kinds, order, patterns, depth, links and
// what the patch's own walker refuses to pass over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/file_enumerator.h"
#include "test_files.h"

namespace patcher::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Entries = std::map<std::string, std::uint8_t>;

// The result is a map sorted by key, so comparisons built on it say nothing about the order of the
// walk; the recording walker below covers that.
Entries walk(const std::string& root, const std::string& pattern, bool folder_mode) {
  CUpdateFileEnumerator walker(root, pattern, folder_mode);
  walker.Enumerate();
  return walker.GetList();
}

// Remembers every reported path in the order of the walk.
class RecordingWalker final : public CFileEnumerator {
 public:
  using CFileEnumerator::CFileEnumerator;
  std::vector<std::string> reported;
  int ends = 0;

 protected:
  // Returning false makes the walk count the path as skipped instead of found, though it is still
  // recorded here.
  bool OnFind(const std::string& path, std::uint8_t) override {
    reported.push_back(path);
    return path.find("refused") == std::string::npos;
  }
  void OnEnd() override { ++ends; }
};

class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(tree_ / "a.dat", "a");
    write_file(tree_ / "noext", "n");
    write_file(tree_ / ".hidden", "h");
    // Mode 0444 has no write permission, which is what the read-only kind reports; a leading dot
    // is what makes an entry hidden.
    write_file(tree_ / "locked.txt", "r", 0444);
    write_file(tree_ / "sub/b.DAT", "b");
    write_file(tree_ / "sub/deep/c.dat", "c");
    make_folders(tree_ / ".secret");
    ::chmod((tree_ / ".secret").c_str(), 0555);
  }
  TempFolder tree_;
};

TEST_F(Walk, FileModeReportsEveryFileWithItsKindUnderItsRelativePath) {
  // The pattern ".*" takes every file, even one without a dot, so it is not compared as a plain
  // ending. Folders, the hidden one included, do not appear in this mode.
  EXPECT_THAT(walk(tree_.path(), ".*", false),
              ElementsAre(Pair(".hidden", KIND_FILE | KIND_HIDDEN), Pair("a.dat", KIND_FILE),
                          Pair("locked.txt", KIND_FILE | KIND_READONLY), Pair("noext", KIND_FILE),
                          Pair("sub/b.DAT", KIND_FILE), Pair("sub/deep/c.dat", KIND_FILE)));
  // A root given with its trailing separator walks the same, and no key starts with one.
  EXPECT_EQ(walk(tree_.path() + "/", ".*", false), walk(tree_.path(), ".*", false));
}

TEST_F(Walk, FolderModeReportsTheRootFirstThenEveryFolderBreadthFirst) {
  EXPECT_THAT(walk(tree_.path(), "", true),
              ElementsAre(Pair("./", KIND_FOLDER), Pair(".secret", KIND_FOLDER | KIND_READONLY | KIND_HIDDEN),
                          Pair("sub", KIND_FOLDER), Pair("sub/deep", KIND_FOLDER)));

  RecordingWalker walker(tree_.path(), "", true, 0xFFFFFFFF);
  walker.Enumerate();
  // The root, its two subfolders and the one below them. The order of the two siblings is left
  // open, so only the first and last entries are checked.
  ASSERT_EQ(walker.reported.size(), 4u);
  EXPECT_EQ(walker.reported.front(), tree_.path() + "/");
  EXPECT_EQ(walker.reported.back(), tree_ / "sub/deep");  // the only folder one level further down
  EXPECT_EQ(walker.ends, 1);
}

TEST_F(Walk, PatternsMatchTheEndOfThePathIgnoringCase) {
  struct Case {
    std::string pattern;
    std::vector<std::string> keys;
  };
  // A pattern is a plain ending and needs no dot: "ext" finds "noext". It must also be shorter
  // than the path, so the full path of a file does not match that file.
  const Case cases[] = {
      {".dat", {"a.dat", "sub/b.DAT", "sub/deep/c.dat"}},
      {"DAT", {"a.dat", "sub/b.DAT", "sub/deep/c.dat"}},
      {"ext", {"noext"}},
      {tree_ / "a.dat", {}},  // as long as the path: never
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    for (const auto& entry : walk(tree_.path(), c.pattern, false)) keys.push_back(entry.first);
    EXPECT_EQ(keys, c.keys) << c.pattern;
  }

  // An empty pattern takes only paths without any dot, the root's included.
  TempFolder plain;
  write_file(plain / "x/noext", "");
  write_file(plain / "x/y.z", "");
  // The temporary folder's own name may contain a dot, so the expected count is worked out from
  // it. The folder named "v1.0" further down forces the dotted case on every run.
  const bool root_has_dot = plain.path().find('.') != std::string::npos;
  EXPECT_EQ(walk(plain / "x", "", false).count("noext"), root_has_dot ? 0u : 1u);
  EXPECT_EQ(walk(plain / "x", "", false).count("y.z"), 0u);
  const std::string dotted = plain / "v1.0";
  write_file(dotted + "/noext", "");
  EXPECT_TRUE(walk(dotted, "", false).empty());
}

TEST_F(Walk, CountsAndDepthLimit) {
  RecordingWalker shallow(tree_.path(), ".*", false, 0);
  shallow.Enumerate();
  // Depth 0 stays in the root: four files are found, and the two folders there are skipped without
  // being entered.
  EXPECT_EQ(shallow.reported.size(), 4u);  // the root's own files only
  EXPECT_EQ(shallow.found_count(), 4);
  EXPECT_EQ(shallow.skipped_count(), 2);  // in file mode every folder met counts as skipped

  write_file(tree_ / "refused", "");
  RecordingWalker refusing(tree_.path(), ".*", false, 0xFFFFFFFF);
  refusing.Enumerate();
  // Of the seven files now in the tree one is refused, leaving 6 found. The skipped count is that
  // refusal plus the three folders below the root.
  EXPECT_EQ(refusing.found_count(), 6);
  EXPECT_EQ(refusing.skipped_count(), 1 + 3);
}

TEST_F(Walk, LinksAreReportedInBothModesAndNeverFollowed) {
  // This link points back at the root, so a walker that followed it would go round in circles.
  // Even a link to a folder is reported as a file with the link kind.
  std::filesystem::create_directory_symlink(tree_.path(), tree_ / "sub/loop");
  std::filesystem::create_symlink("a.dat", tree_ / "alias");
  for (const bool folder_mode : {false, true}) {
    const Entries entries = walk(tree_.path(), ".*", folder_mode);
    EXPECT_EQ(entries.at("sub/loop"), KIND_FILE | KIND_LINK);
    EXPECT_EQ(entries.at("alias"), KIND_FILE | KIND_LINK);
    EXPECT_EQ(entries.count("sub/loop/a.dat"), 0u);
  }
}

TEST(WalkFailures, TheRecordingWalkerRefusesARepeatedPath) {
  // A subclass is needed to reach the protected callback and feed it the same path twice.
  struct Twice final : CUpdateFileEnumerator {
    using CUpdateFileEnumerator::CUpdateFileEnumerator;
    void report_twice(const std::string& path) {
      OnFind(path, KIND_FILE);
      OnFind(path, KIND_FILE);
    }
  };
  Twice walker("/some/root", ".*", false);
  try {
    walker.report_twice("/some/root/a.dat");
    ADD_FAILURE() << "repeated path accepted";
  } catch (const char* text) {
    EXPECT_STREQ(text, "アップデートファイルの列挙に失敗しました。");
  }
}

// Only a thrown std::string is turned into a result; an exception of another type escapes and
// fails the test.
std::string source_walk_failure(const std::string& root) {
  try {
    CSourceFileEnumerator walker(root, ".*", false);
    walker.Enumerate();
  } catch (const std::string& text) {
    return text;
  }
  return "no failure";
}

std::string unreadable_text(const std::string& path) {
  return "コピー元の\r\n" + path + "\r\nを読み取れませんでした。\r\n" +
         "パッチのファイルがそろっていることを確かめてもう一度パッチを実行してください。";
}

TEST(WalkFailures, WhatThePlainWalkerSkipsStopsThePatchWalker) {
  TempFolder folder;
  // The same missing root gives an empty list from the plain walker and an error naming the path
  // from the patch walker.
  EXPECT_TRUE(walk(folder / "missing", ".*", false).empty());
  EXPECT_EQ(source_walk_failure(folder / "missing"), unreadable_text(folder / "missing"));

  write_file(folder / "plain-file", "x");
  EXPECT_EQ(source_walk_failure(folder / "plain-file"), unreadable_text(folder / "plain-file"));

  // Over-long paths stand for what even the superuser cannot read.
  for (const std::size_t length : {PATH_MAX, PATH_MAX - 1}) {
    const std::string root = folder / ("chain" + std::to_string(length));
    make_folders(root);
    const std::string last = make_deep_chain(root, length);
    // The key is the path after the root and its separator. PATH_MAX counts the closing NUL, so a
    // path of PATH_MAX - 1 characters is the longest the system accepts: the plain walker lists
    // that folder but drops the one a character longer. The patch walker fails on both and names
    // the last folder.
    EXPECT_EQ(walk(root, ".*", true).count(last.substr(root.size() + 1)), length == PATH_MAX ? 0u : 1u);
    EXPECT_EQ(source_walk_failure(root), unreadable_text(last)) << length;
  }
}

}  // namespace
}  // namespace patcher::test
