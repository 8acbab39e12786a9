// Reading the simulator's logs for the standings: the parser's log reading
// credits the score lines, and each match's outcome is what its cumulative
// figures add to those of the match before. A run is the matches from one
// match header numbered 1 to the next; what a run adds is kept aside until
// the run is whole, so that a run cut short at the end of a log (a log read
// while a play appends to it) is left out. Two runs are duplicates when they
// have the same robots, the same outcomes match for match and the same cycles
// in the matches whose headers the reading looks at (numbered 1, 11, 21 ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "parser/log_reading.h"
#include "standings/score_sums.h"
#include "standings/tallies.h"
#include "text/text_reader.h"

namespace zentorio {

/// The most robots a reading keeps apart; a log naming more is refused.
constexpr std::size_t MAX_STANDINGS_ROBOTS = 256;

/// What the reading is told before it starts.
struct ReadingSetup {
  PointsRule rule;
  /// The robots as the batch file names them; empty: every robot the logs name.
  std::vector<std::string> robots;
  /// The matches of every line of the batch file, when they are all the same.
  std::optional<std::uint32_t> matches_per_run;
  /// The robots of every line of the batch file, when they are all as many:
  /// then a run's first match is known to be cut too. Without it a match
  /// is whole when it has as many robots as the run's first.
  std::size_t robots_per_match = 0;
  /// Per robot, the games of the batch file's lines (empty without one).
  std::vector<std::uint64_t> planned;
};

/// A name as a score line prints it.
struct PrintedName {
  std::string_view name;     ///< without a directory
  bool holds_blank = false;  ///< a blank inside: the line cannot delimit it
};

/// The names a score line prints before each ": wins=", directories left off.
std::vector<PrintedName> printed_score_names(std::string_view line);

/// The name without its directory: what the simulator prints of it.
std::string_view printed_form(std::string_view name);

/// Reads one log after another into the tallies of one tournament.
class StandingsReading {
 public:
  /// Throws std::invalid_argument when two robots of `setup` print alike.
  explicit StandingsReading(ReadingSetup setup);

  /// Reads `log` to its end; a run still open there ends with it.
  void read_log(TextReader& log);

  /// Notes that a log held bytes that no text log holds.
  void note_binary() { tallies_.notes.binary = true; }

  /// The tallies of every log read.
  StandingsTallies finish();

 private:
  struct Entry {
    std::uint32_t robot;
    std::uint32_t wins;  // the run's cumulative figures after its line
    std::uint32_t ties;
  };
  std::uint32_t add_robot(std::string display, std::string printed);
  void look_at_names(std::string_view line, std::size_t credits);
  void on_header(std::string_view line);
  void on_score_line(std::string_view line);
  void end_match();
  void end_run(bool log_ends);
  void start_run();
  bool run_is_whole() const;

  ReadingSetup setup_;
  StandingsTallies tallies_;
  ParserState state_;
  std::unique_ptr<RosterNames> names_;
  std::unordered_map<std::string, std::uint32_t> printed_;  // printed name -> position
  std::vector<std::uint32_t> credited_;
  // The run being read.
  std::vector<std::uint32_t> before_wins_;  // per robot, the run's figures before this match
  std::vector<std::uint32_t> before_ties_;
  std::vector<Entry> match_;
  std::vector<std::uint32_t> cut_robots_;  // robots of the run's cut matches
  std::vector<MatchPoints> points_;
  std::uint64_t match_cycles_ = 0;
  RunSums run_;
  std::uint64_t run_hash_ = 0;
  std::size_t run_width_ = 0;  // the most robots a match of the run had
  // The names the run's score lines print that are not counted (outside the
  // batch file, or with a blank): robots of every match of the run all the
  // same, so a match is whole with them.
  std::vector<std::string> run_uncounted_;
  bool match_cut_ = false;    // a match of the run was not whole
  bool header_open_ = false;  // a match header read, and its match not yet ended
  bool run_open_ = false;
  // The whole runs: how many of each width and length, their fingerprints.
  std::map<std::pair<std::size_t, std::uint32_t>, std::uint64_t> run_shapes_;
  std::vector<std::uint64_t> fingerprints_;
  std::vector<std::uint32_t> sorted_robots_;  // a run's robots in order, kept for its room
  std::uint64_t stride_ = 1;
  std::unordered_set<std::string> outside_;  // names outside the batch file, up to a bound
};

}  // namespace zentorio
