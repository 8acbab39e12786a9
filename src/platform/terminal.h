// The program's real console: standard input (raw mode on a terminal) and
// standard output, and the promise that the terminal is restored on every ending.
#pragma once

#include <string_view>
#include <vector>

#include "text/console_streams.h"

namespace zentorio {

/// How Ctrl-C (SIGINT) ends a program.
enum class InterruptEnding {
  by_the_signal,  ///< the program dies of SIGINT, as a shell expects of an interrupted job
  with_exit_0,    ///< an ending the program offers itself, exit code 0
};

/// Puts a terminal on standard input in raw mode for its lifetime (no echo, no
/// line buffering, Ctrl-C still interrupting) and restores it when destroyed and
/// before any signal ends the program, which then dies by that same signal;
/// such a signal also removes the files still being written
/// (remove_unfinished_files), for scripted input too.
/// Ctrl-Z gives the terminal back while the program is stopped and takes raw
/// mode again when it continues in the foreground. A closed output pipe and a
/// file-size limit become write errors instead of a silent death.
class TerminalSession {
 public:
  explicit TerminalSession(InterruptEnding interrupt = InterruptEnding::by_the_signal);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};

/// Standard input as the keyboard.
class StandardInput : public KeyboardInput {
 public:
  StandardInput();
  int read_byte() override;
  bool is_terminal() const override { return terminal_; }
  bool byte_follows_at_once() override;

 private:
  bool terminal_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

/// Standard output as the screen, standard error for the last word.
class StandardOutput : public ScreenOutput {
 public:
  StandardOutput();
  bool write(std::string_view bytes) override;
  bool is_terminal() const override { return terminal_; }
  std::size_t columns() const override;
  void write_error(std::string_view bytes) override;

 private:
  bool terminal_;
};

}  // namespace zentorio
