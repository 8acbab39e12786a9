/*
 * Hands every operation on to `disk_`, but wraps each sink opened for writing so that a callback
 * runs just before each write and before the close, with the path and the step reached.
 */
#include "stepped_file_system.h"

namespace {

class SteppedSink : public ByteSink {
 public:
  SteppedSink(std::unique_ptr<ByteSink> sink, std::string path,
              std::function<void(const WriteStep&)>& on_step)
      : sink_(std::move(sink)), on_step_(on_step) {
    step_.path = std::move(path);
  }
  void write_all(const char* bytes, std::size_t size) override {
    if (on_step_) on_step_(step_);
    sink_->write_all(bytes, size);
    // Counted after the write, so if the callback or the write throws, the number stays as it was.
    ++step_.step;
  }
  void close() override {
    step_.closing = true;
    if (on_step_) on_step_(step_);
    sink_->close();
  }

 private:
  std::unique_ptr<ByteSink> sink_;
  // A reference to the file system's own callback: replacing that one also affects sinks already
  // open, and it must outlive them.
  std::function<void(const WriteStep&)>& on_step_;
  WriteStep step_;
};

}  // namespace

std::unique_ptr<ByteSource> SteppedFileSystem::open_for_reading(const std::string& path) {
  return disk_.open_for_reading(path);
}

std::unique_ptr<ByteSink> SteppedFileSystem::open_for_writing(const std::string& path) {
  auto sink = disk_.open_for_writing(path);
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
