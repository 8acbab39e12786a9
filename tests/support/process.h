// Running the real binaries as a user or a script would: in a directory, with
// scripted standard input, reading back standard output, standard error and
// the exit status; or left running, for tests that act while it works.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentorio {

/// How to start a program.
struct ProcessOptions {
  std::vector<std::string> args;  ///< arguments after the program's name
  std::string input;              ///< the whole of standard input
  std::string cwd;                ///< working directory; empty: the test's own
  std::string stdout_path;        ///< when set, standard output goes to this file
  bool close_stdout = false;      ///< start with standard output closed
  long file_size_limit = -1;      ///< when not negative, the largest file it may write
                                  ///< (`ulimit -f`), in bytes
  int time_limit_seconds = 0;     ///< when set, a program still running after it is
                                  ///< killed, and the result says so
  std::vector<std::pair<std::string, std::string>> env;  ///< added to the environment
};

/// How a program ended and what it wrote.
struct ProcessResult {
  std::string out;
  std::string err;
  int exit_code = -1;      ///< -1 when ended by a signal
  int signal = 0;          ///< the ending signal, 0 for a normal exit
  bool timed_out = false;  ///< killed at the time limit
};

/// Runs `program` to its end. A program that cannot be started exits with 127
/// and says why on standard error.
ProcessResult run_process(const std::string& program, const ProcessOptions& options);

/// A program left running: its input given piece by piece, its output read up
/// to an expected text, its output pipe made to stall, signals sent to it.
/// `options.input`, `stdout_path`, `close_stdout` and the time limit are not used.
class RunningProcess {
 public:
  RunningProcess(const std::string& program, const ProcessOptions& options);
  /// Kills the program if it is still running.
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  /// Writes `bytes` to the program's standard input.
  void write_input(std::string_view bytes);
  /// Reads standard output until it holds `text`; false when the output ends
  /// first or a generous limit passes.
  bool read_until(std::string_view text);
  /// Fills the pipe of standard output, so the program's next write to it waits
  /// until finish() drains the pipe. Call it while the program waits for input.
  void stall_output();
  /// Sends `number` to the program.
  void send_signal(int number);
  /// Closes standard input, reads the rest of the output and waits for the end.
  /// The bytes of stall_output() are not part of the result.
  ProcessResult finish();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  int out_writer_ = -1;  // our own end of the output pipe, for stall_output
  std::size_t stall_bytes_ = 0;
  std::string out_text_;
  std::string err_text_;
};

/// Waits until `holds()` is true; false when it is still false after a
/// generous limit. For states another process reaches on its own, where
/// nothing can be read to tell.
template <typename Condition>
bool eventually(Condition holds);

/// The path of a built binary ("zentorio" or "rapimet").
std::string binary_path(const std::string& name);

// Implementation of the template.
void pause_briefly();
template <typename Condition>
bool eventually(Condition holds) {
  for (int i = 0; i < 60000; ++i) {
    if (holds()) {
      return true;
    }
    pause_briefly();
  }
  return holds();
}

}  // namespace zentorio
