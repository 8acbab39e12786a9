// A disk held in memory for in-process tests: files by path, directories, file
// times, failures (a file that cannot be created, a full disk), and what a
// power cut would leave of the files appended to.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace zentorio {

/// FileSystem over maps. Paths are compared as texts, exactly as typed; one
/// holding a NUL byte is missing, as on the real disk.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::vector<std::string> find_entries(const std::string& pattern, SearchKind kind) override;
  std::optional<TimeOfDay> modification_time(const std::string& path) override;
  Result<std::unique_ptr<AppendingFile>> open_for_appending(const std::string& path,
                                                            AppendMode mode) override;
  std::optional<FileIdentity> identity(const std::string& path) override;
  Status rename_durably(const std::string& from, const std::string& to) override;
  Status remove_file(const std::string& path) override;

  /// What a power cut leaves: every file appended to since its last sync keeps
  /// its synced bytes and `torn` of the bytes appended after them, up to a
  /// page boundary of the file (a write the disk had begun, a page at a time);
  /// the other files stay as they are. The files of `written_back` keep every
  /// byte: the system wrote their pages out before the cut, as it may at any
  /// time and in any order.
  void power_cut(double torn = 0, const std::set<std::string>& written_back = {});

  /// Contents of every file by path. A file written takes its new contents
  /// only when its sink is closed; until then (or for ever, when it is not
  /// closed) it holds the earlier ones.
  std::map<std::string, std::string> files;
  /// Paths of directories: found by the every-entry search, never opened as files.
  std::set<std::string> directories;
  /// Modification times; a file without one has 00:00:00.
  std::map<std::string, TimeOfDay> times;
  /// Paths whose creation fails.
  std::set<std::string> uncreatable;
  /// When set, all written files together may hold this many bytes; a write
  /// beyond it fails like a full disk.
  std::optional<std::size_t> free_space;
  /// Of each file appended to, how many of its first bytes are durable.
  std::map<std::string, std::size_t> synced;

 private:
  /// The identity of each file by path, given at first sight and kept across a rename.
  std::map<std::string, std::uint64_t> inodes_;
  std::uint64_t next_inode_ = 1;
};

}  // namespace zentorio
