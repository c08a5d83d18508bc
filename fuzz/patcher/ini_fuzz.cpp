// Feeds arbitrary bytes to the patcher's initialisation-file reader as its "update.ini":
// the decoding, the parser, the profile lists with buffers of every size, and the
// reader's load and look-ups.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/cini.h"
#include "core/my_error.h"
#include "core/profile.h"

namespace {

// One file, rewritten for every input.
const std::string& scratch_file() {
  static const std::string path = [] {
    std::string pattern = "/tmp/patcher-ini-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    static const std::string removed_at_exit = pattern;
    std::atexit([] { ::unlink(removed_at_exit.c_str()); });
    return pattern;
  }();
  return path;
}

void write_scratch(const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(scratch_file().c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written <= 0) std::abort();
    done += static_cast<std::size_t>(written);
  }
  ::close(fd);
}

void load(std::int32_t sections, std::int32_t keys, std::int32_t value) {
  patcher::CINI ini(scratch_file(), sections, keys, value);
  try {
    ini.Load();
  } catch (const patcher::my_error&) {
    // a repeated section or key: the reader's own fault report
  }
  std::string out;
  for (const char* key : {"name", "basename", "newversion", "oldversion"}) ini.Get("ApplicationInfo", key, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto text = patcher::decode_profile_text(bytes)) patcher::parse_profile(*text);

  write_scratch(data, size);
  load(4096, 4096, 1024);
  // Small buffers, sized by the input, reach every cut-short path.
  const std::int32_t small = size == 0 ? 0 : data[0] % 24;
  load(small, small + 1, small + 2);

  char buffer[32];
  const std::uint32_t length = size < 2 ? 0 : data[1] % sizeof buffer;
  patcher::profile_section_names(buffer, length, scratch_file());
  patcher::profile_string("ApplicationInfo", nullptr, "failed", buffer, length, scratch_file());
  return 0;
}
