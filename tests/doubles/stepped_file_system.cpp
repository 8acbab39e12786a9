/*
 * Passes each call on to another disk and, just before a write, close, append, sync, truncate or
 * rename reaches it, runs the callback if one is set. Opening a file for writing or appending
 * wraps what the other disk returns. The wrappers keep a reference to the file system's own
 * callback, so one set or cleared after the opening still counts, and the file system must outlive
 * the files it opened. Reads, lookups and removals go through with no callback.
 */
#include "stepped_file_system.h"

namespace zentorio {

namespace {

class SteppedSink : public ByteSink {
 public:
  SteppedSink(std::unique_ptr<ByteSink> sink, std::string path,
              std::function<void(const WriteStep&)>& on_step)
      : sink_(std::move(sink)), on_step_(on_step) {
    step_.path = std::move(path);
  }
  void write_all(const char* bytes, std::size_t size) override {
    // The callback runs first, so it sees the disk without these bytes. If it throws, the write is
    // not made and the count stays as it was.
    if (on_step_) on_step_(step_);
    sink_->write_all(bytes, size);
    ++step_.step;
  }
  void close() override {
    step_.closing = true;
    // The count is kept: after two writes the close is announced as step 2.
    step_.operation = DiskOperation::close;
    if (on_step_) on_step_(step_);
    sink_->close();
  }

 private:
  std::unique_ptr<ByteSink> sink_;
  std::function<void(const WriteStep&)>& on_step_;
  WriteStep step_;
};

class SteppedAppender : public AppendingFile {
 public:
  SteppedAppender(std::unique_ptr<AppendingFile> file, std::string path,
                  std::function<void(const WriteStep&)>& on_step)
      : file_(std::move(file)), on_step_(on_step) {
    step_.path = std::move(path);
  }
  std::optional<std::uint64_t> size() override { return file_->size(); }
  Status append(std::string_view bytes) override {
    before(DiskOperation::append);
    return file_->append(bytes);
  }
  Status sync() override {
    before(DiskOperation::sync);
    return file_->sync();
  }
  Result<std::string> read_at(std::uint64_t offset, std::size_t length) override {
    return file_->read_at(offset, length);
  }
  Status truncate(std::uint64_t size) override {
    before(DiskOperation::truncate);
    return file_->truncate(size);
  }
  FileIdentity identity() const override { return file_->identity(); }

 private:
  void before(DiskOperation operation) {
    step_.operation = operation;
    if (on_step_) on_step_(step_);
    // Counted before the operation runs, so one that fails still takes a number: append, sync,
    // append are announced as steps 0, 1, 2.
    ++step_.step;
  }

  std::unique_ptr<AppendingFile> file_;
  std::function<void(const WriteStep&)>& on_step_;
  WriteStep step_;
};

}  // namespace

std::unique_ptr<ByteSource> SteppedFileSystem::open_for_reading(const std::string& path) {
  return disk_.open_for_reading(path);
}

std::unique_ptr<ByteSink> SteppedFileSystem::open_for_writing(const std::string& path) {
  auto sink = disk_.open_for_writing(path);
  // A failed opening announces no step.
  if (!sink) {
    return nullptr;
  }
  return std::make_unique<SteppedSink>(std::move(sink), path, on_step);
}

std::vector<std::string> SteppedFileSystem::find_entries(const std::string& pattern,
                                                         SearchKind kind) {
  return disk_.find_entries(pattern, kind);
}

std::optional<TimeOfDay> SteppedFileSystem::modification_time(const std::string& path) {
  return disk_.modification_time(path);
}

Result<std::unique_ptr<AppendingFile>> SteppedFileSystem::open_for_appending(
    const std::string& path, AppendMode mode) {
  auto file = disk_.open_for_appending(path, mode);
  if (!file) {
    return file.status();
  }
  return std::unique_ptr<AppendingFile>(
      std::make_unique<SteppedAppender>(std::move(*file), path, on_step));
}

std::optional<FileIdentity> SteppedFileSystem::identity(const std::string& path) {
  return disk_.identity(path);
}

Status SteppedFileSystem::rename_durably(const std::string& from, const std::string& to) {
  // A rename stands alone: its step is 0 whatever was written before.
  if (on_step) on_step(WriteStep{to, 0, false, DiskOperation::rename});
  return disk_.rename_durably(from, to);
}

Status SteppedFileSystem::remove_file(const std::string& path) { return disk_.remove_file(path); }

}  // namespace zentorio
