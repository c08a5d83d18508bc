// Where the data set goes: files by their path relative to the set's folder, with the count
// and size of what was written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace make_data {

class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

  // Writes the file whole, creating its folders; throws std::runtime_error on failure.
  void write(const std::string& relative_path, const std::string& bytes);
  void make_folder(const std::string& relative_path);

  std::size_t files() const { return files_; }
  std::uint64_t bytes() const { return bytes_; }

 private:
  std::filesystem::path root_;
  std::size_t files_ = 0;
  std::uint64_t bytes_ = 0;
};

// Small deterministic noise in [0, 1) for textures and sounds.
double noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

}  // namespace make_data
