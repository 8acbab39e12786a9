/*
 * Writes bytes to an owned descriptor until all are out, and turns failures into RunTimeError.
 */
#include "platform/file_sink.h"

#include <unistd.h>

#include <cerrno>

#include "text/program_exit.h"

namespace zentorio {

FileSink::~FileSink() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

void FileSink::write_all(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd_, bytes, size);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      throw RunTimeError{WRITE_ERROR, "write_line"};
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

void FileSink::close() {
  const int fd = fd_;
  // Forgotten before the close, so the destructor cannot close the same number again when this
  // throws.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
    throw RunTimeError{WRITE_ERROR, "close_file"};
  }
}

}  // namespace zentorio
