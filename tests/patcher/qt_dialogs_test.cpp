// The real Qt dialogs under the offscreen platform: each is opened through the Qt
// front, its caption and controls checked, and closed as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "core/dir_dialog.h"
#include "gui/folder_browser.h"
#include "gui/progress_dialog.h"
#include "gui/qt_ui.h"
#include "test_files.h"

namespace patcher::test {
namespace {

// Fixture for the tests that need the real front. A test drives modal dialogs through with_modal()
// and the modeless progress dialog directly.
class QtFront : public ::testing::Test {
 protected:
  // Runs open(), which shows a modal dialog, and hands that dialog to act() once it is up.
  void with_modal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    // Set before act() runs, so a tick that arrives while act() is still busy with the dialog
    // cannot start it a second time. It is declared before the timer and so outlives it, since the
    // timer's handler refers to it.
    bool acted = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // Ticks that come before the dialog is up find no modal widget and simply wait for the next
      // one, 10 ms later.
      if (modal == nullptr || acted) return;
      acted = true;
      act(modal);
    });
    QTimer::singleShot(10000, [&] {  // a dialog left open would hang the test
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    // The timer has to run before open() is called: open() returns only once the dialog is closed,
    // and it is the dialog's own event loop that delivers the ticks.
    poll.start();
    open();
    EXPECT_TRUE(acted) << "no modal dialog was shown";
  }

  // ui_ comes first so that it exists when scope_ takes it and is still there when scope_ is
  // destroyed.
  QtUi ui_;
  UiScope scope_{ui_};
};

// QFontInfo reports the font that was really matched, while QFont::family() would only repeat the
// requested name. The check therefore also fails on a system where the font is not installed.
void expect_dialog_font(const QWidget* widget) { EXPECT_EQ(QFontInfo(widget->font()).family(), "IPAPGothic"); }

TEST_F(QtFront, MessageBoxesShowCaptionIconAndLinesOnTopOfEverything) {
  const std::pair<BoxIcon, QMessageBox::Icon> kinds[] = {{BoxIcon::warning, QMessageBox::Warning},
                                                         {BoxIcon::error, QMessageBox::Critical},
                                                         {BoxIcon::information, QMessageBox::Information}};
  // The bindings are copied into the lambdas by name (kind = kind), as C++17 does not let a lambda
  // capture a structured binding directly.
  for (const auto& [kind, icon] : kinds) {
    // Markup in a text (a name from "update.ini", a file name) is shown as written.
    with_modal([&, kind = kind] { ui_.show_message(kind, "ネリスタアップデートパッチ", "<b>一行目</b>\r\n二行目"); },
               [&, icon = icon](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 // A failed ASSERT leaves only this lambda, not the test, and the box stays open
                 // with acted already true. The ten-second timer in with_modal() then closes it,
                 // so that open() can return.
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->windowTitle(), "ネリスタアップデートパッチ");
                 // The text went in with "\r\n" and must come out with a plain "\n", while the
                 // tags stay visible as characters.
                 EXPECT_EQ(box->text(), "<b>一行目</b>\n二行目");
                 EXPECT_EQ(box->textFormat(), Qt::PlainText);
                 EXPECT_EQ(box->icon(), icon);
                 EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
                 EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
                 expect_dialog_font(box);
                 // The click ends the box's event loop, which lets show_message() and then
                 // with_modal() return.
                 box->button(QMessageBox::Ok)->click();
               });
  }
}

