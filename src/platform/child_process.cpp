#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace zentorio {

namespace {

// A pipe whose ends are closed on exec, as `reading` and `writing`; the
// caller's end (`writing` when `ours_writes`, else `reading`) is made
// nonblocking.
bool make_pipe(Pipe& reading, Pipe& writing, bool ours_writes) {
  int ends[2] = {-1, -1};
  if (::pipe(ends) != 0) {
    return false;
  }
  reading = Pipe(ends[0]);
  writing = Pipe(ends[1]);
  for (const int fd : ends) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  const int ours = ours_writes ? ends[1] : ends[0];
  ::fcntl(ours, F_SETFL, ::fcntl(ours, F_GETFL) | O_NONBLOCK);
  return true;
}

// The environment of the child: this program's, with `extra` set over it.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    bool replaced = false;
    for (const auto& [name, value] : extra) {
      // The '=' must follow the name directly: an extra "LOG" replaces "LOG=x" but leaves
      // "LOGNAME=x" alone.
      replaced = replaced ||
                 (text.starts_with(name) && text.size() > name.size() && text[name.size()] == '=');
    }
    if (!replaced) {
      entries.emplace_back(text);
    }
  }
  for (const auto& [name, value] : extra) {
    entries.push_back(name + "=" + value);
  }
  return entries;
}

// The pointers lead into `texts`, which must outlive the list and stay unchanged; the null at the
// end is how exec finds where the list stops.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts) {
    list.push_back(text.data());
  }
  list.push_back(nullptr);
  return list;
}

}  // namespace

Result<ChildProcess> start_child(const ChildLaunch& launch) {
  // The child's ends are closed here once it has its copies; ours go with it.
  Pipe child_input;
  Pipe our_input;
  Pipe our_output;
  Pipe child_output;
  Pipe our_errors;
  Pipe child_errors;
  if ((launch.input_pipe && !make_pipe(child_input, our_input, true)) ||
      !make_pipe(our_output, child_output, false) || !make_pipe(our_errors, child_errors, false)) {
    return Status::failure(std::strerror(errno));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (launch.input_pipe) {
    posix_spawn_file_actions_adddup2(&actions, child_input.descriptor(), 0);
  } else {
    posix_spawn_file_actions_addopen(
        &actions, 0, launch.input_file.empty() ? "/dev/null" : launch.input_file.c_str(), O_RDONLY,
        0);
  }
  posix_spawn_file_actions_adddup2(&actions, child_output.descriptor(), 1);
  posix_spawn_file_actions_adddup2(&actions, child_errors.descriptor(), 2);

  // The child starts with the signals a program expects: none held, none
  // ignored that this one ignores (a closed pipe ends a simulator as usual).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int number : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGQUIT}) {
    sigaddset(&defaults, number);
  }
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A process group of its own: ending the child ends what it started too,
  // and a Ctrl-C at the terminal reaches this program alone, which ends its
  // children itself.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> arguments = launch.argv;
  std::vector<std::string> environment = child_environment(launch.environment);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  pid_t pid = -1;
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    return Status::failure(std::strerror(failed));
  }
  return ChildProcess(pid, std::move(our_input), std::move(our_output), std::move(our_errors));
}

std::vector<ChildEnd> collect_ended_children() {
  std::vector<ChildEnd> ended;
  for (;;) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    // 0 means children are running but none has ended; -1 is mostly that there are no children
    // left. Several may have ended since the last call, hence the loop.
    if (pid <= 0) {
      if (pid < 0 && errno == EINTR) continue;
      return ended;
    }
    ChildEnd end;
    end.pid = pid;
    if (WIFEXITED(status)) {
      end.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      end.signal = WTERMSIG(status);
    }
    ended.push_back(end);
  }
}

ChildProcess::ChildProcess(int pid, Pipe input_end, Pipe output_end, Pipe errors_end)
    : input(std::move(input_end)),
      output(std::move(output_end)),
      errors(std::move(errors_end)),
      pid_(pid) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : input(std::move(other.input)),
      output(std::move(other.output)),
      errors(std::move(other.errors)),
      pid_(std::exchange(other.pid_, -1)),
      collected_(std::exchange(other.collected_, false)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    reap();
    input = std::move(other.input);
    output = std::move(other.output);
    errors = std::move(other.errors);
    pid_ = std::exchange(other.pid_, -1);
    collected_ = std::exchange(other.collected_, false);
  }
  return *this;
}

bool ChildProcess::take_end(const ChildEnd& end) {
  if (pid_ <= 0 || collected_ || end.pid != pid_) return false;
  collected_ = true;
  return true;
}

void ChildProcess::end(bool at_once) const {
  if (pid_ > 0 && !collected_) {
    // The child leads its own group until it is collected, so the group is its own.
    ::kill(-pid_, at_once ? SIGKILL : SIGTERM);
  }
}

void ChildProcess::reap() {
  if (pid_ > 0 && !collected_) {
    end(true);
    // Collected here, so that no ended child is left behind; an ECHILD means
    // that a collection of every ended child took it first.
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
  collected_ = false;
}

Pipe& Pipe::operator=(Pipe&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Pipe::close() {
  if (fd_ >= 0) {
    ::close(std::exchange(fd_, -1));
  }
}

PipeRead Pipe::read(std::string& into, std::size_t at_most) {
  char buffer[65536];
  while (at_most > 0) {
    const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, at_most));
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      at_most -= static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return PipeRead::open;
    return PipeRead::ended;
  }
  return PipeRead::open;
}

bool Pipe::write(std::string_view& bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    return put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

}  // namespace zentorio
