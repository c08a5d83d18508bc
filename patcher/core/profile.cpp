/*
 * Reads an initialisation file and answers queries in the buffer style of the Windows profile
 * functions. Each query loads the file afresh through read_profile, which decodes the bytes to
 * UTF-8 and parses them into sections in file order; the result is then copied out as one string
 * or as a list of names. Nothing is cached, so two queries can see different contents if the file
 * changes between them. A file that cannot be read or decoded looks the same as an empty one.
 */
#include "core/profile.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/file_system.h"

namespace patcher {
namespace {

// Checks each character by its lead byte, its continuation bytes and the resulting code. E3 81 82
// gives 3, then 0xC1, then 0x3042, which is accepted.
bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    std::uint32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms spell a small code with too many bytes, as E0 80 80 does for 0. Two-byte ones
    // need no test here, because the leads C0 and C1 were refused above.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

std::optional<std::string> cp932_to_utf8(std::string_view bytes) {
  const iconv_t converter = ::iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 3 + 4, '\0');  // a CP932 character never needs more than 3 UTF-8 bytes per byte
  // iconv takes a non-const pointer but does not write to the input.
  char* in_pointer = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out_pointer = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = ::iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left);
  ::iconv_close(converter);
  // Bytes that are invalid in CP932 or stop in the middle of a character make the whole text fail,
  // not just one line.
  if (result == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

// "\r" counts as a blank because lines are split at "\n" alone, which leaves it at the end of CRLF
// lines.
constexpr std::string_view BLANKS = " \t\r";

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(BLANKS);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(BLANKS);
  return text.substr(first, last - first + 1);
}

std::string_view unquote(std::string_view value) {
  // One matching pair is removed, and a lone quote stays since it is shorter than 2. Callers trim
  // first, so blanks inside the quotes survive.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return fold(x) == fold(y);
         });
}

std::vector<ProfileSection> read_profile(const std::string& file_name) {
  std::string bytes;
  if (!read_whole_file(file_name, bytes)) return {};
  const std::optional<std::string> text = decode_profile_text(bytes);
  return text ? parse_profile(*text) : std::vector<ProfileSection>{};
}

// The first match in file order wins. The pointer leads into the caller's vector, which must stay
// alive and unchanged while it is used.
const ProfileSection* find_section(const std::vector<ProfileSection>& sections, std::string_view name) {
  for (const ProfileSection& section : sections)
    if (equal_ignoring_case(section.name, name)) return &section;
  return nullptr;
}

// Writes names as a double-NUL list; a list that does not fit is cut at size - 2 bytes.
template <typename Names, typename NameOf>
std::uint32_t copy_list(const Names& names, NameOf name_of, char* buffer, std::uint32_t size) {
  if (size == 0) return 0;
  std::string list;
  for (const auto& item : names) {
    list += name_of(item);
    list += '\0';
  }
  // Strictly smaller, to leave room for the closing NUL. The names "a" and "bc" make 5 bytes and
  // need a buffer of 6; with 5, the branch below keeps "a", a NUL and "b", adds two NULs and
  // returns 3.
  if (list.size() < size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<std::uint32_t>(list.size());
  }
  // One byte has no room for two NULs, and size - 2 would wrap around to a huge length.
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

// Writes one NUL-terminated string, cut to size - 1 bytes when it does not fit.
std::uint32_t copy_string(std::string_view text, char* buffer, std::uint32_t size) {
  if (size == 0) return 0;
  // A result of size - 1 means the text filled the buffer exactly or was cut; CINI::Load treats
  // both as a cut.
  const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<std::uint32_t>(length);
}

}  // namespace

std::optional<std::string> decode_profile_text(std::string_view bytes) {
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (bytes.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) bytes.remove_prefix(BYTE_ORDER_MARK.size());
  // UTF-8 is tried first because its check is strict, while many UTF-8 texts would also pass as
  // CP932 and come out garbled. Plain ASCII takes this way too.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  return cp932_to_utf8(bytes);
}

std::vector<ProfileSection> parse_profile(std::string_view text) {
  std::vector<ProfileSection> sections;
  while (!text.empty()) {
    // The last line may lack its "\n"; find then gives npos, and min turns that into the rest of
    // the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // For "[a]b" the bracket is at 2, so one character is taken, "a". Without a "]" the count is
      // huge and substr stops at the end of the line, so "[abc" names "abc".
      const std::string_view inside = line.substr(1, line.find(']') - 1);
      // A repeated section becomes a second element and is not merged, which is how CINI::Load can
      // notice it in the name list.
      sections.push_back({std::string(trim(inside)), {}});
      continue;
    }
    if (sections.empty()) continue;  // lines before the first section belong to none
    const std::size_t equals = line.find('=');
    // The first "=" divides the line, so "a = b = c" gives key "a" and value "b = c". A line
    // without one becomes a key with an empty value.
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : trim(line.substr(equals + 1));
    sections.back().entries.emplace_back(std::string(key), std::string(unquote(value)));
  }
  return sections;
}

std::uint32_t profile_section_names(char* buffer, std::uint32_t size, const std::string& file_name) {
  return copy_list(read_profile(file_name), [](const ProfileSection& section) -> const std::string& {
    return section.name;
  }, buffer, size);
}

std::uint32_t profile_string(const std::string& section, const char* key, const std::string& default_value,
                             char* buffer, std::uint32_t size, const std::string& file_name) {
  const std::vector<ProfileSection> sections = read_profile(file_name);
  const ProfileSection* found = find_section(sections, section);
  // The default is not used for a list of names: an unknown section gives an empty list and length
  // 0, just like a section without keys.
  if (key == nullptr) {
    const std::vector<std::pair<std::string, std::string>> none;
    return copy_list(found != nullptr ? found->entries : none,
                     [](const auto& entry) -> const std::string& { return entry.first; }, buffer, size);
  }
  // The first key that matches wins, and its value is returned even when empty; the default stands
  // in only for a missing section or key.
  if (found != nullptr)
    for (const auto& [name, value] : found->entries)
      if (equal_ignoring_case(name, key)) return copy_string(value, buffer, size);
  return copy_string(default_value, buffer, size);
}

}  // namespace patcher
