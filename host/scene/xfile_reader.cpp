// The object-file reader: header, inflation of the compressed forms, the text and binary
// token streams, and the parse of data objects shared by both.
#include <zlib.h>

#include <charconv>
#include <cstring>

#include "host/scene/xfile.h"

namespace host::xfile {
namespace {

// Turns the bytes of an object file into a tree of data objects. The entry point checks the
// 16-byte header, inflates a compressed body into one buffer and picks a text or binary lexer. A
// recursive parser then pulls tokens from the lexer it was given and builds the objects. Both
// lexers reduce their input to the same token kinds and swallow separators, so the parser needs no
// knowledge of the format. Failure travels back as false with a message in error, and the caller
// of parse is then left with an empty document.
constexpr std::size_t HEADER_SIZE = 16;
constexpr std::size_t MAX_INFLATED = 64u << 20;  // far above any object file of the game
// Each nested object costs one recursive call in the parser, so this bounds the stack a file can
// use.
constexpr int MAX_DEPTH = 64;

std::uint16_t read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The compressed forms: after the header, the inflated size of the file (header included) as a
// 32-bit count, then blocks of {16-bit inflated size, 16-bit packed size, "CK", deflate data},
// each block inflated with the previous block's output as its dictionary.
bool inflate_blocks(const std::uint8_t* p, const std::uint8_t* end, std::vector<std::uint8_t>& out,
                    std::string& error) {
  // The comma form used throughout stores the message first and then returns false.
  if (end - p < 4) return error = "compressed file: missing size", false;
  const std::uint32_t declared = read32(p);
  p += 4;
  z_stream z{};
  // Negative window bits select raw deflate, as the blocks carry no zlib header or checksum. One
  // stream serves all blocks and is released after the loop, so errors inside the loop break out
  // instead of returning.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return error = "compressed file: zlib failed to start", false;
  std::size_t previous_start = 0;
  bool ok = true;
  while (ok && p < end) {
    if (end - p < 4) {
      error = "compressed file: truncated block header";
      ok = false;
      break;
    }
    const std::size_t inflated = read16(p), packed = read16(p + 2);
    p += 4;
    // The packed size counts the two letters "CK", hence the minimum of 2. The length tests come
    // first so that p[0] and p[1] are read only when they lie inside the input.
    if (packed < 2 || static_cast<std::size_t>(end - p) < packed || p[0] != 'C' || p[1] != 'K') {
      error = "compressed file: bad block";
      ok = false;
      break;
    }
    // Tested before the buffer grows, so the limit also caps the memory allocated. A single block
    // adds at most 65535 bytes.
    if (out.size() + inflated > MAX_INFLATED) {
      error = "compressed file: too large";
      ok = false;
      break;
    }
    const std::size_t start = out.size();
    out.resize(start + inflated);
    inflateReset(&z);
    // The reset above forgets the previous window, so the dictionary has to be set again after it.
    // The first block has start and previous_start both 0 and gets none. With blocks of 32768 and
    // 100 bytes, the second starts at 32768 and uses bytes 0 to 32767 as its dictionary.
    if (start > previous_start &&
        inflateSetDictionary(&z, out.data() + previous_start, static_cast<uInt>(start - previous_start)) != Z_OK) {
      error = "compressed file: bad dictionary";
      ok = false;
      break;
    }
    z.next_in = const_cast<Bytef*>(p + 2);
    z.avail_in = static_cast<uInt>(packed - 2);
    // Taken after the resize, which may have moved the buffer.
    z.next_out = out.data() + start;
    z.avail_out = static_cast<uInt>(inflated);
    const int r = inflate(&z, Z_FINISH);
    // The block must fit exactly: too little data leaves avail_out above zero, and too much never
    // reaches the end of the stream.
    if (r != Z_STREAM_END || z.avail_out != 0) {
      error = "compressed file: block does not inflate to its size";
      ok = false;
      break;
    }
    previous_start = start;
    p += packed;
  }
  inflateEnd(&z);
  // The declared size is accepted with or without the header: for 1000 inflated bytes, both 1016
  // and 1000 pass.
  if (ok && declared != out.size() + HEADER_SIZE && declared != out.size()) {
    error = "compressed file: inflated size differs from the size it declares";
    ok = false;
  }
  return ok;
}

enum class Kind { name, string, number, open, close, guid, template_keyword, end };

// The text is set for names, strings and the text form's keywords, and number for numbers. Other
// kinds leave old values in place, so look at kind before reading either.
struct Token {
  Kind kind = Kind::end;
  std::string text;
  double number = 0;
};

// What the parser needs from either format. At the end of input next succeeds with Kind::end;
// false means malformed input. skip_template relies on the template keyword having just been read,
// since it counts braces from the current position.
class Lexer {
 public:
  virtual ~Lexer() = default;
  virtual bool next(Token& t, std::string& error) = 0;
  virtual bool skip_template(std::string& error) = 0;  // after the keyword: up to its closing brace
};

class TextLexer : public Lexer {
 public:
  TextLexer(const std::uint8_t* p, const std::uint8_t* end) : p_(p), end_(end) {}

