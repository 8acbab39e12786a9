// The operating system itself behind the OperatingSystem door: the POSIX
// disk, flock, the machine's clock, std::thread.
#pragma once

#include "platform/operating_system.h"
#include "platform/posix_file_system.h"

namespace zentorio {

/// OperatingSystem over the real system.
class RealSystem : public OperatingSystem {
 public:
  // The same object at each call, owned by this RealSystem: the reference must not be used after
  // the RealSystem is gone.
  FileSystem& disk() override { return disk_; }
  // Unlike the disk, the clock is not held in this object; the reference comes from
  // machine_clock().
  Clock& clock() override;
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
  std::string current_directory() override;
  int process_number() override;
  std::string host_name() override;
  int processor_count() override;
  void release_free_memory() override;
  bool write_standard_output(std::string_view text) override;
  bool write_standard_error(std::string_view text) override;
  bool standard_error_is_terminal() override;
  // Each call starts a thread of its own. The caller owns the worker, and destroying it waits
  // until the tasks already posted are done, so a task must not need anything that the caller
  // gives up before that.
  std::unique_ptr<Worker> start_worker() override;

 private:
  // Held by value, so it is there for as long as this object and needs no setting up.
  PosixFileSystem disk_;
};

}  // namespace zentorio
