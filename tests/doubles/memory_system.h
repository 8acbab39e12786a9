// The operating system of an in-process test: a disk it is given (held in
// memory, or a stepped one over it), locks held in a table, standard streams
// captured, a clock that stands still, and work done at once on the calling
// thread, so that a test of the whole player is the same every time.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/operating_system.h"

namespace zentorio {

/// A clock that stands at the times it is set to.
class StillClock : public Clock {
 public:
  std::int64_t steady_nanoseconds() override { return steady; }
  std::int64_t wall_nanoseconds() override { return wall; }
  std::int64_t steady = 0;
  std::int64_t wall = 0;
};

/// OperatingSystem over `disk` and tables.
class MemorySystem : public OperatingSystem {
 public:
  explicit MemorySystem(FileSystem& disk) : disk_(disk) {}

  FileSystem& disk() override { return disk_; }
  Clock& clock() override { return clock_; }
  ReadLock lock_to_read(const std::string& path) override;
  LockOpening open_to_lock(const std::string& path, bool create) override;
  bool is_locked_elsewhere(const std::string& path) override;
  std::optional<PathTarget> path_target(const std::string& path, bool follow_last) override;
  bool is_writable_directory(const std::string& path) override;
  Result<std::string> make_scratch_directory(const std::string& parent,
                                             const std::string& prefix) override;
  std::vector<std::string> entries_starting_with(const std::string& directory,
                                                 const std::string& prefix) override;
  void remove_directory_tree(const std::string& path) override;
  std::string find_program(std::string_view name) override;
  std::optional<std::string> environment_variable(const std::string& name) override;
  std::string current_directory() override { return "/play"; }
  int process_number() override { return 4242; }
  std::string host_name() override { return "here"; }
  int processor_count() override { return processors; }
  void release_free_memory() override {}
  bool write_standard_output(std::string_view text) override;
  bool write_standard_error(std::string_view text) override;
  bool standard_error_is_terminal() override { return false; }
  /// A worker that does each task at once, on the thread that gives it.
  std::unique_ptr<Worker> start_worker() override;

  /// Paths whose lock another process holds.
  std::set<std::string> locked_elsewhere;
  /// Paths whose lock this program holds now.
  std::set<std::string> locked_here;
  /// The programs on the PATH (found as /usr/bin/NAME).
  std::set<std::string> programs = {"crobots"};
  std::map<std::string, std::string> environment;
  /// What the files that are not regular are, by name (each also on the disk).
  std::map<std::string, TargetKind> kinds;
  /// Directories that cannot be written ("." and every other one can).
  std::set<std::string> unwritable_directories;
  int processors = 4;
  /// What was written to standard output and standard error.
  std::string output;
  /// Standard output cannot be written (a full disk, a closed pipe).
  bool output_fails = false;
  std::string errors;
  StillClock clock_;

 private:
  FileSystem& disk_;
  int scratch_made_ = 0;
};

}  // namespace zentorio
