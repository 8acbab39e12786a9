/*
 * Drives RunSpacing with made-up times, so that the spacing is checked to the nanosecond without
 * waiting.
 */
#include "play/run_spacing.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

constexpr std::int64_t S = 1000000000;

RobotOrder order(std::uint32_t first, std::uint32_t second) {
  LineRobots robots;
  // The two places left over become 0, and the count of 2 tells them from robot number 0.
  robots.numbers = {first, second};
  robots.count = 2;
  return robot_order(robots);
}

TEST(RunSpacing, AnOrderWaitsForItsRunsInFlightAndTwoSecondsMore) {
  RunSpacing spacing;
  const RobotOrder ab = order(0, 1);
  EXPECT_TRUE(spacing.may_start(ab, 0));
  spacing.started(ab, 0);
  spacing.started(ab, 0);  // a batch may hold it twice at once, given back
  EXPECT_FALSE(spacing.may_start(ab, 100 * S));
  EXPECT_EQ(spacing.free_at(ab), 0);
  spacing.ended(ab, 3 * S);
  EXPECT_EQ(spacing.free_at(ab), 0) << "one of them is still in flight";
  spacing.ended(ab, 4 * S);
  // The later end counts: 4 s + 2 s = 6 s.
  EXPECT_EQ(spacing.free_at(ab), 6 * S);
  EXPECT_FALSE(spacing.may_start(ab, 6 * S - 1));
  EXPECT_TRUE(spacing.may_start(ab, 6 * S));
  EXPECT_TRUE(spacing.may_start(order(1, 0), 4 * S)) << "the other way round plays other games";
  EXPECT_TRUE(spacing.may_start(order(0, 2), 4 * S));
}

TEST(RunSpacing, WhatIsForgottenIsWhatMayStartAnyway) {
  RunSpacing spacing;
  spacing.started(order(0, 1), 0);
  spacing.started(order(2, 3), 0);
  spacing.ended(order(2, 3), 1 * S);
  // This start forgets nothing: order (2, 3) ended at 1 s and is held until 3 s.
  spacing.started(order(4, 5), 2 * S);
  spacing.ended(order(4, 5), 9 * S);
  // Each start forgets what ended two seconds ago or more.
  spacing.started(order(6, 7), 10 * S);
  // An entry merely out of date would give 3 s, so -1 proves it was removed by the start at 10 s.
  EXPECT_EQ(spacing.free_at(order(2, 3)), -1);
  EXPECT_EQ(spacing.free_at(order(0, 1)), 0) << "in flight, never forgotten";
  EXPECT_EQ(spacing.free_at(order(4, 5)), 11 * S) << "ended under two seconds ago";
}

}  // namespace

}  // namespace zentorio
