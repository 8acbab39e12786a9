/*
 * Starts child programs with their standard streams on pipes, then collects what they write and
 * how they end. run_process does this in one call, with a poll loop that feeds the input and
 * drains both outputs under an optional deadline. RunningProcess spreads the work over several
 * calls, keeping the descriptors and the text read so far between them until finish() closes,
 * drains and reaps. Both leave SIGPIPE ignored in the test's own process, so writing to a program
 * that has ended gives an error instead of killing the test.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zentorio {

namespace {

constexpr int GENEROUS_LIMIT_MS = 60000;

// Makes a single read, after poll has reported the descriptor. End of file or an error clears
// `open`; an interrupted read changes nothing, so the caller's loop polls again.
void read_into(int fd, std::string& text, bool& open) {
  char buffer[65536];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    open = false;
  }
}

// A child's standard input, output and error: ends [0] to read, [1] to write.
struct ChildPipes {
  int in[2];
  int out[2];
  int err[2];
  // The parent's ends are listed too: a child that kept the write end of its own standard input
  // would never see end of file there.
  std::vector<int> all() const { return {in[0], in[1], out[0], out[1], err[0], err[1]}; }
};

ChildPipes make_child_pipes() {
  ChildPipes pipes;
  if (::pipe(pipes.in) != 0 || ::pipe(pipes.out) != 0 || ::pipe(pipes.err) != 0) {
    throw std::runtime_error("pipe failed");
  }
  return pipes;
}

pid_t fork_child() {
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  return pid;
}

// In the child: a step of starting the program failed. Says which and why on
// standard error (so a test's failure shows the reason, not only code 127).
[[noreturn]] void cannot_start(const std::string& program, const char* step) {
  const std::string message =
      "cannot start " + program + ": " + step + ": " + std::strerror(errno) + "\n";
  // Written straight to the descriptor and followed by _exit, so the stdio buffers and exit
  // handlers that fork copied from the test do not run in the child.
  [[maybe_unused]] const ssize_t ignored = ::write(2, message.data(), message.size());
  ::_exit(127);
}

// In the child: standard input, output and error given, the options applied,
// then the program. Never returns.
[[noreturn]] void exec_child(const std::string& program, const ProcessOptions& options, int in,
                             int out, int err, const std::vector<int>& to_close) {
  // Standard error comes first, so that the message of any later failing step reaches the parent's
  // pipe.
  if (::dup2(err, 2) < 0 || ::dup2(in, 0) < 0) {
    cannot_start(program, "dup2");
  }
  if (out < 0) {
    ::close(1);
  } else if (::dup2(out, 1) < 0) {
    cannot_start(program, "dup2");
  }
  // The streams are now duplicates, so the originals can go. The check spares 0 to 2, which a pipe
  // may occupy if the test itself ran with a standard stream closed.
  for (const int fd : to_close) {
    if (fd > 2) {
      ::close(fd);
    }
  }
  // From here on a relative program path is resolved against the new directory.
  if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) {
    cannot_start(program, ("chdir " + options.cwd).c_str());
  }
  // Zero is a real limit, so only a negative value means none.
  if (options.file_size_limit >= 0) {
    const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                       static_cast<rlim_t>(options.file_size_limit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      cannot_start(program, "setrlimit");
    }
  }
  for (const auto& [name, value] : options.env) {
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : options.args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  // execve needs the closing null. SIGPIPE is then reset because an ignored signal stays ignored
  // across execve, and the test ignores it after its first run.
  argv.push_back(nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  ::execve(program.c_str(), argv.data(), environ);
  cannot_start(program, "execve");
}

// Sets either exit_code or signal; the other keeps its default, which tells the two endings apart.
void wait_for_end(pid_t pid, ProcessResult& result) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
}

}  // namespace

std::string binary_path(const std::string& name) {
  return std::string(ZENTORIO_BUILD_DIR) + "/" + name;
}

// eventually() calls this up to 60000 times, which makes its limit at least a minute.
void pause_briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

ProcessResult run_process(const std::string& program, const ProcessOptions& options) {
  const ChildPipes pipes = make_child_pipes();
  const auto& [in_pipe, out_pipe, err_pipe] = pipes;
  const pid_t pid = fork_child();
  if (pid == 0) {
    int out = out_pipe[1];
    // close_stdout wins over stdout_path. With either, the child drops the pipe's write end and
    // result.out stays empty.
    if (options.close_stdout) {
      out = -1;
    } else if (!options.stdout_path.empty()) {
      // Opened before the child changes directory, so a relative path starts from the test's own
      // directory.
      out = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0) {
        cannot_start(program, ("open " + options.stdout_path).c_str());
      }
    }
    // Never returns, so what follows is the parent alone. It closes its copies of the child's
    // ends, as the outputs could not reach end of file while it held a write end.
    exec_child(program, options, in_pipe[0], out, err_pipe[1], pipes.all());
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ::signal(SIGPIPE, SIG_IGN);

  ProcessResult result;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.time_limit_seconds);
  std::size_t written = 0;
  bool in_open = true, out_open = true, err_open = true;
  if (options.input.empty()) {
    ::close(in_pipe[1]);
    in_open = false;
  }
  while (out_open || err_open) {
    pollfd fds[3];
    nfds_t count = 0;
    // Positions shift as streams close: once standard output has ended, standard error takes slot
    // 0 and input slot 1. An index of -1 means not polled this round.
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
    int wait_ms = -1;
    if (options.time_limit_seconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        result.timed_out = true;
        ::kill(pid, SIGKILL);
        break;
      }
      // The cast drops fractions: 5.7 ms left becomes 5, and the added one makes poll wait 6, past
      // the deadline rather than just short of it.
      wait_ms = static_cast<int>(left.count()) + 1;
    }
    const int ready = ::poll(fds, count, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Any event counts, since a closed pipe may report POLLHUP without POLLIN.
    if (out_index >= 0 && fds[out_index].revents) read_into(out_pipe[0], result.out, out_open);
    if (err_index >= 0 && fds[err_index].revents) read_into(err_pipe[0], result.err, err_open);
    if (in_index >= 0 && fds[in_index].revents) {
      const ssize_t put =
          ::write(in_pipe[1], options.input.data() + written, options.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      // A failed write, such as EPIPE from a program that stopped reading, drops the rest of the
      // input without failing the run.
      if (put < 0 || written == options.input.size()) {
        ::close(in_pipe[1]);
        in_open = false;
      }
    }
  }
  // Must come before the wait: a program that closed its outputs may still be reading input until
  // end of file.
  if (in_open) ::close(in_pipe[1]);
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  wait_for_end(pid, result);
  return result;
}

RunningProcess::RunningProcess(const std::string& program, const ProcessOptions& options) {
  const ChildPipes pipes = make_child_pipes();
  const auto& [in_pipe, out_pipe, err_pipe] = pipes;
  pid_ = fork_child();
  if (pid_ == 0) {
    exec_child(program, options, in_pipe[0], out_pipe[1], err_pipe[1], pipes.all());
  }
  ::close(in_pipe[0]);
  ::close(err_pipe[1]);
  ::signal(SIGPIPE, SIG_IGN);
  in_ = in_pipe[1];
  out_ = out_pipe[0];
  // While this end is open, out_ cannot reach end of file, so finish() closes it before draining.
  out_writer_ = out_pipe[1];
  err_ = err_pipe[0];
}

RunningProcess::~RunningProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    finish();
  }
}

void RunningProcess::write_input(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(in_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw std::runtime_error("writing to the program failed");
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// Searches everything read since the start, so text that arrived earlier matches at once.
bool RunningProcess::read_until(std::string_view text) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(GENEROUS_LIMIT_MS);
  bool open = true;
  while (out_text_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{out_, POLLIN, 0};
    if (!open || left.count() <= 0) return false;
    if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) > 0) {
      read_into(out_, out_text_, open);
    }
  }
  return true;
}

void RunningProcess::stall_output() {
  // The flag is shared with the program's end of the pipe; it is set only
  // while the program waits for input, so the program never sees it.
  const int flags = ::fcntl(out_writer_, F_GETFL);
  ::fcntl(out_writer_, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, '#');
  // A non-blocking pipe write this small goes in whole or not at all, so single bytes fill what is
  // left: with room for 5000, one block and then 904 single bytes.
  for (std::size_t size : {block.size(), std::size_t{1}}) {
    for (;;) {
      const ssize_t put = ::write(out_writer_, block.data(), size);
      if (put <= 0) break;
      // finish() cuts this many bytes from the front of what it reads, so earlier output must
      // already have been taken by read_until.
      stall_bytes_ += static_cast<std::size_t>(put);
    }
  }
  ::fcntl(out_writer_, F_SETFL, flags);
}

// For use before finish(), which sets pid_ to -1; kill() takes -1 as every process the caller may
// signal.
void RunningProcess::send_signal(int number) { ::kill(pid_, number); }

ProcessResult RunningProcess::finish() {
  ProcessResult result;
  if (pid_ <= 0) {
    return result;
  }
  ::close(in_);
  ::close(out_writer_);
  std::string rest;
  bool out_open = true, err_open = true;
  // Both pipes are drained together, as the program could block on a full one while the other was
  // read to its end.
  while (out_open || err_open) {
    // A negative descriptor is left out of the poll.
    pollfd fds[2] = {{out_open ? out_ : -1, POLLIN, 0}, {err_open ? err_ : -1, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) read_into(out_, rest, out_open);
    if (fds[1].revents) read_into(err_, err_text_, err_open);
  }
  ::close(out_);
  ::close(err_);
  // What was read before the stall comes first; the stall's bytes come next.
  result.out = out_text_ + rest.substr(std::min(stall_bytes_, rest.size()));
  result.err = err_text_;
  wait_for_end(pid_, result);
  // Marks the program as reaped: a second finish() returns an empty result and the destructor does
  // nothing.
  pid_ = -1;
  return result;
}

}  // namespace zentorio
