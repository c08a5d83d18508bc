/*
 * Plays the user for tests of the patcher. Each call adds a line to one shared list, so a test can
 * compare the exact order of events, and boxes, questions and browse requests are also kept in
 * full. Answers come from the fields a test sets before the run.
 */
#include "scripted_ui.h"

namespace patcher::test {

void ScriptedUi::show_message(BoxIcon icon, const std::string& caption, const std::string& text) {
  calls.push_back("box");
  boxes.push_back({icon, caption, text});
}

Answer ScriptedUi::ask_yes_no(const std::string& caption, const std::string& text) {
  calls.push_back("ask");
  questions.push_back({BoxIcon::information, caption, text});
  return answer;
}

std::optional<std::string> ScriptedUi::browse_for_folder(const FolderBrowseRequest& request,
                                                         FolderBrowserEvents& events) {
  calls.push_back("browse");
  browse_requests.push_back(request);
  // Passes itself as the browser window, so what the handlers do to caption, selection or status
  // lands in calls right after "browse", in the order it happens.
  events.initialized(*this);
  for (const std::string& folder : highlights) events.selection_changed(*this, folder);
  return chosen_folder;
}

bool ScriptedUi::open_progress() {
  // A refused dialog leaves no entry, so a test sees "progress open" only when it was really
  // opened.
  if (!progress_available) return false;
  calls.push_back("progress open");
  return true;
}

void ScriptedUi::set_progress_text(int control, const std::string& text) {
  calls.push_back("text " + std::to_string(control) + " " + text);
}

void ScriptedUi::set_progress_number(int control, unsigned value) {
  calls.push_back("number " + std::to_string(control) + " " + std::to_string(value));
}

std::vector<std::string> ScriptedUi::calls_starting_with(const std::string& prefix) const {
  std::vector<std::string> found;
  // rfind() from position 0 can match only at the very start, so a prefix found later in a line
  // does not count.
  for (const std::string& call : calls)
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  return found;
}

}  // namespace patcher::test
