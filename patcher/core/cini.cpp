/*
 * Copies an initialisation file into a map of sections, each holding a map of keys and values.
 * Load asks the profile reader for the section names, then for the key names of each section, then
 * for each value, and SplitList turns both kinds of name list into strings. Exists and Get look in
 * the map alone, so they find nothing until Load has run. Sections already stored count as repeats
 * in a later Load on the same object.
 */
#include "core/cini.h"

#include <algorithm>
#include <string_view>

#include "core/my_error.h"
#include "core/profile.h"

namespace patcher {
namespace {

constexpr const char* REPEATED_NAME = "エラーを詳細を添えて製作者へご一報を・・・";
constexpr const char* SOURCE_FILE = "pro_common\\class\\CINI";
constexpr const char* NOT_FOUND = "failed";

std::uint32_t buffer_bytes(std::int32_t size) { return static_cast<std::uint32_t>(std::max(size, 0)); }

}  // namespace

CINI::CINI(std::string file_name, std::int32_t section_names_size, std::int32_t key_names_size,
           std::int32_t value_size)
    : file_name_(std::move(file_name)),
      section_names_size_(section_names_size),
      key_names_size_(key_names_size),
      value_size_(value_size) {}

bool CINI::SplitList(const char* list, std::uint32_t returned_length, std::int32_t buffer_size,
                     std::vector<std::string>& out) {
  // A list cut short has exactly buffer_size - 2 bytes: with a 16-byte buffer a returned 14 is
  // refused, even when a whole list happens to have that length. The 64-bit subtraction cannot
  // overflow, whatever the size passed in.
  if (returned_length == 0 || static_cast<std::int64_t>(returned_length) == std::int64_t{buffer_size} - 2)
    return false;
  std::string_view rest(list, std::min(returned_length, buffer_bytes(buffer_size)));
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    if (end == 0) break;  // the empty string that closes the list
    out.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return true;
}

bool CINI::Load() {
  std::vector<char> names(buffer_bytes(section_names_size_));
  std::vector<std::string> section_names;
  const std::uint32_t names_length = profile_section_names(names.data(), buffer_bytes(section_names_size_), file_name_);
  if (!SplitList(names.data(), names_length, section_names_size_, section_names)) return false;

  for (const std::string& section : section_names) {
    const auto [keys_of_section, inserted] = sections_.try_emplace(section);
    if (!inserted) throw my_error(REPEATED_NAME, SOURCE_FILE, 47);

    std::vector<char> key_list(buffer_bytes(key_names_size_));
    std::vector<std::string> key_names;
    // A null key asks for the section's key names; a section without keys gives length 0, which
    // ends the whole load with false.
    const std::uint32_t keys_length = profile_string(section, nullptr, NOT_FOUND, key_list.data(),
                                                     buffer_bytes(key_names_size_), file_name_);
    if (!SplitList(key_list.data(), keys_length, key_names_size_, key_names)) return false;

    for (const std::string& key : key_names) {
      std::vector<char> value(buffer_bytes(value_size_));
      const std::uint32_t value_length =
          profile_string(section, key.c_str(), NOT_FOUND, value.data(), buffer_bytes(value_size_), file_name_);
      // The reader cuts a value to value_size_ - 1 bytes, so a value of that length cannot be told
      // from a cut one: with 8 bytes, 6 is the longest accepted.
      if (static_cast<std::int64_t>(value_length) == std::int64_t{value_size_} - 1) return false;
      if (!keys_of_section->second.try_emplace(key, value.data(), value_length).second)
        throw my_error(REPEATED_NAME, SOURCE_FILE, 96);
    }
  }
  return true;
}

bool CINI::Exists(const std::string& section, const std::string& key) const {
  const auto found = sections_.find(section);
  return found != sections_.end() && found->second.count(key) != 0;
}

bool CINI::Get(const std::string& section, const std::string& key, std::string& value) const {
  if (!Exists(section, key)) return false;
  value = sections_.at(section).at(key);
  return true;
}

}  // namespace patcher
