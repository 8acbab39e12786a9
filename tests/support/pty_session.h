// A program run on a real pseudo-terminal, for the tests of raw keys, echo and
// terminal restore that a pipe cannot show.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace zentorio {

/// A child process whose standard input, output and error are a pty's slave
/// side. The program runs as the foreground job of a small stand-in for a
/// shell, as from a shell with job control, so that Ctrl-Z really stops it.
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
  /// Waits until the program has stopped; false when it ended or the limit passed.
  bool wait_stopped();
  /// Lets a stopped program go on in the foreground, as the shell's `fg` does.
  void continue_in_foreground();
  /// Lets a stopped program go on in the background, the terminal kept by the
  /// shell, as the shell's `bg` does.
  void continue_in_background();
  /// Waits until the terminal's attributes differ from `from` (or the limit
  /// passes); false when they never did.
  bool wait_attributes_change(const termios& from);
  /// Waits for the program's end; returns its wait status.
  int wait_exit();
  /// The terminal's current attributes, as the shell would find them.
  termios attributes() const;
  /// The terminal's attributes before the program started.
  const termios& attributes_before() const { return before_; }
  /// Everything the program wrote so far, byte for byte: in raw mode the
  /// terminal passes the program's own CR LF through unchanged.
  std::string output() const;

 private:
  char next_event();

  int master_ = -1;
  int slave_ = -1;
  int events_ = -1;       // what the stand-in shell saw of the program: stops, continues, the end
  int commands_ = -1;     // `bg` and `fg` for the stand-in shell
  pid_t shell_ = -1;      // the stand-in shell
  pid_t pid_ = -1;        // the program, leader of its own process group
  int exit_status_ = -1;  // no status: the program did not end
  bool ended_ = false;
  termios before_{};
  std::string output_;
};

/// Whether two sets of terminal attributes are the same in every field that
/// raw mode touches.
bool same_attributes(const termios& a, const termios& b);

}  // namespace zentorio
