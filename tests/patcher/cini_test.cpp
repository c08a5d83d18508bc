// The initialisation-file reader: the profile functions' lists and returns, and the
// reader's in-memory copy built from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cini.h"
#include "core/file_system.h"
#include "core/my_error.h"
#include "core/profile.h"
#include "test_files.h"

namespace patcher::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class IniFile : public ::testing::Test {
 protected:
  std::string write(std::string_view bytes) {
    write_file(path_, bytes);
    return path_;
  }
  // The reader as the patcher builds it.
  CINI reader() const { return CINI(path_, 4096, 4096, 1024); }

  // Must stay above the path, whose initialiser uses the folder.
  TempFolder folder_;
  std::string path_ = folder_ / "update.ini";
};

// Expects a complete list; tests of lists that are cut short or empty call SplitList directly.
std::vector<std::string> split(const char* list, std::uint32_t length, std::int32_t size) {
  std::vector<std::string> out;
  EXPECT_TRUE(CINI::SplitList(list, length, size, out));
  return out;
}

TEST_F(IniFile, ListsSectionsAndKeysInFileOrderWithRepeats) {
  write("; comment\nstray=before any section\n[B]\nk2=1\nk1=2\nk2=3\n[A]\nx=1\n[b]\ny=2\n");
  char buffer[256];
  const std::uint32_t sections = profile_section_names(buffer, sizeof buffer, path_);
  // Sections that differ only in case are listed separately and nothing is merged, while the key
  // before the first header belongs to no section and shows up nowhere.
  EXPECT_THAT(split(buffer, sections, sizeof buffer), ElementsAre("B", "A", "b"));

  // Key lists and values come from the first section whose name matches ignoring case.
  const std::uint32_t keys = profile_string("b", nullptr, "failed", buffer, sizeof buffer, path_);
  EXPECT_THAT(split(buffer, keys, sizeof buffer), ElementsAre("k2", "k1", "k2"));
  // The key occurs twice with values 1 and 3; the first one wins, and the return is the length of
  // the value.
  EXPECT_EQ(profile_string("B", "K2", "failed", buffer, sizeof buffer, path_), 1u);
  EXPECT_STREQ(buffer, "1");
  // A missing key yields the default text, and the return is that text's length, 6.
  EXPECT_EQ(profile_string("B", "missing", "failed", buffer, sizeof buffer, path_), 6u);
  EXPECT_STREQ(buffer, "failed");
}

TEST_F(IniFile, TrimsBlanksStripsOnePairOfQuotesAndKeepsTheRest) {
  write("\xEF\xBB\xBF  [ Info ]  \r\n"
        "  name  =  Spaced value \t\r\n"
        "double=\"quoted\"\r\n"
        "single='quoted'\r\n"
        "twice=\"\"inner\"\"\r\n"
        "mixed=\"open'\r\n"
        "lone=\"\r\n"
        "empty=\r\n"
        "bare\r\n"
        "semi=a;b\r\n");
  CINI ini = reader();
  ASSERT_TRUE(ini.Load());
  // Only a matching outer pair of quotes goes: the doubled quotes keep their inner pair, while a
  // mixed pair and a lone quote stay as they are. A line without an equals sign is a key with an
  // empty value, and a semicolon inside a value does not start a comment.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"name", "Spaced value"}, {"double", "quoted"}, {"single", "quoted"}, {"twice", "\"inner\""},
      {"mixed", "\"open'"},     {"lone", "\""},       {"empty", ""},        {"bare", ""},
      {"semi", "a;b"}};
  for (const auto& [key, value] : expected) {
    // The preset text proves that an empty value is really written to the output and not just left
    // alone.
    std::string got = "unset";
    EXPECT_TRUE(ini.Get("Info", key, got)) << key;
    EXPECT_EQ(got, value) << key;
  }
  EXPECT_TRUE(ini.Exists("Info", "empty"));
}

TEST_F(IniFile, LooksUpNamesExactlyAsTheFileSpellsThem) {
  write("[applicationinfo]\nName=x\n");
  CINI ini = reader();
  ASSERT_TRUE(ini.Load());
  std::string value = "unchanged";
  // Unlike the profile functions, the reader's own copy compares case exactly, and a failed lookup
  // leaves the caller's string untouched.
  EXPECT_FALSE(ini.Get("ApplicationInfo", "Name", value));
  EXPECT_FALSE(ini.Get("applicationinfo", "name", value));
  EXPECT_EQ(value, "unchanged");
  EXPECT_TRUE(ini.Get("applicationinfo", "Name", value));
  EXPECT_EQ(value, "x");
}

TEST_F(IniFile, ReadsCodePage932WhenTheFileIsNotUtf8) {
  // 0x83 cannot start a UTF-8 sequence, so the file fails as UTF-8 and is read as code page 932;
  // the value comes back converted to UTF-8.
  write("[Info]\nname=\x83\x6C\x83\x8A\x83\x58\x83\x5E\n");  // ネリスタ in code page 932
  CINI ini = reader();
  ASSERT_TRUE(ini.Load());
  std::string value;
  ASSERT_TRUE(ini.Get("Info", "name", value));
  EXPECT_EQ(value, "ネリスタ");
}

