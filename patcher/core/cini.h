// An initialisation file read whole into memory once through the profile reader, then
// answered from memory. Look-ups are exact (case-sensitive), while the reader matched
// names ignoring case; nothing is ever written back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace patcher {

class CINI {
 public:
  // Buffer sizes in bytes for the section-name list, one section's key-name list and one value.
  CINI(std::string file_name, std::int32_t section_names_size, std::int32_t key_names_size,
       std::int32_t value_size);
  virtual ~CINI() = default;

  // False when a list or value does not fit its buffer or a list is empty; throws
  // my_error when the file repeats a section or a key. What was read before stays.
  bool Load();
  bool Exists(const std::string& section, const std::string& key) const;
  // Copies the value when it exists; otherwise false and value unchanged.
  bool Get(const std::string& section, const std::string& key, std::string& value) const;

  // Appends the strings of a double-NUL list; false (nothing appended) when the returned
  // length is 0 or buffer_size - 2, the reader's sign of a list cut short.
  static bool SplitList(const char* list, std::uint32_t returned_length, std::int32_t buffer_size,
                        std::vector<std::string>& out);

 private:
  std::string file_name_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
  std::int32_t section_names_size_;
  std::int32_t key_names_size_;
  std::int32_t value_size_;
};

}  // namespace patcher
