#include "standings/standings_reading.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "dialogue/limits.h"
#include "text/ascii.h"

namespace zentorio {

namespace {

// The lines that matter, as the parser reads them: the match headers whose
// number ends in 1 (those numbered 1 start a run) and the score lines. A
// match ends where one of its robots is credited again, so the other headers
// are passed over with every other line: a tenth of the headers, and the
// whole result costs little more than the parser's reading.
constexpr LineMarks STANDINGS_MARKS{"1:", "wins="};

// The figures after each stretch of runs kept for the plot over the play: at
// most twice this many; then every second one goes and the stretch doubles.
constexpr std::size_t PROGRESS_POINTS = 60;

// The most names outside the batch file listed; the rest are counted.
constexpr std::size_t MAX_LISTED_NAMES = 20;
// The most of them counted.
constexpr std::size_t MAX_COUNTED_NAMES = 10000;

constexpr std::uint64_t HASH_START = 0x9E3779B97F4A7C15ull;

// Mixes `value` into `hash` (a multiply and a shift: runs that differ anywhere
// get different fingerprints, and it costs little on millions of matches).
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
  hash = (hash ^ value) * 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 29);
}

// How many robots a score line prints (the times ": wins=" stands in it), up to two.
std::size_t printed_entries(std::string_view line) {
  const std::size_t first = line.find(": wins=");
  if (first == std::string_view::npos) {
    return 0;
  }
  return line.find(": wins=", first + 7) == std::string_view::npos ? 1 : 2;
}

// The cycles a match header gives ("Match 3:  cycles = 89190:"), 0 when none;
// no "cycles" stands before `from`.
std::uint64_t header_cycles(std::string_view line, std::size_t from) {
  const std::size_t at = line.find("cycles", from);
  if (at == std::string_view::npos) {
    return 0;
  }
  std::size_t i = at + 6;
  while (i < line.size() && !is_digit(line[i])) {
    ++i;
  }
  std::uint64_t cycles = 0;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    cycles = cycles * 10 + static_cast<std::uint64_t>(line[i] - '0');
  }
  return cycles;
}

// Where the ':' of a match header ("Match", blanks, digits and ':') stands in
// `line`, or npos when it is none.
std::size_t match_header_end(std::string_view line) {
  // The simulator writes "Match" at the start: found without a search.
  const std::size_t at = line.starts_with("Match") ? 0 : line.find("Match");
  if (at == std::string_view::npos) {
    return std::string_view::npos;
  }
  std::size_t i = at + 5;
  while (i < line.size() && line[i] == ' ') {
    ++i;
  }
  const std::size_t digits = i;
  while (i < line.size() && is_digit(line[i])) {
    ++i;
  }
  return i > digits && i < line.size() && line[i] == ':' ? i : std::string_view::npos;
}

// Sorts `keys` in ascending order, a byte at a time from the lowest: a run's
// fingerprint each, a hundred thousand on a long log, where a comparison
// sort costs more than the reading of a match header.
void sort_fingerprints(std::vector<std::uint64_t>& keys) {
  constexpr std::size_t SMALL = 256;
  if (keys.size() < SMALL) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  std::array<std::array<std::size_t, 256>, 8> counts{};
  for (const std::uint64_t key : keys) {
    for (std::size_t b = 0; b < 8; ++b) {
      ++counts[b][(key >> (8 * b)) & 0xFF];
    }
  }
  std::vector<std::uint64_t> sorted(keys.size());
  for (std::size_t b = 0; b < 8; ++b) {
    std::array<std::size_t, 256>& places = counts[b];
    if (places[(keys.front() >> (8 * b)) & 0xFF] == keys.size()) {
      continue;  // every key has the same byte here: the order stands
    }
    std::size_t total = 0;
    for (std::size_t& place : places) {
      const std::size_t count = place;
      place = total;
      total += count;
    }
    for (const std::uint64_t key : keys) {
      sorted[places[(key >> (8 * b)) & 0xFF]++] = key;
    }
    keys.swap(sorted);
  }
}

}  // namespace

