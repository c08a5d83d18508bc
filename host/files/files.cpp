/*
 * Wraps POSIX descriptors in a heap-allocated File that open_always creates and close_file closes
 * and deletes; reads and writes loop until the whole count has moved, the system call moves
 * nothing more, or an error stops them.
 */
#include "host/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

struct File {
  int fd;
};

File* open_always(const char* path, Access access) {
  const int mode = access == Access::READ ? O_RDONLY : O_WRONLY;
  const int fd = open(path, mode | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return new File{fd};
}

bool read_file(File* f, void* buffer, std::size_t n, std::size_t* moved) {
  std::size_t done = 0;
  bool ok = f != nullptr;
  // One read may return less than asked: 100 bytes can arrive as 60, then 40. An interrupted call
  // is repeated; end of file leaves `ok` true with `done` short.
  while (ok && done < n) {
    const ssize_t got = read(f->fd, static_cast<char*>(buffer) + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (moved) *moved = done;
  return ok;
}

bool write_file(File* f, const void* buffer, std::size_t n, std::size_t* moved) {
  std::size_t done = 0;
  bool ok = f != nullptr;
  while (ok && done < n) {
    const ssize_t put = write(f->fd, static_cast<const char*>(buffer) + done, n - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ok = false;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  // A null File skips the loop, so *moved still becomes 0 and the result is false.
  if (moved) *moved = done;
  return ok;
}

std::int64_t file_size(File* f) {
  struct stat st {};
  if (!f || fstat(f->fd, &st) != 0) return -1;
  return st.st_size;
}

void close_file(File* f) {
  if (!f) return;
  close(f->fd);
  delete f;
}

}  // namespace host
