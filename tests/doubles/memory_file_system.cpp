/*
 * Keeps a disk in maps keyed by path and hands out streams that read from or write to them. A
 * reader works on its own copy of a file, a sink gathers its bytes apart until close, and an
 * appender changes the map entry at once. Appending, syncing, truncating and renaming record in
 * `synced` how much of a file is durable, and power_cut cuts by that record. The inode numbers
 * tell an appender whether its path still names the file it opened. Sinks and appenders refer back
 * to the disk, so it must outlive them.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "text/name_pattern.h"
#include "text/program_exit.h"

namespace zentorio {

namespace {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    // At the end nothing remains, so the count is 0 and stays 0 on further calls.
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
    // Space is taken at each write, not at close, and replacing a file gives none back. With 10
    // bytes left, a write of 12 stores nothing, uses up the 10 and throws.
    if (free_space_) {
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

// A file of the map, appended to in place.
class StringAppender : public AppendingFile {
 public:
  StringAppender(MemoryFileSystem& disk, std::string path, FileIdentity identity)
      : disk_(disk), path_(std::move(path)), identity_(identity) {}

  std::optional<std::uint64_t> size() override {
    if (!present()) return std::nullopt;
    return disk_.files[path_].size();
  }
  Status append(std::string_view bytes) override {
    if (!present()) return missing();
    std::string& contents = disk_.files[path_];
    // Must come before the bytes are added: a file with no record yet has its present contents
    // counted as durable. An existing record is left alone, since emplace does not overwrite.
    disk_.synced.emplace(path_, contents.size());
    if (disk_.free_space) {
      // Unlike the sink, a full disk takes the part that fits: with 10 bytes left, an append of 25
      // leaves its first 10 in the file and then fails.
      const std::size_t room = std::min(*disk_.free_space, bytes.size());
      contents.append(bytes.substr(0, room));
      *disk_.free_space -= room;
      if (room < bytes.size()) {
        return Status::failure("No space left on device");
      }
      return Status();
    }
    contents.append(bytes);
    return Status();
  }
  Status sync() override {
    if (!present()) return missing();
    disk_.synced[path_] = disk_.files[path_].size();
    return Status();
  }
  Result<std::string> read_at(std::uint64_t offset, std::size_t length) override {
    if (!present()) return missing();
    const std::string& contents = disk_.files[path_];
    // An offset at or past the end gives an empty text, not a failure, and a length that runs past
    // the end is cut to what is there.
    return offset < contents.size() ? contents.substr(offset, length) : "";
  }
  Status truncate(std::uint64_t size) override {
    if (!present()) return missing();
    std::string& contents = disk_.files[path_];
    // Only shortens; a larger size leaves the contents as they are. What remains then counts as
    // durable, even bytes never synced.
    if (size < contents.size()) contents.resize(size);
    disk_.synced[path_] = contents.size();
    return Status();
  }
  FileIdentity identity() const override { return identity_; }

 private:
  // A file removed or renamed away under an open one: its writes go nowhere
  // here, where the real disk would keep the unnamed file.
  bool present() { return disk_.files.count(path_) && disk_.identity(path_) == identity_; }
  static Status missing() { return Status::failure("No such file or directory"); }

  MemoryFileSystem& disk_;
  std::string path_;
  FileIdentity identity_;
};

// The directory keeps its slash, so it can be cut off a path by length: "a/b.txt" gives "a/", and
// "b.txt" gives an empty text.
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
    // The whole directory text must match, so files in deeper directories are not found.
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
    if (kind == SearchKind::every_entry || name.front() != '.') {
      consider(path);
    }
  }
  if (kind == SearchKind::every_entry) {
    for (const std::string& path : directories) {
      consider(path);
    }
  }
  // Files and directories were gathered one after the other; sorting merges them into one order by
  // name.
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

Result<std::unique_ptr<AppendingFile>> MemoryFileSystem::open_for_appending(const std::string& path,
                                                                            AppendMode mode) {
  if (!is_usable_name(path) || directories.count(path)) {
    return Status::failure("Is a directory");
  }
  // `uncreatable` matters only for a file that does not exist yet; one already there can still be
  // opened and emptied.
  if (!files.count(path)) {
    if (mode == AppendMode::existing) {
      return Status::failure("No such file or directory");
    }
    if (uncreatable.count(path)) {
      return Status::failure("Permission denied");
    }
    files[path];
    synced[path] = 0;
  } else if (mode == AppendMode::emptied) {
    // The file keeps its identity, so appenders already open on it go on working. The emptying is
    // durable at once: a power cut does not bring the old contents back.
    files[path].clear();
    synced[path] = 0;
  }
  return std::unique_ptr<AppendingFile>(
      std::make_unique<StringAppender>(*this, path, *identity(path)));
}

std::optional<FileIdentity> MemoryFileSystem::identity(const std::string& path) {
  if (!files.count(path) || !is_usable_name(path)) {
    return std::nullopt;
  }
  // An entry already there is returned unchanged, and the counter moves on only when its number
  // was used. No number is therefore given twice.
  const auto [entry, added] = inodes_.emplace(path, next_inode_);
  next_inode_ += added ? 1 : 0;
  return FileIdentity{1, entry->second};
}

Status MemoryFileSystem::rename_durably(const std::string& from, const std::string& to) {
  const auto file = files.find(from);
  if (file == files.end() || directories.count(to)) {
    return Status::failure("No such file or directory");
  }
  files[to] = std::move(file->second);
  files.erase(from);
  const auto inode = inodes_.find(from);
  if (inode != inodes_.end()) {
    // The number moves with the file. An appender open on the replaced file then finds another
    // identity at its path and reports the file missing.
    inodes_[to] = inode->second;
    inodes_.erase(inode);
  } else {
    // The renamed file has no number yet; it must not inherit that of the file it replaces.
    inodes_.erase(to);
  }
  const auto kept = synced.find(from);
  // The rename itself is durable, but bytes appended and not synced stay at risk under the new
  // name. A file with no record counts as durable in full.
  synced[to] = kept == synced.end() ? files[to].size() : kept->second;
  synced.erase(from);
  return Status();
}

Status MemoryFileSystem::remove_file(const std::string& path) {
  // Forgetting the number gives a later file of this path a new identity, so old appenders do not
  // write into it.
  synced.erase(path);
  inodes_.erase(path);
  if (files.erase(path) == 0) return Status::failure("No such file or directory");
  return Status();
}

void MemoryFileSystem::power_cut(double torn, const std::set<std::string>& written_back) {
  for (const auto& [path, durable] : synced) {
    std::string& contents = files[path];
    if (contents.size() > durable && !written_back.count(path)) {
      constexpr std::size_t PAGE = 4096;
      const auto kept =
          static_cast<std::size_t>(static_cast<double>(contents.size() - durable) * torn);
      // With 5000 bytes durable, 15000 in all and `torn` 0.5, 5000 more are kept; 10000 rounds
      // down to two pages, 8192. With `torn` 0 the rounding gives 4096, and the maximum restores
      // the 5000 synced bytes.
      contents.resize(std::max(durable, (durable + kept) / PAGE * PAGE));
    }
  }
}

}  // namespace zentorio
