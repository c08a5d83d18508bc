// The patcher's file layer on Linux: its own path, folder listing, folder creation,
// the reference-file test, whole-file reads, replacing copies and the system's error
// texts. Paths are byte strings with "/" as separator.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace patcher {

// The running program's full path (/proc/self/exe, of any length); empty when unknown.
std::string module_file_name();
// Stands the program in another place for tests: the given path is answered instead
// (an empty one as a failure); nullopt restores the real path.
void override_module_file_name(std::optional<std::string> path);

// The system's text for an errno value.
std::string system_error_text(int error);

// Calls on_name for every entry of folder in the order the file system gives them, "."
// and ".." included. False when the folder cannot be opened or its listing breaks off.
bool list_folder(const std::string& folder, const std::function<void(const std::string& name)>& on_name);

// Creates one folder with the default permissions; false when it cannot (also when it exists).
bool make_folder(const std::string& path);

// True when path opens for reading as a regular file.
bool regular_file_opens(const std::string& path);

// Reads a regular file whole; false when it cannot be opened or read.
bool read_whole_file(const std::string& path, std::string& bytes);

// Copies a regular file over `to` as one step: the bytes go into a temporary file in the
// target folder, which then replaces `to`. The permission bits come along without setuid
// and setgid, and the modification time is kept. False, with `to` and its folder as they
// were, when anything fails or both name the same file.
bool copy_file_replacing(const std::string& from, const std::string& to);

}  // namespace patcher
