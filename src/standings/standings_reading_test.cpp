#include "standings/standings_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chunked_source.h"
#include "parsed_log.h"
#include "parser/standings.h"
#include "standings/standings_figures.h"
#include "temp_dir.h"

namespace zentorio {
namespace {

StandingsTallies read_logs(const std::vector<std::string>& logs, ReadingSetup setup = {}) {
  StandingsReading reading(std::move(setup));
  for (const std::string& log : logs) {
    TextReader reader(chunked(log, log.size() + 1));
    reading.read_log(reader);
  }
  return reading.finish();
}

const std::vector<std::string> FIXTURE_ROBOTS = {"sniper.r", "rook.r", "counter.r", "rabbit.r",
                                                 "target.r"};
const std::vector<std::string> NAMES_ROBOTS = {"rook.r",   "brook.r",       "k.r",
                                               "Sniper.r", "abcdefghijk.r", "abcdefghij.r"};

// The figures of games, wins, ties, losses and points, and the order, are the
// menu parser's on the recorded logs: with the robots named (as a batch file
// names them, a directory in front included) and with the robots found in the log.
TEST(StandingsReading, GivesTheMenuParsersFiguresOnTheRecordedLogs) {
  struct Case {
    const char* log;
    std::vector<std::string> robots;
  };
  const Case cases[] = {{"pairs.log", FIXTURE_ROBOTS},
                        {"quads.log", FIXTURE_ROBOTS},
                        {"paths.log", FIXTURE_ROBOTS},
                        {"names.log", NAMES_ROBOTS}};
  for (const Case& c : cases) {
    const std::string log = fixture_log(c.log);
    std::vector<RobotTally> menu = tally_in_memory(c.robots, log);
    compute_standings(menu);
    for (const bool named : {true, false}) {
      ReadingSetup setup;
      if (named) {
        for (const std::string& robot : c.robots) {
          setup.robots.push_back("bots/" + robot);
        }
      }
      const StandingsResult result = standings_of(read_logs({log}, setup), {3, 1});
      ASSERT_EQ(result.robots.size(), menu.size()) << c.log;
      // The menu's order where every robot played as many matches; by points
      // per match otherwise (names.log), so there the robots are looked up.
      const bool same_games = std::all_of(menu.begin(), menu.end(), [&](const RobotTally& r) {
        return r.games == menu.front().games;
      });
      for (std::size_t i = 0; i < menu.size(); ++i) {
        const std::string name = (named ? "bots/" : "") + menu[i].name;
        const auto found = std::find_if(result.robots.begin(), result.robots.end(),
                                        [&](const RobotStanding& r) { return r.name == name; });
        ASSERT_NE(found, result.robots.end()) << c.log << " " << name;
        const RobotStanding& robot = *found;
        if (same_games) {
          EXPECT_EQ(found - result.robots.begin(), static_cast<std::ptrdiff_t>(i)) << c.log;
        }
        EXPECT_EQ(robot.games, menu[i].games) << c.log << " " << menu[i].name;
        EXPECT_EQ(robot.wins, menu[i].wins) << c.log << " " << menu[i].name;
        EXPECT_EQ(robot.ties, menu[i].ties) << c.log << " " << menu[i].name;
        EXPECT_EQ(robot.losses, menu[i].losses) << c.log << " " << menu[i].name;
        EXPECT_EQ(robot.points, menu[i].points) << c.log << " " << menu[i].name;
        EXPECT_NEAR(robot.efficiency, menu[i].efficiency, 1e-9) << c.log << " " << menu[i].name;
      }
      EXPECT_TRUE(result.notes.outside.empty());
      EXPECT_FALSE(result.notes.unfinished_last);
      EXPECT_EQ(result.notes.cut_runs, 0u);
    }
  }
}

// A log cut inside a run (read while a play appends to it, or cut short):
// the run at its end is left out and said; a run cut in the middle of the
// logs counts its whole matches.
TEST(StandingsReading, LeavesOutARunNotWholeAtTheEnd) {
  const std::string log = fixture_log("quads.log");
  const StandingsTallies whole = read_logs({log});
  // Cut inside the last run's second match, after its first score line.
  const std::size_t last_run = log.rfind("Match      1:");
  const std::size_t second = log.find("Match      2:", last_run);
  const std::size_t cut = log.find("\n", log.find("wins=", second)) + 1;
  const std::string head = log.substr(0, cut);
  const StandingsTallies partial = read_logs({head});
  EXPECT_TRUE(partial.notes.unfinished_last);
  EXPECT_EQ(partial.notes.runs, whole.notes.runs - 1);
  EXPECT_EQ(partial.notes.matches, whole.notes.matches - 10);
  // Cut right after the header of its first match, before any score line of it.
  const StandingsTallies headed = read_logs({log.substr(0, log.find('\n', last_run) + 1)});
  EXPECT_TRUE(headed.notes.unfinished_last);
  EXPECT_EQ(headed.notes.matches, whole.notes.matches - 10);
  // The same cut run followed by more runs in the log: its whole match counts.
  const StandingsTallies followed = read_logs({head + log});
  EXPECT_FALSE(followed.notes.unfinished_last);
  EXPECT_EQ(followed.notes.cut_runs, 1u);
  EXPECT_EQ(followed.notes.matches, whole.notes.matches * 2 - 10 + 1);
  std::uint64_t games = 0;
  for (std::size_t i = 0; i < followed.robots.size(); ++i) {
    const RobotCounts& counts = followed.robots[i];
    games += counts.games;
    // The cut match's figures do not carry over into the next run.
    EXPECT_LE(counts.wins + counts.ties, counts.games) << followed.names[i];
    EXPECT_GE(counts.wins, whole.robots[i].wins) << followed.names[i];
  }
  EXPECT_EQ(games, 4 * followed.notes.matches);
  // Cut after the first score line of a run's first match, then more runs:
  // with the batch file's four robots a match, the cut line counts nowhere.
  ReadingSetup four;
  four.robots = FIXTURE_ROBOTS;
  four.robots_per_match = 4;
  const std::size_t first_line = log.find("\n", log.find("wins=", last_run)) + 1;
  const StandingsTallies restarted = read_logs({log.substr(0, first_line) + log}, four);
  EXPECT_EQ(restarted.notes.cut_runs, 0u);  // a run with no whole match adds nothing
  EXPECT_EQ(restarted.robots, (read_logs({log.substr(0, last_run) + log}, four).robots));
  // With a batch file's 10 matches a run, a run of fewer at the end is left out
  // even when its last match is whole.
  ReadingSetup setup;
  setup.robots = FIXTURE_ROBOTS;
  setup.matches_per_run = 10;
  const std::size_t third = log.find("Match      3:", last_run);
  const StandingsTallies early = read_logs({log.substr(0, third)}, setup);
  EXPECT_TRUE(early.notes.unfinished_last);
  EXPECT_EQ(early.notes.matches, whole.notes.matches - 10);
}

// Runs that repeat another run of the same robots, outcome and cycles match
// for match, are found and named.
TEST(StandingsReading, FindsRunsThatRepeatAnother) {
  const std::string log = fixture_log("pairs.log");
  const std::size_t second_run = log.find("Match      1:", 10);
  const std::string first_run = log.substr(0, second_run);
  const StandingsTallies tallies = read_logs({log, first_run, first_run});
  ASSERT_EQ(tallies.duplicates.size(), 1u);
  EXPECT_EQ(tallies.duplicates[0].copies, 2u);
  EXPECT_EQ(tallies.duplicates[0].robots, (std::vector<std::string>{"sniper.r", "rook.r"}));
  EXPECT_TRUE(read_logs({log}).duplicates.empty());
}

// On a log of hundreds of runs (sorted by their bytes, not compared), the
// repeats are found where they stand among them, and no others.
TEST(StandingsReading, FindsTheRepeatsAmongHundredsOfRuns) {
  const auto run = [](int number) {
    std::string text;
    for (int match = 1; match <= 2; ++match) {
      text += "Match      " + std::to_string(match) +
              ":  cycles = " + std::to_string(30000 + number * 7 + match) + ":\n";
      text += "   (1)      a.r: wins=" + std::to_string(match) +
              " ties=0  \t   (2)      b.r: " + "wins=0 ties=0  \n\n";
    }
    return text;
  };
  std::string log;
  for (int number = 0; number < 600; ++number) {
    log += run(number);
    if (number == 40 || number == 500) {
      log += run(7);  // run 7 twice more
    }
    if (number == 300) {
      log += run(333);  // run 333 once more, before it came
    }
  }
  const StandingsTallies tallies = read_logs({log});
  ASSERT_EQ(tallies.notes.runs, 603u);
  std::vector<std::uint32_t> copies;
  for (const DuplicateRuns& duplicate : tallies.duplicates) {
    copies.push_back(duplicate.copies);
    EXPECT_EQ(duplicate.robots, (std::vector<std::string>{"a.r", "b.r"}));
  }
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::uint32_t>{1, 2}));
}

