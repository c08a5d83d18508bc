// What the tests that play the game through tools/drive share: running a command and reading
// what it prints, the driver's trace lines of one kind, and a game folder on the stand-in data
// set (KQ_DATA_SET) that a run may write into.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace drive_runs {

// Everything `command` prints on its standard output.
inline std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  if (pipe) pclose(pipe);
  return out;
}

// The last fields of the driver's lines of one kind ("ROOM\tms\tid", "SCENE\tms\tname"), in order.
inline std::vector<std::string> traced(const std::string& out, const std::string& kind) {
  std::vector<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(kind + "\t", 0) == 0) names.push_back(line.substr(line.rfind('\t') + 1));
  return names;
}

#ifdef KQ_DATA_SET
// Makes `game` a game folder: the stand-in set's pictures, sounds, music and objects linked,
// its combo files copied, and "dat/opt.dat" holding `options` (lines "key=value") as [option].
inline void make_game_folder(const std::filesystem::path& game, const std::string& options) {
  namespace fs = std::filesystem;
  fs::create_directories(game / "dat");
  for (const char* sub : {"pic", "wave", "midi", "obj"})
    fs::create_directory_symlink(fs::path(KQ_DATA_SET) / sub, game / sub);
  fs::copy(fs::path(KQ_DATA_SET) / "combo", game / "combo", fs::copy_options::recursive);
  std::ofstream(game / "dat" / "opt.dat") << "[option]\n" << options;
}
#endif

}  // namespace drive_runs
