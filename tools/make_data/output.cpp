/*
 * Writes files beneath a root folder, tallying those that succeed, and hashes coordinates into
 * repeatable noise.
 */
#include "tools/make_data/output.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace make_data {

void Output::write(const std::string& relative_path, const std::string& bytes) {
  const std::filesystem::path path = root_ / relative_path;
  std::error_code error;
  // An error here is left to the check below, since a file in a missing folder cannot open.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check also catches late write errors before the counters
  // change.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  ++files_;
  bytes_ += bytes.size();
}

void Output::make_folder(const std::string& relative_path) {
  std::error_code error;
  std::filesystem::create_directories(root_ / relative_path, error);
  if (error) throw std::runtime_error("cannot create " + (root_ / relative_path).string() + ": " + error.message());
}

double noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  // The low 24 bits over 2^24 stay below 1: at most 16777215 / 16777216.
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

}  // namespace make_data
