/*
 * Tests the average, the merging of one file into running totals and the adding of single lines on
 * tallies built in place, so no log is read. LARGEST is the 64-bit ceiling at which sums must
 * stick.
 */
#include "cycles/cycle_tally.h"

#include <gtest/gtest.h>

#include <limits>

namespace zentorio {

namespace {

constexpr std::int64_t LARGEST = std::numeric_limits<std::int64_t>::max();

TEST(CycleTallyTest, AverageDropsTheRemainderAndIsZeroWithoutGames) {
  struct Case {
    CycleTally tally;
    std::int64_t average;
  };
  const Case cases[] = {
      {{3, 6001}, 2000},
      {{1, 200000}, 200000},
      {{0, 0}, 0},
      {{0, 500}, 0},                  // no game but cycles: still no division by zero
      {{20000, 4000000000}, 200000},  // past 32 bits
      {{2, LARGEST}, LARGEST / 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(average_cycles(c.tally), c.average) << c.tally.games << " " << c.tally.cycles;
  }
}

TEST(CycleTallyTest, RunningTotalsAddUpAndNeverWrap) {
  CycleTally total{10, 15000};
  add_to_tally(total, {30, 75000});
  EXPECT_EQ(total.games, 40);
  EXPECT_EQ(total.cycles, 90000);
  EXPECT_EQ(average_cycles(total), 2250);

  add_to_tally(total, {0, 0});
  EXPECT_EQ(total.games, 40);

  // The games are an ordinary 40 + 1, while 90000 + LARGEST passes the ceiling: each figure is
  // limited on its own.
  add_to_tally(total, {1, LARGEST});
  EXPECT_EQ(total.games, 41);
  EXPECT_EQ(total.cycles, LARGEST);
}

TEST(CycleTallyTest, OnlyGamesAreAdded) {
  CycleTally tally;
  add_cycle_line(tally, {true, 1000});
  add_cycle_line(tally, {false, 0});
  add_cycle_line(tally, {true, 0});
  // The sum already holds 1000, so this line passes the ceiling, yet its game still counts.
  add_cycle_line(tally, {true, LARGEST});
  EXPECT_EQ(tally.games, 3);
  EXPECT_EQ(tally.cycles, LARGEST);
}

}  // namespace

}  // namespace zentorio
