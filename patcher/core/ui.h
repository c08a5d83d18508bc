// What the patcher asks of its user interface: message boxes by kind, the Yes/No
// question, the folder browser and the modeless progress dialog. The program's Qt front
// implements it; tests drive the same logic through a scripted implementation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace patcher {

// Every box is task-modal, topmost and has no owner window.
enum class BoxIcon { warning, error, information };

// How the Yes/No question ended; closing it by any other way than its two buttons is `closed`.
enum class Answer { yes, no, closed };

// Folder browser flags, as the chooser passes them on.
constexpr std::uint32_t BROWSE_ONLY_FILE_SYSTEM = 0x0001;  // only folders with a path may be chosen
constexpr std::uint32_t BROWSE_STATUS_TEXT = 0x0004;       // the browser has a status line

// The open folder browser, as its callbacks see it.
class FolderBrowserWindow {
 public:
  virtual ~FolderBrowserWindow() = default;
  virtual void set_caption(const std::string& caption) = 0;
  virtual void select_folder(const std::string& folder) = 0;
  virtual void set_status_text(const std::string& text) = 0;
};

// Called by the browser from inside `browse_for_folder`.
class FolderBrowserEvents {
 public:
  virtual ~FolderBrowserEvents() = default;
  virtual void initialized(FolderBrowserWindow& window) = 0;
  // folder: the absolute path of the newly highlighted folder
  virtual void selection_changed(FolderBrowserWindow& window, const std::string& folder) = 0;
};

struct FolderBrowseRequest {
  std::string title;        // instruction text above the tree; empty: none
  std::string root_folder;  // absolute folder at the top of the tree; empty: the whole file system
  std::uint32_t flags = 0;
};

// Control ids of the progress dialog.
constexpr int PROGRESS_FILE_NAME = 1001;  // relative path of the file being copied
constexpr int PROGRESS_DONE = 1004;       // files copied so far
constexpr int PROGRESS_TOTAL = 1005;      // " / " and the number of files

class Ui {
 public:
  virtual ~Ui() = default;
  // Texts use "\r\n" (or a lone "\n") as line breaks.
  virtual void show_message(BoxIcon icon, const std::string& caption, const std::string& text) = 0;
  virtual Answer ask_yes_no(const std::string& caption, const std::string& text) = 0;
  // Runs the browser modally: the chosen folder's absolute path, or nothing when cancelled.
  virtual std::optional<std::string> browse_for_folder(const FolderBrowseRequest& request,
                                                       FolderBrowserEvents& events) = 0;

  // The modeless progress dialog: false when it could not be made.
  virtual bool open_progress() = 0;
  virtual void set_progress_text(int control, const std::string& text) = 0;
  virtual void set_progress_number(int control, unsigned value) = 0;
  // Lets the dialog show the last updates; user input stays unanswered.
  virtual void refresh_progress() = 0;
  // The patcher's own close of the dialog; the user cannot close it.
  virtual void close_progress() = 0;
};

// The interface the patcher's code reports through (boxes raised deep inside a
// reporter or an exception's constructor have no other way to reach it). Without
// one installed, boxes go to the standard error stream and questions are answered No.
Ui& current_ui();

// Installs a user interface for the lifetime of the scope.
class UiScope {
 public:
  explicit UiScope(Ui& ui);
  ~UiScope();
  UiScope(const UiScope&) = delete;
  UiScope& operator=(const UiScope&) = delete;

 private:
  Ui* previous_;
};

}  // namespace patcher
