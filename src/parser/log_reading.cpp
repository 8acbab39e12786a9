#include "parser/log_reading.h"

#include <cstring>

#include "dialogue/limits.h"
#include "text/ascii.h"
#include "text/byte_scan.h"

namespace zentorio {

namespace {

// The lines that the log reading looks at: those that may be a match header
// numbered 1, which holds the 1 right before its ':', and score lines. The
// other headers change nothing and are passed over with every other line.
constexpr LineMarks LOG_MARKS{"1:", "wins="};

// The first '=' at or after `from`. The figures stand a few bytes after the
// name, so a byte scanner finds it: a library search costs more on so few
// bytes, and a byte a step makes the whole parser 15% slower.
std::size_t next_equals(std::string_view line, std::size_t from) {
  const char* const end = line.data() + line.size();
  const char* const found = find_first_of(line.data() + from, end, '=', '=', '=');
  return found == end ? std::string_view::npos : static_cast<std::size_t>(found - line.data());
}

}  // namespace

bool read_figure(std::string_view line, std::size_t equals, std::uint32_t& figure) {
  std::size_t i = equals + 1;
  if (i >= line.size() || !is_digit(line[i])) {
    return false;
  }
  std::uint32_t value = 0;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(line[i] - '0');
  }
  figure = value;
  return true;
}

bool starts_a_run(std::string_view line) {
  // Byte loops: a header is a short line that "Match" opens, and a library
  // search costs more than the work on so few bytes.
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin;
  while (end - p >= 5 &&
         !(p[0] == 'M' && p[1] == 'a' && p[2] == 't' && p[3] == 'c' && p[4] == 'h')) {
    ++p;
  }
  if (end - p < 5) {
    return false;
  }
  p += 5;  // "Match" holds no ':'
  while (p < end && *p != ':') {
    ++p;
  }
  if (p == end || p == begin || p[-1] != '1') {
    return false;
  }
  // The number is 1 when the digits before its last 1 are all 0.
  const char* first = p - 1;
  while (first > begin && first[-1] == '0') {
    --first;
  }
  return first == begin || !is_digit(first[-1]);
}

namespace {

// Credits a line in the simulator's layout by its printed names; false when
// the line is not in the layout or its names are not remembered.
bool scan_layout_line(PrintedNames& printed, std::string_view line, ParserState& state,
                      std::vector<std::uint32_t>* credited) {
  return printed.credit_line(line,
                             [&](std::uint32_t position, std::uint32_t wins, std::uint32_t ties) {
                               ++state.roster[position].games;
                               state.run_wins[position] = wins;
                               state.run_ties[position] = ties;
                               if (credited != nullptr) {
                                 credited->push_back(position);
                               }
                             });
}

// What scan_score_line does, noting the positions credited when `credited` is given.
void credit_score_line(RosterNames& names, std::string_view line, ParserState& state,
                       std::vector<std::uint32_t>* credited) {
  if (names.printed.decides() && scan_layout_line(names.printed, line, state, credited)) {
    return;
  }
  if (line.find("wins=") == std::string_view::npos) {
    return;
  }
  for (const NameIndex::Hit& hit : names.index.qualified(line, CREDITS_PER_LINE)) {
    ++state.roster[hit.position].games;
    if (credited != nullptr) {
      credited->push_back(hit.position);
    }
    const std::size_t wins_equals = next_equals(line, hit.offset);
    if (wins_equals == std::string_view::npos) {
      continue;  // a cut line: the figures keep their values
    }
    read_figure(line, wins_equals, state.run_wins[hit.position]);
    const std::size_t ties_equals = next_equals(line, wins_equals + 1);
    if (ties_equals != std::string_view::npos) {
      read_figure(line, ties_equals, state.run_ties[hit.position]);
    }
  }
}

}  // namespace

void scan_score_line(RosterNames& names, std::string_view line, ParserState& state) {
  credit_score_line(names, line, state, nullptr);
}

void scan_score_line(RosterNames& names, std::string_view line, ParserState& state,
                     std::vector<std::uint32_t>& credited) {
  credit_score_line(names, line, state, &credited);
}

void close_run(ParserState& state) {
  // Most robots play no match of a run, and a run is a few dozen lines: the
  // figures are looked at eight robots a step, two robots a 64-bit word, and
  // only a pair of a step that holds a figure is added, so that closing a run
  // does not cost more than its lines.
  constexpr std::size_t STEP = 8;
  const std::size_t robots = state.roster.size();
  RobotTally* const roster = state.roster.data();
  std::uint32_t* const wins = state.run_wins.data();
  std::uint32_t* const ties = state.run_ties.data();
  const auto pair_at = [](const std::uint32_t* figures) {
    std::uint64_t pair;
    std::memcpy(&pair, figures, sizeof pair);
    return pair;
  };
  const auto add = [&](std::size_t i) {
    roster[i].wins += wins[i];
    roster[i].ties += ties[i];
    wins[i] = 0;
    ties[i] = 0;
  };
  std::size_t step = 0;
  for (; robots - step >= STEP; step += STEP) {
    std::uint64_t any = 0;
    for (std::size_t k = step; k < step + STEP; k += 2) {
      any |= pair_at(wins + k) | pair_at(ties + k);
    }
    if (any == 0) {
      continue;
    }
    for (std::size_t k = step; k < step + STEP; k += 2) {
      if ((pair_at(wins + k) | pair_at(ties + k)) == 0) {
        continue;  // of eight robots, one or two played
      }
      add(k);
      add(k + 1);
    }
  }
  for (; step < robots; ++step) {
    add(step);
  }
}

std::vector<RobotTally> tally_log(TextReader& log, std::vector<RobotTally> roster) {
  ParserState state;
  state.roster = std::move(roster);
  state.run_wins.assign(state.roster.size(), 0);
  state.run_ties.assign(state.roster.size(), 0);
  RosterNames names(state.roster);
  // Only match headers and score lines matter: the reader passes over the
  // other lines without finding where each one ends.
  log.for_each_line_holding(MAX_LOG_LINE, LOG_MARKS, [&](std::string_view line, MarksHeld held) {
    if (held.first && starts_a_run(line)) {
      close_run(state);
    }
    if (held.second) {
      scan_score_line(names, line, state);
    }
  });
  close_run(state);
  return state.roster;
}

}  // namespace zentorio
