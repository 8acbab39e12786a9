// The two sides of the console as byte streams: the keyboard (a terminal in raw
// mode, or the bytes of a script) and the screen. Abstract so a test can give
// the console a byte string and read back what the screen would show.
#pragma once

#include <cstddef>
#include <string_view>

namespace zentorio {

/// Where typed bytes come from.
class KeyboardInput {
 public:
  virtual ~KeyboardInput() = default;
  /// The next byte, or -1 at the end of input (or when input fails).
  virtual int read_byte() = 0;
  /// True on a real terminal, where a function or cursor key sends several bytes.
  virtual bool is_terminal() const = 0;
  /// On a terminal: whether a further byte follows at once, as inside the
  /// escape sequence of a function key. Always false for scripted input.
  virtual bool byte_follows_at_once() = 0;
};

/// Where console output goes.
class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;
  /// Writes the bytes; false when the output failed (closed, full).
  virtual bool write(std::string_view bytes) = 0;
  /// True on a real terminal, the only place where clearing the screen means anything.
  virtual bool is_terminal() const = 0;
  /// How many characters a screen line holds.
  virtual std::size_t columns() const { return 80; }
  /// Writes a last message where it can still be seen when the output itself failed.
  virtual void write_error(std::string_view bytes) = 0;
};

}  // namespace zentorio
