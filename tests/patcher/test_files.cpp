/*
 * Builds, reads back and removes the folder trees the tests run in. The two classes tie a
 * temporary folder and the current folder to a scope, and the free functions fill and describe a
 * tree. Deep trees are made and removed through folder descriptors, one name at a time, because a
 * full path may be longer than the system accepts.
 */
#include "test_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace patcher::test {
namespace {

namespace fs = std::filesystem;

// Removes everything inside the open folder dir, working on descriptors so that no
// path length limit applies.
void remove_contents(int dir) {
  // closedir() also closes the descriptor it was given. Listing a duplicate keeps dir open for the
  // calls below and for the caller, who closes it.
  DIR* listing = ::fdopendir(::dup(dir));
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // Links are not followed, so a link to a folder counts as a plain entry and is unlinked
    // without touching its target.
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A folder gets full owner rights first, since a read-only one could not be emptied, and is
    // emptied before its removal, which works only on an empty folder.
    if (S_ISDIR(st.st_mode)) {
      ::fchmodat(dir, name.c_str(), 0700, 0);
      const int child = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
      if (child >= 0) {
        remove_contents(child);
        ::close(child);
      }
      ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(dir, name.c_str(), 0);
    }
  }
  ::closedir(listing);
}

}  // namespace

TempFolder::TempFolder() {
  // mkdtemp() writes the name it has chosen over the six X characters, so it needs a buffer it may
  // change.
  std::string pattern = (fs::temp_directory_path() / "patcher-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  ::chmod(path_.c_str(), 0700);
  const int dir = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    remove_contents(dir);
    ::close(dir);
  }
  ::rmdir(path_.c_str());
}

// The previous folder is stored before the change, as it could not be found out afterwards.
CurrentFolder::CurrentFolder(const std::string& folder) : previous_(fs::current_path().string()) {
  fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() { fs::current_path(previous_); }

void write_file(const std::string& path, std::string_view bytes, mode_t mode) {
  const fs::path folder = fs::path(path).parent_path();
  // A bare name such as "ErrorLog.txt" has an empty folder part, and there is nothing to create
  // for it.
  if (!folder.empty()) fs::create_directories(folder);
  // The temporary stream is closed at the end of this statement, so the content is written out
  // before the mode is set. Setting the mode afterwards makes it exact whatever the umask, and
  // allows read-only files.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ::chmod(path.c_str(), mode);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void make_folders(const std::string& path) { fs::create_directories(path); }

std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  // The iterator does not descend into linked folders by default, so what lies behind a link is
  // not listed.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st;
    ::lstat(entry.path().c_str(), &st);
    std::ostringstream description;
    // The mode is written in octal, so a file with mode 0644 and the content "A new" becomes "644
    // file A new".
    description << std::oct << (st.st_mode & 07777) << ' ';
    if (S_ISLNK(st.st_mode))
      description << "link " << fs::read_symlink(entry.path()).string();
    else if (S_ISDIR(st.st_mode))
      description << "folder";
    else
      description << "file " << read_file(entry.path());
    entries[fs::relative(entry.path(), folder).string()] = description.str();
  }
  return entries;
}

// Needs last_length to be more than one byte longer than folder, as the lengths are unsigned.
// Example: folder has 40 bytes and 4096 are asked for. 19 names of 200 bytes, each with its "/",
// bring the path to 3859 bytes, and a last name of 236 makes 3859 + 1 + 236 = 4096.
std::string make_deep_chain(const std::string& folder, std::size_t last_length) {
  const std::string name(200, 'n');
  std::string path = folder;
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // Every folder on the way can still be listed: its path and a "/" fit ...
  while (last_length - path.size() - 1 > NAME_MAX) {
    ::mkdirat(dir, name.c_str(), 0755);
    // Each folder is made and opened relative to the one above, so the length of the whole path
    // plays no part. Only one descriptor is open between the rounds.
    const int child = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(dir);
    dir = child;
    path += "/" + name;
  }
  // ... and the last folder's path has the length asked for.
  const std::string last(last_length - path.size() - 1, 'z');
  ::mkdirat(dir, last.c_str(), 0755);
  ::close(dir);
  return path + "/" + last;
}

}  // namespace patcher::test
