// Whole updates driven through the scripted interface, in temporary folders: the
// program's folder with "update.ini" and "data", and the installed game's folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/reporting.h"
#include "scripted_ui.h"
#include "test_files.h"

namespace patcher::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A complete, valid description. It ends with a line feed, so tests can append further lines or
// sections directly.
constexpr const char* STANDARD_INI =
    "[ApplicationInfo]\n"
    "name=ネリスタ\n"
    "basename=game.exe\n"
    "newversion=1.10\n"
    "oldversion=1.00\n";

// One patch beside its program, one installed game, and the user's answers.
class Scene {
 public:
  Scene() {
    ::umask(022);  // the modes below are those of folders and files made under it
    override_module_file_name(patch / "patcher");
    // The data tree covers three situations: a.dat is new to the game, sub/b.dat replaces an
    // existing file, and new/d.dat needs a folder the game does not have. The game also holds
    // game.exe, the reference file named by the description, and keep.txt, which the patch does
    // not contain.
    write_file(patch / "update.ini", STANDARD_INI);
    write_file(data() + "/a.dat", "A new");
    write_file(data() + "/sub/b.dat", "B new");
    write_file(data() + "/new/d.dat", "D", 0755);
    write_file(game / "game.exe", "the game");
    write_file(game / "sub/b.dat", "B old");
    write_file(game / "keep.txt", "untouched");
    ui.chosen_folder = game.path();
  }
  // The program path is global, so it is reset before the next scene or test.
  ~Scene() { override_module_file_name(std::nullopt); }

  std::string data() const { return patch / "data"; }
  // The chosen folder as the patcher holds it, with its trailing "/".
  std::string destination() const { return game.path() + "/"; }

  // The patch folder is current only during the run; the previous one is back before the scene's
  // temporary folders are deleted.
  int run() {
    const CurrentFolder in_patch(patch.path());
    return PatcherMain(ui);
  }

  TempFolder patch;
  TempFolder game;
  ScriptedUi ui;
};

// The frame that ShowAbortMessage() puts around a reason, so the tests below have to give only the
// reason itself.
std::string abort_text(const std::string& reason) {
  return "アップデートは次の原因で中断されました。\r\n\r\n" + reason +
         "\r\n\r\nエラーの原因に対処した後にもう一度アップデートを行ってください。\r\nOK を押しすと終了します。\r\n";
}

// The name is repeated exactly as the description gives it, even when it is empty or holds a path.
std::string reference_text(const Scene& scene, const std::string& basename) {
  return "選択したフォルダ\r\n" + scene.destination() + " には\r\n" + basename + " が存在しません。\r\n" + basename +
         " が存在するフォルダを選択してください。";
}

// Kind is the word for folder or file. Entries below the chosen folder appear with two slashes, as
// in "/tmp/game//sub", because "/sub" is joined to a destination that already ends in "/"; callers
// must pass the path in that form.
std::string read_only_text(const std::string& kind, const std::string& path) {
  return "アップデート先の" + kind + "\r\n" + path + "\r\nは読み取り専用です。\r\n" +
         "読み取り専用を解除してもう一度パッチを実行してください。";
}

std::string unreadable_source_text(const std::string& path) {
  return "コピー元の\r\n" + path + "\r\nを読み取れませんでした。\r\n" +
         "パッチのファイルがそろっていることを確かめてもう一度パッチを実行してください。";
}

