/*
 * Turns the facts of a play into one line of report: lines played, lines failed, and then either
 * what is left for the next play or, while one runs, its rate and time left. The rate is measured
 * between two noted moments, the last and an earlier one.
 */
#include "play/play_status.h"

#include <algorithm>
#include <cstdio>

#include "play/play_progress.h"

namespace zentorio {

namespace {

// The rate is taken over the last minutes of the play, where there are.
constexpr std::int64_t RATE_WINDOW = 300;

}  // namespace

std::string status_text(const StatusFacts& facts) {
  const std::size_t percent = facts.lines == 0 ? 100 : facts.played * 100 / facts.lines;
  std::string text = "zentorio-play: " + facts.batch + ": " + std::to_string(facts.played) +
                     " of " + std::to_string(facts.lines) + " lines played (" +
                     std::to_string(percent) + " %)";
  // The lines the last play failed are not played again by it.
  const std::size_t failed = facts.moments.empty() ? 0 : facts.moments.back().failed;
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  if (!facts.running) {
    text += "; no play is running";
    if (facts.played < facts.lines) {
      // Failed lines stay in this count, since the next play runs them too.
      const std::size_t left = facts.lines - facts.played;
      text += " (zentorio-play " + facts.batch + " plays the " + std::to_string(left) +
              (left == 1 ? " line" : " lines") + " left)";
    }
    return text + "\n";
  }
  // Two moments at different times are needed, which also keeps the divisor of the rate above
  // zero.
  if (facts.moments.size() < 2 || facts.moments.back().seconds <= facts.moments.front().seconds) {
    return text + ", playing; the rate is not known yet\n";
  }
  const PlayMoment& last = facts.moments.back();
  const PlayMoment* first = &facts.moments.front();
  // The earliest moment inside the window wins. With moments at 1000 s and 1800 s alone none is
  // inside, so the first stays and the rate spans 800 s.
  for (const PlayMoment& moment : facts.moments) {
    if (moment.seconds >= last.seconds - RATE_WINDOW && moment.seconds < last.seconds) {
      first = &moment;
      break;
    }
  }
  const double rate = static_cast<double>(last.lines - first->lines) /
                      static_cast<double>(last.seconds - first->seconds);
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.1f", rate);
  text += ", " + std::string(figure) + " lines a second";
  // The cap keeps the unsigned subtraction from wrapping if played and failed together exceed the
  // lines.
  const std::size_t to_run = facts.lines - std::min(facts.lines, facts.played + failed);
  if (rate > 0 && to_run > 0) {
    text += ", about " +
            duration_text(static_cast<std::int64_t>(static_cast<double>(to_run) / rate)) + " left";
  }
  return text + "\n";
}

}  // namespace zentorio
