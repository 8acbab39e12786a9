// A program run on a real pseudo-terminal, for the tests of raw keys, echo and
// terminal restore that a pipe cannot show.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

/// A child process whose standard input, output and error are a pty's slave side.
class PtySession {
 public:
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::string& cwd);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  /// Types bytes on the terminal.
  void type(const std::string& bytes);
  /// Reads output until it contains `text` (or the program ends, or a generous
  /// limit passes).
  void wait_for(const std::string& text);
  /// Sends a signal to the program.
  void send_signal(int number);
  /// Waits for the program's end; returns its wait status.
  int wait_exit();
  /// The terminal's current attributes, as the shell would find them.
  termios attributes() const;
  /// Everything the program wrote so far, byte for byte: in raw mode the
  /// terminal passes the program's own CR LF through unchanged.
  std::string output() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

/// Whether two sets of terminal attributes are the same in every field that
/// raw mode touches.
bool same_attributes(const termios& a, const termios& b);
