/*
 * Carries one update from its description to the finished copy. The constructor fills the names
 * and versions shown in the dialogs, and Run then calls steps that hand their results on through
 * the fields: the two folders first, then one walk of both trees for folders and one for files,
 * and only then the writing. The walks leave the missing folders, the file count and the source
 * map for the later steps. A step stops the update by throwing, a plain literal as const char* and
 * a composed text as std::string, so a caller has to catch both.
 */
#include "core/update_patch.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

#include "core/cini.h"
#include "core/dir_dialog.h"
#include "core/file_enumerator.h"
#include "core/file_system.h"
#include "core/ui.h"

namespace patcher {
namespace {

constexpr const char* APPLICATION_INFO = "ApplicationInfo";

// folder + "/" + relative path: a folder that already ends with "/" gets a second one,
// which the system reads as one.
std::string join(const std::string& folder, const std::string& relative) { return folder + "/" + relative; }

// The reference file must lie inside the chosen folder: a relative name without "..",
// and without a NUL byte, past which the system would not read the name.
bool is_name_inside_folder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
  while (!name.empty()) {
    // Takes one path component per turn: "a/../b" gives "a", then "..", which is refused, while
    // "..b" passes as an ordinary name. Without a further slash the component is the whole rest,
    // and the capped prefix length empties the view and ends the loop.
    const std::size_t slash = std::min(name.find('/'), name.size());
    if (name.substr(0, slash) == "..") return false;
    name.remove_prefix(std::min(slash + 1, name.size()));
  }
  return true;
}

template <typename Walker>
std::map<std::string, std::uint8_t> walk(const std::string& root, bool folders) {
  Walker walker(root, folders ? "" : ".*", folders);
  walker.Enumerate();
  return walker.GetList();
}

}  // namespace

CUpdatePatch::CUpdatePatch() {
  CINI ini("./update.ini", 4096, 4096, 1024);
  if (!ini.Load()) throw "初期化ファイルの読み込みに失敗しました。";
  if (!ini.Get(APPLICATION_INFO, "name", name_)) throw "初期化ファイルからアプリケーション名を取得出来ませんでした。";
  if (!ini.Get(APPLICATION_INFO, "basename", basename_)) throw "初期化ファイルから基準ファイル名を取得出来ませんでした。";
  if (!ini.Get(APPLICATION_INFO, "newversion", newversion_))
    throw "初期化ファイルからバージョン情報（新）を取得出来ませんでした。";
  if (!ini.Get(APPLICATION_INFO, "oldversion", oldversion_))
    throw "初期化ファイルからバージョン情報（古）を取得出来ませんでした。";
}

bool CUpdatePatch::Run() {
  if (!Confirm()) return false;
  ChooseDestination();
  SetSourceFolder();
  // The file pass goes last because each pass overwrites source_entries_, and CopyFiles must find
  // files there, not folders. Both passes end before CreateFolders, so a refused target stops the
  // update before a folder is made.
  CheckReadOnly(true);
  CheckReadOnly(false);
  CreateFolders();
  CopyFiles();
  ShowCompleted();
  return true;
}

bool CUpdatePatch::AskYesNo(const std::string& caption, const std::string& text) {
  return current_ui().ask_yes_no(caption, text) == Answer::yes;
}

bool CUpdatePatch::Confirm() {
  return AskYesNo(name_ + " アップデートパッチ",
                  "このアプリケーションは " + name_ + " のバージョンを\r\n" + newversion_ +
                      " にアップデートするパッチです。\r\n\r\n" + "アップデートには " + name_ + " のバージョン " +
                      oldversion_ + " が必要です。\r\n\r\n" +
                      "アップデートの前に不要なアプリケーションは終了してください。\r\n\r\n" +
                      "アップデートを開始しますか？");
}

void CUpdatePatch::ChooseDestination() {
  CDirDialog dialog("フォルダを選択してください", name_ + "\r\nがインストールされているフォルダを選択してください。", "",
                    "", BROWSE_ONLY_FILE_SYSTEM | BROWSE_STATUS_TEXT);
  destination_ = dialog.Browse();
  if (destination_.empty()) throw "アップデート先フォルダの取得に失敗しました。";
  // The name is checked before it is joined, so a basename such as "../x" is reported as not
  // present without being looked for on disk.
  if (!is_name_inside_folder(basename_) || !regular_file_opens(join(destination_, basename_)))
    throw "選択したフォルダ\r\n" + destination_ + " には\r\n" + basename_ + " が存在しません。\r\n" + basename_ +
        " が存在するフォルダを選択してください。";
}