// Names the batch file lacks are said; a printed name with a blank cannot be
// delimited, and is said with the advice to give the batch file.
TEST(StandingsReading, SaysNamesOutsideTheBatchFileAndNamesWithABlank) {
  const std::string log = fixture_log("pairs.log");
  ReadingSetup setup;
  setup.robots = {"sniper.r", "rook.r", "counter.r", "rabbit.r"};
  const StandingsTallies tallies = read_logs({log}, setup);
  EXPECT_EQ(tallies.notes.outside, (std::vector<std::string>{"target.r"}));
  EXPECT_EQ(tallies.notes.outside_count, 1u);
  EXPECT_EQ(tallies.robots.size(), 4u);
  // The matches with target.r count for the others, as the menu parser counts
  // them: the runs that name it are whole, not cut nor left unfinished.
  EXPECT_EQ(tallies.robots[0].games, 80u);  // sniper.r: 77 wins, as with target.r known
  EXPECT_EQ(tallies.robots[0].wins, 77u);
  EXPECT_EQ(tallies.robots[3].games, 80u);  // rabbit.r: its 20 ties were with target.r
  EXPECT_EQ(tallies.robots[3].ties, 20u);
  EXPECT_EQ(tallies.notes.runs, 10u);
  EXPECT_EQ(tallies.notes.cut_runs, 0u);
  EXPECT_FALSE(tallies.notes.unfinished_last);
  std::string blank = log;
  for (std::size_t at = blank.find(" rabbit.r"); at != std::string::npos;
       at = blank.find(" rabbit.r", at + 1)) {
    blank.replace(at, 9, "rab bit.r");
  }
  const StandingsTallies found = read_logs({blank});
  EXPECT_EQ(found.notes.undelimited, (std::vector<std::string>{"rab bit.r"}));
  EXPECT_FALSE(found.notes.mixed);  // the runs with it are of two robots all the same
  EXPECT_EQ(found.notes.runs, 10u);
}