// Compares the complete list of interface calls, so any extra, missing or reordered step fails,
// and then the texts and the resulting tree.
TEST(Update, CopiesTheDataTreeWithProgressAndShowsTheCompletionBox) {
  Scene scene;
  write_file(scene.data() + "/sub/deep/c.dat", "C");
  // The scripted user highlights two folders before choosing. Each must lead to one status call,
  // which is why two "status" lines follow the caption.
  scene.ui.highlights = {"/", scene.game.path()};
  ASSERT_EQ(scene.run(), 0);

  const std::string game = scene.game.path();
  // The total is set once, before the first file. Its line has two spaces because the text " / 4"
  // starts with one of its own.
  std::vector<std::string> expected = {"ask", "browse", "caption フォルダを選択してください", "status /",
                                       "status " + game, "progress open", "text 1005  / 4", "number 1004 0",
                                       "refresh"};
  int copied = 0;
  // The files come in order of their paths. For each one the name is shown before the copy and the
  // count raised after it, with a refresh after both, so the count runs from 1 to 4.
  for (const char* file : {"a.dat", "new/d.dat", "sub/b.dat", "sub/deep/c.dat"}) {
    expected.insert(expected.end(), {std::string("text 1001 ") + file, "refresh",
                                     "number 1004 " + std::to_string(++copied), "refresh"});
  }
  // The progress dialog must be gone before the completion box appears.
  expected.insert(expected.end(), {"progress close", "box"});
  EXPECT_EQ(scene.ui.calls, expected);

  ASSERT_EQ(scene.ui.questions.size(), 1u);
  EXPECT_EQ(scene.ui.questions[0].caption, "ネリスタ アップデートパッチ");
  EXPECT_EQ(scene.ui.questions[0].text,
            "このアプリケーションは ネリスタ のバージョンを\r\n1.10 にアップデートするパッチです。\r\n\r\n"
            "アップデートには ネリスタ のバージョン 1.00 が必要です。\r\n\r\n"
            "アップデートの前に不要なアプリケーションは終了してください。\r\n\r\nアップデートを開始しますか？");
  ASSERT_EQ(scene.ui.browse_requests.size(), 1u);
  EXPECT_EQ(scene.ui.browse_requests[0].title, "ネリスタ\r\nがインストールされているフォルダを選択してください。");
  EXPECT_EQ(scene.ui.browse_requests[0].root_folder, "");
  EXPECT_EQ(scene.ui.browse_requests[0].flags, 5u);

  ASSERT_EQ(scene.ui.boxes.size(), 1u);
  EXPECT_EQ(scene.ui.boxes[0].icon, BoxIcon::information);
  EXPECT_EQ(scene.ui.boxes[0].caption, "ネリスタ アップデートパッチ");
  EXPECT_EQ(scene.ui.boxes[0].text,
            "ネリスタ アップデートパッチは\r\nバージョン 1.10 へのアップデートを正常に完了しました。\r\n\r\n"
            "お疲れ様でした。\r\nOK を押しすと終了します。\r\n");

  // The snapshot is sorted by path. new/d.dat shows that the mode 755 is copied along with the
  // content, and game.exe and keep.txt show that files not in data are left alone.
  EXPECT_THAT(snapshot(game), ElementsAre(::testing::Pair("a.dat", "644 file A new"),
                                          ::testing::Pair("game.exe", "644 file the game"),
                                          ::testing::Pair("keep.txt", "644 file untouched"),
                                          ::testing::Pair("new", "755 folder"),
                                          ::testing::Pair("new/d.dat", "755 file D"),
                                          ::testing::Pair("sub", "755 folder"),
                                          ::testing::Pair("sub/b.dat", "644 file B new"),
                                          ::testing::Pair("sub/deep", "755 folder"),
                                          ::testing::Pair("sub/deep/c.dat", "644 file C")));
  EXPECT_FALSE(std::filesystem::exists(scene.patch / "ErrorLog.txt"));
}

