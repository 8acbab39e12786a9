/*
 * Builds the one-line report on a play from counts and moments gathered by the caller. It ends
 * early when no play runs or the moments span no time; otherwise it takes the rate over the recent
 * stretch and derives the time left from it.
 */
#include "play/play_status.h"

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
  if (!facts.running) {
    return text + "; no play is running\n";
  }
  // Together with the test in the loop below this keeps the seconds divided by above zero.
  if (facts.moments.size() < 2 || facts.moments.back().seconds <= facts.moments.front().seconds) {
    return text + ", playing; the rate is not known yet\n";
  }
  const PlayMoment& last = facts.moments.back();
  // The first moment is the fallback when none before the last lies within the window, as when the
  // last two notes are more than 300 s apart.
  const PlayMoment* first = &facts.moments.front();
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
  // A rate of 0, with no line gained in the window, would be divided by; the time left is then not
  // told.
  if (rate > 0 && facts.played < facts.lines) {
    text += ", about " +
            duration_text(
                static_cast<std::int64_t>(static_cast<double>(facts.lines - facts.played) / rate)) +
            " left";
  }
  return text + "\n";
}

}  // namespace zentorio
