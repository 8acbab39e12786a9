// Waiting for the first of several things to happen: a pipe that has data, a
// pipe that has room, a signal, or the end of a time.
#pragma once

#include <vector>

namespace zentorio {

/// One descriptor to wait on, and afterwards whether it is ready.
struct Waited {
  int fd = -1;
  bool for_writing = false;  ///< room to write, rather than data to read
  bool ready = false;        ///< set by wait_for_events (also at an end or an error)
};

/// Waits until one of `waits` is ready or `timeout_ms` has passed (-1: no
/// end), then marks the ready ones. A signal caught meanwhile ends the wait.
void wait_for_events(std::vector<Waited>& waits, int timeout_ms);

}  // namespace zentorio
