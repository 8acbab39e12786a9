/*
 * Checks that `ShuffledDraw` hands out each table entry exactly once, repeatably for a seed and
 * without favouring any entry. The tables come from `for_each_combination`, whose own order is
 * checked last.
 */
#include "creator/shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "creator/combinations.h"

namespace zentorio {

namespace {

std::vector<Combination> table_of(int robots) {
  std::vector<Combination> table;
  // The lambda's `robots` is one combination and hides the robot count of the same name.
  for_each_combination(robots, 4, [&](const Combination& robots) { table.push_back(robots); });
  return table;
}

std::vector<Combination> drawn_order(const std::vector<Combination>& table, std::uint64_t seed) {
  ShuffledDraw draw(table, seed);
  std::vector<Combination> order;
  while (!draw.done()) {
    order.push_back(draw.next());
  }
  return order;
}

TEST(ShuffledDraw, APermutationOfTheWholeTable) {
  const std::vector<Combination> table = table_of(24);
  ASSERT_EQ(table.size(), MAX_COMBINATIONS);
  std::vector<Combination> order = drawn_order(table, 12345);
  EXPECT_NE(order, table);
  EXPECT_EQ(drawn_order(table, 12345), order);
  EXPECT_NE(drawn_order(table, 12346), order);
  for (const Combination& robots : order) {
    // The draw shuffles whole matches; the robots inside each must stay in ascending order.
    EXPECT_TRUE(std::is_sorted(robots.begin(), robots.end()));
  }
  std::sort(order.begin(), order.end());
  // The table is already in ascending order, so sorting the draw must restore it exactly, with
  // nothing lost or repeated.
  EXPECT_EQ(order, table);
}

TEST(ShuffledDraw, EveryEntryEquallyLikelyAtEveryPlace) {
  // Five entries over 20000 seeds: each entry should come at each place about
  // 4000 times; a draw that favours or never reaches an entry lands far off.
  const std::vector<Combination> table = table_of(5);
  std::map<std::pair<std::size_t, Combination>, int> counts;
  for (std::uint64_t seed = 0; seed < 20000; ++seed) {
    const std::vector<Combination> order = drawn_order(table, seed);
    for (std::size_t place = 0; place < order.size(); ++place) {
      ++counts[{place, order[place]}];
    }
  }
  // Five entries at five places give 25 pairs; fewer would mean that some entry never reached some
  // place.
  ASSERT_EQ(counts.size(), 25u);
  for (const auto& [where, count] : counts) {
    // The spread around 4000 is about 57, so a margin of 300 is over five times that. The seeds
    // are fixed, so the result does not vary between runs.
    EXPECT_GT(count, 3700) << "place " << where.first;
    EXPECT_LT(count, 4300) << "place " << where.first;
  }
}

TEST(ForEachCombination, LexicographicAndNoneWhenTooFew) {
  std::vector<Combination> pairs;
  for_each_combination(4, 2, [&](const Combination& robots) { pairs.push_back(robots); });
  EXPECT_EQ(pairs, (std::vector<Combination>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
  int calls = 0;
  // Too few robots must mean no call at all, not one with a partly filled combination.
  for_each_combination(3, 4, [&](const Combination&) { ++calls; });
  for_each_combination(1, 2, [&](const Combination&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace

}  // namespace zentorio
