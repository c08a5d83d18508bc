#include "core/ui.h"

#include <cstdio>

namespace patcher {
namespace {

// Stands in while no front is installed (a fuzzing run, a tool): boxes are printed,
// the question is refused, nothing is chosen and no progress dialog exists.
class StderrUi final : public Ui {
 public:
  void show_message(BoxIcon, const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  }
  Answer ask_yes_no(const std::string& caption, const std::string& text) override {
    show_message(BoxIcon::information, caption, text);
    return Answer::closed;
  }
  std::optional<std::string> browse_for_folder(const FolderBrowseRequest&, FolderBrowserEvents&) override {
    return std::nullopt;
  }
  bool open_progress() override { return false; }
  void set_progress_text(int, const std::string&) override {}
  void set_progress_number(int, unsigned) override {}
  void refresh_progress() override {}
  void close_progress() override {}
};

StderrUi g_stderr_ui;
Ui* g_current_ui = &g_stderr_ui;

}  // namespace

Ui& current_ui() { return *g_current_ui; }

UiScope::UiScope(Ui& ui) : previous_(g_current_ui) { g_current_ui = &ui; }

UiScope::~UiScope() { g_current_ui = previous_; }

}  // namespace patcher
