/*
 * Turns a computed StandingsResult into plain text: the standings in one string, the warnings
 * about the reading in another. A robot's place is its index in result.robots plus one, and pairs
 * name their robots by the same index, so the sections rely on that vector already being in table
 * order. standings_text prepares the displayed names and their column width first, then joins the
 * sections in a fixed sequence. Sections with optional content return an empty string when they
 * have nothing to say. Each helper builds and returns its own string, and no state is kept between
 * calls.
 */
#include "standings/standings_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "play/batch_reading.h"
#include "standings/shown_name.h"

namespace zentorio {

namespace {

// The sets of duplicate runs named one by one; the others are counted.
constexpr std::size_t DUPLICATES_LISTED = 10;

// The precision is passed through the `*`, so fixed(12.34, 1) gives "12.3". snprintf never writes
// past the buffer: text longer than 63 characters would be cut there.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Counts bytes, which suits the digits and ASCII signs it is given; names go through padded_right.
// Text already at the width is returned whole, so a large number pushes its row to the right
// rather than losing digits.
std::string padded_left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Columns of names are counted in characters, not bytes.
std::size_t characters(const std::string& utf8) {
  // In UTF-8 each byte after a character's first has the form 10xxxxxx, so leaving those out
  // counts characters. An e with an acute accent is C3 A9: C3 counts, A9 masked with C0 is 80 and
  // does not, which makes one. A character that a terminal draws two cells wide still counts as
  // one.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded_right(const std::string& text, std::size_t width) {
  const std::size_t length = characters(text);
  return length >= width ? text : text + std::string(width - length, ' ');
}

std::string ordinal(std::size_t place) {
  const std::size_t tens = place % 100;
  const char* suffix = "th";
  // The last two digits decide first, because 11, 12 and 13 take "th" despite their last digit:
  // 111 gives "111th", while 121 gives "121st".
  if (tens < 11 || tens > 13) {
    suffix = place % 10 == 1 ? "st" : place % 10 == 2 ? "nd" : place % 10 == 3 ? "rd" : "th";
  }
  return std::to_string(place) + suffix;
}

// A place, or the places a tie shares: "5th", "tied 4th-5th".
std::string shared_text(std::size_t first, std::size_t last) {
  return first == last ? ordinal(first) : "tied " + ordinal(first) + "-" + ordinal(last);
}

std::string places_text(const std::vector<std::size_t>& places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(places[i]);
  }
  return text;
}

// The robots' names as the table shows them, and the width of their column.
struct NameColumn {
  std::vector<std::string> names;  // by place
  std::size_t width = 5;           // in characters; never narrower than "Robot"
};

// The names keep the order of `robots`, so an index into one serves for the other. The width is
// final only after the last robot, so the column must be complete before any row is laid out.
NameColumn name_column(const std::vector<RobotStanding>& robots) {
  NameColumn column;
  for (const RobotStanding& robot : robots) {
    // The width is measured on the text that will be printed, not on the raw name, since the
    // conversion may change its length.
    column.names.push_back(terminal_name(robot.name));
    column.width = std::max(column.width, characters(column.names.back()));
  }
  return column;
}

// A place's number and its robot's name, padded: how each row of the table
// and of the head to head begins.
std::string row_start(std::size_t index, const NameColumn& column) {
  // Three characters for the number and two blanks make the five that "Pos  " takes in the table's
  // heading and that the matrix's heading adds to the name width. Change them together.
  return padded_left(std::to_string(index + 1), 3) + "  " +
         padded_right(column.names[index], column.width);
}

// `one` and `many` bring their own blanks and punctuation, so callers can chain the results
// directly. Zero takes the plural: "0 matches in ".
std::string counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

std::string head_line(const StandingsResult& result) {
  return "Standings of " + counted(result.robots.size(), " robot: ", " robots: ") +
         counted(result.notes.matches, " match in ", " matches in ") +
         counted(result.notes.runs, " run, ", " runs, ") + rule_text(result.rule) + "\n\n";
}

// The widths from games to efficiency repeat those of the heading in table_rows, which has to
// change with them.
std::string table_row(const std::vector<RobotStanding>& robots, std::size_t i,
                      const NameColumn& column) {
  const RobotStanding& robot = robots[i];
  std::string text =
      row_start(i, column) + padded_left(std::to_string(robot.games), 8) +
      padded_left(std::to_string(robot.wins), 8) + padded_left(std::to_string(robot.ties), 8) +
      padded_left(std::to_string(robot.losses), 8) + padded_left(std::to_string(robot.points), 9) +
      padded_left(fixed(robot.efficiency, 2), 8) + "  [" + padded_left(fixed(robot.low, 1), 5) +
      ", " + padded_left(fixed(robot.high, 1), 5) + "]";
  // The value is a fraction and is shown as a percentage. A robot without one, such as a last
  // place with nobody below, ends its row after the interval.
  if (robot.above_next) {
    text += padded_left(fixed(100.0 * *robot.above_next, 1) + " %", 12);
    // The comparison uses the unrounded value: 0.9496 prints as "95.0 %" and still gets the mark.
    if (*robot.above_next < SEPARATED) {
      // `i` counts from zero, so this robot's place is i + 1 and the next one's is i + 2.
      text += "  ~ not separated from " + std::to_string(i + 2);
    }
  }
  return text + "\n";
}

std::string table_rows(const std::vector<RobotStanding>& robots, const NameColumn& column) {
  std::string text =
      "Pos  " + padded_right("Robot", column.width) +
      "   Games    Wins    Ties  Losses   Points  Eff. %  95 % interval  Above next\n";
  for (std::size_t i = 0; i < robots.size(); ++i) {
    text += table_row(robots, i, column);
  }
  return text;
}

// A place is settled when a replay would keep it apart from both neighbours.
std::vector<std::size_t> settled_places(const std::vector<RobotStanding>& robots) {
  std::vector<std::size_t> settled;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    // The likelihood between two neighbours is stored with the upper one, so this looks at the
    // previous robot. A value missing there counts as 0 and leaves this place unsettled, whereas a
    // robot's own missing value, tested next, means nothing below can unsettle it. With 0.99, 0.80
    // and none, only place 1 is settled: 0.80 unsettles both 2 and 3.
    const bool from_above = i == 0 || robots[i - 1].above_next.value_or(0) >= SEPARATED;
    const bool from_below = !robots[i].above_next || *robots[i].above_next >= SEPARATED;
    if (from_above && from_below) {
      settled.push_back(i + 1);
    }
  }
  return settled;
}

