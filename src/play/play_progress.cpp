#include "play/play_progress.h"

#include <algorithm>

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

std::string PlayProgress::text(std::size_t played, std::size_t failed, std::int64_t now) const {
  const std::size_t done = before_ + played;
  const std::size_t percent = lines_ == 0 ? 100 : done * 100 / lines_;
  std::string text = "zentorio-play: " + batch_ + ": " + std::to_string(done) + " of " +
                     std::to_string(lines_) + " lines played (" + std::to_string(percent) + " %)";
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  // The time left is that of the runs this play has had: a failed line took
  // its slot too, and is not played again in this play.
  const std::size_t ended = played + failed;
  const std::size_t to_run = lines_ - std::min(lines_, done + failed);
  if (ended > 0 && to_run > 0) {
    const double per_line = static_cast<double>(now - start_) / static_cast<double>(ended);
    const auto left = static_cast<std::int64_t>(per_line * static_cast<double>(to_run) /
                                                static_cast<double>(SECOND));
    text += ", about " + duration_text(left) + " left";
  }
  return text;
}

std::string PlayProgress::update(std::size_t played, std::size_t failed, std::int64_t now) {
  const std::int64_t every = terminal_ ? TERMINAL_EVERY : LINE_EVERY;
  if (now - (last_ == 0 ? start_ : last_) < every) {
    return "";
  }
  last_ = now;
  if (terminal_) {
    shown_ = true;
    return "\r" + text(played, failed, now) + "\x1b[K";
  }
  return text(played, failed, now) + "\n";
}

std::string PlayProgress::clear() {
  if (!shown_) {
    return "";
  }
  shown_ = false;
  return "\r\x1b[K";
}

}  // namespace zentorio