TEST_F(QtFront, TheQuestionIsYesOnlyWhenYesIsPressed) {
  // Each way to end the box is paired with the answer it must give. Closing the window counts as
  // no: Qt treats the single button with the No role as the escape button.
  const std::pair<std::function<void(QMessageBox*)>, Answer> endings[] = {
      {[](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, Answer::yes},
      {[](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, Answer::no},
      {[](QMessageBox* box) { box->close(); }, Answer::no},
  };
  for (const auto& [end, expected] : endings) {
    // Starts as yes, so the two cases that expect no pass only when the result of ask_yes_no() has
    // replaced it.
    Answer answer = Answer::yes;
    with_modal([&] { answer = ui_.ask_yes_no("caption", "<i>名前</i> を開始しますか？"); },
               [&, end = end](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->icon(), QMessageBox::Question);
                 EXPECT_EQ(box->textFormat(), Qt::PlainText);
                 EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                 EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
                 end(box);
               });
    EXPECT_EQ(answer, expected);
  }
}

TEST_F(QtFront, TheFolderBrowserOpensWithoutSelectionAndItsStatusFollowsTheHighlight) {
  TempFolder folder;
  CDirDialog chooser("フォルダを選択してください", "<b>ネリスタ</b>\r\nがインストールされているフォルダを選択してください。", "", "",
                     BROWSE_ONLY_FILE_SYSTEM | BROWSE_STATUS_TEXT);
  // Both rounds use the same chooser. The second must again open without a selection and with Ok
  // disabled, although the first one ended on a chosen folder.
  for (const bool accept : {true, false}) {
    // Neither expected result equals "unset", so an empty string from a cancelled browser is told
    // apart from a result that was never stored.
    std::string chosen = "unset";
    with_modal([&] { chosen = chooser.Browse(); },
               [&](QWidget* modal) {
                 auto* browser = dynamic_cast<FolderBrowserDialog*>(modal);
                 ASSERT_NE(browser, nullptr);
                 EXPECT_EQ(browser->windowTitle(), "フォルダを選択してください");
                 EXPECT_EQ(browser->instruction()->text(), "<b>ネリスタ</b>\nがインストールされているフォルダを選択してください。");
                 EXPECT_EQ(browser->instruction()->textFormat(), Qt::PlainText);
                 EXPECT_EQ(browser->status_line()->textFormat(), Qt::PlainText);
                 EXPECT_FALSE(browser->instruction()->isHidden());
                 EXPECT_FALSE(browser->status_line()->isHidden());
                 // Nothing is highlighted at first, and as long as that holds there is nothing to
                 // accept, hence the disabled Ok button below.
                 EXPECT_FALSE(browser->tree()->currentIndex().isValid());
                 QPushButton* ok = browser->buttons()->button(QDialogButtonBox::Ok);
                 EXPECT_FALSE(ok->isEnabled());
                 expect_dialog_font(browser);

                 // The file system model is needed to turn a path into a tree index; without it
                 // the test could not move the highlight by path.
                 auto* model = qobject_cast<QFileSystemModel*>(browser->tree()->model());
                 ASSERT_NE(model, nullptr);
                 browser->tree()->setCurrentIndex(model->index("/"));
                 // Read directly after the highlight moves, with no event loop in between, so the
                 // status line has to be updated within setCurrentIndex() itself.
                 EXPECT_EQ(browser->status_line()->text(), "/");
                 browser->tree()->setCurrentIndex(model->index(QString::fromStdString(folder.path())));
                 EXPECT_EQ(browser->status_line()->text().toStdString(), folder.path());
                 EXPECT_TRUE(ok->isEnabled());
                 if (accept)
                   ok->click();
                 else
                   browser->buttons()->button(QDialogButtonBox::Cancel)->click();
               });
    // An accepted folder comes back with a "/" added: "/tmp/x" in the tree gives "/tmp/x/". Cancel
    // gives an empty string.
    EXPECT_EQ(chosen, accept ? folder.path() + "/" : "");
  }
}

TEST_F(QtFront, TheProgressDialogHasItsControlsAndOnlyThePatcherClosesIt) {
  // This dialog is modeless and open_progress() returns while it is on screen, so the test needs
  // no with_modal() and works on the dialog directly.
  ASSERT_TRUE(ui_.open_progress());
  ProgressDialog* dialog = ui_.progress_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "ネリスタアップデートパッチ 進行状況");
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
  expect_dialog_font(dialog);

  // The five statics in their order, each below or right of the one before.
  const QList<QLabel*> labels = dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  // Stops the test here if the count differs, as the lines below index labels 0 to 4. Children are
  // listed in the order they were added to the dialog.
  ASSERT_EQ(labels.size(), 5);
  EXPECT_EQ(labels[0]->text(), "現在処理中のファイル");
  EXPECT_EQ(labels[1], dialog->control(PROGRESS_FILE_NAME));
  EXPECT_EQ(labels[1]->text(), "");
  EXPECT_EQ(labels[1]->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(labels[2]->text(), "処理進行状況");
  EXPECT_EQ(labels[3], dialog->control(PROGRESS_DONE));
  // Until a count is set, both number fields hold ten nines, as many digits as the largest 32-bit
  // unsigned value, 4294967295.
  EXPECT_EQ(labels[3]->text(), "9999999999");
  EXPECT_TRUE(labels[3]->alignment() & Qt::AlignRight);
  EXPECT_EQ(labels[4], dialog->control(PROGRESS_TOTAL));
  EXPECT_EQ(labels[4]->text(), " / 9999999999");
  EXPECT_LT(labels[0]->y(), labels[1]->y());
  EXPECT_LT(labels[1]->y(), labels[2]->y());
  EXPECT_LT(labels[2]->y(), labels[3]->y());
  // Done and total share one row with the total on the right, so that together they read like "2 /
  // 3".
  EXPECT_EQ(labels[3]->y(), labels[4]->y());
  EXPECT_LT(labels[3]->x(), labels[4]->x());
  // The labels are direct children, so their geometry is in the dialog's own coordinates and can
  // be compared with its rect. A label that is only partly inside fails.
  for (const QLabel* label : labels) EXPECT_TRUE(dialog->rect().contains(label->geometry())) << label->text().toStdString();

  // The texts are set through the front by control id and read back through the label pointers
  // found above, which proves that each id reaches the right label.
  ui_.set_progress_text(PROGRESS_TOTAL, " / 3");
  ui_.set_progress_number(PROGRESS_DONE, 2);
  ui_.set_progress_text(PROGRESS_FILE_NAME, "sub/<b>ファイル</b>.dat");
  ui_.refresh_progress();
  EXPECT_EQ(labels[4]->text(), " / 3");
  EXPECT_EQ(labels[3]->text(), "2");
  EXPECT_EQ(labels[1]->text(), "sub/<b>ファイル</b>.dat");
  EXPECT_EQ(labels[1]->textFormat(), Qt::PlainText);  // a file name is never read as markup

  // Neither closing the window nor reject(), which QDialog also calls for the Escape key, may hide
  // the dialog. Only close_progress() below takes it away.
  dialog->close();
  dialog->reject();
  ui_.refresh_progress();
  EXPECT_TRUE(dialog->isVisible());

  ui_.close_progress();
  // From here on the front gives no dialog, so dialog and labels are not used again and the check
  // turns to the application's top-level windows.
  EXPECT_EQ(ui_.progress_dialog(), nullptr);
  for (const QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace patcher::test

// The tests bring their own main() because a QApplication must exist before the first widget and
// stay until the last test is over.
int main(int argc, char** argv) {
  // Must come before the QApplication, whose constructor reads the variable to choose the platform
  // plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");  // always headless, whatever the caller's environment
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
