#include "standings/standings_table.h"

#include <gtest/gtest.h>

#include <string>

namespace zentorio {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A log played twice over repeats every one of its runs: the first sets of
// duplicates are named, the others counted in one line, not a paragraph each.
TEST(StandingsTable, NamesTheFirstDuplicatesAndCountsTheOthers) {
  StandingsResult result;
  for (int i = 0; i < 25; ++i) {
    result.duplicates.push_back(
        {{"a" + std::to_string(i) + ".r", "b.r"}, static_cast<std::uint32_t>(i == 0 ? 2 : 1)});
  }
  const std::string text = standings_text(result);
  EXPECT_EQ(occurrences(text, "Duplicate games: "), 11u) << text;
  EXPECT_NE(text.find("Duplicate games: 2 runs of a0.r, b.r repeat the matches of another"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Duplicate games: 1 run of a1.r, b.r repeats the matches of another"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Duplicate games: 15 more runs of 15 other sets of robots repeat others"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace zentorio
