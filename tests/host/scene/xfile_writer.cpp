/*
 * Converts text object files into the binary and compressed forms, so that tests can feed one
 * scene to the reader in several encodings. The binary conversion walks the text token by token
 * and collects neighbouring numbers in a run, which must be flushed before any other token is
 * written so that the order is kept. Compression works on either form: it keeps a 16-byte header
 * and packs the rest in blocks. Input is expected to be well-formed test data, as few errors are
 * detected.
 */
#include "tests/host/scene/xfile_writer.h"

#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace scene_test {
namespace {

void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Numbers waiting to be written as one list. A list holds either whole numbers or floats, so a
// change of kind ends the run.
struct Run {
  bool whole = true;
  std::vector<std::string> numbers;
};

void flush(std::string& out, Run& run, bool doubles) {
  if (run.numbers.empty()) return;
  put16(out, run.whole ? 6 : 7);
  put32(out, static_cast<std::uint32_t>(run.numbers.size()));
  // Whole numbers take 32 bits whatever the float width; only the float list changes between 4 and
  // 8 bytes per entry, matching the width given in the header.
  for (const std::string& n : run.numbers) {
    if (run.whole) {
      put32(out, static_cast<std::uint32_t>(std::stoul(n)));
    } else if (doubles) {
      const double d = std::stod(n);
      out.append(reinterpret_cast<const char*>(&d), 8);
    } else {
      const float f = std::stof(n);
      out.append(reinterpret_cast<const char*>(&f), 4);
    }
  }
  run.numbers.clear();
}

}  // namespace

std::string to_binary(const std::string& text, bool doubles) {
  if (text.compare(0, 16, "xof 0302txt 0032") != 0) throw std::invalid_argument("not a text object file");
  std::string out = "xof 0302bin ";
  out += doubles ? "0064" : "0032";
  Run run;
  bool in_template = false;
  std::size_t i = 16;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
      ++i;
      continue;
    }
    if (c == '#' || text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      // Stops at the line break, which the next pass skips. If there is none, the position becomes
      // npos and the loop ends.
      continue;
    }
    const bool starts_number = std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    if (starts_number && !in_template) {
      std::size_t j = i + 1;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                                 text[j] == '-' || text[j] == '+'))
        ++j;
      const std::string n = text.substr(i, j - i);
      // A minus sign also makes a number a float, so -1 never reaches the unsigned conversion. "1;
      // 3;0,1,2" becomes one list of five whole numbers, while "3; 0.0" is split in two.
      const bool whole = n.find_first_of(".eE-") == std::string::npos;
      if (!run.numbers.empty() && run.whole != whole) flush(out, run, doubles);
      run.whole = whole;
      run.numbers.push_back(n);
      i = j;
      continue;
    }
    flush(out, run, doubles);
    if (c == '{' || c == '}') {
      put16(out, c == '{' ? 10 : 11);
      if (c == '}') in_template = false;
      ++i;
    } else if (c == '[' || c == ']') {
      put16(out, c == '[' ? 14 : 15);
      ++i;
    } else if (c == '<') {
      put16(out, 5);
      out.append(16, '\0');
      i = text.find('>', i) + 1;
    } else if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      put16(out, 2);
      put32(out, static_cast<std::uint32_t>(close - i - 1));
      out += text.substr(i + 1, close - i - 1);
      put32(out, 20);
      i = close + 1;
    } else {
      std::size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_' ||
                                 (j > i && (text[j] == '-' || text[j] == '.'))))
        ++j;
      if (j == i) throw std::invalid_argument(std::string("unexpected character ") + c);
      const std::string word = text.substr(i, j - i);
      i = j;
      if (word == "template") {
        put16(out, 31);
        in_template = true;
      } else if (in_template && (word == "FLOAT" || word == "DWORD" || word == "array")) {
        put16(out, word == "FLOAT" ? 42 : word == "DWORD" ? 41 : 52);
      } else {
        put16(out, 1);
        put32(out, static_cast<std::uint32_t>(word.size()));
        out += word;
      }
    }
  }
  // Writes numbers that end the text, with no later token to trigger the flush.
  flush(out, run, doubles);
  return out;
}

std::string compress(const std::string& file, std::size_t block_size) {
  std::string out = file.substr(0, 16);
  out.replace(8, 4, file.compare(8, 4, "txt ") == 0 ? "tzip" : "bzip");
  // The size counts the unpacked file including its 16-byte header.
  put32(out, static_cast<std::uint32_t>(file.size()));
  z_stream z{};
  // Negative window bits select raw deflate, without the zlib header and checksum.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::size_t previous = 16;
  // block_size must be above zero, or the loop never advances, and small enough for the 16-bit
  // sizes below. With 300 bytes and blocks of 97, the blocks start at 16, 113 and 210 and hold 97,
  // 97 and 90 bytes.
  for (std::size_t at = 16; at < file.size(); at += block_size) {
    const std::size_t n = std::min(block_size, file.size() - at);
    deflateReset(&z);
    // Each block is a finished stream of its own, but may refer back to the plain bytes of the
    // block before it. A reader must supply those same bytes when unpacking. The first block has
    // nothing before it.
    if (at > previous)
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(file.data() + previous), static_cast<uInt>(at - previous));
    // Room for the worst case, so a single call can finish the block.
    std::vector<Bytef> packed(deflateBound(&z, n) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + at));
    z.avail_in = static_cast<uInt>(n);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    const std::size_t size = packed.size() - z.avail_out;
    put16(out, static_cast<std::uint16_t>(n));
    // The packed size includes the two marker bytes written next.
    put16(out, static_cast<std::uint16_t>(size + 2));
    out += "CK";
    out.append(reinterpret_cast<const char*>(packed.data()), size);
    previous = at;
  }
  deflateEnd(&z);
  return out;
}

}  // namespace scene_test
