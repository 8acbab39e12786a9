/*
 * Turns signals into bytes on a non-blocking pipe that an event loop can wait on. The handler
 * records the first stop and writes a byte; the program then drains the pipe and asks which stop
 * came. All state is global, as a handler has no object to work on.
 */
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zentorio {

namespace {

// Read by the handler, so plain globals of async-signal-safe kinds.
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t first_stop = 0;

constexpr int STOPS[] = {SIGINT, SIGTERM, SIGHUP};
// Slots 0 to 2 follow STOPS; slot 3 holds SIGCHLD.
struct sigaction earlier[4];
struct sigaction earlier_pipe;
struct sigaction earlier_size;

extern "C" void on_signal(int number) {
  // The write may change errno under the interrupted code, so it is put back.
  const int saved = errno;
  if (number != SIGCHLD && first_stop == 0) {
    first_stop = number;
  }
  const char byte = 0;
  [[maybe_unused]] const ssize_t put = ::write(wake_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

SignalWatch::SignalWatch() {
  if (::pipe(wake_pipe) == 0) {
    for (const int fd : wake_pipe) {
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
  first_stop = 0;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    // A stop ignored when the program started (as under nohup, or a job
    // started in the background by a shell without job control) stays ignored.
    ::sigaction(STOPS[i], nullptr, &earlier[i]);
    if (earlier[i].sa_handler != SIG_IGN) {
      ::sigaction(STOPS[i], &action, nullptr);
    }
  }
  // SA_NOCLDSTOP limits SIGCHLD to children that end, leaving out those merely stopped.
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  ::sigaction(SIGCHLD, &action, &earlier[3]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &earlier_pipe);
  ::sigaction(SIGXFSZ, &ignore, &earlier_size);
}

SignalWatch::~SignalWatch() {
  // Handlers go back before the pipe closes, so on_signal cannot write to a closed or reused
  // descriptor.
  for (int i = 0; i < 3; ++i) {
    ::sigaction(STOPS[i], &earlier[i], nullptr);
  }
  ::sigaction(SIGCHLD, &earlier[3], nullptr);
  ::sigaction(SIGPIPE, &earlier_pipe, nullptr);
  ::sigaction(SIGXFSZ, &earlier_size, nullptr);
  for (int& fd : wake_pipe) {
    ::close(fd);
    fd = -1;
  }
}

int SignalWatch::descriptor() const { return wake_pipe[0]; }

void SignalWatch::drain() {
  char bytes[64];
  // Ends when the empty non-blocking pipe makes read return -1.
  while (::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

int SignalWatch::stop_signal() const { return first_stop; }

}  // namespace zentorio
