/*
 * Sends text to the two standard descriptors with no buffer in between, so nothing waits for a
 * flush.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace zentorio {

namespace {

// One write may take just part of the text: if 4 of 10 bytes go out, the loop continues with the
// other 6.
bool write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

bool write_standard_output(std::string_view text) { return write_whole(STDOUT_FILENO, text); }

bool write_standard_error(std::string_view text) { return write_whole(STDERR_FILENO, text); }

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace zentorio