TEST(Update, AnEmptyDataFolderStillCompletesAndNamesAreUsedAsWritten) {
  Scene scene;
  std::filesystem::remove_all(scene.data());
  make_folders(scene.data());
  // An empty name is accepted, unlike a missing one, and leaves the caption starting with a space.
  // Version 2 replacing version 9 also passes: the versions are only shown, not compared.
  write_file(scene.patch / "update.ini", "[ApplicationInfo]\nname=\nbasename=game.exe\nnewversion=2\noldversion=9\n");
  const auto before = snapshot(scene.game.path());
  scene.run();
  // With nothing to copy the total is 0, and this is the only text set, as no file name is ever
  // shown.
  EXPECT_THAT(scene.ui.calls_starting_with("text"), ElementsAre("text 1005  / 0"));
  ASSERT_EQ(scene.ui.boxes.size(), 1u);
  EXPECT_EQ(scene.ui.boxes[0].caption, " アップデートパッチ");
  EXPECT_THAT(scene.ui.boxes[0].text, HasSubstr("バージョン 2 へのアップデートを正常に完了しました。"));
  EXPECT_EQ(snapshot(scene.game.path()), before);
}

TEST(Update, CopiesWithoutAProgressDialogWhenItCannotBeMade) {
  Scene scene;
  // A progress dialog that cannot be opened is no reason to stop: the files are still copied and
  // the completion box shown, only without any progress values.
  scene.ui.progress_available = false;
  scene.run();
  EXPECT_TRUE(scene.ui.calls_starting_with("text").empty());
  EXPECT_TRUE(scene.ui.calls_starting_with("number").empty());
  EXPECT_EQ(read_file(scene.game / "new/d.dat"), "D");
  ASSERT_EQ(scene.ui.boxes.size(), 1u);
  EXPECT_EQ(scene.ui.boxes[0].icon, BoxIcon::information);
}

// One way to make the patcher refuse: arrange spoils a fresh scene and reason gives the text
// expected for it. The reason is a function because many texts hold paths of temporary folders,
// known only once the scene exists.
struct Refusal {
  const char* what;
  std::function<void(Scene&)> arrange;
  std::function<std::string(const Scene&)> reason;
};

void write_ini(Scene& scene, const std::string& text) { write_file(scene.patch / "update.ini", text); }

std::string ini_without(const std::string& key) {
  std::string text;
  // Only the start of a line is compared, so leaving out "name" drops "name=ネリスタ" and keeps
  // "basename=game.exe".
  for (const char* line : {"[ApplicationInfo]", "name=ネリスタ", "basename=game.exe", "newversion=1.10", "oldversion=1.00"})
    if (std::string(line).rfind(key + "=", 0) != 0) text += std::string(line) + "\n";
  return text;
}

std::string fixed(const char* text) { return text; }

