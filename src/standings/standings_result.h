// The whole result of zentorio-standings, as every output (the table on
// standard output, CSV, JSON, the HTML page) writes it: the robots in
// standings order with how sure each figure is, every pair's head to head,
// each robot's efficiency over the play, and what the reading saw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentorio {

/// The points a win and a tie give.
struct PointsRule {
  std::uint32_t win = 3;
  std::uint32_t tie = 1;
  bool operator==(const PointsRule&) const = default;
};

/// Where a robot would stand under another scoring rule.
struct OtherPlace {
  PointsRule rule;
  std::size_t place = 0;  ///< 1-based: 1 + the robots above it
  std::size_t last = 0;   ///< the last place of its tie; `place` when it ties nobody
};

/// One robot of the standings.
struct RobotStanding {
  std::string name;                 ///< bytes as the batch file or the log has them
  std::uint32_t games = 0;          ///< matches played
  std::uint32_t wins = 0;           ///< matches won
  std::uint32_t ties = 0;           ///< matches tied
  std::uint32_t losses = 0;         ///< matches lost
  std::uint64_t points = 0;         ///< by the rule of the result
  double efficiency = 0;            ///< points as a percentage of the points obtainable
  double low = 0;                   ///< the 95 % interval of the efficiency, percent
  double high = 0;                  ///< its upper end, percent
  std::uint64_t planned_games = 0;  ///< the games of the batch file's lines; 0 when not known
  /// The likelihood (0 to 1) that this robot is truly above the next one;
  /// nothing for the last.
  std::optional<double> above_next;
  /// The places it shares under the result's rule: 1 + the robots above it,
  /// and the last of its tie (the same when it ties nobody).
  std::size_t first_place = 0;
  std::size_t last_place = 0;
  /// Places under the other scoring rules that no tie-break could make the
  /// same as this one's: none of them is among the places it shares here.
  std::vector<OtherPlace> other_places;
};

/// The head to head of two robots: the matches they played together.
struct PairStanding {
  std::size_t a = 0;  ///< index into StandingsResult::robots
  std::size_t b = 0;  ///< index into StandingsResult::robots, a < b
  std::uint32_t matches = 0;
  /// 100 x A / (A + B) of the points the two took in those matches, with its
  /// 95 % interval; nothing when neither took a point.
  std::optional<double> share;
  double low = 0;
  double high = 0;
};

/// Each robot's efficiency after a number of runs of the log, in log order.
struct ProgressPoint {
  std::uint64_t runs = 0;  ///< runs read by then
  /// Per robot (StandingsResult::robots order), its efficiency by then;
  /// nothing while it had played no match.
  std::vector<std::optional<double>> efficiency;
};

/// Runs whose matches repeat those of an earlier run of the same robots.
struct DuplicateRuns {
  std::vector<std::string> robots;  ///< the names
  std::uint32_t copies = 0;         ///< runs that repeat the first one
};

/// What reading the logs saw beside the matches.
struct ReadingNotes {
  std::uint64_t runs = 0;        ///< whole runs read
  std::uint64_t matches = 0;     ///< matches read
  std::uint64_t cut_runs = 0;    ///< runs cut short inside a log (their whole matches count)
  bool unfinished_last = false;  ///< the last run was not whole and is left out
  std::vector<std::string>
      outside;  ///< names the log credits that the batch file lacks (the first few)
  std::size_t outside_count = 0;         ///< how many such names in all
  bool mixed = false;                    ///< runs of different numbers of robots a match
  std::vector<std::string> undelimited;  ///< printed names holding a blank
  bool binary = false;                   ///< a log held bytes no text log holds
};

/// How far a play of the batch file is, from its journal.
struct JournalProgress {
  std::size_t lines_played = 0;
  std::size_t lines = 0;
  std::string as_of;                         ///< a date and time of day
  std::optional<std::int64_t> seconds_left;  ///< the journal's estimate
};

/// What a page or file says about where the figures come from.
struct ResultContext {
  std::string date;               ///< when the result was made
  std::vector<std::string> logs;  ///< the log names as given
  std::string batch;              ///< the batch file's name, empty without one
  std::string settings;           ///< what the batch lines set, e.g. "-m10 -l200000, 4 a match"
  std::optional<JournalProgress> partial;  ///< set while a play is in progress
  std::optional<int> refresh_seconds;      ///< a page of --watch refreshes itself
};

/// The whole result.
struct StandingsResult {
  PointsRule rule;
  std::vector<RobotStanding> robots;  ///< standings order, best first
  std::vector<PairStanding> pairs;    ///< every pair that played together
  std::vector<ProgressPoint> progress;
  std::vector<DuplicateRuns> duplicates;
  ReadingNotes notes;
  ResultContext context;
};

}  // namespace zentorio
