#include "play/play_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace zentorio {

namespace {

constexpr std::int64_t MS = 1000000;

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

// A play of `order` on `jobs` slots with a clock of its own: each run takes
// 200 to 600 ms, drawn from `seed`, so runs end in another order than they
// went out. It stops once `runs` runs have ended (0: all), as a kill would:
// the runs in flight then are lost.
struct SimulatedPlay {
  std::vector<std::size_t> handed_out;  ///< the lines in the order they went out
  std::vector<std::size_t> log;         ///< the lines in the order their runs ended
  struct Run {
    std::size_t line;
    std::int64_t start;
    std::int64_t end;
  };
  std::vector<Run> runs;
};

SimulatedPlay simulate(PlayOrder& order, int jobs, std::uint64_t seed, std::size_t runs = 0) {
  SimulatedPlay play;
  std::uint64_t state = seed;
  auto duration = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return 200 * MS + static_cast<std::int64_t>((state >> 33) % 400) * MS;
  };
  std::multimap<std::int64_t, std::pair<std::size_t, std::int64_t>> in_flight;  // end: line, start
  std::int64_t now = 0;
  for (;;) {
    while (in_flight.size() < static_cast<std::size_t>(jobs)) {
      const std::optional<std::size_t> line = order.next(now);
      if (!line) break;
      play.handed_out.push_back(*line);
      in_flight.emplace(now + duration(), std::pair{*line, now});
    }
    const std::optional<std::int64_t> held = order.held_until();
    if (in_flight.empty()) {
      if (!held) break;
      EXPECT_GT(*held, now) << "lines held back with nothing to wait for";
      if (*held <= now) break;
      now = *held;
      continue;
    }
    const auto first = in_flight.begin();
    if (held && *held > now && *held < first->first) {
      now = *held;
      continue;
    }
    now = first->first;
    const auto [line, start] = first->second;
    in_flight.erase(first);
    order.ended(line, now);
    play.log.push_back(line);
    play.runs.push_back({line, start, now});
    if (runs != 0 && play.log.size() == runs) break;
  }
  return play;
}

// The most two robots' lines played apart in `log`, at any moment, the lines
// of `done` counted as played first (and before it). Each line once, none of `done`.
int widest_gap(const Batch& batch, const std::vector<std::size_t>& log, const LineSet& done) {
  std::vector<int> played(batch.robot_names().size(), 0);
  auto count = [&](std::size_t line) {
    const LineRobots in = batch.robots(line);
    for (std::size_t i = 0; i < in.count; ++i) ++played[in.numbers[i]];
  };
  for (std::size_t line = 1; line <= batch.size(); ++line) {
    if (done.contains(line)) count(line);
  }
  const auto [first_low, first_high] = std::minmax_element(played.begin(), played.end());
  int widest = played.empty() ? 0 : *first_high - *first_low;
  std::set<std::size_t> seen;
  for (const std::size_t line : log) {
    EXPECT_FALSE(done.contains(line));
    EXPECT_TRUE(seen.insert(line).second) << "line " << line << " twice";
    count(line);
    const auto [low, high] = std::minmax_element(played.begin(), played.end());
    widest = std::max(widest, *high - *low);
  }
  return widest;
}

// The lines of `order` one after the other, each run ended before the next.
std::vector<std::size_t> one_by_one(PlayOrder order) { return simulate(order, 1, 1).log; }

TEST(PlayOrder, EveryRobotsLinesArePlayedWithinTwoOfTheOthers) {
  for (int robots = 5; robots <= 16; ++robots) {
    for (int per_match = 2; per_match <= 4; ++per_match) {
      const Batch batch = tournament(robots, per_match);
      const LineSet none(batch.size());
      const std::vector<std::size_t> lines = one_by_one(PlayOrder::even(batch, none, 1));
      EXPECT_EQ(lines.size(), batch.size());
      EXPECT_LE(widest_gap(batch, lines, none), 2) << robots << " robots, " << per_match;
    }
  }
  // Past the size where every line left is weighed at each choice, and past
  // the size of the pool the lines are chosen from.
  for (const int robots : {24, 30, 40}) {
    const Batch batch = tournament(robots, 4);
    const LineSet none(batch.size());
    const std::vector<std::size_t> lines = one_by_one(PlayOrder::even(batch, none, 7));
    EXPECT_EQ(lines.size(), batch.size());
    EXPECT_LE(widest_gap(batch, lines, none), 2) << robots << " robots";
  }
}

