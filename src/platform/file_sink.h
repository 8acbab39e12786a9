// Bytes written to an open file descriptor, each write carried out whole.
#pragma once

#include "text/byte_stream.h"

namespace zentorio {

/// A ByteSink over a descriptor it owns: a failed write (a full disk, a file
/// size limit) or close throws RunTimeError 101.
class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  /// Closes the descriptor if close() was not called.
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void write_all(const char* bytes, std::size_t size) override;
  void close() override;

 private:
  int fd_;
};

}  // namespace zentorio
