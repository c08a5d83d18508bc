/*
 * Builds the text of an internal fault when the exception is constructed, from the program's path,
 * the given source position, the local time and the message. record_ is assigned last, so a
 * failure on the way leaves it empty and is shown in a message box instead.
 */
#include "core/my_error.h"

#include <ctime>
#include <sstream>

#include "core/file_system.h"
#include "core/ui.h"

namespace patcher {
namespace {

// The name and extension of a source file name written with either separator.
std::string file_part(const std::string& source_file) {
  // "pro_common\\class\\CINI" is recorded as "CINI".
  const std::size_t separator = source_file.find_last_of("\\/");
  return separator == std::string::npos ? source_file : source_file.substr(separator + 1);
}

void show_internal_error(const char* text) {
  current_ui().show_message(BoxIcon::error, "my_error::my_error Internal Error", text);
}

}  // namespace

my_error::my_error(const std::string& message, const std::string& source_file, int line) {
  try {
    const std::string module = module_file_name();
    // Caught by the handler below in this same constructor, which shows the text.
    if (module.empty()) throw "my_error::my_error GetModuleFileName";

    std::tm local{};
    const std::time_t now = std::time(nullptr);
    // When the time is not available, local keeps its zeros and the record shows 0/0/0 0:0:0.
    const bool have_time = now != static_cast<std::time_t>(-1) && ::localtime_r(&now, &local) != nullptr;
    const int year = have_time ? local.tm_year + 1900 : 0;
    const int month = have_time ? local.tm_mon + 1 : 0;

    std::ostringstream record;
    record << "module : " << module << '\n'
           << "file : " << file_part(source_file) << '\n'
           << "line : " << line << '\n'
           << "time : " << year << '/' << month << '/' << local.tm_mday << ' ' << local.tm_hour << ':'
           << local.tm_min << ':' << local.tm_sec << '\n'
           << "error : " << message << '\n';
    record_ = record.str();
  } catch (const char* text) {
    show_internal_error(text);
  } catch (...) {
    show_internal_error("Unknown Exception");
  }
}

}  // namespace patcher