TEST(PlayOrder, TheBatchFilesOwnOrderIsFarFromEven) {
  const Batch batch = tournament(12, 3);
  const LineSet none(batch.size());
  const std::vector<std::size_t> lines = one_by_one(PlayOrder::batch_order(batch, none));
  EXPECT_GT(widest_gap(batch, lines, none), 20);
  ASSERT_EQ(lines.size(), batch.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], i + 1);
}

// The log of a play at -j 15 whose runs end out of order, fresh and killed
// part of the way, then resumed: what the README says of it.
TEST(PlayOrder, TheLogAtFifteenRunsAtOnceFreshAndAfterAResume) {
  const struct {
    int robots;
    std::size_t runs;  // the play stops there (0: all its lines)
    int widest;        // in the log
  } cases[] = {{8, 0, 6}, {16, 0, 6}, {30, 0, 5}, {60, 60000, 3}};
  for (const auto& c : cases) {
    const Batch batch = tournament(c.robots, 4);
    const std::size_t runs = c.runs == 0 ? batch.size() : c.runs;
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
      const LineSet none(batch.size());
      PlayOrder order = PlayOrder::even(batch, none, seed);
      const SimulatedPlay fresh = simulate(order, 15, seed, runs);
      EXPECT_EQ(fresh.log.size(), runs);
      EXPECT_LE(widest_gap(batch, fresh.handed_out, none), 2) << c.robots << " robots, handed out";
      EXPECT_LE(widest_gap(batch, fresh.log, none), c.widest) << c.robots << " robots";

      PlayOrder first = PlayOrder::even(batch, none, seed);
      const SimulatedPlay before = simulate(first, 15, seed, runs * (seed + 1) / 5);
      LineSet done(batch.size());
      for (const std::size_t line : before.log) done.add(line);
      PlayOrder second = PlayOrder::even(batch, done, seed);
      const SimulatedPlay after = simulate(second, 15, seed + 10, runs - before.log.size());
      EXPECT_EQ(after.log.size(), runs - before.log.size());
      std::vector<std::size_t> log = before.log;
      log.insert(log.end(), after.log.begin(), after.log.end());
      EXPECT_LE(widest_gap(batch, log, none), c.widest) << c.robots << " robots, resumed";
    }
  }
}

TEST(PlayOrder, AResumedPlayEvensOutWhatWasPlayedBefore) {
  const Batch batch = tournament(10, 3);
  LineSet done(batch.size());
  // Played before in the batch file's order: the first robot's lines first.
  for (std::size_t line = 1; line <= batch.size() / 3; ++line) done.add(line);
  PlayOrder order = PlayOrder::even(batch, done, 3);
  EXPECT_EQ(order.left(), batch.size() - done.count());
  const std::vector<std::size_t> lines = one_by_one(std::move(order));
  EXPECT_EQ(lines.size(), batch.size() - done.count());
  // The robots the earlier play left behind come first, and the gap only closes.
  std::vector<int> played(batch.robot_names().size(), 0);
  for (std::size_t line = 1; line <= batch.size(); ++line) {
    const LineRobots in = batch.robots(line);
    for (std::size_t i = 0; i < in.count; ++i) played[in.numbers[i]] += done.contains(line);
  }
  const int fewest = *std::min_element(played.begin(), played.end());
  const LineRobots first = batch.robots(lines.front());
  EXPECT_TRUE(std::any_of(first.numbers.begin(), first.numbers.begin() + first.count,
                          [&](std::uint32_t r) { return played[r] == fewest; }));
  const int before = widest_gap(batch, {}, done);
  EXPECT_GT(before, 20);
  EXPECT_EQ(widest_gap(batch, lines, done), before);
}

TEST(PlayOrder, RobotsWithMoreLinesThanOthersKeepTheirShare) {
  // A hand-made batch file: one robot plays in every line.
  Batch batch;
  for (int i = 0; i < 40; ++i) {
    batch.add(BatchLine{"1", "1", {"host.r", "guest" + std::to_string(i % 8) + ".r"}, "x.log"});
  }
  batch.finish_reading();
  const LineSet none(batch.size());
  std::vector<int> guests(8, 0);
  int played = 0;
  for (const std::size_t line : one_by_one(PlayOrder::even(batch, none, 5))) {
    ++guests[batch.robots(line).numbers[1] - 1];
    ++played;
    const auto [low, high] = std::minmax_element(guests.begin(), guests.end());
    EXPECT_LE(*high - *low, 1) << "after " << played << " lines";
  }
  EXPECT_EQ(played, 40);
}