std::string settled_line(const std::vector<RobotStanding>& robots) {
  const std::vector<std::size_t> settled = settled_places(robots);
  if (settled.size() == robots.size()) {
    return "Every place is settled: a replay of the matches keeps this order 95 % of the time.\n";
  }
  if (settled.empty()) {
    return "No place is settled: a replay of the matches would often change the order.\n";
  }
  return "Settled (95 %): place" + std::string(settled.size() > 1 ? "s " : " ") +
         places_text(settled) + "; a replay of the matches would often change the others.\n";
}

// Said when robots played different shares of their planned matches, since
// the order is then by points per match, not by points.
std::string partial_line(const std::vector<RobotStanding>& robots) {
  // One robot whose games differ from its plan is enough. A plan of 0 is passed over, so results
  // without planned games never bring up the line.
  const bool planned_differs =
      std::any_of(robots.begin(), robots.end(), [](const RobotStanding& robot) {
        return robot.planned_games != 0 && robot.planned_games != robot.games;
      });
  return planned_differs
             ? "Partial: robots have played different shares of their matches; the order is by "
               "points per match.\n"
             : "";
}

std::string other_rules_text(const std::vector<RobotStanding>& robots, const NameColumn& column) {
  std::string text;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    if (robots[i].other_places.empty()) {
      continue;
    }
    // The heading waits for the first robot that has something to tell, so no bare heading appears
    // when every robot keeps its place.
    if (text.empty()) {
      text += "\nUnder other scoring rules:\n";
    }
    // The places in brackets are those under the table's own rule, for comparison with the ones
    // that follow, as in "ace (1st): tied 3rd-4th counting wins alone".
    text += "  " + column.names[i] + " (" +
            shared_text(robots[i].first_place, robots[i].last_place) + "): ";
    for (std::size_t k = 0; k < robots[i].other_places.size(); ++k) {
      const OtherPlace& other = robots[i].other_places[k];
      // Wins alone is picked out here because "with" does not fit before that wording; rule_text
      // makes the same test, and the two have to agree.
      text += (k == 0 ? "" : ", ") + shared_text(other.place, other.last) + " " +
              (other.rule.tie == 0 && other.rule.win == 1 ? "counting wins alone"
                                                          : "with " + rule_text(other.rule));
    }
    text += "\n";
  }
  return text;
}

// Every pair's head to head by the places of its two robots, both ways
// round; null where two robots never met.
using PairGrid = std::vector<std::vector<const PairStanding*>>;

