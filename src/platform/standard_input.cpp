/*
 * Reads descriptor 0 directly, with no buffer of its own; at the end of the input the 0 from read
 * is passed on.
 */
#include "platform/standard_input.h"

#include <unistd.h>

#include <cerrno>

#include "text/program_exit.h"

namespace zentorio {

namespace {

class StandardInput : public ByteSource {
 public:
  std::size_t read_some(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, buffer, size);
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      // A signal that came before any byte is no error: the read is tried again.
      if (errno != EINTR) {
        throw RunTimeError{READ_ERROR, "read_line"};
      }
    }
  }
};

}  // namespace

std::unique_ptr<ByteSource> standard_input_source() { return std::make_unique<StandardInput>(); }

}  // namespace zentorio
