#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {

void read_into(int fd, std::string& text, bool& open) {
  char buffer[65536];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    open = false;
  }
}

}  // namespace

std::string binary_path(const std::string& name) {
  return std::string(ZENTORIO_BUILD_DIR) + "/" + name;
}

ProcessResult run_process(const std::string& program, const ProcessOptions& options) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe(in_pipe) || ::pipe(out_pipe) || ::pipe(err_pipe)) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(err_pipe[1], 2);
    if (options.close_stdout) {
      ::close(1);
    } else if (!options.stdout_path.empty()) {
      const int fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
    } else {
      ::dup2(out_pipe[1], 1);
    }
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      ::close(fd);
    }
    if (options.as_nobody && ::geteuid() == 0) {
      const gid_t nobody_group = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody_group) != 0 || ::setuid(65534) != 0) {
        ::_exit(126);
      }
    }
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) {
      ::_exit(127);
    }
    for (const auto& [name, value] : options.env) {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : options.args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ::signal(SIGPIPE, SIG_IGN);

  ProcessResult result;
  std::size_t written = 0;
  bool in_open = true, out_open = true, err_open = true;
  if (options.input.empty()) {
    ::close(in_pipe[1]);
    in_open = false;
  }
  while (out_open || err_open) {
    pollfd fds[3];
    nfds_t count = 0;
    int out_index = -1, err_index = -1, in_index = -1;
    if (out_open) {
      fds[count] = {out_pipe[0], POLLIN, 0};
      out_index = static_cast<int>(count++);
    }
    if (err_open) {
      fds[count] = {err_pipe[0], POLLIN, 0};
      err_index = static_cast<int>(count++);
    }
    if (in_open) {
      fds[count] = {in_pipe[1], POLLOUT, 0};
      in_index = static_cast<int>(count++);
    }
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (out_index >= 0 && fds[out_index].revents) read_into(out_pipe[0], result.out, out_open);
    if (err_index >= 0 && fds[err_index].revents) read_into(err_pipe[0], result.err, err_open);
    if (in_index >= 0 && fds[in_index].revents) {
      const ssize_t put =
          ::write(in_pipe[1], options.input.data() + written, options.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == options.input.size()) {
        ::close(in_pipe[1]);
        in_open = false;
      }
    }
  }
  if (in_open) ::close(in_pipe[1]);
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}
