#include "score_line_rule.h"

#include "dialogue/limits.h"
#include "parser/log_reading.h"

namespace zentorio {

std::vector<NameHit> names_credited_plainly(const std::vector<RobotTally>& roster,
                                            std::string_view line, std::size_t limit) {
  std::vector<NameHit> hits;
  for (std::size_t position = 0; position < roster.size() && hits.size() < limit; ++position) {
    const std::string& name = roster[position].name;
    if (name.empty()) {
      continue;  // an empty name stands nowhere
    }
    // A name inside another ("k.r" in "rook.r") does not count there, but may
    // stand on its own further on.
    for (std::size_t at = line.find(name); at != std::string_view::npos;
         at = line.find(name, at + 1)) {
      if (at == 0 || is_name_boundary(line[at - 1])) {
        hits.push_back({static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(at)});
        break;
      }
    }
  }
  return hits;
}

void scan_score_line_plainly(std::string_view line, ParserState& state) {
  if (line.find("wins=") == std::string_view::npos) {
    return;
  }
  for (const NameHit& hit : names_credited_plainly(state.roster, line, CREDITS_PER_LINE)) {
    ++state.roster[hit.position].games;
    // The wins after the first '=' that follows the name, the ties after the next.
    const std::size_t wins_equals = line.find('=', hit.offset);
    if (wins_equals == std::string_view::npos) {
      continue;
    }
    read_figure(line, wins_equals, state.run_wins[hit.position]);
    const std::size_t ties_equals = line.find('=', wins_equals + 1);
    if (ties_equals != std::string_view::npos) {
      read_figure(line, ties_equals, state.run_ties[hit.position]);
    }
  }
}

std::vector<RobotTally> tally_log_plainly(TextReader& log, std::vector<RobotTally> roster) {
  ParserState state;
  state.roster = std::move(roster);
  state.run_wins.assign(state.roster.size(), 0);
  state.run_ties.assign(state.roster.size(), 0);
  std::string_view line;
  while (log.next_line(line, MAX_LOG_LINE)) {
    if (starts_a_run(line)) {
      close_run(state);
    }
    scan_score_line_plainly(line, state);
  }
  close_run(state);
  return state.roster;
}

}  // namespace zentorio