// The grid holds pointers into result.pairs, so the result must outlive it and its pairs must not
// be moved meanwhile. Both indices of a pair must be below the number of robots, as they are not
// checked here.
PairGrid pair_grid(const StandingsResult& result) {
  const std::size_t count = result.robots.size();
  // The inner vectors start out filled with null pointers, which is how pairs that never met stay
  // null.
  PairGrid by(count, std::vector<const PairStanding*>(count));
  for (const PairStanding& pair : result.pairs) {
    by[pair.a][pair.b] = &pair;
    by[pair.b][pair.a] = &pair;
  }
  return by;
}

// The share of the points the row's robot took in its matches with the
// column's; nothing where they never met or neither took a point.
std::optional<double> share_of(const PairGrid& by, std::size_t row, std::size_t column) {
  const PairStanding* pair = by[row][column];
  if (pair == nullptr || !pair->share) {
    return std::nullopt;
  }
  // The stored share is a percentage belonging to robot `a` of the pair, and the other robot has
  // the rest. With a = 0, b = 30 and a share of 80, row 0 reads 80 and row 30 reads 20.
  return pair->a == row ? *pair->share : 100.0 - *pair->share;
}

std::string head_to_head_matrix(const PairGrid& by, const NameColumn& column) {
  const std::size_t count = by.size();
  std::string text =
      "\nHead to head: the share (percent) of the points the row's robot took in its "
      "matches with the column's\n";
  // Blanks as wide as what row_start writes, so that the opponents' numbers stand above their
  // columns.
  text += padded_right("", 5 + column.width);
  for (std::size_t other = 0; other < count; ++other) {
    text += padded_left(std::to_string(other + 1), 5);
  }
  text += "\n";
  for (std::size_t row = 0; row < count; ++row) {
    text += row_start(row, column);
    for (std::size_t other = 0; other < count; ++other) {
      const std::optional<double> share = share_of(by, row, other);
      // The diagonal is tested first, since a robot has no share against itself and would
      // otherwise get the "." of a missing share. Five characters leave room for "100" with blanks
      // before it.
      text += padded_left(row == other ? "-" : share ? fixed(*share, 0) : ".", 5);
    }
    text += "\n";
  }
  return text;
}

// One row of the head to head where a matrix would be too wide.
std::string best_and_worst_row(const PairGrid& by, std::size_t row, const NameColumn& column) {
  // Both stay empty until an opponent with a known share turns up, so the later lookups through
  // them always find a value.
  std::optional<std::size_t> best;
  std::optional<std::size_t> worst;
  for (std::size_t other = 0; other < by.size(); ++other) {
    const std::optional<double> share = share_of(by, row, other);
    if (other == row || !share) {
      continue;
    }
    // Strict comparisons keep the opponent with the better place when shares are equal. The first
    // one found becomes both best and worst, and a robot with a single such opponent names it
    // twice.
    if (!best || *share > *share_of(by, row, *best)) best = other;
    if (!worst || *share < *share_of(by, row, *worst)) worst = other;
  }
  std::string text = row_start(row, column);
  // Best and worst are first set in the same pass, so testing one covers both. Without any known
  // share the row is only the number and the name.
  if (best) {
    text += "  best against " + column.names[*best] + " (" + fixed(*share_of(by, row, *best), 1) +
            " %), worst against " + column.names[*worst] + " (" +
            fixed(*share_of(by, row, *worst), 1) + " %)";
  }
  return text + "\n";
}

std::string best_and_worst_opponents(const PairGrid& by, const NameColumn& column) {
  std::string text =
      "\nHead to head: each robot's best and worst opponent (its share of the points "
      "of their matches)\n";
  for (std::size_t row = 0; row < by.size(); ++row) {
    text += best_and_worst_row(by, row, column);
  }
  return text;
}

// A matrix up to MAX_MATRIX_ROBOTS robots, past that each robot's best and
// worst opponent; nothing for a single robot.
std::string head_to_head_text(const StandingsResult& result, const NameColumn& column) {
  const std::size_t count = result.robots.size();
  // The grid is built only in the branches that use it. 30 robots still get the matrix, 31 the
  // list.
  if (count >= 2 && count <= MAX_MATRIX_ROBOTS) {
    return head_to_head_matrix(pair_grid(result), column);
  }
  if (count > MAX_MATRIX_ROBOTS) {
    return best_and_worst_opponents(pair_grid(result), column);
  }
  return "";
}

