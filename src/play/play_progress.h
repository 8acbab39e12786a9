// How far a play is, told as it goes: on a terminal a line redrawn in place
// (lines played, percent, lines failed, time left); otherwise, for a play under nohup or
// with its messages in a file, a line at most once a minute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentorio {

/// "45 s", "3 min 20 s", "2 h 5 min".
std::string duration_text(std::int64_t seconds);

/// The progress of one play: what to write, and when.
class PlayProgress {
 public:
  /// A play of `batch` with `lines` lines in all, `before` of them played
  /// earlier, that began at `start` (steady nanoseconds), writing to a
  /// terminal or not.
  PlayProgress(std::string batch, std::size_t lines, std::size_t before, std::int64_t start,
               bool terminal);

  /// What to write now that `played` lines of this play are in their logs
  /// and `failed` failed; empty when nothing is due yet.
  std::string update(std::size_t played, std::size_t failed, std::int64_t now);
  /// What takes the line of progress off a terminal, before another message
  /// or at the end; empty when none is shown.
  std::string clear();

 private:
  std::string text(std::size_t played, std::size_t failed, std::int64_t now) const;

  std::string batch_;
  std::size_t lines_;
  std::size_t before_;
  std::int64_t start_;
  bool terminal_;
  std::int64_t last_ = 0;  ///< when a progress line was last written (0: never)
  bool shown_ = false;     ///< a line is on the terminal now
};

}  // namespace zentorio
