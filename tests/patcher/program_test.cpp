// The built patcher program started as a user starts it: from the folder that holds
// "update.ini", with "data" beside the program, its dialogs answered by the robot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace patcher::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct ProgramRun {
  // Stays -1 when the program is killed by a signal, which no normal exit status can equal.
  int exit_code = -1;
  std::vector<std::string> log;  // the robot's lines
};

// Starts program in folder with the robot inside it and waits at most a minute.
ProgramRun start(const std::string& program, const std::string& folder, const std::string& choose) {
  // Deleted on return, so the log has to be read before the function ends.
  const TempFolder scratch;
  const std::string log_path = scratch / "robot.log";
  const pid_t child = ::fork();
  if (child == 0) {
    // The program looks for its description in the working directory. Exit codes 120 and 121 mark
    // a failed chdir and a failed exec, and _exit keeps the forked copy of the test process from
    // running its exit handlers or flushing its buffers a second time.
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LD_PRELOAD", PATCHER_ROBOT, 1);
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    ::setenv("PATCHER_ROBOT_LOG", log_path.c_str(), 1);
    ::setenv("PATCHER_ROBOT_FOLDER", choose.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ProgramRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // With WNOHANG the call returns 0 while the child still runs, so the loop can check the deadline
  // every 20 ms. On a timeout the child is killed and then waited for, so that no zombie is left.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the program did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  std::istringstream lines(read_file(log_path));
  // One line is one event, because the robot writes line breaks inside dialog texts as a backslash
  // and an n.
  for (std::string line; std::getline(lines, line);) run.log.push_back(line);
  return run;
}

TEST(Program, UpdatesAGameWhenCopiedBesideItsPatch) {
  TempFolder patch, game;
  const std::string program = patch / "patcher";
  // The program searches for "data" next to its own file, so it is copied into the patch folder
  // instead of being run from the build folder.
  std::filesystem::copy_file(PATCHER_PROGRAM, program);
  write_file(patch / "update.ini", "[ApplicationInfo]\r\nname=ネリスタ\r\nbasename=game.exe\r\nnewversion=1.10\r\noldversion=1.00\r\n");
  write_file(patch / "data/pic/title", "new picture");
  write_file(game / "game.exe", "game");

  const ProgramRun run = start(program, patch.path(), game.path());
  EXPECT_EQ(run.exit_code, 0);
  // The opening box, the folder browser, the progress window and the closing box, in that order.
  ASSERT_EQ(run.log.size(), 4u);
  EXPECT_THAT(run.log[0], HasSubstr("box\tネリスタ アップデートパッチ\tこのアプリケーションは ネリスタ のバージョンを\\n1.10"));
  EXPECT_EQ(run.log[1], "browse\tフォルダを選択してください\t" + game.path());
  EXPECT_EQ(run.log[2], "progress\tネリスタアップデートパッチ 進行状況\t");
  EXPECT_THAT(run.log[3], HasSubstr("box\tネリスタ アップデートパッチ\tネリスタ アップデートパッチは\\nバージョン 1.10 へ"));
  // The path below "data" is kept, so "data/pic/title" lands in the game folder as "pic/title".
  EXPECT_EQ(read_file(game / "pic/title"), "new picture");
}

TEST(Program, LooksForDataBesideItselfInTheBuildTree) {
  TempFolder patch;
  write_file(patch / "update.ini", "[ApplicationInfo]\nname=n\nbasename=update.ini\nnewversion=2\noldversion=1\n");
  const std::string build_folder = std::filesystem::path(PATCHER_PROGRAM).parent_path().string();
  // The test relies on this folder being absent; if it existed, the run would not stop at the
  // error expected below.
  ASSERT_FALSE(std::filesystem::exists(build_folder + "/data"));

  // The chosen folder is the patch's own, whose reference file is its description.
  const ProgramRun run = start(PATCHER_PROGRAM, patch.path(), patch.path());
  // An update that is broken off still exits with 0, so only the last box shows the failure. There
  // are three log lines, one fewer than in the successful run.
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.log.size(), 3u);
  EXPECT_EQ(run.log[2], "box\tネリスタアップデートパッチ\tアップデートは次の原因で中断されました。\\n\\nコピー元の\\n" + build_folder +
                            "/data\\nを読み取れませんでした。\\nパッチのファイルがそろっていることを確かめてもう一度パッチを実行してください。"
                            "\\n\\nエラーの原因に対処した後にもう一度アップデートを行ってください。\\nOK を押しすと終了します。\\n");
}

TEST(Program, EndsWithZeroAfterAWarning) {
  // Without "update.ini" the program stops at its first box, so no folder choice is needed and the
  // log has a single line.
  TempFolder empty;
  const ProgramRun run = start(PATCHER_PROGRAM, empty.path(), "");
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.log.size(), 1u);
  EXPECT_THAT(run.log[0], HasSubstr("初期化ファイルの読み込みに失敗しました。"));
}

}  // namespace
}  // namespace patcher::test
