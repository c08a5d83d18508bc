// The patcher's entry and its failure reports. Every run ends in exactly one report or
// the completion box: texts the user can act on in a warning box, internal faults in
// the "TransactionError" box and the error log "ErrorLog.txt".
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "core/ui.h"

namespace patcher {

constexpr unsigned REPORT_SHOW = 1;  // show the fault in an error box
constexpr unsigned REPORT_LOG = 2;   // append the fault to the log

// The entry's report arguments: both, a log emptied once past 1024 bytes, in the current folder.
constexpr unsigned ENTRY_REPORT_FLAGS = REPORT_SHOW | REPORT_LOG;
constexpr std::uintmax_t ENTRY_LOG_LIMIT = 1024;
inline constexpr const char* ENTRY_LOG_PATH = "ErrorLog.txt";

// Runs one whole update through ui, reporting any failure; always returns 0.
int PatcherMain(Ui& ui);

// The warning box for a reason the user can fix.
void ShowAbortMessage(const std::string& reason);

// Reports one exception: REPORT_LOG appends its text and a line feed to log_path, after
// emptying a log larger than limit bytes (0: no limit); REPORT_SHOW shows it. Never throws.
void TransactionError(const std::exception& error, unsigned flags, std::uintmax_t limit,
                      const std::string& log_path);

// Reports a fault of no known type as a my_error carrying the system's text for errno.
void TransactionUnkownError(unsigned flags, std::uintmax_t limit, const std::string& log_path);

}  // namespace patcher