  bool next(Token& t, std::string& error) override {
    for (;;) {
      while (p_ < end_ && (is_space(*p_) || *p_ == ',' || *p_ == ';')) ++p_;
      if (p_ == end_) {
        t.kind = Kind::end;
        return true;
      }
      if (*p_ == '#' || (*p_ == '/' && end_ - p_ > 1 && p_[1] == '/')) {
        while (p_ < end_ && *p_ != '\n') ++p_;
        continue;
      }
      break;
    }
    const std::uint8_t c = *p_;
    if (c == '{' || c == '}') {
      t.kind = c == '{' ? Kind::open : Kind::close;
      ++p_;
      return true;
    }
    if (c == '<') {
      const std::uint8_t* close = static_cast<const std::uint8_t*>(std::memchr(p_, '>', static_cast<std::size_t>(end_ - p_)));
      if (close == nullptr) return error = "unterminated <guid>", false;
      t.kind = Kind::guid;
      p_ = close + 1;
      return true;
    }
    if (c == '"') {
      const std::uint8_t* close = static_cast<const std::uint8_t*>(std::memchr(p_ + 1, '"', static_cast<std::size_t>(end_ - p_ - 1)));
      if (close == nullptr) return error = "unterminated string", false;
      t.kind = Kind::string;
      t.text.assign(p_ + 1, close);
      p_ = close + 1;
      return true;
    }
    // Tested before numbers. A digit, '-' or '.' can continue a name but not start one, so "a-1"
    // is a single name while "-1" goes on to the number branch.
    if (is_name_start(c)) {
      const std::uint8_t* start = p_;
      while (p_ < end_ && is_name_char(*p_)) ++p_;
      t.text.assign(start, p_);
      t.kind = t.text == "template" ? Kind::template_keyword : Kind::name;
      return true;
    }
    if (is_digit(c) || c == '-' || c == '+' || c == '.') return number(t, error);
    return error = "unexpected character in text file", false;
  }

  bool skip_template(std::string& error) override {
    int depth = 0;
    for (; p_ < end_; ++p_) {
      if (*p_ == '{') ++depth;
      // The depth drops only on a closing brace, and the declaration ends when it returns to zero:
      // in "{ a { b } }" it runs 1, 2, 1, 0.
      if (*p_ == '}' && --depth == 0) {
        ++p_;
        return true;
      }
    }
    return error = "unterminated template declaration", false;
  }

