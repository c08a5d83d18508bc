// The folder browser: an instruction line, a tree of the file system's folders, an
// optional status line and OK / Cancel. The chooser's callbacks set its caption,
// preselect a folder and write the status line as the highlighted folder changes.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/ui.h"

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace patcher {

class FolderBrowserDialog final : public QDialog, public FolderBrowserWindow {
 public:
  FolderBrowserDialog(const FolderBrowseRequest& request, FolderBrowserEvents& events);

  // The highlighted folder's path, when one is highlighted.
  std::optional<std::string> highlighted_folder() const;

  void set_caption(const std::string& caption) override;
  void select_folder(const std::string& folder) override;
  void set_status_text(const std::string& text) override;

  QTreeView* tree() const { return tree_; }
  QLabel* status_line() const { return status_; }
  QLabel* instruction() const { return instruction_; }
  QDialogButtonBox* buttons() const { return buttons_; }

 private:
  FolderBrowserEvents& events_;
  QFileSystemModel* model_;
  QTreeView* tree_;
  QLabel* instruction_;
  QLabel* status_;
  QDialogButtonBox* buttons_;
};

}  // namespace patcher