std::string_view printed_form(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::vector<PrintedName> printed_score_names(std::string_view line) {
  std::vector<PrintedName> names;
  std::size_t from = 0;
  for (;;) {
    const std::size_t wins = line.find(": wins=", from);
    if (wins == std::string_view::npos) {
      return names;
    }
    // After the robot's number "(N)", the first one after the entry before
    // (a name may hold a ")" of its own), or from the start of the line.
    std::size_t start = from;
    for (std::size_t open = line.find('(', from); open < wins; open = line.find('(', open + 1)) {
      std::size_t close = open + 1;
      while (close < wins && is_digit(line[close])) {
        ++close;
      }
      if (close > open + 1 && close < wins && line[close] == ')') {
        start = close + 1;
        break;
      }
    }
    std::string_view field = line.substr(start, wins - start);
    const std::size_t first = field.find_first_not_of(" \t");
    field = first == std::string_view::npos ? std::string_view{} : field.substr(first);
    if (!field.empty()) {
      names.push_back({printed_form(field), field.find_first_of(" \t") != std::string_view::npos});
    }
    from = wins + 7;
  }
}

StandingsReading::StandingsReading(ReadingSetup setup) : setup_(std::move(setup)) {
  for (const std::string& robot : setup_.robots) {
    const std::string printed(printed_form(robot));
    if (printed_.count(printed) > 0) {
      throw std::invalid_argument(printed);
    }
    add_robot(robot, printed);
  }
  tallies_.planned = setup_.planned;
  names_ = std::make_unique<RosterNames>(state_.roster);
}

std::uint32_t StandingsReading::add_robot(std::string display, std::string printed) {
  const auto position = static_cast<std::uint32_t>(state_.roster.size());
  printed_.emplace(printed, position);
  RobotTally robot;
  robot.name = std::move(printed);
  state_.roster.push_back(std::move(robot));
  state_.run_wins.push_back(0);
  state_.run_ties.push_back(0);
  before_wins_.push_back(0);
  before_ties_.push_back(0);
  tallies_.names.push_back(std::move(display));
  tallies_.robots.emplace_back();
  tallies_.sums.resize(state_.roster.size());
  return position;
}

void StandingsReading::look_at_names(std::string_view line, std::size_t credits) {
  const bool discovering = setup_.robots.empty();
  bool added = false;
  const auto uncounted = [&](std::string_view name) {
    if (run_uncounted_.size() < MAX_STANDINGS_ROBOTS &&
        std::find(run_uncounted_.begin(), run_uncounted_.end(), name) == run_uncounted_.end()) {
      run_uncounted_.emplace_back(name);
    }
  };
  for (const PrintedName& printed : printed_score_names(line)) {
    if (printed.holds_blank) {
      uncounted(printed.name);
      std::vector<std::string>& undelimited = tallies_.notes.undelimited;
      if (undelimited.size() < MAX_LISTED_NAMES &&
          std::find(undelimited.begin(), undelimited.end(), printed.name) == undelimited.end()) {
        undelimited.emplace_back(printed.name);
      }
      continue;
    }
    const std::string name(printed.name);
    if (printed_.count(name) > 0) {
      continue;
    }
    if (discovering && state_.roster.size() < MAX_STANDINGS_ROBOTS) {
      add_robot(name, name);
      added = true;
    } else if (credits < CREDITS_PER_LINE) {
      uncounted(name);
      // Counted up to a bound, so that a log of endless names cannot fill the memory.
      if (outside_.size() < MAX_COUNTED_NAMES && outside_.insert(name).second &&
          tallies_.notes.outside.size() < MAX_LISTED_NAMES) {
        tallies_.notes.outside.push_back(name);
      }
    }
  }
  if (added) {
    names_ = std::make_unique<RosterNames>(state_.roster);
  }
}

void StandingsReading::read_log(TextReader& log) {
  log.for_each_line_holding(MAX_LOG_LINE, STANDINGS_MARKS,
                            [&](std::string_view line, MarksHeld held) {
                              if (held.first) {
                                on_header(line);
                              }
                              if (held.second) {
                                on_score_line(line);
                              }
                            });
  end_run(true);
}

void StandingsReading::on_header(std::string_view line) {
  const std::size_t header_end = match_header_end(line);
  // Before a header's ':' that "Match" opens at the start stand only
  // "Match", blanks and digits: the cycles are looked for after it.
  const std::size_t cycles_from =
      header_end != std::string_view::npos && line.starts_with("Match") ? header_end : 0;
  if (starts_a_run(line)) {
    end_run(false);
    start_run();
  } else if (header_end != std::string_view::npos) {
    end_match();
  } else {
    return;
  }
  header_open_ = true;
  match_cycles_ = header_cycles(line, cycles_from);
}

void StandingsReading::start_run() {
  const auto set_back = [&](const std::vector<std::uint32_t>& robots) {
    for (const std::uint32_t robot : robots) {
      before_wins_[robot] = before_ties_[robot] = 0;
      state_.run_wins[robot] = state_.run_ties[robot] = 0;
    }
  };
  set_back(run_.robots());
  set_back(cut_robots_);
  cut_robots_.clear();
  run_uncounted_.clear();
  run_.clear();
  match_.clear();
  run_hash_ = HASH_START;
  run_width_ = setup_.robots_per_match;
  match_cut_ = false;
  run_open_ = true;
}

void StandingsReading::on_score_line(std::string_view line) {
  if (!run_open_) {
    start_run();  // a log that starts inside a run: its first matches still count
  }
  credited_.clear();
  scan_score_line(*names_, line, state_, credited_);
  // A line that prints more robots than it credits names one not known (yet):
  // found in the log, or outside the batch file. The scan sets the run's
  // figures of what it credits, so a second scan after a robot is found
  // credits the same robots again and the new one.
  if (credited_.size() < CREDITS_PER_LINE && credited_.size() < printed_entries(line)) {
    const std::size_t robots = state_.roster.size();
    look_at_names(line, credited_.size());
    if (state_.roster.size() > robots) {
      credited_.clear();
      scan_score_line(*names_, line, state_, credited_);
    }
  }
  // A robot credited again without a header between: the next match began.
  for (const std::uint32_t robot : credited_) {
    if (std::any_of(match_.begin(), match_.end(),
                    [&](const Entry& e) { return e.robot == robot; })) {
      end_match();
      break;
    }
  }
  for (const std::uint32_t robot : credited_) {
    match_.push_back({robot, state_.run_wins[robot], state_.run_ties[robot]});
  }
}

void StandingsReading::end_match() {
  if (match_.empty()) {
    return;
  }
  header_open_ = false;
  const std::size_t width = match_.size() + run_uncounted_.size();
  run_width_ = std::max(run_width_, width);
  if (width < run_width_) {
    // A match missing some of the run's robots was cut: its figures are not whole.
    match_cut_ = true;
    for (const Entry& entry : match_) {
      before_wins_[entry.robot] = entry.wins;
      before_ties_[entry.robot] = entry.ties;
      cut_robots_.push_back(entry.robot);  // to be set back at the next run as well
    }
    match_.clear();
    return;
  }
  // Two million matches come through here: the figures are worked on in
  // locals, which the stores to the vectors would otherwise make the
  // compiler load again for every robot.
  const std::size_t robots = match_.size();
  points_.resize(robots);
  const Entry* const entries = match_.data();
  MatchPoints* const points_out = points_.data();
  std::uint32_t* const before_wins = before_wins_.data();
  std::uint32_t* const before_ties = before_ties_.data();
  const std::int64_t win_points = setup_.rule.win;
  const std::int64_t tie_points = setup_.rule.tie;
  std::uint64_t hash = mix(run_hash_, match_cycles_);
  for (std::size_t k = 0; k < robots; ++k) {
    const Entry entry = entries[k];
    const std::uint32_t wins = entry.wins - before_wins[entry.robot];
    const std::uint32_t ties = entry.ties - before_ties[entry.robot];
    before_wins[entry.robot] = entry.wins;
    before_ties[entry.robot] = entry.ties;
    // A log whose figures go back gives a negative outcome, as its tallies do.
    const std::int64_t points =
        win_points * static_cast<std::int32_t>(wins) + tie_points * static_cast<std::int32_t>(ties);
    points_out[k] = {entry.robot, points, wins, ties};
    hash = mix(mix(hash, entry.robot), (std::uint64_t{wins} << 32) | ties);
  }
  run_hash_ = hash;
  run_.add_match(points_);
  match_.clear();
}

bool StandingsReading::run_is_whole() const {
  if (match_cut_) {
    return false;
  }
  // The batch file tells how many matches a run plays; without it (or with
  // lines of different lengths) a run is whole when none of its matches is cut.
  return !setup_.matches_per_run || run_.matches() >= *setup_.matches_per_run;
}

void StandingsReading::end_run(bool log_ends) {
  if (!run_open_) {
    return;
  }
  // The last match of a log may be cut: only a match with all the run's
  // robots is whole, and at the end of a log no header tells.
  if (log_ends &&
      (match_.size() + run_uncounted_.size() < run_width_ || (match_.empty() && header_open_))) {
    // A match begun (its header read, or some of its score lines) and not ended.
    match_cut_ = match_cut_ || !match_.empty() || header_open_;
    match_.clear();
  }
  end_match();
  run_open_ = false;
  if (run_.matches() == 0) {
    // A run begun at the end of a log, none of its matches whole yet.
    tallies_.notes.unfinished_last = tallies_.notes.unfinished_last || (log_ends && match_cut_);
    return;
  }
  const bool whole = run_is_whole();
  if (log_ends && !whole) {
    tallies_.notes.unfinished_last = true;
    return;  // a run still being appended: left out
  }
  if (!whole) {
    ++tallies_.notes.cut_runs;
  }
  ++run_shapes_[{run_width_, run_.matches()}];
  run_.add_to(tallies_.sums);
  for (std::size_t i = 0; i < run_.robots().size(); ++i) {
    RobotCounts& total = tallies_.robots[run_.robots()[i]];
    const RobotCounts& counts = run_.counts()[i];
    total.games += counts.games;
    total.wins += counts.wins;
    total.ties += counts.ties;
  }
  ++tallies_.notes.runs;
  tallies_.notes.matches += run_.matches();
  // The run's robots (seven bits each, up to four) and a hash of its matches:
  // two runs that print alike have the same fingerprint.
  std::vector<std::uint32_t>& robots = sorted_robots_;
  robots.assign(run_.robots().begin(), run_.robots().end());
  std::sort(robots.begin(), robots.end());
  std::uint64_t who = 0x0FFFFFFF;  // a stranger run: many robots, or far down the roster
  if (robots.size() <= 4 && robots.back() < 127) {
    who = 0;
    for (const std::uint32_t robot : robots) {
      who = (who << 7) | (robot + 1);
    }
  }
  fingerprints_.push_back((who << 36) | (run_hash_ & ((std::uint64_t{1} << 36) - 1)));
  // The figures over the play.
  std::vector<CountsAfter>& progress = tallies_.progress;
  if (tallies_.notes.runs % stride_ == 0) {
    progress.push_back({tallies_.notes.runs, tallies_.robots});
    if (progress.size() >= 2 * PROGRESS_POINTS) {
      std::vector<CountsAfter> kept;
      for (std::size_t i = 1; i < progress.size(); i += 2) {
        kept.push_back(std::move(progress[i]));
      }
      progress = std::move(kept);
      stride_ *= 2;
    }
  }
}

StandingsTallies StandingsReading::finish() {
  std::vector<CountsAfter>& progress = tallies_.progress;
  if (progress.empty() || progress.back().runs != tallies_.notes.runs) {
    progress.push_back({tallies_.notes.runs, tallies_.robots});
  }
  sort_fingerprints(fingerprints_);
  for (std::size_t i = 0; i < fingerprints_.size();) {
    std::size_t j = i + 1;
    while (j < fingerprints_.size() && fingerprints_[j] == fingerprints_[i]) {
      ++j;
    }
    if (j - i > 1) {
      DuplicateRuns duplicate;
      duplicate.copies = static_cast<std::uint32_t>(j - i - 1);
      std::uint64_t who = fingerprints_[i] >> 36;
      if (who != 0x0FFFFFFF) {
        for (; who != 0; who >>= 7) {
          duplicate.robots.insert(duplicate.robots.begin(), tallies_.names[(who & 0x7F) - 1]);
        }
      }
      tallies_.duplicates.push_back(std::move(duplicate));
    }
    i = j;
  }
  std::size_t widths = 0;
  std::size_t last_width = 0;
  for (const auto& [shape, count] : run_shapes_) {
    if (shape.first != last_width) {
      ++widths;
      last_width = shape.first;
    }
  }
  tallies_.notes.mixed = widths > 1;
  tallies_.notes.outside_count = outside_.size();
  return std::move(tallies_);
}

}  // namespace zentorio
