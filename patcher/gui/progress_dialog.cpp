/*
 * Lays out a fixed-size dialog from the font's measurements and lets its labels be updated by
 * control id. Ids are kept as a property on each label, and control searches the child labels for
 * them. Closing is refused until finish sets finishing_, which both closeEvent and reject consult.
 */
#include "gui/progress_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include "core/ui.h"

namespace patcher {
namespace {

constexpr const char* CONTROL_ID = "controlId";

}  // namespace

ProgressDialog::ProgressDialog() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("ネリスタアップデートパッチ 進行状況"));
  setObjectName(QStringLiteral("progressDialog"));
  setModal(false);

  // Sizes are laid out in dialog units: a quarter of the font's average letter width
  // across, an eighth of its height down.
  const QFontMetrics metrics(font());
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Adding 26, half of the 52 letters, rounds to the nearest pixel: an advance of 390 gives 416 /
  // 52 = 8. Sizes multiply before dividing to keep precision: with a base of 7, the width is 178 *
  // 7 / 4 = 311. Both bases must be set before add_label uses them.
  base_x_ = (metrics.horizontalAdvance(letters) + 26) / 52;
  base_y_ = metrics.height();
  setFixedSize(178 * base_x_ / 4, 55 * base_y_ / 8);

  add_label(0, 4, 4, 68, 8, QStringLiteral("現在処理中のファイル"));
  add_label(PROGRESS_FILE_NAME, 3, 16, 172, 12, QString())->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  add_label(0, 4, 32, 44, 8, QStringLiteral("処理進行状況"));
  add_label(PROGRESS_DONE, 8, 44, 36, 8, QStringLiteral("9999999999"))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  add_label(PROGRESS_TOTAL, 44, 44, 44, 8, QStringLiteral(" / 9999999999"));

  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

QLabel* ProgressDialog::add_label(int id, int x, int y, int width, int height, const QString& text) {
  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);  // a file name is shown as it is, never as markup
  label->setText(text);
  label->setGeometry(x * base_x_ / 4, y * base_y_ / 8, width * base_x_ / 4, height * base_y_ / 8);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A label without the property reads as 0 in control, so a label that is to be updated needs a
  // nonzero id.
  if (id != 0) label->setProperty(CONTROL_ID, id);
  return label;
}

QLabel* ProgressDialog::control(int id) const {
  for (QLabel* label : findChildren<QLabel*>())
    if (label->property(CONTROL_ID).toInt() == id) return label;
  return nullptr;
}

void ProgressDialog::set_control_text(int id, const QString& text) {
  if (QLabel* label = control(id)) label->setText(text);
}

void ProgressDialog::finish() {
  // Must be set before close(), which runs closeEvent at once. QDialog's handler there calls
  // reject() on a visible dialog, so both guards have to let it through for the dialog to hide.
  finishing_ = true;
  close();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
  if (finishing_)
    QDialog::closeEvent(event);
  else
    event->ignore();
}

void ProgressDialog::reject() {
  if (finishing_) QDialog::reject();
}

}  // namespace patcher
