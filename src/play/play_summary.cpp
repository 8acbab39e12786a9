#include "play/play_summary.h"

#include "play/play_status.h"

namespace zentorio {

namespace {

constexpr std::int64_t SECOND = 1000000000;

}  // namespace

int play_summary(const std::string& batch_name, const PlayTally& tally, const PlayEnd& end,
                 JournalFile& journal, Clock& clock, Words& words) {
  const std::int64_t seconds = (clock.steady_nanoseconds() - tally.started) / SECOND;
  const std::size_t left = tally.pending - tally.played - tally.failed;
  std::string summary =
      lines_text(tally.played) + " played, " + std::to_string(tally.failed) + " failed";
  if (left > 0) summary += ", " + std::to_string(left) + " not run";
  summary += ", " + duration_text(seconds);
  if (tally.before > 0) summary += " (" + lines_text(tally.before) + " played before)";
  words.out("zentorio-play: " + batch_name + ": " + summary + "\n");
  if (tally.failed > 0 && !end.commit_failed) {
    // For --status after the play: the last moment noted may be older than
    // the last failure. Only a message depends on it, so a journal that
    // cannot take it changes nothing else.
    static_cast<void>(journal.append(
        moment_record(false, {wall_seconds(clock), tally.before + tally.played, tally.failed}),
        false));
  }
  // The failed lines are not done in the journal: the next play plays them.
  const std::string and_failed =
      tally.failed == 0 ? std::string()
                        : ", the " + lines_text(tally.failed) + " that failed among them";
  if (end.commit_failed) {
    words.err("the play stopped; the same command plays the lines left" + and_failed);
    return NOT_ALL_PLAYED;
  }
  if (end.signal != 0) {
    if (left > 0 || tally.failed > 0) {
      words.err("interrupted; the same command plays the lines left" + and_failed);
    }
    return 128 + end.signal;
  }
  if (end.places_gone) {
    words.err("every machine of the play is gone; the same command plays the lines left" +
              and_failed);
    return NOT_ALL_PLAYED;
  }
  if (tally.failed > 0) {
    const bool one = tally.failed == 1;
    words.err(lines_text(tally.failed) + (one ? " failed, named" : " failed, each named") +
              " above with why; the same command " + (one ? "plays it" : "plays them") + " again");
  }
  return tally.played == tally.pending ? PLAYED : NOT_ALL_PLAYED;
}

}  // namespace zentorio
