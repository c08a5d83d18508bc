// Code page 932 through iconv: whole-string conversions, and the character reader of the
// text calls (a lead byte 0x81-0x9F or 0xE0-0xFC starts a double-byte character).
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "host/text/internal.h"

namespace host {

namespace {

// Converts text between code page 932 and Unicode, as whole strings or character by character.
// convert runs iconv over the input, skips a byte where iconv stops on one, and returns an empty
// string when the conversion cannot be opened. read_cp932 cuts text into one- and two-byte
// characters and has decode_char find each code point, which is remembered so that a repeated
// character needs no new conversion.
std::string convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // The largest growth here is one CP932 byte becoming one UTF-32 unit of 4 bytes.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;
    ++src;  // a byte that does not convert is dropped
    --src_left;
  }
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

bool is_lead_byte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

char32_t decode_char(const char* bytes, std::int32_t count) {
  static std::unordered_map<std::uint32_t, char32_t> decoded;
  // The two key sizes cannot collide: a double-byte key starts at 0x8100, as 0x82 0xA0 gives
  // 0x82A0, while a single byte stays below 0x100.
  const std::uint32_t key = count == 2 ? (std::uint8_t(bytes[0]) << 8 | std::uint8_t(bytes[1])) : std::uint8_t(bytes[0]);
  const auto found = decoded.find(key);
  if (found != decoded.end()) return found->second;
  const std::string utf32 = convert("UTF-32LE", "CP932", std::string_view(bytes, count));
  char32_t code = 0;
  // Anything but exactly one UTF-32 unit leaves the code 0, and that result is cached too.
  if (utf32.size() == 4) std::memcpy(&code, utf32.data(), 4);
  decoded.emplace(key, code);
  return code;
}

}  // namespace

std::string cp932_from_utf8(std::string_view utf8) { return convert("CP932", "UTF-8", utf8); }
std::string utf8_from_cp932(std::string_view cp932) { return convert("UTF-8", "CP932", cp932); }

std::vector<TextChar> read_cp932(const char* text, std::int32_t length) {
  std::vector<TextChar> chars;
  for (std::int32_t i = 0; i < length;) {
    // A lead byte at the very end has no partner and counts as one byte, so the read stays within
    // length.
    const std::int32_t bytes = is_lead_byte(std::uint8_t(text[i])) && i + 1 < length ? 2 : 1;
    chars.push_back(TextChar{decode_char(text + i, bytes), bytes});
    i += bytes;
  }
  return chars;
}

}  // namespace host