// The names come with the duplicate set rather than as places, so they are converted here instead
// of being taken from the name column. The verb follows the number of copies: "1 run of ...
// repeats", "2 runs of ... repeat".
std::string duplicate_line(const DuplicateRuns& duplicate) {
  std::string who;
  for (const std::string& name : duplicate.robots) {
    who += (who.empty() ? "" : ", ") + terminal_name(name);
  }
  return "\nDuplicate games: " + std::to_string(duplicate.copies) +
         (duplicate.copies == 1 ? " run" : " runs") + " of " +
         (who.empty() ? std::string("the same robots") : who) +
         (duplicate.copies == 1 ? " repeats" : " repeat") +
         " the matches of another, match for match (runs started in the same second): "
         "the figures look surer than they are.\n";
}

// The first few sets of duplicates by their robots, the others counted: a
// log played twice over repeats every run.
std::string duplicates_text(const std::vector<DuplicateRuns>& duplicates) {
  std::string text;
  std::uint64_t more_runs = 0;
  std::size_t more_sets = 0;
  for (std::size_t k = 0; k < duplicates.size(); ++k) {
    // With 25 sets, indices 0 to 9 get a paragraph each and the other 15 are summed. Runs and sets
    // are added up separately because one set can hold several copies.
    if (k < DUPLICATES_LISTED) {
      text += duplicate_line(duplicates[k]);
    } else {
      more_runs += duplicates[k].copies;
      ++more_sets;
    }
  }
  if (more_sets > 0) {
    text += "\nDuplicate games: " + std::to_string(more_runs) + " more " +
            (more_runs == 1 ? "run" : "runs") + " of " + std::to_string(more_sets) +
            (more_sets == 1 ? " other set" : " other sets") +
            " of robots repeat others in the same way (the JSON file lists every one).\n";
  }
  return text;
}

}  // namespace

// Names of robots reach the output through this function, so one robot reads the same in the
// table, the duplicates and the warnings.
std::string terminal_name(const std::string& name) { return shown_text(shown_name(name)); }

// {1, 0} gives "counting wins alone", {2, 0} gives "2 a win and 0 a tie" and {3, 1} gives "3 a win
// and 1 a tie".
std::string rule_text(PointsRule rule) {
  if (rule.tie == 0) {
    return rule.win == 1 ? "counting wins alone" : std::to_string(rule.win) + " a win and 0 a tie";
  }
  return std::to_string(rule.win) + " a win and " + std::to_string(rule.tie) + " a tie";
}

// The name column is made once and shared, so the table and the head to head line up alike. The
// optional parts after the settled and partial lines begin with their own line break, which sets
// them apart with a blank line.
std::string standings_text(const StandingsResult& result) {
  const NameColumn column = name_column(result.robots);
  return head_line(result) + table_rows(result.robots, column) + settled_line(result.robots) +
         partial_line(result.robots) + other_rules_text(result.robots, column) +
         head_to_head_text(result, column) + duplicates_text(result.duplicates);
}

// The conditions are independent, so several warnings can appear together, each ending its own
// line.
std::string reading_warnings(const StandingsResult& result) {
  const ReadingNotes& notes = result.notes;
  std::string text;
  if (notes.binary) {
    text +=
        "The log holds bytes that no simulator log holds (NUL): the figures are of what "
        "could be read.\n";
  }
  if (notes.cut_runs > 0) {
    text += std::to_string(notes.cut_runs) + (notes.cut_runs == 1 ? " run was" : " runs were") +
            " cut short: only their whole matches count.\n";
  }
  if (notes.unfinished_last) {
    text +=
        "A run at the end of a log is not whole (a play still appending to it?): it is "
        "left out.\n";
  }
  if (notes.mixed) {
    text +=
        "The runs have different numbers of robots a match: do the logs mix two "
        "tournaments?\n";
  }
  if (!notes.outside.empty()) {
    std::string names;
    for (const std::string& name : notes.outside) {
      names += (names.empty() ? "" : ", ") + terminal_name(name);
    }
    // The count may be larger than the list of names kept: the sentence gives the full count, and
    // ", ..." after the names shows that some are left out.
    text += "The log names " + std::to_string(notes.outside_count) +
            (notes.outside_count == 1 ? " robot" : " robots") +
            " that the batch file does not: " + names +
            (notes.outside_count > notes.outside.size() ? ", ..." : "") +
            "; their matches count only for the batch file's robots.\n";
  }
  if (!notes.undelimited.empty()) {
    std::string names;
    for (const std::string& name : notes.undelimited) {
      // Quotes mark where each name begins and ends, since these names contain blanks themselves.
      names += (names.empty() ? "'" : ", '") + terminal_name(name) + "'";
    }
    text += "The log prints names with a blank, which it cannot delimit: " + names +
            "; give --batch with the batch file, which names them.\n";
  }
  return text;
}

}  // namespace zentorio
