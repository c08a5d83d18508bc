// Reading of initialisation ("profile") files the way the desktop's profile functions
// answer: sections and keys in file order (repeats included), look-ups ignoring ASCII
// letter case, blanks around names and values trimmed, one pair of enclosing quotes
// dropped from a value, ";" lines as comments. Lists come back as double-NUL lists in a
// caller's buffer with the same length conventions for a buffer that is too small.
// Files are UTF-8 (a byte-order mark skipped) or, when not valid UTF-8, code page 932.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace patcher {

struct ProfileSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;  // key, value
};

// The file's text as UTF-8: nothing when it is neither UTF-8 nor code page 932.
std::optional<std::string> decode_profile_text(std::string_view bytes);

// Every section of a decoded text, in file order.
std::vector<ProfileSection> parse_profile(std::string_view text);

// Section names of file_name as a double-NUL list. Returns the length without the final
// NUL, size - 2 when the list had to be cut short, 0 when the file has no section.
std::uint32_t profile_section_names(char* buffer, std::uint32_t size, const std::string& file_name);

// With a key: its value (default_value when the section or key is missing), returning
// its length, size - 1 when it had to be cut short. Without a key (nullptr): the key
// names of the section as a double-NUL list, with the conventions of the section names.
std::uint32_t profile_string(const std::string& section, const char* key, const std::string& default_value,
                             char* buffer, std::uint32_t size, const std::string& file_name);

}  // namespace patcher
