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

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string padded_left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Columns of names are counted in characters, not bytes.
std::size_t characters(const std::string& utf8) {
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

}  // namespace

std::string terminal_name(const std::string& name) { return shown_text(shown_name(name)); }

std::string rule_text(PointsRule rule) {
  if (rule.tie == 0) {
    return rule.win == 1 ? "counting wins alone" : std::to_string(rule.win) + " a win and 0 a tie";
  }
  return std::to_string(rule.win) + " a win and " + std::to_string(rule.tie) + " a tie";
}

std::string standings_text(const StandingsResult& result) {
  const std::vector<RobotStanding>& robots = result.robots;
  std::vector<std::string> names;
  std::size_t width = 5;
  for (const RobotStanding& robot : robots) {
    names.push_back(terminal_name(robot.name));
    width = std::max(width, characters(names.back()));
  }
  const auto counted = [](std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
  };
  std::string text = "Standings of " + counted(robots.size(), " robot: ", " robots: ") +
                     counted(result.notes.matches, " match in ", " matches in ") +
                     counted(result.notes.runs, " run, ", " runs, ") + rule_text(result.rule) +
                     "\n\n";
  text += "Pos  " + padded_right("Robot", width) +
          "   Games    Wins    Ties  Losses   Points  Eff. %  95 % interval  Above next\n";
  for (std::size_t i = 0; i < robots.size(); ++i) {
    const RobotStanding& robot = robots[i];
    text +=
        padded_left(std::to_string(i + 1), 3) + "  " + padded_right(names[i], width) +
        padded_left(std::to_string(robot.games), 8) + padded_left(std::to_string(robot.wins), 8) +
        padded_left(std::to_string(robot.ties), 8) + padded_left(std::to_string(robot.losses), 8) +
        padded_left(std::to_string(robot.points), 9) + padded_left(fixed(robot.efficiency, 2), 8) +
        "  [" + padded_left(fixed(robot.low, 1), 5) + ", " + padded_left(fixed(robot.high, 1), 5) +
        "]";
    if (robot.above_next) {
      text += padded_left(fixed(100.0 * *robot.above_next, 1) + " %", 12);
      if (*robot.above_next < SEPARATED) {
        text += "  ~ not separated from " + std::to_string(i + 2);
      }
    }
    text += "\n";
  }
  // A place is settled when a replay would keep it apart from both neighbours.
  std::vector<std::size_t> settled;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    const bool from_above = i == 0 || robots[i - 1].above_next.value_or(0) >= SEPARATED;
    const bool from_below = !robots[i].above_next || *robots[i].above_next >= SEPARATED;
    if (from_above && from_below) {
      settled.push_back(i + 1);
    }
  }
  if (settled.size() == robots.size()) {
    text += "Every place is settled: a replay of the matches keeps this order 95 % of the time.\n";
  } else if (settled.empty()) {
    text += "No place is settled: a replay of the matches would often change the order.\n";
  } else {
    text += "Settled (95 %): place" + std::string(settled.size() > 1 ? "s " : " ") +
            places_text(settled) + "; a replay of the matches would often change the others.\n";
  }
  bool planned_differs = false;
  for (const RobotStanding& robot : robots) {
    planned_differs =
        planned_differs || (robot.planned_games != 0 && robot.planned_games != robot.games);
  }
  if (planned_differs) {
    text +=
        "Partial: robots have played different shares of their matches; the order is by "
        "points per match.\n";
  }
  bool other_title = false;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    if (robots[i].other_places.empty()) {
      continue;
    }
    if (!other_title) {
      text += "\nUnder other scoring rules:\n";
      other_title = true;
    }
    text +=
        "  " + names[i] + " (" + shared_text(robots[i].first_place, robots[i].last_place) + "): ";
    for (std::size_t k = 0; k < robots[i].other_places.size(); ++k) {
      const OtherPlace& other = robots[i].other_places[k];
      text += (k == 0 ? "" : ", ") + shared_text(other.place, other.last) + " " +
              (other.rule.tie == 0 && other.rule.win == 1 ? "counting wins alone"
                                                          : "with " + rule_text(other.rule));
    }
    text += "\n";
  }
  // Head to head.
  const std::size_t count = robots.size();
  std::vector<std::vector<const PairStanding*>> by(count, std::vector<const PairStanding*>(count));
  for (const PairStanding& pair : result.pairs) {
    by[pair.a][pair.b] = &pair;
    by[pair.b][pair.a] = &pair;
  }
  const auto share_of = [&](std::size_t row, std::size_t column) -> std::optional<double> {
    const PairStanding* pair = by[row][column];
    if (pair == nullptr || !pair->share) {
      return std::nullopt;
    }
    return pair->a == row ? *pair->share : 100.0 - *pair->share;
  };
  if (count >= 2 && count <= MAX_MATRIX_ROBOTS) {
    text +=
        "\nHead to head: the share (percent) of the points the row's robot took in its "
        "matches with the column's\n";
    text += padded_right("", 5 + width);
    for (std::size_t column = 0; column < count; ++column) {
      text += padded_left(std::to_string(column + 1), 5);
    }
    text += "\n";
    for (std::size_t row = 0; row < count; ++row) {
      text += padded_left(std::to_string(row + 1), 3) + "  " + padded_right(names[row], width);
      for (std::size_t column = 0; column < count; ++column) {
        const std::optional<double> share = share_of(row, column);
        text += padded_left(row == column ? "-" : share ? fixed(*share, 0) : ".", 5);
      }
      text += "\n";
    }
  } else if (count > MAX_MATRIX_ROBOTS) {
    text +=
        "\nHead to head: each robot's best and worst opponent (its share of the points "
        "of their matches)\n";
    for (std::size_t row = 0; row < count; ++row) {
      std::optional<std::size_t> best;
      std::optional<std::size_t> worst;
      for (std::size_t column = 0; column < count; ++column) {
        const std::optional<double> share = share_of(row, column);
        if (column == row || !share) {
          continue;
        }
        if (!best || *share > *share_of(row, *best)) best = column;
        if (!worst || *share < *share_of(row, *worst)) worst = column;
      }
      text += padded_left(std::to_string(row + 1), 3) + "  " + padded_right(names[row], width);
      if (best) {
        text += "  best against " + names[*best] + " (" + fixed(*share_of(row, *best), 1) +
                " %), worst against " + names[*worst] + " (" + fixed(*share_of(row, *worst), 1) +
                " %)";
      }
      text += "\n";
    }
  }
  // The first few sets of duplicates by their robots, the others counted: a
  // log played twice over repeats every run.
  std::uint64_t more_runs = 0;
  std::size_t more_sets = 0;
  for (std::size_t k = 0; k < result.duplicates.size(); ++k) {
    const DuplicateRuns& duplicate = result.duplicates[k];
    if (k >= DUPLICATES_LISTED) {
      more_runs += duplicate.copies;
      ++more_sets;
      continue;
    }
    std::string who;
    for (const std::string& name : duplicate.robots) {
      who += (who.empty() ? "" : ", ") + terminal_name(name);
    }
    text += "\nDuplicate games: " + std::to_string(duplicate.copies) +
            (duplicate.copies == 1 ? " run" : " runs") + " of " +
            (who.empty() ? std::string("the same robots") : who) +
            (duplicate.copies == 1 ? " repeats" : " repeat") +
            " the matches of another, match for match (runs started in the same second): "
            "the figures look surer than they are.\n";
  }
  if (more_sets > 0) {
    text += "\nDuplicate games: " + std::to_string(more_runs) + " more " +
            (more_runs == 1 ? "run" : "runs") + " of " + std::to_string(more_sets) +
            (more_sets == 1 ? " other set" : " other sets") +
            " of robots repeat others in the same way (the JSON file lists every one).\n";
  }
  return text;
}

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
    text += "The log names " + std::to_string(notes.outside_count) +
            (notes.outside_count == 1 ? " robot" : " robots") +
            " that the batch file does not: " + names +
            (notes.outside_count > notes.outside.size() ? ", ..." : "") +
            "; their matches count only for the batch file's robots.\n";
  }
  if (!notes.undelimited.empty()) {
    std::string names;
    for (const std::string& name : notes.undelimited) {
      names += (names.empty() ? "'" : ", '") + terminal_name(name) + "'";
    }
    text += "The log prints names with a blank, which it cannot delimit: " + names +
            "; give --batch with the batch file, which names them.\n";
  }
  return text;
}

}  // namespace zentorio
