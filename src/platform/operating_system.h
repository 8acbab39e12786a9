// The one door to the operating system of a program that drives others: the
// disk, locks, scratch directories, the programs on the PATH, the
// environment, the machine's name and processors, the standard streams, the
// clock and threads of work. The program's main binds it to the real system;
// tests bind it to a disk held in memory and a fake of the rest.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/path_target.h"
#include "text/clock.h"

namespace zentorio {

/// A thread of work of its own: the tasks given to it are done one after
/// another, in the order given, away from the thread that gives them.
class Worker {
 public:
  /// Waits for the tasks given, then ends.
  virtual ~Worker() = default;
  /// Gives it `task` to do.
  virtual void post(std::function<void()> task) = 0;
};

/// Everything a program asks of the operating system.
class OperatingSystem {
 public:
  virtual ~OperatingSystem() = default;

  /// The files.
  virtual FileSystem& disk() = 0;
  /// The clocks.
  virtual Clock& clock() = 0;

  /// Opens `path` to read it under its lock (see lock_to_read).
  virtual ReadLock lock_to_read(const std::string& path) = 0;
  /// Opens `path` to check what it is and then lock it (see open_to_lock).
  virtual LockOpening open_to_lock(const std::string& path, bool create) = 0;
  /// Whether another process holds the lock on `path` now.
  virtual bool is_locked_elsewhere(const std::string& path) = 0;

  /// Where `path` leads through its links (see path_target).
  virtual std::optional<PathTarget> path_target(const std::string& path, bool follow_last) = 0;
  /// Whether `path` is a directory this program can make entries in.
  virtual bool is_writable_directory(const std::string& path) = 0;
  /// Makes a private directory `parent`/`prefix`XXXXXX; its name, or the reason.
  virtual Result<std::string> make_scratch_directory(const std::string& parent,
                                                     const std::string& prefix) = 0;
  /// The names of the entries of `directory` that start with `prefix`.
  virtual std::vector<std::string> entries_starting_with(const std::string& directory,
                                                         const std::string& prefix) = 0;
  /// Removes `path` with everything in it.
  virtual void remove_directory_tree(const std::string& path) = 0;

  /// The file that running `name` would start; empty when there is none.
  virtual std::string find_program(std::string_view name) = 0;
  /// The environment variable `name`; nothing when it is not set.
  virtual std::optional<std::string> environment_variable(const std::string& name) = 0;
  /// The current directory's absolute name.
  virtual std::string current_directory() = 0;
  /// This program's process number.
  virtual int process_number() = 0;
  /// This machine's name.
  virtual std::string host_name() = 0;
  /// The processors this program may run on now (at least 1).
  virtual int processor_count() = 0;
  /// Gives memory the program freed back to the system.
  virtual void release_free_memory() = 0;

  /// Writes all of `text` to standard output; false when it cannot be written.
  virtual bool write_standard_output(std::string_view text) = 0;
  /// Writes all of `text` to standard error; false when it cannot be written.
  virtual bool write_standard_error(std::string_view text) = 0;
  /// Whether standard error is a terminal.
  virtual bool standard_error_is_terminal() = 0;

  /// A new thread of work.
  virtual std::unique_ptr<Worker> start_worker() = 0;
};

}  // namespace zentorio