void CUpdatePatch::SetSourceFolder() {
  const std::string module = module_file_name();
  const std::size_t slash = module.rfind('/');
  if (slash == std::string::npos) throw "コピー元のフォルダの名前の取得に失敗しました。";
  // The slash is kept: "/opt/patch/patcher" gives "/opt/patch/" and so "/opt/patch/data".
  source_ = module.substr(0, slash + 1) + "data";
}

void CUpdatePatch::RefuseLinks(const std::string& relative, std::uint8_t kind) const {
  if (kind & KIND_LINK)
    throw "コピー元の\r\n" + join(source_, relative) + "\r\nはシンボリックリンクです。\r\n" +
        "シンボリックリンクはコピー出来ません。";
  if (relative == "./") return;
  // Every folder the patch writes through, and the entry it writes over.
  for (std::size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
    // For "a/b/c.txt" the turns look up "a", "a/b" and, once find returns npos, the whole path.
    // Paths the destination lacks are passed over.
    const std::string on_the_way = relative.substr(0, end);
    const auto found = destination_entries_.find(on_the_way);
    if (found != destination_entries_.end() && (found->second & KIND_LINK))
      throw "アップデート先の\r\n" + join(destination_, on_the_way) + "\r\nはシンボリックリンクです。\r\n" +
          "リンクを解除してもう一度パッチを実行してください。";
    if (end == std::string::npos) break;
  }
}

void CUpdatePatch::CheckReadOnly(bool folders) {
  destination_entries_ = walk<CUpdateFileEnumerator>(destination_, folders);
  source_entries_ = walk<CSourceFileEnumerator>(source_, folders);
  for (const auto& [relative, kind] : source_entries_) {
    if (!folders) ++file_count_;
    RefuseLinks(relative, kind);
    // Only a path present in both trees can be refused as read-only; other entries of the
    // destination play no part.
    const auto found = destination_entries_.find(relative);
    if (found != destination_entries_.end() && (found->second & KIND_READONLY))
      throw "アップデート先の" + std::string(folders ? "フォルダ" : "ファイル") + "\r\n" +
          (relative == "./" ? destination_ : join(destination_, relative)) + "\r\nは読み取り専用です。\r\n" +
          "読み取り専用を解除してもう一度パッチを実行してください。";
    // The map iterates in sorted order, where a path comes before any longer path that begins with
    // it, so "a" is noted before "a/b" and CreateFolders makes the parent first.
    if (found == destination_entries_.end() && folders) folders_to_create_.push_back(relative);
  }
}

void CUpdatePatch::CreateFolders() {
  for (const std::string& relative : folders_to_create_) {
    const std::string path = join(destination_, relative);
    if (!make_folder(path)) throw "フォルダ\r\n" + path + "\r\nの作成に失敗しました。";
  }
}

void CUpdatePatch::CopyFiles() {
  Ui& ui = current_ui();
  const bool progress = ui.open_progress();
  if (progress) {
    ui.set_progress_text(PROGRESS_TOTAL, " / " + std::to_string(file_count_));
    ui.set_progress_number(PROGRESS_DONE, 0);
    ui.refresh_progress();
  }
  unsigned copied = 0;
  for (const auto& entry : source_entries_) {
    const std::string& relative = entry.first;
    if (progress) {
      // The name is set before the copy and the count raised after it, so during a copy the dialog
      // shows the file in work and the number already finished.
      ui.set_progress_text(PROGRESS_FILE_NAME, relative);
      ui.refresh_progress();
    }
    const std::string from = join(source_, relative);
    const std::string to = join(destination_, relative);
    if (!copy_file_replacing(from, to))
      throw from + "\r\nから\r\n" + to + "\r\nへファイルをコピー出来ませんでした。";
    if (progress) {
      ui.set_progress_number(PROGRESS_DONE, ++copied);
      ui.refresh_progress();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (progress) ui.close_progress();
}

void CUpdatePatch::ShowCompleted() {
  current_ui().show_message(BoxIcon::information, name_ + " アップデートパッチ",
                            name_ + " アップデートパッチは\r\n" + "バージョン " + newversion_ +
                                " へのアップデートを正常に完了しました。\r\n\r\n" + "お疲れ様でした。\r\n" +
                                "OK を押しすと終了します。\r\n");
}

}  // namespace patcher
