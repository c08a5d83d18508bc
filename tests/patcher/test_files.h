// Temporary folders and file helpers for the patcher's tests.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>

namespace patcher::test {

// A fresh folder under the system's temporary folder, removed with all it holds,
// read-only entries and over-long paths included.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Makes the current folder another one for the lifetime of the scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::string previous_;
};

// Writes a file (its folders are made as needed) and gives it the mode.
void write_file(const std::string& path, std::string_view bytes, mode_t mode = 0644);
std::string read_file(const std::string& path);
void make_folders(const std::string& path);

// Every entry below folder by relative path: its type, permission bits and contents
// (or link target), so that any change to the tree shows as a difference.
std::map<std::string, std::string> snapshot(const std::string& folder);

// Makes a chain of nested folders in folder whose last one has a path of last_length
// bytes, and returns that path. At PATH_MAX bytes it cannot be examined; at PATH_MAX - 1
// it can, but it cannot be listed, as its path with a "/" appended is too long.
std::string make_deep_chain(const std::string& folder, std::size_t last_length);

}  // namespace patcher::test
