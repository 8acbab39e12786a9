// The progress figure of long work (a large log read, a large batch file
// written): the percentage done, shown on a terminal once the work has lasted
// over a second, and never in scripted output.
#pragma once

#include <cstdint>
#include <limits>

#include "text/clock.h"
#include "text/console_writer.h"

namespace zentorio {

/// How far one piece of work has come, as the screen shows it.
class WorkProgress {
 public:
  WorkProgress(ConsoleWriter& screen, Clock& clock);

  /// Begins the work of `total` units (bytes, lines); 0 when the total is not
  /// known, and then no figure is shown.
  void start(std::uint64_t total);

  /// `done` units of the total are done. Cheap enough for every line.
  void advance(std::uint64_t done) {
    if (done >= next_update_) {
      update(done);
    }
  }

 private:
  void update(std::uint64_t done);

  ConsoleWriter* screen_;
  Clock* clock_;
  std::uint64_t total_ = 0;
  std::uint64_t next_update_ = std::numeric_limits<std::uint64_t>::max();  // the next percent
  std::int64_t started_ = 0;
};

}  // namespace zentorio
