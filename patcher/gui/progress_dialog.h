// The modeless progress dialog of the copy: the file being copied and "copied / total".
// Only the patcher closes it; the user's attempts to close it do nothing.
#pragma once

#include <QDialog>

class QLabel;

namespace patcher {

class ProgressDialog final : public QDialog {
 public:
  ProgressDialog();

  // The static control of that id, or nullptr.
  QLabel* control(int id) const;
  void set_control_text(int id, const QString& text);
  // Closes and hides the dialog for good.
  void finish();
  void reject() override;  // Escape does nothing either

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* add_label(int id, int x, int y, int width, int height, const QString& text);

  bool finishing_ = false;
  int base_x_;  // dialog-unit bases of the dialog font
  int base_y_;
};

}  // namespace patcher
