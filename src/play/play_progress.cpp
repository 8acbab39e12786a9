/*
 * Decides when a play's progress is due and builds its text. update() measures the wait from the
 * last text, or from the start for the first one, and notes the new moment only when it returns
 * something. It writes nothing itself: the caller writes the string it gets, and an empty one
 * means there is nothing to write.
 */
#include "play/play_progress.h"

namespace zentorio {

namespace {

constexpr std::int64_t SECOND = 1000000000;
// A terminal's line is redrawn at most this often.
constexpr std::int64_t TERMINAL_EVERY = SECOND / 5;
// A line written elsewhere comes at most this often.
constexpr std::int64_t LINE_EVERY = 60 * SECOND;

}  // namespace

std::string duration_text(std::int64_t seconds) {
  if (seconds >= 3600) {
    // Seconds are dropped from an hour up: 7505 s gives "2 h 5 min".
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
  }
  if (seconds >= 60) {
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
  }
  return std::to_string(seconds) + " s";
}

PlayProgress::PlayProgress(std::string batch, std::size_t lines, std::size_t before,
                           std::int64_t start, bool terminal)
    : batch_(std::move(batch)),
      lines_(lines),
      before_(before),
      start_(start),
      terminal_(terminal) {}

std::string PlayProgress::text(std::size_t played, std::int64_t now) const {
  const std::size_t done = before_ + played;
  // An empty batch counts as 100 percent, which also keeps the division off zero; other values are
  // rounded down.
  const std::size_t percent = lines_ == 0 ? 100 : done * 100 / lines_;
  std::string text = "zentorio-play: " + batch_ + ": " + std::to_string(done) + " of " +
                     std::to_string(lines_) + " lines played (" + std::to_string(percent) + " %)";
  if (played > 0 && done < lines_) {
    // Lines of earlier plays are left out of the rate, since `start_` is the start of this play
    // alone.
    const double per_line = static_cast<double>(now - start_) / static_cast<double>(played);
    const auto left = static_cast<std::int64_t>(per_line * static_cast<double>(lines_ - done) /
                                                static_cast<double>(SECOND));
    text += ", about " + duration_text(left) + " left";
  }
  return text;
}

std::string PlayProgress::update(std::size_t played, std::int64_t now) {
  const std::int64_t every = terminal_ ? TERMINAL_EVERY : LINE_EVERY;
  if (now - (last_ == 0 ? start_ : last_) < every) {
    return "";
  }
  last_ = now;
  if (terminal_) {
    shown_ = true;
    // The return goes to the start of the row and the escape sequence erases to its end, so a
    // shorter text leaves no tail of a longer one.
    return "\r" + text(played, now) + "\x1b[K";
  }
  return text(played, now) + "\n";
}

std::string PlayProgress::clear() {
  if (!shown_) {
    return "";
  }
  shown_ = false;
  return "\r\x1b[K";
}

}  // namespace zentorio
