// A disk held in memory for in-process tests: files by path, directories, file
// times, and failures (a file that cannot be created, a full disk).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

/// FileSystem over maps. Paths are compared as texts, exactly as typed; one
/// holding a NUL byte is missing, as on the real disk.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::vector<std::string> find_entries(const std::string& pattern, SearchKind kind) override;
  std::optional<TimeOfDay> modification_time(const std::string& path) override;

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
};
