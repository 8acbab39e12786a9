/*
 * Exercises child ownership and nonblocking pipes against real processes. A helper launches a
 * command and another alternates reads with waits until the child's output closes. The tests build
 * on these to check who ends a child, how far a read goes and how input reaches it. A child whose
 * end was not taken is killed and waited for when its object goes, so the tests need no cleanup of
 * their own.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/event_wait.h"

namespace zentorio {

namespace {

ChildProcess started(std::vector<std::string> argv, bool input_pipe = false) {
  ChildLaunch launch;
  launch.argv = std::move(argv);
  launch.input_pipe = input_pipe;
  Result<ChildProcess> child = start_child(launch);
  EXPECT_TRUE(child) << child.error();
  return child ? std::move(*child) : ChildProcess();
}

// Reads `pipe` until the writer closes it.
std::string read_to_end(Pipe& pipe) {
  std::string text;
  // An empty pipe also reads as open, so the wait without a time limit keeps this loop from
  // spinning.
  while (pipe.read(text) == PipeRead::open) {
    std::vector<Waited> waits = {Waited{pipe.descriptor()}};
    wait_for_events(waits, -1);
  }
  return text;
}

// Only EBADF proves the number closed; another fcntl error still counts as a descriptor.
bool is_descriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

TEST(ChildProcess, ADroppedChildIsKilledAndCollectedWithItsPipes) {
  int pid = -1;
  std::vector<int> descriptors;
  {
    // With its input pipe held open, cat does not end by itself, so its end must come from the
    // destructor.
    ChildProcess child = started({"/bin/sh", "-c", "exec cat"}, true);
    pid = child.pid();
    for (const Pipe* pipe : {&child.input, &child.output, &child.errors}) {
      ASSERT_TRUE(pipe->is_open());
      descriptors.push_back(pipe->descriptor());
    }
    // Moved, the child stays one: only the last owner ends it.
    ChildProcess moved = std::move(child);
    EXPECT_FALSE(child.started());
    EXPECT_EQ(moved.pid(), pid);
  }
  // Gone, not left as a zombie: there is nothing more to wait for.
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  for (const int fd : descriptors) EXPECT_FALSE(is_descriptor(fd)) << fd;
}

TEST(ChildProcess, AChildWhoseEndWasTakenIsLeftAlone) {
  ChildProcess child = started({"/bin/sh", "-c", "printf said; exit 3"});
  EXPECT_EQ(read_to_end(child.output), "said");
  int status = 0;
  // Collected by the test itself, so the pid is no longer the child's; once take_end records this,
  // the destructor neither signals nor waits.
  ASSERT_EQ(::waitpid(child.pid(), &status, 0), child.pid());
  EXPECT_FALSE(child.take_end(ChildEnd{child.pid() + 1, 0, 0}));
  EXPECT_TRUE(child.take_end(ChildEnd{child.pid(), WEXITSTATUS(status), 0}));
  EXPECT_TRUE(child.collected());
  EXPECT_FALSE(child.take_end(ChildEnd{child.pid(), 3, 0}));
}

TEST(ChildProcess, APipeIsReadNoFurtherThanAsked) {
  ChildProcess child = started({"/bin/sh", "-c", "printf 0123456789"});
  std::vector<Waited> waits = {Waited{child.output.descriptor()}};
  wait_for_events(waits, -1);
  std::string text;
  // The limit of 4 is used up before the pipe runs empty, so the result is open with six bytes
  // left.
  EXPECT_EQ(child.output.read(text, 4), PipeRead::open);
  EXPECT_EQ(text, "0123");
  EXPECT_EQ(read_to_end(child.output), "456789");
}

TEST(ChildProcess, WhatIsWrittenReachesTheChild) {
  ChildProcess child = started({"/bin/sh", "-c", "exec cat"}, true);
  std::string_view bytes = "through the pipe";
  EXPECT_TRUE(child.input.write(bytes));
  EXPECT_TRUE(bytes.empty());
  // cat ends only at the end of its input; without this close, read_to_end would wait forever.
  child.input.close();
  EXPECT_FALSE(child.input.is_open());
  EXPECT_EQ(read_to_end(child.output), "through the pipe");
}

TEST(ChildProcess, AProgramThatIsNotThereSaysWhy) {
  ChildLaunch launch;
  launch.argv = {"/nonexistent/program"};
  const Result<ChildProcess> child = start_child(launch);
  EXPECT_FALSE(child);
  EXPECT_EQ(child.error(), "No such file or directory");
}

}  // namespace zentorio
