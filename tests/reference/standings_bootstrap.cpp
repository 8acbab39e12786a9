/*
 * Turns a simulator log's cumulative score lines into what each robot gained in each match, then
 * redraws those matches at random to see how often one robot stays above the next. plain_runs
 * builds the nested run, match and outcome vectors that bootstrap_above_next draws from. Names in
 * the order passed to it must match the stripped names plain_runs stores, or their totals stay
 * zero.
 */
#include "standings_bootstrap.h"

#include <cstdio>
#include <map>
#include <random>
#include <sstream>

namespace zentorio {

namespace {

struct Figures {
  int wins = 0;
  int ties = 0;
};

bool is_run_start(const std::string& line) {
  const std::size_t at = line.find("Match");
  if (at == std::string::npos) {
    return false;
  }
  // Reading starts after the five letters of "Match", so " 1:" passes and " 12:" yields 12 and
  // fails.
  std::istringstream rest(line.substr(at + 5));
  long number = 0;
  char colon = 0;
  return static_cast<bool>(rest >> number >> colon) && number == 1 && colon == ':';
}

}  // namespace

std::vector<PlainRun> plain_runs(std::string_view log) {
  std::vector<PlainRun> runs;
  std::map<std::string, Figures> before;  // the run's cumulative figures so far
  std::vector<PlainOutcome> match;
  const auto end_match = [&] {
    if (!match.empty() && !runs.empty()) {
      runs.back().push_back(match);
    }
    match.clear();
  };
  std::istringstream lines{std::string(log)};
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("Match") != std::string::npos && line.find(':') != std::string::npos) {
      // The finished match must be stored before a new run is added, or it would land in the wrong
      // run.
      end_match();
      if (is_run_start(line)) {
        runs.emplace_back();
        before.clear();
      }
      continue;
    }
    // "(1)      sniper.r: wins=1 ties=0" for every robot of the line.
    for (std::size_t at = line.find(": wins="); at != std::string::npos;
         at = line.find(": wins=", at + 1)) {
      // With no ')' found, npos + 1 wraps to 0 and the name starts at the line's start.
      const std::size_t open = line.rfind(')', at);
      std::string name = line.substr(open + 1, at - open - 1);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(0, name.find_last_of('/') + 1);
      Figures now;
      std::sscanf(line.c_str() + at, ": wins=%d ties=%d", &now.wins, &now.ties);
      Figures& last = before[name];
      // Cumulative wins of 1, then 3, give 2 for the second match.
      match.push_back({name, now.wins - last.wins, now.ties - last.ties});
      last = now;
    }
  }
  end_match();
  return runs;
}

std::vector<double> bootstrap_above_next(const std::vector<PlainRun>& runs,
                                         const std::vector<std::string>& order, int win, int tie,
                                         int resamples, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<double> above(order.size() > 0 ? order.size() - 1 : 0, 0.0);
  for (int replay = 0; replay < resamples; ++replay) {
    std::map<std::string, std::pair<double, double>> totals;  // points, games
    for (const PlainRun& run : runs) {
      // An empty run draws nothing, as the loop below does not execute.
      std::uniform_int_distribution<std::size_t> pick(0, run.size() - 1);
      for (std::size_t k = 0; k < run.size(); ++k) {
        for (const PlainOutcome& outcome : run[pick(random)]) {
          auto& [points, games] = totals[outcome.robot];
          points += win * outcome.wins + tie * outcome.ties;
          games += 1;
        }
      }
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      const auto& [pa, ga] = totals[order[i]];
      const auto& [pb, gb] = totals[order[i + 1]];
      // 6 points in 4 games against 5 in 3 compares 18 with 20. A robot without games makes both
      // sides 0, a tie.
      const double a = pa * gb;  // compared without division
      const double b = pb * ga;
      above[i] += a > b ? 1.0 : a == b ? 0.5 : 0.0;
    }
  }
  for (double& share : above) {
    share /= resamples;
  }
  return above;
}

}  // namespace zentorio
