// A user interface for tests: records every call in order, answers the question and
// the folder browser from its script, and never blocks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ui.h"

namespace patcher::test {

struct Box {
  BoxIcon icon;
  std::string caption;
  std::string text;
};

class ScriptedUi final : public Ui, private FolderBrowserWindow {
 public:
  // The script.
  Answer answer = Answer::yes;
  std::optional<std::string> chosen_folder;  // nothing: the browser is cancelled
  std::vector<std::string> highlights;       // folders the user highlights before choosing
  bool progress_available = true;

  // What happened, one line per call: "ask", "box", "browse", "caption <text>",
  // "select <folder>", "status <text>", "progress open", "text <id> <text>",
  // "number <id> <value>", "refresh", "progress close".
  std::vector<std::string> calls;
  std::vector<Box> boxes;
  std::vector<Box> questions;  // icon unused
  std::vector<FolderBrowseRequest> browse_requests;

  void show_message(BoxIcon icon, const std::string& caption, const std::string& text) override;
  Answer ask_yes_no(const std::string& caption, const std::string& text) override;
  std::optional<std::string> browse_for_folder(const FolderBrowseRequest& request,
                                               FolderBrowserEvents& events) override;
  bool open_progress() override;
  void set_progress_text(int control, const std::string& text) override;
  void set_progress_number(int control, unsigned value) override;
  void refresh_progress() override { calls.push_back("refresh"); }
  void close_progress() override { calls.push_back("progress close"); }

  // The calls that begin with prefix, in order.
  std::vector<std::string> calls_starting_with(const std::string& prefix) const;

 private:
  void set_caption(const std::string& caption) override { calls.push_back("caption " + caption); }
  void select_folder(const std::string& folder) override { calls.push_back("select " + folder); }
  void set_status_text(const std::string& text) override { calls.push_back("status " + text); }
};

}  // namespace patcher::test
