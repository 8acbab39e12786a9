/*
 * Checks the order of play by replaying it: tournaments are built in memory, an order is drained
 * line by line while lines are counted per robot, and the widest distance between two robots is
 * held against a bound. The same drain checks that no line goes out twice, that no line already
 * done comes back, and that both together make up the whole batch. Other cases cover a resumed
 * play, a line given back, and a batch where one robot is in each line.
 */
#include "play/play_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace zentorio {

namespace {

// The creator's batch file of n robots, k a match: every combination once,
// in combination order.
Batch tournament(int robots, int per_match) {
  Batch batch;
  std::vector<int> pick(per_match);
  // Each call fills one place with a robot numbered above the one before it, so no combination
  // comes twice. With 5 robots and 2 a match this gives r0 r1, r0 r2 and so on to r3 r4, 10 lines.
  std::function<void(int, int)> choose = [&](int from, int place) {
    if (place == per_match) {
      BatchLine line{"10", "200000", {}, "crobots.log"};
      for (const int r : pick) line.robots.push_back("r" + std::to_string(r) + ".r");
      batch.add(line);
      return;
    }
    for (int r = from; r < robots; ++r) {
      pick[place] = r;
      choose(r + 1, place + 1);
    }
  };
  choose(0, 0);
  batch.finish_reading();
  return batch;
}

// The most two robots' lines played apart, at any moment of `order`, the
// lines of `done` counted as played first.
int widest_gap(const Batch& batch, PlayOrder order, const LineSet& done) {
  std::vector<int> played(batch.robot_names().size(), 0);
  auto count = [&](std::size_t line) {
    const LineRobots in = batch.robots(line);
    for (std::size_t i = 0; i < in.count; ++i) ++played[in.numbers[i]];
  };
  // Lines are numbered from 1 to size(), here and in the line sets.
  for (std::size_t line = 1; line <= batch.size(); ++line) {
    if (done.contains(line)) count(line);
  }
  int widest = 0;
  std::set<std::size_t> seen;
  while (const std::optional<std::size_t> line = order.next()) {
    EXPECT_FALSE(done.contains(*line));
    EXPECT_TRUE(seen.insert(*line).second) << "line " << *line << " twice";
    count(*line);
    // Measured after each line handed out, so an imbalance in mid-play counts even if the end is
    // even.
    const auto [low, high] = std::minmax_element(played.begin(), played.end());
    widest = std::max(widest, *high - *low);
  }
  EXPECT_EQ(seen.size() + done.count(), batch.size());
  return widest;
}

TEST(PlayOrder, EveryRobotsLinesArePlayedWithinTwoOfTheOthers) {
  for (int robots = 5; robots <= 16; ++robots) {
    for (int per_match = 2; per_match <= 4; ++per_match) {
      const Batch batch = tournament(robots, per_match);
      const LineSet none(batch.size());
      EXPECT_LE(widest_gap(batch, PlayOrder::even(batch, none, 1), none), 2)
          << robots << " robots, " << per_match << " a match";
    }
  }
  // Past the size where every line left is weighed at each choice.
  for (const int robots : {24, 30}) {
    const Batch batch = tournament(robots, 4);
    const LineSet none(batch.size());
    EXPECT_LE(widest_gap(batch, PlayOrder::even(batch, none, 7), none), 2) << robots << " robots";
  }
}

TEST(PlayOrder, TheBatchFilesOwnOrderIsFarFromEven) {
  const Batch batch = tournament(12, 3);
  const LineSet none(batch.size());
  // Robot r0 is in the first 55 of the 220 lines, and each other robot is in 10 of those, so the
  // gap reaches at least 45.
  EXPECT_GT(widest_gap(batch, PlayOrder::batch_order(batch, none), none), 20);
}

TEST(PlayOrder, AResumedPlayGoesOnWithTheLinesNotPlayed) {
  const Batch batch = tournament(10, 3);
  LineSet done(batch.size());
  for (std::size_t line = 1; line <= batch.size(); line += 3) done.add(line);
  // In 120 lines no gap can reach 1000; what this call tests is the expectations inside
  // widest_gap().
  EXPECT_LE(widest_gap(batch, PlayOrder::batch_order(batch, done), done), 1000);
  EXPECT_LE(widest_gap(batch, PlayOrder::even(batch, done, 3), done), 2 + 10)
      << "the lines played before are not even, but the play evens them out";

  PlayOrder order = PlayOrder::batch_order(batch, done);
  EXPECT_EQ(order.next(), 2u);
  order.give_back(2);
  EXPECT_EQ(order.next(), 2u) << "a line given back goes out first";
  EXPECT_EQ(order.next(), 3u);
  EXPECT_EQ(order.left(), batch.size() - done.count() - 2);
}

TEST(PlayOrder, RobotsWithMoreLinesThanOthersKeepTheirShare) {
  // A hand-made batch file: one robot plays in every line.
  Batch batch;
  for (int i = 0; i < 40; ++i) {
    batch.add(BatchLine{"1", "1", {"host.r", "guest" + std::to_string(i % 8) + ".r"}, "x.log"});
  }
  batch.finish_reading();
  const LineSet none(batch.size());
  PlayOrder order = PlayOrder::even(batch, none, 5);
  std::vector<int> guests(8, 0);
  for (int played = 1; const std::optional<std::size_t> line = order.next(); ++played) {
    // host.r is the first name in the batch and has number 0, so the guests have 1 to 8.
    ++guests[batch.robots(*line).numbers[1] - 1];
    const auto [low, high] = std::minmax_element(guests.begin(), guests.end());
    EXPECT_LE(*high - *low, 1) << "after " << played << " lines";
  }
}

}  // namespace

}  // namespace zentorio
