/*
 * Walks a folder tree with a queue instead of recursion and passes what it finds to virtual hooks.
 * Enumerate lists the folder at the front of the queue, OnEntry sorts each entry by its kind flags
 * and queues subfolders at the back, and Report counts an entry as found or skipped by what OnFind
 * answers. The derived walkers store the entries by relative path and turn unreadable paths into
 * thrown texts.
 */
#include "core/file_enumerator.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/file_system.h"

namespace patcher {
namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The tail must not be longer than the text, since the comparison runs over the tail's length
// alone; MatchPattern checks the sizes first.
bool ends_with_ignoring_case(const std::string& text, const std::string& tail) {
  return std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) { return fold(a) == fold(b); });
}

// The last component of a path, a trailing "/" disregarded.
std::string last_component(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CFileEnumerator::CFileEnumerator(std::string root, std::string pattern, bool folder_mode, std::uint32_t max_depth)
    : root_(std::move(root)), pattern_(std::move(pattern)), folder_mode_(folder_mode), max_depth_(max_depth) {
  if (root_.empty() || root_.back() != '/') root_ += '/';
}

std::uint8_t CFileEnumerator::GetKind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return 0;
  std::uint8_t kind = S_ISDIR(st.st_mode) ? KIND_FOLDER : KIND_FILE;
  // A link is not a folder to lstat, so it already has KIND_FILE and ends up as 0x21.
  if (S_ISLNK(st.st_mode)) kind |= KIND_LINK;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) kind |= KIND_READONLY;
  const std::string name = last_component(path);
  if (name.size() > 1 && name.front() == '.' && name != "..") kind |= KIND_HIDDEN;
  return kind;
}

bool CFileEnumerator::MatchPattern(const std::string& path) const {
  if (pattern_ == ".*") return true;
  if (pattern_.empty()) return path.find('.') == std::string::npos;
  return pattern_.size() < path.size() && ends_with_ignoring_case(path, pattern_);
}

void CFileEnumerator::Enumerate() {
  Queue queue{{root_, 0}};
  if (folder_mode_) {
    // The closing "/" in root_ makes lstat look through a link, so a root that is a link to a
    // folder is still reported as a folder.
    const std::uint8_t kind = GetKind(root_);
    if (kind & KIND_FOLDER) Report(root_, kind);
  }
  while (!queue.empty()) {
    // A copy, because the name is still needed for OnUnreadable after pop_front has destroyed the
    // queue's own.
    const std::string folder = queue.front().first;
    const std::uint32_t depth = queue.front().second;
    const bool listed = list_folder(folder, [&](const std::string& name) { OnEntry(name, folder, depth, queue); });
    queue.pop_front();
    if (!listed) OnUnreadable(folder);
  }
  OnEnd();
}

void CFileEnumerator::OnEntry(const std::string& name, const std::string& folder, std::uint32_t depth, Queue& queue) {
  if (name == "." || name == "..") return;
  const std::string path = folder + name;
  const std::uint8_t kind = GetKind(path);
  // Links are tested before files because they carry both flags; the other order would put them
  // through the pattern.
  if (kind == 0) {
    OnUnreadable(path);
  } else if (kind & KIND_LINK) {
    Report(path, kind);  // in either mode, so that no walk passes over a link unseen
  } else if (kind & KIND_FILE) {
    if (!folder_mode_ && MatchPattern(path)) Report(path, kind);
  } else {
    if (folder_mode_)
      Report(path, kind);
    else
      ++skipped_count_;
    // The root has depth 0, so max_depth 0 lists the root alone and 1 adds its direct subfolders.
    if (depth < max_depth_) queue.emplace_back(path + '/', depth + 1);
  }
}

void CFileEnumerator::Report(const std::string& path, std::uint8_t kind) {
  if (OnFind(path, kind))
    ++found_count_;
  else
    ++skipped_count_;
}

CUpdateFileEnumerator::CUpdateFileEnumerator(std::string root, std::string pattern, bool folder_mode)
    : CFileEnumerator(std::move(root), std::move(pattern), folder_mode, 0xFFFFFFFF) {}

bool CUpdateFileEnumerator::OnFind(const std::string& path, std::uint8_t kind) {
  // With root "/p/", the path "/p/a/b" is stored as "a/b".
  const std::string relative = path == root() ? std::string("./") : path.substr(root().size());
  if (!entries_.emplace(relative, kind).second) throw "アップデートファイルの列挙に失敗しました。";
  return true;
}

void CSourceFileEnumerator::OnUnreadable(const std::string& path) {
  std::string shown = path;
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  // This throws a std::string, while OnFind throws a plain character pointer, so a caller needs a
  // handler for each type.
  throw "コピー元の\r\n" + shown + "\r\nを読み取れませんでした。\r\n" +
      "パッチのファイルがそろっていることを確かめてもう一度パッチを実行してください。";
}

}  // namespace patcher
