/*
 * Wraps the Linux file calls so that callers get a bool, a string or an empty result instead of
 * errno handling. Reads and copies share open_regular_file, which turns away anything but regular
 * files, and read_to_end, which feeds chunks to a sink: a string for whole reads, a temporary file
 * for copies. Descriptors are owned by FileDescriptor, so the early returns do not leak them. The
 * only state kept between calls is the override of the program's path.
 */
#include "core/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace patcher {
namespace {

std::optional<std::string> g_module_file_name_override;

// A descriptor closed on every way out of a scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes early so that the caller sees a failed close. fd_ is cleared first, or the destructor
  // would close the same number again, which might belong to another file by then.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Opens a regular file for reading without blocking on a pipe or device; a link as
// the last component is followed only when asked. On success st describes the file.
int open_regular_file(const std::string& path, bool follow_link, struct stat& st) {
  // Without O_NONBLOCK, opening a pipe that has no writer would hang before fstat could turn it
  // away.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return -1;
  // Asks about the open descriptor, not the path, so the answer holds for the very file that will
  // be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads fd to its end, handing every chunk to sink; false on a read error or when sink fails.
template <typename Sink>
bool read_to_end(int fd, Sink sink) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    if (!sink(buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

bool write_all(int fd, const char* data, std::size_t size) {
  // write may take fewer bytes than offered, so the loop goes on from where it stopped.
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string module_file_name() {
  if (g_module_file_name_override) return *g_module_file_name_override;
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink cuts a long path without an error and adds no NUL, so a result that fills the
    // buffer may be incomplete: a 300-byte path first gives 256, then fits on the second try with
    // 512.
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

void override_module_file_name(std::optional<std::string> path) { g_module_file_name_override = std::move(path); }

std::string system_error_text(int error) {
  char buffer[256];
  return ::strerror_r(error, buffer, sizeof buffer);  // the GNU form returns the text
}

bool list_folder(const std::string& folder, const std::function<void(const std::string& name)>& on_name) {
  // The owner closes the folder even when on_name throws, as the enumerators' hooks can.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart;
    // on_name may have changed it, so it is cleared on each turn.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) return errno == 0;
    on_name(entry->d_name);
  }
}

bool make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool regular_file_opens(const std::string& path) {
  struct stat st;
  return FileDescriptor(open_regular_file(path, true, st)).get() >= 0;
}

bool read_whole_file(const std::string& path, std::string& bytes) {
  struct stat st;
  const FileDescriptor fd(open_regular_file(path, true, st));
  bytes.clear();
  return fd.get() >= 0 && read_to_end(fd.get(), [&](const char* data, std::size_t size) {
           bytes.append(data, size);
           return true;
         });
}

bool copy_file_replacing(const std::string& from, const std::string& to) {
  struct stat source;
  const FileDescriptor in(open_regular_file(from, false, source));
  if (in.get() < 0) return false;

  struct stat target;
  // Device and inode also reveal the same file behind a link or another spelling of the path.
  if (::stat(to.c_str(), &target) == 0 && target.st_dev == source.st_dev && target.st_ino == source.st_ino)
    return false;

  const std::size_t slash = to.rfind('/');
  // The temporary file lies beside the target because rename cannot cross file systems.
  std::string temp_name = (slash == std::string::npos ? std::string() : to.substr(0, slash + 1)) + ".patcher-XXXXXX";
  FileDescriptor out(::mkostemp(temp_name.data(), O_CLOEXEC));
  if (out.get() < 0) return false;

  const struct timespec times[2] = {{0, UTIME_NOW}, source.st_mtim};
  // The times are set after the last write, which would otherwise move the modification time. A
  // source mode of 04755 arrives as 0755.
  const bool written = read_to_end(in.get(), [&](const char* data, std::size_t size) {
                         return write_all(out.get(), data, size);
                       }) &&
                       ::fchmod(out.get(), source.st_mode & 07777 & ~(S_ISUID | S_ISGID)) == 0 &&
                       ::futimens(out.get(), times) == 0 && ::fsync(out.get()) == 0;
  // close comes first so that it runs even when writing failed; the rename is reached only when
  // both went well, so the target never holds a partial copy.
  if (!out.close() || !written || ::rename(temp_name.c_str(), to.c_str()) != 0) {
    ::unlink(temp_name.c_str());
    return false;
  }
  return true;
}

}  // namespace patcher
