// The folder chooser on top of the interface's browser: its caption, preselection,
// status line and the form of its result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/dir_dialog.h"
#include "scripted_ui.h"
#include "test_files.h"

namespace patcher::test {
namespace {

using ::testing::ElementsAre;

class Chooser : public ::testing::Test {
 protected:
  std::string browse(const std::string& root, const std::string& initial) {
    CDirDialog dialog("caption", "title", root, initial, BROWSE_ONLY_FILE_SYSTEM | BROWSE_STATUS_TEXT);
    return dialog.Browse();
  }
  ScriptedUi ui_;
  // Declared after the scripted interface it refers to, so it is destroyed first and never
  // outlives it.
  UiScope scope_{ui_};
  TempFolder folder_;
};

TEST_F(Chooser, ResultEndsWithOneSeparatorAndCancelIsEmpty) {
  ui_.chosen_folder = folder_.path();
  EXPECT_EQ(browse("", ""), folder_.path() + "/");
  ui_.chosen_folder = "/";
  EXPECT_EQ(browse("", ""), "/");
  // An empty optional plays the user cancelling, which must differ from choosing the root folder,
  // "/".
  ui_.chosen_folder.reset();
  EXPECT_EQ(browse("", ""), "");
}

TEST_F(Chooser, SetsTheCaptionAndSelectsOnlyAFolderThatExists) {
  make_folders(folder_ / "start");
  ui_.chosen_folder = "/";
  browse("", "");
  // The preselected path is normalised before it reaches the browser: "start/../start" is selected
  // as plain "start". The next call names a folder that does not exist, so its list of calls has
  // no select entry.
  browse(folder_.path(), folder_ / "start/../start");
  browse(folder_ / "missing", folder_ / "missing");
  EXPECT_THAT(ui_.calls, ElementsAre("browse", "caption caption",  //
                                     "browse", "caption caption", "select " + (folder_ / "start"),  //
                                     "browse", "caption caption"));
  ASSERT_EQ(ui_.browse_requests.size(), 3u);
  EXPECT_EQ(ui_.browse_requests[0].title, "title");
  // The two flags given by the helper, or-ed together and passed on unchanged.
  EXPECT_EQ(ui_.browse_requests[0].flags, 5u);
  EXPECT_EQ(ui_.browse_requests[1].root_folder, folder_.path());
  EXPECT_EQ(ui_.browse_requests[2].root_folder, "");  // a root that names no folder is not used
}

TEST_F(Chooser, StatusLineFollowsEveryHighlightedFolder) {
  // The script highlights three folders in turn before the choice, and each must produce its own
  // status line, in the same order.
  ui_.highlights = {"/", "/tmp", folder_.path()};
  ui_.chosen_folder = folder_.path();
  browse("", "");
  EXPECT_THAT(ui_.calls_starting_with("status"), ElementsAre("status /", "status /tmp", "status " + folder_.path()));
}

}  // namespace
}  // namespace patcher::test
