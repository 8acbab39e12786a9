/*
 * Pins the exact text said_excerpt returns, first for one long listing, then for a table of short
 * inputs that all go through the same comparison. Numbered lines on both the given and the
 * expected side come from one helper.
 */
#include "play/said_excerpt.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

// Lines "NAME 1" to "NAME count", each ending with a line end.
std::string numbered(const std::string& name, int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += name + " " + std::to_string(i) + "\n";
  return lines;
}

TEST(SaidExcerpt, ALongListingKeepsItsFirstAndLastLinesAndCountsTheRest) {
  // A compiler listing of 1,270 lines, its verdict last.
  const std::string listing = numbered("line", 1, 1269) + "x.r could not compile\n";
  // 1270 lines less the first 8 and the last 4 leave 1258; the verdict is itself one of the last
  // 4.
  EXPECT_EQ(said_excerpt(listing), numbered("line", 1, 8) + "[... 1258 lines more ...]\n" +
                                       numbered("line", 1267, 1269) + "x.r could not compile\n");

  // 13 lines is the longest excerpt shown whole (8 + 4 + 1), so the smallest count a notice gives
  // is 2.
  const struct {
    const char* name;
    std::string said;
    std::string excerpt;
  } cases[] = {
      {"nothing", "", ""},
      {"one line without its line end", "x.r could not compile", "x.r could not compile\n"},
      {"blank lines left out", "\n\nCompiling x.r\n \t\n\nx.r could not compile\n\n",
       "Compiling x.r\nx.r could not compile\n"},
      {"13 lines shown whole", numbered("banner", 1, 13), numbered("banner", 1, 13)},
      {"14 lines: two left out", numbered("banner", 1, 14),
       numbered("banner", 1, 8) + "[... 2 lines more ...]\n" + numbered("banner", 11, 14)},
      {"a terminal's control bytes escaped, tabs kept", "a\tb\x1b[2Jc\rd\r\n",
       "a\tb\\x1b[2Jc\\x0dd\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(said_excerpt(c.said), c.excerpt) << c.name;
  }
}

}  // namespace

}  // namespace zentorio