 private:
  static bool is_space(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
  static bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }
  static bool is_name_start(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
  static bool is_name_char(std::uint8_t c) { return is_name_start(c) || is_digit(c) || c == '-' || c == '.'; }

  // Whole numbers and decimals alike, with or without digits on either side of the point.
  bool number(Token& t, std::string& error) {
    const std::uint8_t* start = p_;
    if (*p_ == '+' || *p_ == '-') ++p_;
    int digits = 0;
    while (p_ < end_ && is_digit(*p_)) ++p_, ++digits;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      while (p_ < end_ && is_digit(*p_)) ++p_, ++digits;
    }
    if (digits == 0) return error = "malformed number", false;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      const std::uint8_t* e = p_ + 1;
      if (e < end_ && (*e == '+' || *e == '-')) ++e;
      // The exponent is consumed only if a digit follows. In "2e" the number is 2, and "e" is left
      // to be read as a name.
      if (e < end_ && is_digit(*e)) {
        while (e < end_ && is_digit(*e)) ++e;
        p_ = e;
      }
    }
    // from_chars does not accept a leading plus, so it is stepped over here; a minus stays.
    const char* first = reinterpret_cast<const char*>(start + (*start == '+' ? 1 : 0));
    const char* last = reinterpret_cast<const char*>(p_);
    // from_chars wants a digit before the point; "-.5" and ".5" are read by hand.
    std::string buffer;
    if (*first == '.' || (*first == '-' && first + 1 < last && first[1] == '.')) {
      buffer.assign(first, last);
      // The zero goes after the sign if there is one: "-.5" becomes "-0.5" and ".5" becomes "0.5".
      buffer.insert(buffer[0] == '-' ? 1 : 0, "0");
      first = buffer.data();
      last = buffer.data() + buffer.size();
    }
    const auto r = std::from_chars(first, last, t.number);
    // A value out of double's range, such as 1e999, also ends here, as does text that from_chars
    // does not use up entirely.
    if (r.ec != std::errc() || r.ptr != last) return error = "malformed number", false;
    t.kind = Kind::number;
    return true;
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

enum : std::uint16_t {
  TOKEN_NAME = 1,
  TOKEN_STRING = 2,
  TOKEN_INTEGER = 3,
  TOKEN_GUID = 5,
  TOKEN_INTEGER_LIST = 6,
  TOKEN_FLOAT_LIST = 7,
  TOKEN_OBRACE = 10,
  TOKEN_CBRACE = 11,
  TOKEN_COMMA = 19,
  TOKEN_SEMICOLON = 20,
  TOKEN_TEMPLATE = 31,
};

// Reads tokens made of a 16-bit code and an optional payload. A number list is one token in the
// file but many for the parser, so list_left_ and list_floats_ carry its state from one call of
// next to the following one.
class BinaryLexer : public Lexer {
 public:
  BinaryLexer(const std::uint8_t* p, const std::uint8_t* end, std::size_t float_size)
      : p_(p), end_(end), float_size_(float_size) {}

  bool next(Token& t, std::string& error) override {
    for (;;) {
      // Pending list numbers come before anything else, because the bytes at p_ are then values
      // and not a token code. No length test is needed, as raw has checked the whole list. An
      // empty list falls through to the next token.
      if (list_left_ > 0) {
        --list_left_;
        t.kind = Kind::number;
        t.number = list_floats_ ? read_float() : read32(take(4));
        return true;
      }
      if (p_ == end_) {
        t.kind = Kind::end;
        return true;
      }
      std::uint16_t token;
      if (!raw(token, t, error)) return false;
      switch (token) {
        case TOKEN_COMMA:
        case TOKEN_SEMICOLON:
        case TOKEN_INTEGER_LIST:
        case TOKEN_FLOAT_LIST:
          continue;  // a list's numbers come on the following calls
        case TOKEN_NAME: t.kind = Kind::name; return true;
        case TOKEN_STRING: t.kind = Kind::string; return true;
        case TOKEN_INTEGER: t.kind = Kind::number; return true;
        case TOKEN_GUID: t.kind = Kind::guid; return true;
        case TOKEN_OBRACE: t.kind = Kind::open; return true;
        case TOKEN_CBRACE: t.kind = Kind::close; return true;
        case TOKEN_TEMPLATE: t.kind = Kind::template_keyword; return true;
        default: return error = "binary file: token " + std::to_string(token) + " outside a template", false;
      }
    }
  }

