// The disk of a POSIX system behind the FileSystem interface.
#pragma once

#include "platform/file_system.h"

namespace zentorio {

/// Opens `path` for reading: the descriptor, or -1 when it is missing,
/// unreadable or a directory. The open never waits (a FIFO with no writer
/// would hold it for ever); reading then waits for data as usual.
int open_readable_file(const std::string& path);

/// Reads up to `length` bytes of the open descriptor `fd` from `offset`
/// (fewer at the end), or why it cannot.
Result<std::string> read_descriptor_at(int fd, std::uint64_t offset, std::size_t length);

/// The bytes of the open descriptor `fd`, from where it stands; closes it.
std::unique_ptr<ByteSource> descriptor_source(int fd);

/// FileSystem over the real disk, relative names taken from the current directory.
class PosixFileSystem : public FileSystem {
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
};

}  // namespace zentorio
