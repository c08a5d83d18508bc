// The patcher's internal-fault exception: a five-line record (module, source file,
// line, local time, message), each line ending with a single line feed. Conditions the
// user can fix are thrown as plain texts instead.
#pragma once

#include <exception>
#include <string>

namespace patcher {

class my_error : public std::exception {
 public:
  // Builds the record; never throws. When the program's own path is not available the
  // fault is shown in its own box and the record stays empty.
  my_error(const std::string& message, const std::string& source_file, int line);

  const char* what() const noexcept override { return record_.c_str(); }

 private:
  std::string record_;
};

}  // namespace patcher
