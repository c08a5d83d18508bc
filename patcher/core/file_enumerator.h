// Breadth-first walks of a folder tree. A walk reports either every folder (the root
// first) or every file whose name matches a pattern, each with its kind flags; symbolic
// links are reported in both modes as links and never followed.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace patcher {

constexpr std::uint8_t KIND_FILE = 0x01;      // not a folder
constexpr std::uint8_t KIND_FOLDER = 0x02;
constexpr std::uint8_t KIND_READONLY = 0x04;  // no write bit in its mode
constexpr std::uint8_t KIND_HIDDEN = 0x08;    // its name starts with a dot
constexpr std::uint8_t KIND_SYSTEM = 0x10;    // never set on this system
constexpr std::uint8_t KIND_LINK = 0x20;      // a symbolic link (always with KIND_FILE)

class CFileEnumerator {
 public:
  // root gets a trailing "/" when it has none; max_depth 0xFFFFFFFF means no limit.
  CFileEnumerator(std::string root, std::string pattern, bool folder_mode, std::uint32_t max_depth);
  virtual ~CFileEnumerator() = default;

  void Enumerate();
  // The kind flags of one path, 0 when it cannot be examined. A link is not followed.
  static std::uint8_t GetKind(const std::string& path);
  // ".*" matches every path, "" the paths without any ".", anything else a path that
  // is longer and ends with it, ignoring ASCII letter case.
  bool MatchPattern(const std::string& path) const;

  const std::string& root() const { return root_; }
  int found_count() const { return found_count_; }
  int skipped_count() const { return skipped_count_; }

 protected:
  // One reported entry: true when accepted.
  virtual bool OnFind(const std::string& path, std::uint8_t kind) = 0;
  virtual void OnEnd() {}
  // A folder that cannot be listed or an entry that cannot be examined; skipped by default.
  virtual void OnUnreadable(const std::string& path) { (void)path; }

 private:
  using Queue = std::deque<std::pair<std::string, std::uint32_t>>;  // folder ending in "/", depth
  void OnEntry(const std::string& name, const std::string& folder, std::uint32_t depth, Queue& queue);
  void Report(const std::string& path, std::uint8_t kind);

  std::string root_;
  std::string pattern_;
  bool folder_mode_;
  int found_count_ = 0;
  int skipped_count_ = 0;
  std::uint32_t max_depth_;
};

// Records every reported entry under its path relative to the root ("./" for the root itself).
class CUpdateFileEnumerator : public CFileEnumerator {
 public:
  CUpdateFileEnumerator(std::string root, std::string pattern, bool folder_mode);

  const std::map<std::string, std::uint8_t>& GetList() const { return entries_; }

 protected:
  // Throws the listing-failure text when a relative path comes twice.
  bool OnFind(const std::string& path, std::uint8_t kind) override;

 private:
  std::map<std::string, std::uint8_t> entries_;
};

// The walker of the patch's own files: what it cannot read stops the update with a
// text naming the path, where the plain walker would pass over it.
class CSourceFileEnumerator : public CUpdateFileEnumerator {
 public:
  using CUpdateFileEnumerator::CUpdateFileEnumerator;

 protected:
  void OnUnreadable(const std::string& path) override;
};

}  // namespace patcher
