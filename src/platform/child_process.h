// Other programs started by this one, and how they ended: the tournament
// player's simulator runs and the GNU parallel processes behind its hosts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/status.h"

namespace zentorio {

/// How to start a child program.
struct ChildLaunch {
  /// The program and its arguments, each passed as it stands (no shell reads
  /// them); a program name without "/" is looked for on the PATH.
  std::vector<std::string> argv;
  /// Standard input from this file, opened anew for the child; empty: from
  /// a pipe the caller writes when `input_pipe` is set, else from /dev/null.
  std::string input_file;
  bool input_pipe = false;
  /// Set in the child's environment, over what this program has.
  std::vector<std::pair<std::string, std::string>> environment;
};

/// How a child ended.
struct ChildEnd {
  int pid = -1;
  int exit_code = -1;  ///< -1 when a signal ended it
  int signal = 0;      ///< the signal that ended it, 0 for an exit
};

/// Every child that has ended since the last call, collected without waiting.
std::vector<ChildEnd> collect_ended_children();

/// What a read of a pipe found.
enum class PipeRead {
  open,   ///< all there was is read; more may come
  ended,  ///< the writer closed it (or it failed): nothing more will come
};

/// The caller's end of a pipe to or from a child, closed on exec for every
/// other child and read or written without waiting. It owns its descriptor:
/// the descriptor is closed with it, or by close().
class Pipe {
 public:
  Pipe() = default;
  /// Takes `fd` over (-1: none).
  explicit Pipe(int fd) : fd_(fd) {}
  Pipe(Pipe&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Pipe& operator=(Pipe&& other) noexcept;
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() { close(); }

  /// Whether it is still open.
  bool is_open() const { return fd_ >= 0; }
  /// The descriptor, to wait on; -1 once closed.
  int descriptor() const { return fd_; }
  /// Closes it now (nothing when it is closed).
  void close();
  /// Appends to `into` what the pipe holds now, without waiting, up to
  /// `at_most` bytes (a writer faster than the reader would keep it reading).
  PipeRead read(std::string& into, std::size_t at_most = SIZE_MAX);
  /// Writes as much of `bytes` as fits now and drops it from `bytes`; false
  /// when the reader is gone.
  bool write(std::string_view& bytes);

 private:
  int fd_ = -1;
};

/// A started child in a process group of its own, with the caller's ends of
/// its pipes. It owns the process: a child that is dropped before its end was
/// collected is killed with every process it started, and waited for, so
/// that none is left behind.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(int pid, Pipe input, Pipe output, Pipe errors);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { reap(); }

  /// Its process number; -1 for none.
  int pid() const { return pid_; }
  /// Whether there is a child (started and not dropped).
  bool started() const { return pid_ > 0; }
  /// Whether its end was collected.
  bool collected() const { return collected_; }
  /// Takes `end` as this child's when it is: true then, and the child is
  /// then known to be collected.
  bool take_end(const ChildEnd& end);
  /// Asks the child, with every process it started, to end (SIGTERM), or ends
  /// them at once (SIGKILL). Nothing once its end is collected, or for none.
  void end(bool at_once) const;

  Pipe input;   ///< where its standard input is written (closed: none)
  Pipe output;  ///< its standard output
  Pipe errors;  ///< its standard error

 private:
  /// Kills and waits for a child not yet collected.
  void reap();

  int pid_ = -1;
  bool collected_ = false;
};

/// Starts the child in a process group of its own; the reason when it cannot
/// be started.
Result<ChildProcess> start_child(const ChildLaunch& launch);

}  // namespace zentorio
