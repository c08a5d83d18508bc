/*
 * Runs the interface's folder browser for one request and turns the answer into a path with a
 * closing "/". Browse resolves the root and the preselected folder first, then gives the browser a
 * callback that passes its events to the virtual OnInitialized and OnSelChanged, so a derived
 * dialog can change either reaction. A folder that does not resolve is dropped without an error:
 * the root becomes an empty string and the preselection is left out.
 */
#include "core/dir_dialog.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace patcher {

// What the browser calls back while it is open: the dialog and its preselection.
class CDirDialog::BrowseCallback final : public FolderBrowserEvents {
 public:
  BrowseCallback(CDirDialog& dialog, const std::optional<std::string>& initial)
      : dialog_(dialog), initial_(initial) {}
  void initialized(FolderBrowserWindow& window) override { dialog_.OnInitialized(window, initial_); }
  void selection_changed(FolderBrowserWindow& window, const std::string& folder) override {
    dialog_.OnSelChanged(window, folder);
  }

 private:
  CDirDialog& dialog_;
  // Refers to a local of Browse, so the callback must not outlive that call.
  const std::optional<std::string>& initial_;
};

CDirDialog::CDirDialog(std::string caption, std::string title, std::string root_folder, std::string initial_folder,
                       std::uint32_t flags)
    : caption_(std::move(caption)),
      title_(std::move(title)),
      root_folder_(std::move(root_folder)),
      initial_folder_(std::move(initial_folder)),
      flags_(flags) {}

std::optional<std::string> CDirDialog::PathToPidl(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
  struct stat st;
  // realpath gives null for a path that does not exist, so this test has to come before stat uses
  // the pointer.
  if (!resolved || ::stat(resolved.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::string(resolved.get());
}

std::string CDirDialog::Browse() {
  const std::optional<std::string> root = PathToPidl(root_folder_);
  const std::optional<std::string> initial = PathToPidl(initial_folder_);
  BrowseCallback callback(*this, initial);
  const FolderBrowseRequest request{title_, root.value_or(std::string()), flags_};

  std::string result;
  if (const std::optional<std::string> chosen = current_ui().browse_for_folder(request, callback)) {
    result = *chosen;
    // "/" stays as it is, while "/home/a" becomes "/home/a/".
    if (result.empty() || result.back() != '/') result += '/';
  }
  return result;
}

void CDirDialog::OnInitialized(FolderBrowserWindow& window, const std::optional<std::string>& initial) {
  window.set_caption(caption_);
  if (initial) window.select_folder(*initial);
}

void CDirDialog::OnSelChanged(FolderBrowserWindow& window, const std::string& folder) {
  window.set_status_text(folder);
}

}  // namespace patcher
