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

// A pipe whose ends are closed on exec; ours is made nonblocking.
bool make_pipe(int ends[2], int ours) {
  if (::pipe(ends) != 0) {
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    ::fcntl(ends[i], F_SETFD, FD_CLOEXEC);
  }
  ::fcntl(ends[ours], F_SETFL, ::fcntl(ends[ours], F_GETFL) | O_NONBLOCK);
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

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts) {
    list.push_back(text.data());
  }
  list.push_back(nullptr);
  return list;
}

}  // namespace

std::optional<Child> start_child(const ChildLaunch& launch, std::string& why) {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int errors[2] = {-1, -1};
  auto close_all = [&] {
    for (int fd : {input[0], input[1], output[0], output[1], errors[0], errors[1]}) {
      if (fd >= 0) ::close(fd);
    }
  };
  if ((launch.input_pipe && !make_pipe(input, 1)) || !make_pipe(output, 0) ||
      !make_pipe(errors, 0)) {
    why = std::strerror(errno);
    close_all();
    return std::nullopt;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (launch.input_pipe) {
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  } else {
    posix_spawn_file_actions_addopen(
        &actions, 0, launch.input_file.empty() ? "/dev/null" : launch.input_file.c_str(), O_RDONLY,
        0);
  }
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);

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
  for (int fd : {input[0], output[1], errors[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (failed != 0) {
    why = std::strerror(failed);
    for (int fd : {input[1], output[0], errors[0]}) {
      if (fd >= 0) ::close(fd);
    }
    return std::nullopt;
  }
  return Child{pid, input[1], output[0], errors[0]};
}

std::vector<ChildEnd> collect_ended_children() {
  std::vector<ChildEnd> ended;
  for (;;) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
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

void end_child(int pid, bool at_once) {
  if (pid > 0) {
    // The child leads its own group until it is collected, so the group is its own.
    ::kill(-pid, at_once ? SIGKILL : SIGTERM);
  }
}

PipeRead read_pipe(int fd, std::string& into, std::size_t at_most) {
  char buffer[65536];
  while (at_most > 0) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, at_most));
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

bool write_pipe(int fd, std::string_view& bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    return put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

void close_pipe(int fd) {
  if (fd >= 0) {
    ::close(fd);
  }
}

}  // namespace zentorio
