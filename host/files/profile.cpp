// The profile-integer look-up of initialisation files ("[section]" lines, "key=value" lines).
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "host/files/files.h"

namespace host {
namespace {

// Returns a view into the caller's text, so that text must outlive it. It also drops the carriage
// return that getline leaves on CRLF lines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The value of the first `key` in the first `[section]` that holds it.
std::optional<std::string> find_value(std::ifstream& in, std::string_view section, std::string_view key) {
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    std::string_view text = trim(line);
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      const auto close = text.find(']');
      // A header without its closing bracket matches nothing and ends the section before it.
      // Blanks inside the brackets are ignored, and a section that appears again later is searched
      // too.
      in_section = close != std::string_view::npos && same_ignoring_case(trim(text.substr(1, close - 1)), section);
      continue;
    }
    // Splits at the first equals sign, so "a=b=c" has the key "a" and the value "b=c". The value
    // is returned as a copy because text only views the local line.
    const auto eq = text.find('=');
    if (in_section && eq != std::string_view::npos && same_ignoring_case(trim(text.substr(0, eq)), key))
      return std::string(trim(text.substr(eq + 1)));
  }
  return std::nullopt;
}

// A signed decimal at the start of `text`; what follows the digits is ignored.
std::optional<int> parse_int(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  std::int64_t value = 0;
  // Capping at 2147483648 on each step keeps a long run of digits from overflowing. The cap is one
  // above INT_MAX so that "-2147483648" still comes out exact; without the minus, the clamp below
  // brings it to 2147483647.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{INT_MAX} + 1);
  if (negative) value = -value;
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

int get_private_profile_int(const char* section, const char* key, int default_value, const char* path) {
  std::ifstream in(path);
  if (!in || !section || !key) return default_value;
  const auto value = find_value(in, section, key);
  if (!value) return default_value;
  // A key whose value does not start with a number gives the default; the search does not go on to
  // a later duplicate.
  return parse_int(*value).value_or(default_value);
}

}  // namespace host
