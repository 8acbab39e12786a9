// The disk as the programs see it: text files to read and write, the
// find-first / find-next directory search and file times. Abstract so tests can
// replace it with files held in memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_stream.h"

/// Which entries a directory search returns.
enum class SearchKind {
  ordinary_files,  ///< regular files (a link to one included) not beginning with "."
  every_entry,     ///< every matching entry, directories and dot names included
};

/// A time of day, to the second.
struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

/// Access to the disk.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Opens a file for reading; nullptr when it is missing, unreadable or a
  /// directory.
  virtual std::unique_ptr<ByteSource> open_for_reading(const std::string& path) = 0;

  /// Creates a file, or empties an existing one, for writing; nullptr when
  /// that fails.
  virtual std::unique_ptr<ByteSink> open_for_writing(const std::string& path) = 0;

  /// The names (without directory) of the entries matching `pattern`, sorted
  /// by name. The pattern is split at its last "/" into a directory (empty: the
  /// current one) and a name pattern with "*" and "?" that ignores letter case.
  /// A directory that does not exist or cannot be read yields no match.
  virtual std::vector<std::string> find_entries(const std::string& pattern, SearchKind kind) = 0;

  /// The local time of day of a file's last modification; nothing when the
  /// file cannot be opened for reading.
  virtual std::optional<TimeOfDay> modification_time(const std::string& path) = 0;
};
