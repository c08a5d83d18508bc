// The single-instance test: a file lock named after the window class, held by the
// running game for its whole life, so a second start finds it taken.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/system/system.h"

namespace host {
namespace {

std::string g_lock_dir;
int g_lock_fd = -1;

std::string lock_path(const char* class_name) {
  std::string dir = g_lock_dir;
  if (dir.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    dir = runtime && *runtime ? runtime : "/tmp";
  }
  return dir + "/" + class_name + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

void set_instance_lock_dir(const std::string& dir) { g_lock_dir = dir; }

bool find_window(const char* class_name) {
  if (g_lock_fd >= 0) return false;  // this process is the running instance
  const int fd = open(lock_path(class_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;  // no place for a lock: nothing can be found either
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return taken;
  }
  g_lock_fd = fd;
  return false;
}

void release_instance_lock() {
  if (g_lock_fd >= 0) close(g_lock_fd);
  g_lock_fd = -1;
}

}  // namespace host
