/*
 * Checks where a search pattern is split and which names a wildcard pattern accepts, the latter
 * from one table of pattern, name and expected result.
 */
#include "text/name_pattern.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

TEST(NamePatternTest, Splits_AtTheLastSlash) {
  EXPECT_EQ(split_pattern("*.r").directory, "");
  EXPECT_EQ(split_pattern("*.r").name, "*.r");
  EXPECT_EQ(split_pattern("bots/*.r").directory, "bots/");
  // The directory keeps its slash, so the two halves joined give back the pattern.
  EXPECT_EQ(split_pattern("/a/b/x*.r").directory, "/a/b/");
  EXPECT_EQ(split_pattern("/a/b/x*.r").name, "x*.r");
  EXPECT_EQ(split_pattern("bots*.r").directory, "");
  EXPECT_EQ(split_pattern("bots*.r").name, "bots*.r");
}

TEST(NamePatternTest, MatchesWildcardsIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // "killer.rr" fails because ".r" matches too early and no longer run of "*" helps; "bot.r" fails
  // at the "s", before any "*" to go back to.
  const Case cases[] = {
      {"*.r", "killer.r", true}, {"*.r", "KILLER.R", true},    {"*.r", "a.b.r", true},
      {"*.r", ".r", true},       {"*.r", "killer.rr", false},  {"*.r", "killer.c", false},
      {"*.r", "killer", false},  {"bots*.r", "BOTSX.R", true}, {"bots*.r", "bot.r", false},
      {"?.r", "a.r", true},      {"?.r", "ab.r", false},       {"*", ".", false},
      {"*", "..", false},        {"*", "any", true},           {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false},  {"*.r", "\xc8.r", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_name_pattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace

}  // namespace zentorio