// The rows run from the description over the user's answers to the two folders. A section without
// keys or a value of 1023 bytes spoils the whole description, even though its standard lines are
// intact. A section name in lower case is a different section, so the name counts as missing.
const Refusal REFUSALS[] = {
    {"no description", [](Scene& s) { std::filesystem::remove(s.patch / "update.ini"); },
     [](const Scene&) { return fixed("初期化ファイルの読み込みに失敗しました。"); }},
    {"a section without keys", [](Scene& s) { write_ini(s, std::string(STANDARD_INI) + "[Empty]\n"); },
     [](const Scene&) { return fixed("初期化ファイルの読み込みに失敗しました。"); }},
    {"a value too long", [](Scene& s) { write_ini(s, std::string(STANDARD_INI) + "note=" + std::string(1023, 'x') + "\n"); },
     [](const Scene&) { return fixed("初期化ファイルの読み込みに失敗しました。"); }},
    {"no name", [](Scene& s) { write_ini(s, ini_without("name")); },
     [](const Scene&) { return fixed("初期化ファイルからアプリケーション名を取得出来ませんでした。"); }},
    {"section in other letter case", [](Scene& s) { write_ini(s, "[applicationinfo]\nname=x\nbasename=game.exe\n"); },
     [](const Scene&) { return fixed("初期化ファイルからアプリケーション名を取得出来ませんでした。"); }},
    {"no basename", [](Scene& s) { write_ini(s, ini_without("basename")); },
     [](const Scene&) { return fixed("初期化ファイルから基準ファイル名を取得出来ませんでした。"); }},
    {"no newversion", [](Scene& s) { write_ini(s, ini_without("newversion")); },
     [](const Scene&) { return fixed("初期化ファイルからバージョン情報（新）を取得出来ませんでした。"); }},
    {"no oldversion", [](Scene& s) { write_ini(s, ini_without("oldversion")); },
     [](const Scene&) { return fixed("初期化ファイルからバージョン情報（古）を取得出来ませんでした。"); }},
    {"answered No", [](Scene& s) { s.ui.answer = Answer::no; },
     [](const Scene&) { return fixed("ユーザーによってアップデートは中断されました。"); }},
    {"question closed", [](Scene& s) { s.ui.answer = Answer::closed; },
     [](const Scene&) { return fixed("ユーザーによってアップデートは中断されました。"); }},
    {"browser cancelled", [](Scene& s) { s.ui.chosen_folder.reset(); },
     [](const Scene&) { return fixed("アップデート先フォルダの取得に失敗しました。"); }},
    {"no reference file", [](Scene& s) { std::filesystem::remove(s.game / "game.exe"); },
     [](const Scene& s) { return reference_text(s, "game.exe"); }},
    {"reference file is a folder",
     [](Scene& s) { write_ini(s, "[ApplicationInfo]\nname=n\nbasename=sub\nnewversion=1\noldversion=0\n"); },
     [](const Scene& s) { return reference_text(s, "sub"); }},
    {"empty reference name",
     [](Scene& s) { write_ini(s, "[ApplicationInfo]\nname=n\nbasename=\nnewversion=1\noldversion=0\n"); },
     [](const Scene& s) { return reference_text(s, ""); }},
    {"absolute reference name",
     [](Scene& s) {
       // The absolute path leads to the very game.exe that would be accepted by its plain name, so
       // it is the form of the name that is refused here and not a missing file.
       write_ini(s, "[ApplicationInfo]\nname=n\nbasename=" + (s.game / "game.exe") + "\nnewversion=1\noldversion=0\n");
     },
     [](const Scene& s) { return reference_text(s, s.game / "game.exe"); }},
    {"reference name leaving the folder",
     [](Scene& s) {
       // The name goes up and comes straight back, as in "../patcher-test-abc/game.exe", and so
       // leads to an existing file. It must still be refused, because it leaves the chosen folder
       // on the way.
       const std::string up = "../" + std::filesystem::path(s.game.path()).filename().string() + "/game.exe";
       write_ini(s, "[ApplicationInfo]\nname=n\nbasename=" + up + "\nnewversion=1\noldversion=0\n");
     },
     [](const Scene& s) {
       return reference_text(s, "../" + std::filesystem::path(s.game.path()).filename().string() + "/game.exe");
     }},
    {"reference name cut by a NUL byte",
     [](Scene& s) {
       // The length is given because a plain literal would end at the NUL: 8 bytes for "game.exe",
       // the NUL and 2 for "/x" make 11. Cut at the NUL, the name would match the existing
       // game.exe, so the check has to look at all 11 bytes, and the message repeats them all.
       write_ini(s, "[ApplicationInfo]\nname=n\nbasename=" + std::string("game.exe\0/x", 11) +
                        "\nnewversion=1\noldversion=0\n");
     },
     [](const Scene& s) { return reference_text(s, std::string("game.exe\0/x", 11)); }},
    {"read-only chosen folder", [](Scene& s) { ::chmod(s.game.path().c_str(), 0555); },
     [](const Scene& s) { return read_only_text("フォルダ", s.destination()); }},
    {"read-only folder", [](Scene& s) { ::chmod((s.game / "sub").c_str(), 0555); },
     [](const Scene& s) { return read_only_text("フォルダ", s.destination() + "/sub"); }},
    {"read-only file", [](Scene& s) { ::chmod((s.game / "sub/b.dat").c_str(), 0444); },
     [](const Scene& s) { return read_only_text("ファイル", s.destination() + "/sub/b.dat"); }},
    {"no data folder", [](Scene& s) { std::filesystem::remove_all(s.data()); },
     [](const Scene& s) { return unreadable_source_text(s.data()); }},
    {"data is a file",
     [](Scene& s) {
       // The folder has to go first, as a file cannot be written in its place while it exists.
       std::filesystem::remove_all(s.data());
       write_file(s.data(), "not a folder");
     },
     [](const Scene& s) { return unreadable_source_text(s.data()); }},
    {"link in data", [](Scene& s) { std::filesystem::create_symlink("/etc/hostname", s.data() + "/sub/link"); },
     [](const Scene& s) {
       return "コピー元の\r\n" + s.data() + "/sub/link\r\nはシンボリックリンクです。\r\nシンボリックリンクはコピー出来ません。";
     }},
    {"link on the way in the chosen folder",
     [](Scene& s) {
       // The folder is renamed and a link put where it was, so sub/b.dat can still be reached
       // through the link. The refusal is thus due to the link itself and not to a missing path.
       std::filesystem::rename(s.game / "sub", s.game / "real-sub");
       std::filesystem::create_directory_symlink("real-sub", s.game / "sub");
     },
     [](const Scene& s) {
       return "アップデート先の\r\n" + s.destination() + "/sub\r\nはシンボリックリンクです。\r\n" +
              "リンクを解除してもう一度パッチを実行してください。";
     }},
    {"link in place of a file",
     [](Scene& s) { std::filesystem::create_symlink("keep.txt", s.game / "a.dat"); },
     [](const Scene& s) {
       // The link has the name of a file the patch would write and points to keep.txt; copying
       // through it would change a file that is not part of the patch.
       return "アップデート先の\r\n" + s.destination() + "/a.dat\r\nはシンボリックリンクです。\r\n" +
              "リンクを解除してもう一度パッチを実行してください。";
     }},
};