TEST_F(IniFile, ValuesUpToTwoBytesShortOfTheBufferAreReadWhole) {
  // The value buffer holds 1024 bytes. A return of 1023, size - 1, is what a cut value gives too,
  // so 1022 is the longest length known to be whole, and one byte more makes the entire load fail.
  write("[Info]\nkey=" + std::string(1022, 'v') + "\n");
  CINI fits = reader();
  ASSERT_TRUE(fits.Load());
  std::string value;
  ASSERT_TRUE(fits.Get("Info", "key", value));
  EXPECT_EQ(value.size(), 1022u);

  write("[Info]\nkey=" + std::string(1023, 'v') + "\n");
  CINI cut = reader();
  EXPECT_FALSE(cut.Load());
}

TEST_F(IniFile, LoadFailsOnEveryListThatIsEmptyOrCutShort) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Both lists must outgrow their 4096-byte buffers. The 600 section names take 5890 characters
  // plus 600 NULs, 6490 bytes; the 700 key names take 4090 plus 700, 4790 bytes.
  std::string many_sections, many_keys = "[Info]\n";
  for (int i = 0; i < 600; ++i) many_sections += "[section" + std::to_string(i) + "]\nk=v\n";
  for (int i = 0; i < 700; ++i) many_keys += "key" + std::to_string(i) + "=v\n";
  // One bad section is enough: the third case has a good section first and still fails. In the
  // last case 0x7F is no valid second byte in code page 932, so neither decoding works.
  const Case cases[] = {
      {"no section", "key=value\n; nothing else\n"},
      {"empty file", ""},
      {"a section without keys", "[Info]\nname=x\n[Empty]\n"},
      {"section list too long", many_sections},
      {"key list too long", many_keys},
      {"neither UTF-8 nor code page 932", "[Info]\nname=\x81\x7F\n"},
  };
  for (const Case& c : cases) {
    write(c.text);
    CINI ini = reader();
    EXPECT_FALSE(ini.Load()) << c.what;
  }
  CINI missing(folder_ / "no such file", 4096, 4096, 1024);
  EXPECT_FALSE(missing.Load());
}

TEST_F(IniFile, RepeatedSectionOrKeyThrowsTheReadersFault) {
  override_module_file_name("/opt/patch/patcher");
  struct Case {
    std::string text;
    const char* line;
  };
  // The line entry in the text tells the two faults apart: 47 for a repeated section, 96 for a
  // repeated key.
  const Case cases[] = {{"[Info]\na=1\n[Info]\nb=2\n", "line : 47\n"}, {"[Info]\na=1\nb=2\na=3\n", "line : 96\n"}};
  for (const Case& c : cases) {
    write(c.text);
    CINI ini = reader();
    try {
      ini.Load();
      ADD_FAILURE() << "no fault for " << c.text;
    } catch (const my_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("file : CINI\n"));
      EXPECT_THAT(error.what(), HasSubstr(c.line));
      EXPECT_THAT(error.what(), HasSubstr("error : エラーを詳細を添えて製作者へご一報を・・・\n"));
    }
  }
  override_module_file_name(std::nullopt);
}

TEST(ProfileBuffers, ListsAndValuesThatDoNotFitReturnTheirCutShortLengths) {
  TempFolder folder;
  const std::string path = folder / "p.ini";
  write_file(path, "[abc]\nkey=0123456789\n[de]\nk=v\n");  // the section list needs "abc\0de\0\0": 8 bytes

  char buffer[16];
  EXPECT_EQ(profile_section_names(buffer, 8, path), 7u);  // fits: the length without the last NUL
  // Seven bytes leave room for five characters and the two closing NULs, so the second name is cut
  // from "de" to "d".
  EXPECT_EQ(profile_section_names(buffer, 7, path), 5u);  // cut short: size - 2
  EXPECT_EQ(std::string(buffer, 6), std::string("abc\0d\0", 6));

  EXPECT_EQ(profile_string("abc", "key", "", buffer, 12, path), 10u);
  // The ten digits and their NUL fill the 11 bytes exactly, yet a longer value would return the
  // same 10.
  EXPECT_EQ(profile_string("abc", "key", "", buffer, 11, path), 10u);  // exactly size - 1: cannot tell
  EXPECT_EQ(profile_string("abc", "key", "", buffer, 5, path), 4u);
  EXPECT_STREQ(buffer, "0123");

  std::vector<std::string> out;
  // A length of size - 2, here 5 of 7, is taken as cut short, and a length of 0 as no list at all;
  // neither adds anything to the output.
  EXPECT_FALSE(CINI::SplitList("abc\0d\0", 5, 7, out));
  EXPECT_FALSE(CINI::SplitList("", 0, 7, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace patcher::test