// Runs of the same robots in the same order, as a batch file holds them when
// lines are repeated (here -m5 and -m10 of each pair, and each pair twice).
Batch repeated_pairs() {
  Batch batch;
  for (int round = 0; round < 2; ++round) {
    for (int a = 0; a < 6; ++a) {
      for (int b = 0; b < 6; ++b) {
        if (a == b) continue;
        for (const char* matches : {"5", "10"}) {
          batch.add(BatchLine{matches,
                              "1000",
                              {"r" + std::to_string(a) + ".r", "r" + std::to_string(b) + ".r"},
                              "x.log"});
        }
      }
    }
  }
  batch.finish_reading();
  return batch;
}

TEST(PlayOrder, RunsOfTheSameRobotOrderStartTwoSecondsApartOrMore) {
  const Batch batch = repeated_pairs();
  const LineSet none(batch.size());
  for (const bool even : {true, false}) {
    PlayOrder order = even ? PlayOrder::even(batch, none, 9) : PlayOrder::batch_order(batch, none);
    const SimulatedPlay play = simulate(order, 8, 4);
    ASSERT_EQ(play.log.size(), batch.size()) << "every line played, once";
    std::map<RobotOrder, std::vector<SimulatedPlay::Run>> by_order;
    for (const SimulatedPlay::Run& run : play.runs) {
      by_order[robot_order(batch.robots(run.line))].push_back(run);
    }
    bool others_at_once = false;
    for (const auto& [robots, runs] : by_order) {
      ASSERT_EQ(runs.size(), 4u);
      for (const auto& a : runs) {
        for (const auto& b : runs) {
          if (&a == &b || a.start > b.start) continue;
          EXPECT_GE(b.start, a.end + RUN_SPACING) << "lines " << a.line << " and " << b.line;
        }
      }
    }
    // Meanwhile the other robot orders (the same robots among them the
    // other way round) played at once.
    for (std::size_t i = 1; i < play.runs.size(); ++i) {
      others_at_once = others_at_once || play.runs[i].start < play.runs[i - 1].end;
    }
    EXPECT_TRUE(others_at_once);
  }
}

TEST(PlayOrder, ALineHeldBackWaitsForTheRunOfItsOrderAndTwoSecondsMore) {
  Batch batch;
  batch.add(BatchLine{"5", "1000", {"a.r", "b.r"}, "x.log"});
  batch.add(BatchLine{"10", "1000", {"a.r", "b.r"}, "x.log"});
  batch.finish_reading();
  PlayOrder order = PlayOrder::batch_order(batch, LineSet(batch.size()));
  EXPECT_EQ(order.next(0), 1u);
  EXPECT_EQ(order.held_until(), std::nullopt) << "nothing held until it is asked for";
  EXPECT_EQ(order.next(0), std::nullopt);
  EXPECT_EQ(order.held_until(), 0) << "until the run in flight ends";
  EXPECT_EQ(order.left(), 1u);
  order.ended(1, 5000 * MS);
  EXPECT_EQ(order.held_until(), 7000 * MS);
  EXPECT_EQ(order.next(6999 * MS), std::nullopt);
  EXPECT_EQ(order.next(7000 * MS), 2u);
  EXPECT_EQ(order.held_until(), std::nullopt);
  // Its host failed: the line goes out again first, two seconds later, as
  // its run may have started there.
  order.give_back(2, 8000 * MS);
  EXPECT_EQ(order.left(), 1u);
  EXPECT_EQ(order.next(9000 * MS), std::nullopt);
  EXPECT_EQ(order.next(10000 * MS), 2u);
  EXPECT_EQ(order.next(20000 * MS), std::nullopt);
  EXPECT_EQ(order.held_until(), std::nullopt);
}

TEST(PlayOrder, ALineGivenBackGoesOutBeforeTheOthers) {
  const Batch batch = tournament(10, 3);
  for (const bool even : {true, false}) {
    const LineSet none(batch.size());
    PlayOrder order = even ? PlayOrder::even(batch, none, 2) : PlayOrder::batch_order(batch, none);
    const std::optional<std::size_t> first = order.next(0);
    ASSERT_TRUE(first);
    const std::optional<std::size_t> second = order.next(0);
    order.give_back(*first, 0);
    EXPECT_NE(order.next(RUN_SPACING - 1), first);
    EXPECT_EQ(order.next(RUN_SPACING), first);
    std::vector<std::size_t> rest = one_by_one(std::move(order));
    EXPECT_EQ(rest.size(), batch.size() - 3);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), *first), 0);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), *second), 0);
  }
}

}  // namespace

}  // namespace zentorio
