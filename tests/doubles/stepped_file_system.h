// A disk that hands every call to another one and lets a test act at a chosen
// point of a file's writing: look at the disk, write the same file again,
// fail like a full disk, or end the program as a signal or a power cut would.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"

namespace zentorio {

/// What is about to happen to a file.
enum class DiskOperation {
  write,     ///< a write of a file being written whole
  close,     ///< the close that puts a file written whole in place
  append,    ///< an append to a file opened for appending
  sync,      ///< making its bytes durable
  truncate,  ///< cutting it back
  rename,    ///< a durable rename; `path` is the name renamed over
};

/// A point of writing a file: before its first write (step 0), before each
/// further write, and before its close (closing set); and before each
/// operation on a file opened for appending, and before a rename.
struct WriteStep {
  std::string path;  ///< the name being written, as the program gave it
  int step = 0;      ///< writes (or operations on the appended file) done so far
  bool closing = false;
  DiskOperation operation = DiskOperation::write;
};

/// FileSystem over another, calling `on_step` at every point of a write.
class SteppedFileSystem : public FileSystem {
 public:
  explicit SteppedFileSystem(FileSystem& disk) : disk_(disk) {}

  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::vector<std::string> find_entries(const std::string& pattern, SearchKind kind) override;
  std::optional<TimeOfDay> modification_time(const std::string& path) override;
  Result<std::unique_ptr<AppendingFile>> open_for_appending(const std::string& path,
                                                            AppendMode mode) override;
  std::optional<FileIdentity> identity(const std::string& path) override;
  Status rename_durably(const std::string& from, const std::string& to) override;
  Status remove_file(const std::string& path) override;

  /// Called at every point of every write while set.
  std::function<void(const WriteStep&)> on_step;

 private:
  FileSystem& disk_;
};

}  // namespace zentorio
