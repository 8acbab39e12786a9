#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/standard_streams.h"
#include "platform/unfinished_files.h"

namespace zentorio {

namespace {

// Read by the signal handlers, so plain globals of async-signal-safe kinds.
struct termios saved_attributes;
struct termios raw_attributes;
volatile sig_atomic_t raw_mode_wanted = 0;  // a session holds the terminal in raw mode
volatile sig_atomic_t raw_mode_set = 0;     // the terminal holds the raw attributes now
volatile sig_atomic_t interrupt_exits_0 = 0;

// Every signal whose default action ends the process and that can be caught.
// SIGPIPE and SIGXFSZ are ignored instead, so that the write fails and is reported.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// How long the bytes after ESC of a function key may take to arrive.
constexpr int ESCAPE_SEQUENCE_MS = 50;

// Whether the terminal is the program's to set: it is in the terminal's
// foreground process group, or the terminal is not its controlling one (and
// then no job control applies).
bool in_the_foreground() {
  const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == ::getpgrp();
}

void give_terminal_back(int when) {
  // From the background the terminal is another job's (and setting it would
  // stop the program by SIGTTOU instead of letting it end).
  if (raw_mode_set && in_the_foreground()) {
    ::tcsetattr(STDIN_FILENO, when, &saved_attributes);
  }
  raw_mode_set = 0;
}

// Also after a stop the program could not see (SIGSTOP), when the shell may
// have set the terminal its own way meanwhile.
void take_raw_mode() {
  if (!raw_mode_wanted) {
    return;
  }
  // Continued in the background: the terminal is the shell's now, and raw
  // mode waits for the SIGCONT of the return to the foreground.
  if (!in_the_foreground()) {
    raw_mode_set = 0;
    return;
  }
  raw_mode_set = 1;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw_attributes) != 0) {
    raw_mode_set = 0;
  }
}

// Lets the signal's default action happen now, from inside its own handler.
void take_default_action(int number) {
  ::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
}

extern "C" void on_ending_signal(int number) {
  // Unread typed-ahead bytes are dropped with the raw mode: they belong to no one.
  give_terminal_back(TCSAFLUSH);
  remove_unfinished_files();  // only whole files stay behind
  if (number == SIGINT && interrupt_exits_0) {
    ::_exit(0);
  }
  take_default_action(number);
  ::_exit(128 + number);  // not reached: the default action ends the process
}

extern "C" void on_stop_signal(int number) {
  const int saved_errno = errno;
  give_terminal_back(TCSANOW);
  // The process stops here, or goes on at once when no shell could continue
  // it (an orphaned process group).
  take_default_action(number);
  struct sigaction again {};
  again.sa_handler = on_stop_signal;
  again.sa_flags = SA_RESTART;
  sigemptyset(&again.sa_mask);
  ::sigaction(number, &again, nullptr);
  take_raw_mode();
  errno = saved_errno;
}

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  take_raw_mode();
  errno = saved_errno;
}

// Installs `handler` for `number` unless the signal was ignored when the
// program started (as under nohup) or someone installed a handler of its own
// (as a sanitizer does for the faults).
void catch_signal(int number, void (*handler)(int), const sigset_t& mask) {
  struct sigaction before {};
  if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler != SIG_DFL ||
      (before.sa_flags & SA_SIGINFO) != 0) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = SA_RESTART;
  ::sigaction(number, &action, nullptr);
}

void catch_signals() {
  sigset_t endings;  // one ending at a time: the terminal is restored once, whole
  sigemptyset(&endings);
  for (const int number : ENDING_SIGNALS) {
    sigaddset(&endings, number);
  }
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaddset(&endings, number);
  }
#endif
  for (const int number : ENDING_SIGNALS) {
    catch_signal(number, on_ending_signal, endings);
  }
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    catch_signal(number, on_ending_signal, endings);
  }
#endif
  sigset_t none;
  sigemptyset(&none);
  catch_signal(SIGTSTP, on_stop_signal, none);
  catch_signal(SIGCONT, on_continue, none);
}

}  // namespace

TerminalSession::TerminalSession(InterruptEnding interrupt) {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  interrupt_exits_0 = interrupt == InterruptEnding::with_exit_0;
  catch_signals();
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_attributes) != 0) {
    return;
  }
  raw_attributes = saved_attributes;
  raw_attributes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw_attributes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  // The program writes its own CR LF; the driver adds nothing to it.
  raw_attributes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_attributes.c_cc[VMIN] = 1;
  raw_attributes.c_cc[VTIME] = 0;
  // Started in the background, the program stops at the first tcsetattr until
  // it is brought to the foreground, as any terminal program does.
  raw_mode_wanted = 1;
  raw_mode_set = 1;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_attributes) != 0) {
    raw_mode_set = 0;
  }
}

TerminalSession::~TerminalSession() {
  raw_mode_wanted = 0;
  give_terminal_back(TCSAFLUSH);
}

StandardInput::StandardInput() : terminal_(::isatty(STDIN_FILENO) != 0) {
  // A terminal is read a byte at a time so that nothing typed ahead is lost
  // to a buffer; a script may be read in blocks.
  buffer_.resize(terminal_ ? 1 : 4096);
}

int StandardInput::read_byte() {
  if (begin_ == end_) {
    ssize_t got;
    do {
      got = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      return -1;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
  }
  return static_cast<unsigned char>(buffer_[begin_++]);
}

bool StandardInput::byte_follows_at_once() {
  if (!terminal_) {
    return false;
  }
  if (begin_ < end_) {
    return true;
  }
  struct pollfd ready {
    STDIN_FILENO, POLLIN, 0
  };
  return ::poll(&ready, 1, ESCAPE_SEQUENCE_MS) > 0;
}

StandardOutput::StandardOutput() : terminal_(::isatty(STDOUT_FILENO) != 0) {}

bool StandardOutput::write(std::string_view bytes) { return write_standard_output(bytes); }

std::size_t StandardOutput::columns() const {
  struct winsize size {};
  if (terminal_ && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return ScreenOutput::columns();
}

void StandardOutput::write_error(std::string_view bytes) { write_standard_error(bytes); }

}  // namespace zentorio
