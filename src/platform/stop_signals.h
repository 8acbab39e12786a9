// The signals a long-running program watches while it works: a stop asked of
// it (SIGINT, SIGTERM, SIGHUP) and the end of a child (SIGCHLD), each turned
// into a byte on a pipe, so that the program's one wait sees them as events
// and answers them in its own time rather than inside a signal handler.
#pragma once

namespace zentorio {

/// Watches the signals for its lifetime and restores their earlier handling
/// when destroyed; a stop signal ignored when the watch began (under nohup)
/// stays ignored. A closed pipe or a file-size limit becomes a write error
/// instead of a silent death. One watch at a time.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  /// Readable once a watched signal came; wait on it with the other events.
  int descriptor() const;
  /// Empties the pipe, after a wait saw it readable.
  void drain();
  /// The first stop signal that came (its number), or 0 while none did.
  int stop_signal() const;
};

}  // namespace zentorio