  bool skip_template(std::string& error) override {
    int depth = 0;
    Token scratch;
    while (p_ < end_) {
      std::uint16_t token;
      if (!raw(token, scratch, error)) return false;
      // raw stops at the start of a list's values, so they are jumped over here; otherwise they
      // would be read as token codes. For other tokens list_left_ is 0 and nothing moves. Clearing
      // it afterwards keeps next from handing out the template's numbers.
      p_ += list_left_ * (list_floats_ ? float_size_ : 4);  // checked against the file by raw
      list_left_ = 0;
      if (token == TOKEN_OBRACE) ++depth;
      if (token == TOKEN_CBRACE && --depth == 0) return true;
    }
    return error = "unterminated template declaration", false;
  }

 private:
  bool have(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= n; }
  const std::uint8_t* take(std::size_t n) {
    const std::uint8_t* at = p_;
    p_ += n;
    return at;
  }
  double read_float() {
    if (float_size_ == 8) {
      double d;
      std::memcpy(&d, take(8), 8);
      return d;
    }
    float f;
    // Copied bytewise because values in the file need not be aligned.
    std::memcpy(&f, take(4), 4);
    return f;
  }

  // Reads one token and its payload; a list only sets up its count, its numbers follow.
  bool raw(std::uint16_t& token, Token& t, std::string& error) {
    if (!have(2)) return error = "binary file: truncated token", false;
    token = read16(take(2));
    switch (token) {
      case TOKEN_NAME:
      case TOKEN_STRING: {
        if (!have(4)) return error = "binary file: truncated name", false;
        const std::uint32_t n = read32(take(4));
        // A string has four more bytes after its text, which are consumed without being examined;
        // a name has none.
        const std::size_t tail = token == TOKEN_STRING ? 4 : 0;
        // The tail is compared first so that the subtraction cannot wrap. With 10 bytes left, a
        // string of 6 fits and one of 7 is refused.
        if (static_cast<std::size_t>(end_ - p_) < tail || static_cast<std::size_t>(end_ - p_) - tail < n)
          return error = "binary file: name longer than the file", false;
        t.text.assign(p_, p_ + n);
        p_ += n + tail;
        return true;
      }
      case TOKEN_INTEGER:
        if (!have(4)) return error = "binary file: truncated integer", false;
        t.number = read32(take(4));
        return true;
      case TOKEN_GUID:
        if (!have(16)) return error = "binary file: truncated guid", false;
        take(16);
        return true;
      case TOKEN_INTEGER_LIST:
      case TOKEN_FLOAT_LIST: {
        if (!have(4)) return error = "binary file: truncated list", false;
        const std::uint32_t n = read32(take(4));
        const std::size_t each = token == TOKEN_FLOAT_LIST ? float_size_ : 4;
        // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
        // With 10 bytes left and 4-byte values, 10 / 4 = 2, so a count of 3 is refused.
        if (static_cast<std::size_t>(end_ - p_) / each < n) return error = "binary file: list longer than the file", false;
        list_left_ = n;
        list_floats_ = token == TOKEN_FLOAT_LIST;
        return true;
      }
      default: return true;  // punctuation and the type words of template declarations
    }
  }
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::size_t float_size_;
  std::size_t list_left_ = 0;
  bool list_floats_ = false;
};

// Recursive descent with a single token of lookahead, never pushed back. The lexer is held by
// reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(Lexer& lexer) : lexer_(lexer) {}

  bool document(Document& out, std::string& error) {
    Token t;
    for (;;) {
      if (!lexer_.next(t, error)) return false;
      if (t.kind == Kind::end) return true;
      if (t.kind == Kind::template_keyword) {
        if (!lexer_.skip_template(error)) return false;
        continue;
      }
      if (t.kind != Kind::name) return error = "expected an object at the top level", false;
      auto object = std::make_unique<DataObject>();
      // Top-level objects start at depth 1, so 64 levels are accepted and the 65th is refused.
      if (!object_after_type(t.text, *object, 1, error)) return false;
      out.objects.push_back(std::move(object));
    }
  }

