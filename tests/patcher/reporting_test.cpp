// Failure reports: the my_error record, the error log and its size rule, and the
// boxes of the reporters when they fail themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>

#include "core/file_system.h"
#include "core/my_error.h"
#include "core/reporting.h"
#include "scripted_ui.h"
#include "test_files.h"

namespace patcher::test {
namespace {

using ::testing::ElementsAre;

// Fixture that gives each test an empty current folder, in which the log is read back as
// "ErrorLog.txt", a fixed program path and an interface that records the boxes.
class Reporting : public ::testing::Test {
 protected:
  Reporting() { override_module_file_name("/games/patch/patcher"); }
  // The path is shared state outside the fixture, so it is reset after each test, including the
  // one that sets it to an empty string.
  ~Reporting() override { override_module_file_name(std::nullopt); }

  // Reports with the entry constants for flags, size limit and log path, so the tests that use it
  // check the values those constants really have.
  void report(const std::exception& error) {
    TransactionError(error, ENTRY_REPORT_FLAGS, ENTRY_LOG_LIMIT, ENTRY_LOG_PATH);
  }

  // The order matters on the way out: in_folder_ goes back to the previous folder before folder_
  // deletes the one that was current.
  TempFolder folder_;
  CurrentFolder in_folder_{folder_.path()};
  ScriptedUi ui_;
  UiScope scope_{ui_};
};

TEST_F(Reporting, MyErrorRecordHasFiveLinesEachEndingWithALineFeed) {
  const my_error error("the message", "pro_common\\class\\CDirDialog", 32);
  // regex_match has to cover the whole text, so extra or missing lines fail. Date and time parts
  // carry no leading zeros: 9:5:0 matches and 09:05:00 does not. The seconds may reach 60 for a
  // leap second.
  EXPECT_TRUE(std::regex_match(error.what(), std::regex("module : /games/patch/patcher\n"
                                                        "file : CDirDialog\n"
                                                        "line : 32\n"
                                                        "time : [1-9][0-9]{3}/([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01]) "
                                                        "([0-9]|1[0-9]|2[0-3]):([0-9]|[1-5][0-9]):([0-9]|[1-5][0-9]|60)\n"
                                                        "error : the message\n")))
      << error.what();
  // Only the last part of the source path is kept, whether the parts are divided by "\" as above
  // or by "/" as here.
  EXPECT_THAT(my_error("m", "src/dir/file.cpp", 1).what(), ::testing::HasSubstr("file : file.cpp\n"));
  EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(Reporting, MyErrorWithoutTheProgramPathShowsItsOwnBoxAndStaysEmpty) {
  // An empty program path makes the constructor fail to build its record. It must not throw then,
  // but show its own box and leave what() empty.
  override_module_file_name("");
  const my_error error("lost", "x", 1);
  EXPECT_STREQ(error.what(), "");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::error);
  EXPECT_EQ(ui_.boxes[0].caption, "my_error::my_error Internal Error");
  EXPECT_EQ(ui_.boxes[0].text, "my_error::my_error GetModuleFileName");
}

TEST_F(Reporting, EachReportIsAppendedAndShown) {
  const my_error first("first", "f", 1);
  report(first);
  report(std::runtime_error("second"));
  // The record's own line feed plus the log's leave an empty line between reports.
  EXPECT_EQ(read_file("ErrorLog.txt"), std::string(first.what()) + "\nsecond\n");
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0].caption, "TransactionError");
  EXPECT_EQ(ui_.boxes[0].text, first.what());
  EXPECT_EQ(ui_.boxes[1].icon, BoxIcon::error);
  EXPECT_EQ(ui_.boxes[1].text, "second");
}

