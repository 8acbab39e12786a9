// The smallest interfaces to bytes on disk, so text files can be read and
// written in tests without touching the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zentorio {

/// A stream of bytes to read, such as an open file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to `size` bytes into `buffer`; 0 at the end. A read error throws
  /// RunTimeError 100.
  virtual std::size_t read_some(char* buffer, std::size_t size) = 0;
  /// The bytes the stream holds in all, when known before it is read (a
  /// regular file); nothing for a pipe or a device.
  virtual std::optional<std::uint64_t> size_in_bytes() const { return std::nullopt; }
};

/// A stream of bytes to write, such as a file being created.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes all `size` bytes. A write error (a full disk) throws RunTimeError 101.
  virtual void write_all(const char* bytes, std::size_t size) = 0;
  /// Closes the stream. A close error throws RunTimeError 101.
  virtual void close() = 0;
};

}  // namespace zentorio