TEST(StandingsReading, PrintedNamesOfAScoreLine) {
  const std::vector<PrintedName> names = printed_score_names(
      "   (1)     /sniper.r: wins=1 ties=0  \t   (2) my robot.r: wins=0 ties=0  ");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].name, "sniper.r");
  EXPECT_FALSE(names[0].holds_blank);
  EXPECT_EQ(names[1].name, "my robot.r");
  EXPECT_TRUE(names[1].holds_blank);
  // A name that holds a ")" is read from the robot's number on, not from its own ")".
  const std::vector<PrintedName> parenthesis = printed_score_names(
      "   (1)  $(touch P).r: wins=0 ties=1  \t   (2)        (c)x.r: wins=2 ties=0  ");
  ASSERT_EQ(parenthesis.size(), 2u);
  EXPECT_EQ(parenthesis[0].name, "$(touch P).r");
  EXPECT_TRUE(parenthesis[0].holds_blank);
  EXPECT_EQ(parenthesis[1].name, "(c)x.r");
  EXPECT_FALSE(parenthesis[1].holds_blank);
  // Two robots that the log prints alike cannot both be counted.
  ReadingSetup setup;
  setup.robots = {"a/rook.r", "b/rook.r"};
  EXPECT_THROW(StandingsReading{setup}, std::invalid_argument);
}

}  // namespace
}  // namespace zentorio