TEST_F(Reporting, ALogPastTheLimitIsEmptiedFirst) {
  struct Case {
    std::size_t size;
    std::string expected;
  };
  // The two sizes sit on either side of the limit. A log of 1024 bytes is not yet past it and
  // grows to 1028 with "new\n"; one of 1025 bytes is emptied and holds just those 4 bytes.
  const Case cases[] = {{1024, std::string(1024, 'o') + "new\n"}, {1025, "new\n"}};
  for (const Case& c : cases) {
    write_file("ErrorLog.txt", std::string(c.size, 'o'));
    report(std::runtime_error("new"));
    EXPECT_EQ(read_file("ErrorLog.txt"), c.expected) << c.size;
  }
}

TEST_F(Reporting, FlagsChooseBetweenTheLogAndTheBox) {
  TransactionError(std::runtime_error("logged only"), REPORT_LOG, 0, "ErrorLog.txt");
  // The log now holds the 12 bytes of "logged only\n", which is past the limit of 0. A report that
  // is only shown must still leave it alone.
  TransactionError(std::runtime_error("shown only"), REPORT_SHOW, 0, "ErrorLog.txt");
  EXPECT_EQ(read_file("ErrorLog.txt"), "logged only\n");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "shown only");
}

TEST_F(Reporting, ALogThatCannotBeWrittenDoesNotHideTheFault) {
  TempFolder elsewhere;
  const std::string other_file = elsewhere / "someone's file";
  write_file(other_file, std::string(2000, 'k'));
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"a folder", [] { make_folders("ErrorLog.txt"); }},  // cannot be opened, by anyone
      {"a link", [&] { std::filesystem::create_symlink(other_file, "ErrorLog.txt"); }},  // not written through
      {"a pipe", [] { ::mkfifo("ErrorLog.txt", 0644); }},  // would wait for a reader
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case put in place of the log. For the link this removes the link
    // itself and not the file it points to.
    std::filesystem::remove_all("ErrorLog.txt");
    ui_.boxes.clear();
    c.arrange();
    report(std::runtime_error("the fault"));
    // The fault's own box comes first and the one about the log second, so the user learns of the
    // real problem even when logging fails.
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_EQ(ui_.boxes[0].caption, "TransactionError");
    EXPECT_EQ(ui_.boxes[0].text, "the fault");
    EXPECT_EQ(ui_.boxes[1].caption, "TransactionError Internal Error");
    EXPECT_EQ(ui_.boxes[1].text, "ErrorLogOut LogFile Open Faild");
  }
  // At 2000 bytes the linked file is past the log limit, so following the link would have emptied
  // it and not just added a line.
  EXPECT_EQ(read_file(other_file), std::string(2000, 'k'));
}

TEST_F(Reporting, AFaultOfNoKnownTypeCarriesTheSystemTextOfTheLastError) {
  // Set directly before the call, since any library call in between could change errno.
  errno = ENOENT;
  TransactionUnkownError(ENTRY_REPORT_FLAGS, ENTRY_LOG_LIMIT, ENTRY_LOG_PATH);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  // Refers into the boxes vector and so holds only as long as no further box is recorded.
  const std::string& text = ui_.boxes[0].text;
  EXPECT_EQ(ui_.boxes[0].caption, "TransactionError");
  EXPECT_THAT(text, ::testing::HasSubstr("file : From TransactionUnkownError\nline : 0\n"));
  EXPECT_THAT(text, ::testing::EndsWith("error : " + std::string(std::strerror(ENOENT)) + "\n"));
  EXPECT_EQ(read_file("ErrorLog.txt"), text + "\n");
}

TEST_F(Reporting, TheAbortBoxFramesTheReason) {
  ShowAbortMessage("理由");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].icon, BoxIcon::warning);
  EXPECT_EQ(ui_.boxes[0].caption, "ネリスタアップデートパッチ");
  EXPECT_EQ(ui_.boxes[0].text,
            "アップデートは次の原因で中断されました。\r\n\r\n理由\r\n\r\n"
            "エラーの原因に対処した後にもう一度アップデートを行ってください。\r\nOK を押しすと終了します。\r\n");
  // The whole record is compared, so the box must be the only call made on the interface.
  EXPECT_THAT(ui_.calls, ElementsAre("box"));
}

}  // namespace
}  // namespace patcher::test
