/*
 * Serves the FileSystem calls from the public maps, which a test can fill beforehand and look into
 * afterwards. Opening for reading hands out a source with its own copy of the bytes, so a later
 * rewrite does not change what it reads. Opening for writing hands out a sink that shares the file
 * map and the free-space count by reference, so the MemoryFileSystem must outlive its sinks.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/name_pattern.h"
#include "platform/program_exit.h"

namespace {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  std::optional<std::uint64_t> size_in_bytes() const override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// Collects a file's bytes and puts them in place on close, as the real disk
// replaces a file only once it is complete.
class StringSink : public ByteSink {
 public:
  StringSink(std::map<std::string, std::string>& files, std::string path,
             std::optional<std::size_t>& free_space)
      : files_(files), path_(std::move(path)), free_space_(free_space) {}
  void write_all(const char* bytes, std::size_t size) override {
    if (free_space_) {
      // With 10 bytes free, a write of 6 leaves 4; a write of 5 then throws, adds none of its
      // bytes and sets the count to 0, so even 1 byte more fails, through any sink of this disk.
      if (size > *free_space_) {
        *free_space_ = 0;
        throw RunTimeError{WRITE_ERROR, "write_line"};
      }
      *free_space_ -= size;
    }
    pending_.append(bytes, size);
  }
  void close() override { files_[path_] = std::move(pending_); }

 private:
  std::map<std::string, std::string>& files_;
  std::string path_;
  std::optional<std::size_t>& free_space_;
  std::string pending_;
};

// Keeps the slash: "bots/zeta.r" gives "bots/" and a path without one gives "", so the name starts
// at the length of the result.
std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::unique_ptr<ByteSource> MemoryFileSystem::open_for_reading(const std::string& path) {
  const auto file = files.find(path);
  if (file == files.end() || !is_usable_name(path)) {
    return nullptr;
  }
  return std::make_unique<StringSource>(file->second);
}

std::unique_ptr<ByteSink> MemoryFileSystem::open_for_writing(const std::string& path) {
  if (uncreatable.count(path) || directories.count(path) || !is_usable_name(path)) {
    return nullptr;
  }
  return std::make_unique<StringSink>(files, path, free_space);
}

std::vector<std::string> MemoryFileSystem::find_entries(const std::string& pattern,
                                                        SearchKind kind) {
  const SplitPattern split = split_pattern(pattern);
  std::vector<std::string> names;
  if (!is_usable_name(pattern)) {
    return names;
  }
  auto consider = [&](const std::string& path) {
    // The whole directory part must be equal, so entries of subdirectories drop out.
    if (directory_of(path) != split.directory) {
      return;
    }
    const std::string name = path.substr(split.directory.size());
    if (matches_name_pattern(split.name, name)) {
      names.push_back(name);
    }
  };
  for (const auto& [path, contents] : files) {
    const std::string name = path.substr(directory_of(path).size());
    // Other kinds of search leave out dot files here and directories below.
    if (kind == SearchKind::every_entry || name.front() != '.') {
      consider(path);
    }
  }
  if (kind == SearchKind::every_entry) {
    for (const std::string& path : directories) {
      consider(path);
    }
  }
  // Files were added before directories; sorting puts both into one order by name.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<TimeOfDay> MemoryFileSystem::modification_time(const std::string& path) {
  if (!files.count(path) || !is_usable_name(path)) {
    return std::nullopt;
  }
  const auto time = times.find(path);
  return time == times.end() ? TimeOfDay{} : time->second;
}
