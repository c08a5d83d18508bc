#include "core/reporting.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <optional>

#include "core/file_system.h"
#include "core/my_error.h"
#include "core/update_patch.h"

namespace patcher {
namespace {

constexpr const char* LOG_OPEN_FAILED = "ErrorLogOut LogFile Open Faild";

// Appends text and a line feed to the log, emptying it first once it is larger than limit.
// Only a regular file is written: a link in the log's place is not followed (it could
// have another file emptied), and a pipe would keep the program waiting.
void append_to_log(const char* text, std::uintmax_t limit, const std::string& log_path) {
  struct stat st;
  if (::lstat(log_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw LOG_OPEN_FAILED;
  const auto mode = std::ios::out | std::ios::binary;
  std::ofstream log(log_path, mode | std::ios::app);
  if (!log.good()) throw LOG_OPEN_FAILED;
  log.seekp(0, std::ios::end);
  const std::streamoff size = log.tellp();
  if (size < 0) throw LOG_OPEN_FAILED;
  if (limit != 0 && static_cast<std::uintmax_t>(size) > limit) {
    log.close();
    log.open(log_path, mode | std::ios::trunc);
    if (!log.good()) throw LOG_OPEN_FAILED;
  }
  log << text << '\n';
  log.close();
  if (log.fail()) throw LOG_OPEN_FAILED;
}

void show_error(const std::string& caption, const std::string& text) {
  current_ui().show_message(BoxIcon::error, caption, text);
}

}  // namespace

void ShowAbortMessage(const std::string& reason) {
  current_ui().show_message(BoxIcon::warning, "ネリスタアップデートパッチ",
                            "アップデートは次の原因で中断されました。\r\n\r\n" + reason +
                                "\r\n\r\nエラーの原因に対処した後にもう一度アップデートを行ってください。\r\n"
                                "OK を押しすと終了します。\r\n");
}

void TransactionError(const std::exception& error, unsigned flags, std::uintmax_t limit,
                      const std::string& log_path) {
  const char* caption = "TransactionError Internal Error";
  try {
    // A log that cannot be written must not hide the fault itself: it is reported after it.
    std::optional<std::string> log_failure;
    if (flags & REPORT_LOG) {
      try {
        append_to_log(error.what(), limit, log_path);
      } catch (const char* text) {
        log_failure = text;
      }
    }
    if (flags & REPORT_SHOW) show_error("TransactionError", error.what());
    if (log_failure) show_error(caption, *log_failure);
  } catch (const char* text) {
    show_error(caption, text);
  } catch (...) {
    show_error(caption, "Unknown Exception");
  }
}

void TransactionUnkownError(unsigned flags, std::uintmax_t limit, const std::string& log_path) {
  const int last_error = errno;
  const char* caption = "TransactionUnkownError Internal Error";
  try {
    const std::string text = system_error_text(last_error);
    if (text.empty()) throw "Faild TransactionUnkownError::FormatMessage";
    TransactionError(my_error(text, "From TransactionUnkownError", 0), flags, limit, log_path);
  } catch (const char* text) {
    show_error(caption, text);
  } catch (...) {
    show_error(caption, "Unknown Exception");
  }
}

int PatcherMain(Ui& ui) {
  const UiScope scope(ui);
  try {
    CUpdatePatch patch;
    if (!patch.Run()) throw "ユーザーによってアップデートは中断されました。";
  } catch (const std::string& reason) {
    ShowAbortMessage(reason);
  } catch (const char* reason) {
    ShowAbortMessage(reason);
  } catch (const std::exception& error) {
    TransactionError(error, ENTRY_REPORT_FLAGS, ENTRY_LOG_LIMIT, ENTRY_LOG_PATH);
  } catch (...) {
    TransactionUnkownError(ENTRY_REPORT_FLAGS, ENTRY_LOG_LIMIT, ENTRY_LOG_PATH);
  }
  return 0;
}

}  // namespace patcher