TEST(Update, EveryRefusalShowsItsTextAndLeavesTheChosenFolderAsItWas) {
  for (const Refusal& refusal : REFUSALS) {
    SCOPED_TRACE(refusal.what);
    // Each row gets a scene of its own, so what one arrange function spoils does not reach the
    // next.
    Scene scene;
    refusal.arrange(scene);
    // Taken after arrange, so that only changes made by the patcher show up as a difference.
    const auto before = snapshot(scene.game.path());
    EXPECT_EQ(scene.run(), 0);
    ASSERT_EQ(scene.ui.boxes.size(), 1u);
    EXPECT_EQ(scene.ui.boxes[0].icon, BoxIcon::warning);
    EXPECT_EQ(scene.ui.boxes[0].caption, "ネリスタアップデートパッチ");
    EXPECT_EQ(scene.ui.boxes[0].text, abort_text(refusal.reason(scene)));
    // The progress dialog opens only when copying starts, so no call about it means the refusal
    // came before that.
    EXPECT_TRUE(scene.ui.calls_starting_with("progress").empty());
    EXPECT_EQ(snapshot(scene.game.path()), before);
    // A refusal is a normal ending with a warning box. It returns 0 and is not logged, unlike an
    // internal fault.
    EXPECT_FALSE(std::filesystem::exists(scene.patch / "ErrorLog.txt"));
  }
}

TEST(Update, AnEntryOfDataThatCannotBeExaminedStopsBeforeAnyChange) {
  Scene scene;
  make_folders(scene.data() + "/chain");
  // PATH_MAX counts the closing NUL, so a path of PATH_MAX bytes is one too long for the system.
  // Its parent can still be listed, so the patcher finds the entry but cannot examine it.
  const std::string too_long = make_deep_chain(scene.data() + "/chain", PATH_MAX);
  const auto before = snapshot(scene.game.path());
  scene.run();
  ASSERT_EQ(scene.ui.boxes.size(), 1u);
  // The message has to name the entry itself and not the last folder that could be read.
  EXPECT_EQ(scene.ui.boxes[0].text, abort_text(unreadable_source_text(too_long)));
  EXPECT_EQ(snapshot(scene.game.path()), before);
}

