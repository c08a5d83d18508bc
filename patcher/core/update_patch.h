// One update: reads the patch description "update.ini" from the current folder, asks
// the user to confirm and to choose the installed game's folder, checks everything
// before changing anything, creates the missing folders parent first and copies every
// file of the "data" folder beside the program over the same relative path.
// Each failing step throws: a text for the warning box, or a my_error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace patcher {

class CUpdatePatch {
 public:
  // Reads the description; throws its text when it or one of its keys cannot be read.
  CUpdatePatch();

  // False when the user declines the update; every failure throws.
  bool Run();

  bool Confirm();
  void ChooseDestination();
  void SetSourceFolder();
  // Walks both trees (folders, or files), refuses read-only targets and symbolic links
  // on the way, and notes the folders to create and the number of files to copy.
  void CheckReadOnly(bool folders);
  void CreateFolders();
  void CopyFiles();
  void ShowCompleted();

  // True only when the user answers Yes.
  static bool AskYesNo(const std::string& caption, const std::string& text);

 private:
  void RefuseLinks(const std::string& relative, std::uint8_t kind) const;

  std::string name_;
  std::string basename_;
  std::string newversion_;
  std::string oldversion_;
  std::string destination_;  // the chosen folder, ending with "/"
  std::string source_;       // the program's folder + "data"
  std::int32_t file_count_ = 0;
  std::map<std::string, std::uint8_t> destination_entries_;
  std::map<std::string, std::uint8_t> source_entries_;
  std::vector<std::string> folders_to_create_;
};

}  // namespace patcher
