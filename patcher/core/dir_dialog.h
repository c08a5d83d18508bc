// Asks the user for a folder with the interface's folder browser: sets the browser's
// caption when it opens, can preselect a folder, and keeps the status line on the path
// of the highlighted folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/ui.h"

namespace patcher {

class CDirDialog {
 public:
  // title: the instruction above the tree; root_folder, initial_folder: empty for none.
  CDirDialog(std::string caption, std::string title, std::string root_folder, std::string initial_folder,
             std::uint32_t flags);
  virtual ~CDirDialog() = default;

  // The chosen folder's path ending in "/", or "" when the user cancels.
  std::string Browse();

  // The absolute path of an existing folder as the browser names it; nothing for an
  // empty path or one that names no folder.
  static std::optional<std::string> PathToPidl(const std::string& path);

 protected:
  virtual void OnInitialized(FolderBrowserWindow& window, const std::optional<std::string>& initial);
  virtual void OnSelChanged(FolderBrowserWindow& window, const std::string& folder);

 private:
  class BrowseCallback;

  std::string caption_;
  std::string title_;
  std::string root_folder_;
  std::string initial_folder_;
  std::uint32_t flags_;
};

}  // namespace patcher
