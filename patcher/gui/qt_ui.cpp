#include "gui/qt_ui.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "gui/folder_browser.h"
#include "gui/progress_dialog.h"
#include "gui/qt_text.h"

namespace patcher {
namespace {

QMessageBox::Icon icon_of(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::warning:
      return QMessageBox::Warning;
    case BoxIcon::error:
      return QMessageBox::Critical;
    case BoxIcon::information:
      break;
  }
  return QMessageBox::Information;
}

// Boxes have no owner and stay above every window; exec() makes them block the whole
// program (setting the modality by hand would reset these flags).
constexpr Qt::WindowFlags BOX_FLAGS = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;

}  // namespace

QFont dialog_font() { return QFont(QStringLiteral("IPAPGothic"), 9); }

QtUi::QtUi() { QApplication::setFont(dialog_font()); }

QtUi::~QtUi() = default;

void QtUi::show_message(BoxIcon icon, const std::string& caption, const std::string& text) {
  QMessageBox box(icon_of(icon), to_qt_text(caption), to_qt_text(text), QMessageBox::Ok, nullptr, BOX_FLAGS);
  box.setTextFormat(Qt::PlainText);  // names from "update.ini" and the disk are never read as markup
  box.exec();
}

Answer QtUi::ask_yes_no(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Question, to_qt_text(caption), to_qt_text(text), QMessageBox::Yes | QMessageBox::No,
                  nullptr, BOX_FLAGS);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  if (clicked == box.button(QMessageBox::Yes)) return Answer::yes;
  if (clicked == box.button(QMessageBox::No)) return Answer::no;
  return Answer::closed;
}

std::optional<std::string> QtUi::browse_for_folder(const FolderBrowseRequest& request, FolderBrowserEvents& events) {
  FolderBrowserDialog dialog(request, events);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.highlighted_folder();
}

bool QtUi::open_progress() {
  progress_ = std::make_unique<ProgressDialog>();
  progress_->show();
  return true;
}

void QtUi::set_progress_text(int control, const std::string& text) {
  if (progress_) progress_->set_control_text(control, to_qt_text(text));
}

void QtUi::set_progress_number(int control, unsigned value) {
  if (progress_) progress_->set_control_text(control, QString::number(value));
}

void QtUi::refresh_progress() {
  // Paints the dialog; clicks and keys wait, as nobody answers them during the copy.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUi::close_progress() {
  if (!progress_) return;
  progress_->finish();
  progress_.reset();
}

}  // namespace patcher
