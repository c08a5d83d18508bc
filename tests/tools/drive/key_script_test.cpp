/*
 * Checks the reading of key scripts, whose lines give a time in milliseconds and the keys held
 * from then on, and the lookup of the keys held at a given time.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/system/system.h"
#include "tools/drive/key_script.h"

namespace {

TEST(KeyScript, HoldsExactlyTheKeysOfTheLatestLine) {
  // The line for 50 comes after the line for 100 and a blank line stands between them, so times,
  // not line order, must decide.
  std::istringstream in("0 -\n100 X,UP\n\n50 ESC\n200 -\n");
  std::string error;
  const auto script = parse_key_script(in, error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(keys_at(*script, 49).empty());
  EXPECT_EQ(keys_at(*script, 50), (std::vector<std::uint8_t>{host::VK_ESCAPE}));
  EXPECT_EQ(keys_at(*script, 150), (std::vector<std::uint8_t>{'X', host::VK_UP}));
  EXPECT_TRUE(keys_at(*script, 5000).empty());
}

TEST(KeyScript, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 X\n10 JUMP\n", "line 2: unknown key \"JUMP\""},
      {"abc X\n", "line 1: expected \"MS KEYS\""},
      {"10\n", "line 1: expected \"MS KEYS\""},
      {"10 X Z\n", "line 1: expected \"MS KEYS\""},
      {"-5 X\n", "line 1: expected \"MS KEYS\""},
  };
  for (const auto& [text, expected] : cases) {
    std::istringstream in(text);
    std::string error;
    EXPECT_FALSE(parse_key_script(in, error)) << text;
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
