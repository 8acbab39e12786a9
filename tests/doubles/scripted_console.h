// A console for in-process tests: the keyboard is a byte string, the screen a
// string that reads back exactly what a person would have seen.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/console.h"
#include "text/clock.h"
#include "text/console_streams.h"

namespace zentorio {

/// Keyboard input from a script; -1 once the script is used up.
class ScriptedKeyboard : public KeyboardInput {
 public:
  explicit ScriptedKeyboard(std::string bytes, bool terminal = false)
      : bytes_(std::move(bytes)), terminal_(terminal) {}
  int read_byte() override {
    return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_++]) : -1;
  }
  bool is_terminal() const override { return terminal_; }
  // A terminal script has every byte "at once": it was all typed before.
  bool byte_follows_at_once() override { return terminal_ && position_ < bytes_.size(); }
  /// The bytes not read yet.
  std::string_view rest() const { return std::string_view(bytes_).substr(position_); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  bool terminal_;
};

/// The screen as a string; can be made to fail like a full disk.
class CapturedScreen : public ScreenOutput {
 public:
  bool write(std::string_view bytes) override {
    if (failing) {
      return false;
    }
    text.append(bytes);
    return true;
  }
  bool is_terminal() const override { return terminal; }
  void write_error(std::string_view bytes) override { errors.append(bytes); }

  std::string text;    ///< everything written to the screen
  std::string errors;  ///< everything written to standard error
  bool failing = false;
  bool terminal = false;
};

/// A clock that moves on by `step` nanoseconds each time it is read, so that
/// work seems to take as long as a test wants.
class SteppingClock : public Clock {
 public:
  explicit SteppingClock(std::int64_t step) : step_(step) {}
  std::int64_t steady_nanoseconds() override { return now_ += step_; }
  std::int64_t wall_nanoseconds() override { return now_ += step_; }

 private:
  std::int64_t step_;
  std::int64_t now_ = 0;
};

/// A Console over a script and a captured screen, timed by a clock that stands
/// still unless the test hands it one of its own.
struct ScriptedConsole {
  explicit ScriptedConsole(std::string input, bool terminal = false)
      : keyboard(std::move(input), terminal), console(keyboard, screen, still_clock) {}
  ScriptedConsole(std::string input, bool terminal, Clock& clock)
      : keyboard(std::move(input), terminal), console(keyboard, screen, clock) {}
  /// What the screen shows so far, everything buffered included.
  const std::string& shown() {
    console.flush();
    return screen.text;
  }

  SteppingClock still_clock{0};
  ScriptedKeyboard keyboard;
  CapturedScreen screen;
  Console console;
};

}  // namespace zentorio
