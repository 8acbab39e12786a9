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

/// A started child: its process number and the caller's ends of its pipes, each
/// closed on exec for every other child, and read or written without waiting.
struct Child {
  int pid = -1;
  int input = -1;   ///< where its standard input is written (-1: none)
  int output = -1;  ///< its standard output
  int errors = -1;  ///< its standard error
};

/// Starts the child in a process group of its own; nothing, with the reason
/// in `why`, when it cannot be started.
std::optional<Child> start_child(const ChildLaunch& launch, std::string& why);

/// How a child ended.
struct ChildEnd {
  int pid = -1;
  int exit_code = -1;  ///< -1 when a signal ended it
  int signal = 0;      ///< the signal that ended it, 0 for an exit
};

/// Every child that has ended since the last call, collected without waiting.
std::vector<ChildEnd> collect_ended_children();

/// Asks the child, with every process it started, to end (SIGTERM), or ends
/// them at once (SIGKILL). Only for a child not yet collected.
void end_child(int pid, bool at_once);

/// What a read of a pipe found.
enum class PipeRead {
  open,   ///< all there was is read; more may come
  ended,  ///< the writer closed it (or it failed): nothing more will come
};

/// Appends to `into` what the pipe `fd` holds now, without waiting, up to
/// `at_most` bytes (a writer faster than the reader would keep it reading).
PipeRead read_pipe(int fd, std::string& into, std::size_t at_most = SIZE_MAX);

/// Writes as much of `bytes` to the pipe `fd` as fits now and drops it from
/// `bytes`; false when the reader is gone.
bool write_pipe(int fd, std::string_view& bytes);

/// Closes a descriptor of a pipe (nothing for -1).
void close_pipe(int fd);

}  // namespace zentorio