 private:
  // `type [name] [<guid>] { members }`, the type already read.
  bool object_after_type(const std::string& type, DataObject& o, int depth, std::string& error) {
    if (depth > MAX_DEPTH) return error = "objects nested too deeply", false;
    o.type = type;
    Token t;
    if (!lexer_.next(t, error)) return false;
    if (t.kind == Kind::name) {
      o.name = t.text;
      if (!lexer_.next(t, error)) return false;
    }
    // The guid is read past and not stored.
    if (t.kind == Kind::guid && !lexer_.next(t, error)) return false;
    if (t.kind != Kind::open) return error = "expected { after " + type, false;
    for (;;) {
      if (!lexer_.next(t, error)) return false;
      switch (t.kind) {
        // Numbers and strings go to separate lists, so order is kept within each list but not
        // between them or relative to the children.
        case Kind::number: o.numbers.push_back(t.number); break;
        case Kind::string: o.strings.push_back(std::move(t.text)); break;
        case Kind::close: return true;
        case Kind::end: return error = "file ends inside " + type, false;
        case Kind::template_keyword:
          if (!lexer_.skip_template(error)) return false;
          break;
        // A brace with no type before it can only open a reference. It is stored by name, and
        // nothing here checks that the named object exists.
        case Kind::open: {
          Child c;
          if (!reference(c.reference, error)) return false;
          o.children.push_back(std::move(c));
          break;
        }
        case Kind::name: {
          Child c;
          c.object = std::make_unique<DataObject>();
          // The type is passed as a reference to this call's token text. The nested call reads
          // into its own Token, so the text stays intact for its error messages.
          if (!object_after_type(t.text, *c.object, depth + 1, error)) return false;
          o.children.push_back(std::move(c));
          break;
        }
        case Kind::guid: return error = "unexpected guid inside " + type, false;
      }
    }
  }

  // `{ name [<guid>] }`, the brace already read.
  bool reference(std::string& name, std::string& error) {
    Token t;
    if (!lexer_.next(t, error)) return false;
    if (t.kind != Kind::name) return error = "a reference must name its object", false;
    name = t.text;
    if (!lexer_.next(t, error)) return false;
    if (t.kind == Kind::guid && !lexer_.next(t, error)) return false;
    if (t.kind != Kind::close) return error = "expected } after the reference to " + name, false;
    return true;
  }

  Lexer& lexer_;
};

}  // namespace

// The size is tested before any header field is read. The fields are four bytes each: signature,
// version, format and float size. The message in error is written only on failure, so go by the
// return value.
bool parse(const std::uint8_t* data, std::size_t size, Document& out, std::string& error) {
  out.objects.clear();
  if (size < HEADER_SIZE || std::memcmp(data, "xof ", 4) != 0) return error = "not an object file", false;
  if (std::memcmp(data + 4, "0302", 4) != 0 && std::memcmp(data + 4, "0303", 4) != 0)
    return error = "unsupported object-file version", false;
  const std::string format(reinterpret_cast<const char*>(data + 8), 4);
  std::size_t float_size;
  if (std::memcmp(data + 12, "0032", 4) == 0)
    float_size = 4;
  else if (std::memcmp(data + 12, "0064", 4) == 0)
    float_size = 8;
  else
    return error = "unsupported float size", false;

  const std::uint8_t* body = data + HEADER_SIZE;
  const std::uint8_t* end = data + size;
  // Declared out here because the lexer keeps pointers into this buffer while it runs.
  std::vector<std::uint8_t> inflated;
  if (format == "tzip" || format == "bzip") {
    if (!inflate_blocks(body, end, inflated, error)) return false;
    body = inflated.data();
    end = inflated.data() + inflated.size();
  } else if (format != "txt " && format != "bin ") {
    return error = "unknown object-file format", false;
  }
  bool ok;
  // Only the first letter matters by now: "txt " and "tzip" are text, "bin " and "bzip" binary.
  // The float size affects the binary form alone.
  if (format[0] == 't') {
    TextLexer lexer(body, end);
    ok = Parser(lexer).document(out, error);
  } else {
    BinaryLexer lexer(body, end, float_size);
    ok = Parser(lexer).document(out, error);
  }
  // Objects completed before the fault are already in the document, so they are dropped here to
  // avoid a partial result.
  if (!ok) out.objects.clear();
  return ok;
}

}  // namespace host::xfile
