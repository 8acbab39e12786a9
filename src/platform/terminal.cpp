#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unfinished_files.h"

namespace {

// Read by the signal handler, so plain globals of async-signal-safe kinds.
struct termios saved_attributes;
volatile sig_atomic_t raw_mode_active = 0;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// How long the bytes after ESC of a function key may take to arrive.
constexpr int ESCAPE_SEQUENCE_MS = 50;

void restore_attributes() {
  if (raw_mode_active) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_attributes);
    raw_mode_active = 0;
  }
}

extern "C" void on_ending_signal(int number) {
  restore_attributes();
  remove_unfinished_files();  // only whole files stay behind
  ::signal(number, SIG_DFL);
  ::raise(number);  // delivered when the handler returns: the program ends by the signal
}

bool write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

TerminalSession::TerminalSession() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);  // a file-size limit makes the write fail, reported
  // Installed for scripted input too: a file being written is removed.
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  for (const int number : ENDING_SIGNALS) {
    ::sigaction(number, &action, nullptr);
  }
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_attributes) != 0) {
    return;
  }
  struct termios raw = saved_attributes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  // The program writes its own CR LF; the driver adds nothing to it.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_mode_active = 1;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    raw_mode_active = 0;
  }
}

TerminalSession::~TerminalSession() { restore_attributes(); }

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

bool StandardOutput::write(std::string_view bytes) { return write_fully(STDOUT_FILENO, bytes); }

void StandardOutput::write_error(std::string_view bytes) { write_fully(STDERR_FILENO, bytes); }
