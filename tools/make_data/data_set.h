// The whole stand-in data set: everything the game's resource lists and loaders name, under
// one folder laid out as the game's current directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace make_data {

// The options of "dat/opt.dat"; the defaults are the ones the set ships with for play.
struct Options {
  int difficulty = 0;
  int screen = 2;  // 640 × 480
  int shadowtype = 1;
  int texturetype = 0;
  int lightmap = 1;
  int sound = 1;
};

std::string options_file(const Options& options);

struct DataSetSummary {
  std::size_t files;
  std::uint64_t bytes;
};

// Writes the set under `folder` (created when missing); the same bytes on every run. Throws
// std::runtime_error when a file cannot be written.
DataSetSummary write_data_set(const std::filesystem::path& folder);

}  // namespace make_data
