// The program's real console: standard input (raw mode on a terminal) and
// standard output, and the promise that the terminal is restored on every ending.
#pragma once

#include <string_view>
#include <vector>

#include "platform/console_streams.h"

/// Puts a terminal on standard input in raw mode for its lifetime (no echo, no
/// line buffering, Ctrl-C still interrupting) and restores it when destroyed or
/// when SIGINT, SIGTERM or SIGHUP ends the program; such a signal also removes
/// the files still being written (remove_unfinished_files). Also makes a closed
/// output pipe or a file-size limit a write error instead of a silent death by
/// SIGPIPE or SIGXFSZ.
class TerminalSession {
 public:
  TerminalSession();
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
  void write_error(std::string_view bytes) override;

 private:
  bool terminal_;
};
