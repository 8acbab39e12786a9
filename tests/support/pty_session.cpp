#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace zentorio {

namespace {

constexpr auto OUTPUT_LIMIT = std::chrono::seconds(20);

// What the stand-in shell reports on its pipe.
constexpr char STOPPED = 'T';
constexpr char CONTINUED = 'C';
constexpr char ENDED = 'X';

// What the test asks of the stand-in shell.
constexpr char TO_BACKGROUND = 'b';
constexpr char TO_FOREGROUND = 'f';

void write_all(int fd, const void* bytes, std::size_t size) {
  const char* p = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t put = ::write(fd, p, size);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return;
    }
    p += put;
    size -= static_cast<std::size_t>(put);
  }
}

bool read_all(int fd, void* bytes, std::size_t size) {
  char* p = static_cast<char*>(bytes);
  while (size > 0) {
    const ssize_t got = ::read(fd, p, size);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    p += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Every signal as the system gives it to a new login: caught by nobody, blocked
// by nobody, whatever the test runner inherited.
void default_signals() {
  for (int number = 1; number < NSIG; ++number) {
    ::signal(number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void start_program(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd, int slave) {
  ::setpgid(0, 0);
  ::tcsetpgrp(slave, ::getpid());  // SIGTTOU is still ignored here, as a shell's child has it
  ::signal(SIGTTOU, SIG_DFL);
  ::dup2(slave, 0);
  ::dup2(slave, 1);
  ::dup2(slave, 2);
  if (slave > 2) {
    ::close(slave);
  }
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) {
    const std::string message = "cannot enter " + cwd + ": " + std::strerror(errno) + "\r\n";
    write_all(2, message.data(), message.size());
    ::_exit(127);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  const std::string message = "cannot start " + program + ": " + std::strerror(errno) + "\r\n";
  write_all(2, message.data(), message.size());
  ::_exit(127);
}

// The stand-in shell: leads the terminal's session, starts the program as its
// foreground job, reports on `events` what becomes of it, and takes `bg` and
// `fg` from `commands`.
[[noreturn]] void run_shell(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd, int master, int slave, int events,
                            int commands) {
  ::close(master);
  // Nothing of the test's open files: a FIFO the test holds must see its end
  // when the test closes it.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != slave && fd != events && fd != commands) {
      ::close(fd);
    }
  }
  ::setsid();
  ::ioctl(slave, TIOCSCTTY, 0);
  default_signals();
  ::signal(SIGTTOU, SIG_IGN);
  // The tests end programs by SIGQUIT and SIGABRT: no core files in their directories.
  const struct rlimit no_core { 0, 0 };
  ::setrlimit(RLIMIT_CORE, &no_core);
  const pid_t pid = ::fork();
  if (pid == 0) {
    start_program(program, args, cwd, slave);
  }
  ::setpgid(pid, pid);
  ::tcsetpgrp(slave, pid);
  write_all(events, &pid, sizeof pid);
  for (;;) {
    pollfd command{commands, POLLIN, 0};
    if (::poll(&command, 1, 5) > 0) {
      char asked = 0;
      if (read_all(commands, &asked, 1)) {
        // As a shell does: the terminal goes to the job or back to the shell,
        // then the job goes on.
        ::tcsetpgrp(slave, asked == TO_FOREGROUND ? pid : ::getpgrp());
        ::kill(-pid, SIGCONT);
      }
    }
    int status = 0;
    const pid_t changed = ::waitpid(pid, &status, WUNTRACED | WCONTINUED | WNOHANG);
    if (changed < 0) {
      if (errno == EINTR) {
        continue;
      }
      ::_exit(1);
    }
    if (changed == 0) {
      continue;
    }
    if (WIFSTOPPED(status)) {
      write_all(events, &STOPPED, 1);
    } else if (WIFCONTINUED(status)) {
      write_all(events, &CONTINUED, 1);
    } else {
      write_all(events, &ENDED, 1);
      write_all(events, &status, sizeof status);
      ::_exit(0);
    }
  }
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd) {
  if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // Read here, before any process could have changed them.
  ::tcgetattr(slave_, &before_);
  int pipe_ends[2];
  int command_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0 || ::pipe2(command_ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  shell_ = ::fork();
  if (shell_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (shell_ == 0) {
    ::close(pipe_ends[0]);
    ::close(command_ends[1]);
    run_shell(program, args, cwd, master_, slave_, pipe_ends[1], command_ends[0]);
  }
  ::close(pipe_ends[1]);
  ::close(command_ends[0]);
  events_ = pipe_ends[0];
  commands_ = command_ends[1];
  if (!read_all(events_, &pid_, sizeof pid_)) {
    throw std::runtime_error("the program did not start");
  }
}

PtySession::~PtySession() {
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
  }
  if (shell_ > 0) {
    ::waitpid(shell_, nullptr, 0);
  }
  ::close(events_);
  ::close(commands_);
  ::close(master_);
  ::close(slave_);
}

void PtySession::type(const std::string& bytes) {
  if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write to pty failed");
  }
}

void PtySession::wait_for(const std::string& text) {
  const auto limit = std::chrono::steady_clock::now() + OUTPUT_LIMIT;
  while (output().find(text) == std::string::npos && std::chrono::steady_clock::now() < limit) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) {
      continue;
    }
    char buffer[4096];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      break;  // the slave side has no more writers: the program ended
    }
    output_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string PtySession::output() const { return output_; }

void PtySession::send_signal(int number) { ::kill(pid_, number); }

char PtySession::next_event() {
  pollfd ready{events_, POLLIN, 0};
  const int waited =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(OUTPUT_LIMIT).count());
  char event = 0;
  if (::poll(&ready, 1, waited) <= 0 || !read_all(events_, &event, 1)) {
    return 0;
  }
  if (event == ENDED) {
    read_all(events_, &exit_status_, sizeof exit_status_);
    ended_ = true;
  }
  return event;
}

bool PtySession::wait_stopped() {
  for (;;) {
    const char event = ended_ ? ENDED : next_event();
    if (event == STOPPED) {
      return true;
    }
    if (event == ENDED || event == 0) {
      return false;
    }
  }
}

void PtySession::continue_in_foreground() { write_all(commands_, &TO_FOREGROUND, 1); }

void PtySession::continue_in_background() { write_all(commands_, &TO_BACKGROUND, 1); }

bool PtySession::wait_attributes_change(const termios& from) {
  const auto limit = std::chrono::steady_clock::now() + OUTPUT_LIMIT;
  while (same_attributes(attributes(), from)) {
    if (std::chrono::steady_clock::now() >= limit) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int PtySession::wait_exit() {
  while (!ended_ && next_event() != 0) {
  }
  if (!ended_) {  // the limit passed: the program is ended so the test can go on
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
    while (!ended_ && next_event() != 0) {
    }
  }
  if (shell_ > 0) {
    while (::waitpid(shell_, nullptr, 0) < 0 && errno == EINTR) {
    }
    shell_ = -1;
  }
  return exit_status_;
}

termios PtySession::attributes() const {
  termios now{};
  ::tcgetattr(slave_, &now);
  return now;
}

bool same_attributes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace zentorio