TEST(Update, ARepeatedSectionIsAnInternalFaultThatIsLogged) {
  Scene scene;
  // The second section repeats the name of the first, which is treated as a fault of the program
  // and not as a refusal: it gives an error box with the full record and a log entry.
  write_ini(scene, std::string(STANDARD_INI) + "[ApplicationInfo]\nname=again\n");
  scene.run();
  ASSERT_EQ(scene.ui.boxes.size(), 1u);
  EXPECT_EQ(scene.ui.boxes[0].icon, BoxIcon::error);
  EXPECT_EQ(scene.ui.boxes[0].caption, "TransactionError");
  EXPECT_THAT(scene.ui.boxes[0].text, HasSubstr("module : " + (scene.patch / "patcher") + "\nfile : CINI\nline : 47\n"));
  EXPECT_EQ(read_file(scene.patch / "ErrorLog.txt"), scene.ui.boxes[0].text + "\n");
  // The fault comes up while the description is read, so the user has not been asked anything yet.
  EXPECT_TRUE(scene.ui.questions.empty());
}

// These conflicts pass the checks made in advance and appear only once copying has begun.
TEST(Update, FailuresWhileChangingStopWhereTheyHappen) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    std::function<std::string(const Scene&)> reason;
  };
  // Each case puts the wrong kind of entry in the way: a folder at a.dat makes the file copy fail,
  // and a file at new makes the creation of the folder fail.
  const Case cases[] = {
      {"a folder where data has a file", [](Scene& s) { make_folders(s.game / "a.dat"); },
       [](const Scene& s) {
         return s.data() + "/a.dat\r\nから\r\n" + s.destination() + "/a.dat\r\nへファイルをコピー出来ませんでした。";
       }},
      {"a file where data has a folder", [](Scene& s) { write_file(s.game / "new", "file"); },
       [](const Scene& s) { return "フォルダ\r\n" + s.destination() + "/new\r\nの作成に失敗しました。"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    c.arrange(scene);
    scene.run();
    ASSERT_EQ(scene.ui.boxes.size(), 1u);
    EXPECT_EQ(scene.ui.boxes[0].text, abort_text(c.reason(scene)));
    // In copy order sub/b.dat comes after both a.dat and new, so its old content shows that the
    // run ended at the failure.
    EXPECT_EQ(read_file(scene.game / "sub/b.dat"), "B old");  // nothing after the failure is copied
    // No entry with ".patcher-" in its path may stay behind in the game's folder after a failed
    // copy.
    for (const auto& [path, kind] : snapshot(scene.game.path()))
      EXPECT_EQ(path.find(".patcher-"), std::string::npos) << path;
  }
}

TEST(Update, CopyingDataOntoItselfFailsWithTheCopyText) {
  Scene scene;
  // The data folder is about to be chosen as the game's folder, so it needs the reference file to
  // get past that check.
  write_file(scene.data() + "/game.exe", "inside data");
  scene.ui.chosen_folder = scene.data();
  scene.run();
  ASSERT_EQ(scene.ui.boxes.size(), 1u);
  // Source and target are the same file here, and the target differs only by the double slash. The
  // first file in order, a.dat, already stops the run.
  EXPECT_EQ(scene.ui.boxes[0].text,
            abort_text(scene.data() + "/a.dat\r\nから\r\n" + scene.data() + "//a.dat\r\nへファイルをコピー出来ませんでした。"));
  // The copy must notice this before it writes, as opening the target for writing would have
  // emptied the source.
  EXPECT_EQ(read_file(scene.data() + "/a.dat"), "A new");
  EXPECT_THAT(scene.ui.calls_starting_with("progress"), ElementsAre("progress open"));  // left open by the failure
}

}  // namespace
}  // namespace patcher::test
