// The patcher's Qt Widgets front: message boxes, the Yes/No question, the folder
// browser and the progress dialog, all in the Japanese proportional gothic font.
// Needs a QApplication.
#pragma once

#include <memory>

#include "core/ui.h"

class QFont;

namespace patcher {

class ProgressDialog;

// IPAPGothic at 9 points, the font of every dialog.
QFont dialog_font();

class QtUi final : public Ui {
 public:
  QtUi();  // makes dialog_font() the application's font
  ~QtUi() override;

  void show_message(BoxIcon icon, const std::string& caption, const std::string& text) override;
  Answer ask_yes_no(const std::string& caption, const std::string& text) override;
  std::optional<std::string> browse_for_folder(const FolderBrowseRequest& request,
                                               FolderBrowserEvents& events) override;
  bool open_progress() override;
  void set_progress_text(int control, const std::string& text) override;
  void set_progress_number(int control, unsigned value) override;
  void refresh_progress() override;
  void close_progress() override;

  ProgressDialog* progress_dialog() const { return progress_.get(); }

 private:
  std::unique_ptr<ProgressDialog> progress_;
};

}  // namespace patcher
