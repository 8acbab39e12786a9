// How an operation below the dialogue says that it failed, and why: a Status
// is either fine or holds the reason, a Result<T> holds a value or the reason.
//
// Which convention holds where:
// - The platform layer and the player (the disk's appending, renaming and
//   removing, scratch directories, children, the journal, the commit, the
//   recovery) return a Status or a Result, with a reason a user can act on.
//   A step of the player that ends the play says why in the player's words
//   and gives back the exit status to end with (play/play_stop.h), which its
//   caller hands on; nothing is thrown for it.
// - The text layer's readers and writers, and the byte sources and sinks
//   under them, throw RunTimeError (program_exit.h): the utilities' run-time
//   errors are specified by number, and main turns one into its message and
//   exit code. ProgramExit unwinds a dialogue to main.
// - Opening a file to read or to write whole returns nullptr when it cannot:
//   the utilities' specified messages name the file, not a reason.
// - A lookup that may find nothing without anything being wrong (a missing
//   file's time, an unset variable) returns an optional; a question (is it
//   locked elsewhere, is it a writable directory) returns a bool.
// - A lock that is held elsewhere is not an error of the system:
//   a lock's outcome says which it found (file_lock.h).
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zentorio {

/// Fine, or failed with a reason.
class [[nodiscard]] Status {
 public:
  /// Fine.
  Status() = default;
  /// Failed because of `why` (never empty: a reason is always given).
  static Status failure(std::string why) { return Status(std::move(why)); }

  /// Whether it is fine.
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  /// Why it failed; empty when it is fine.
  const std::string& error() const { return why_; }

 private:
  explicit Status(std::string why) : why_(std::move(why)), failed_(true) {}

  std::string why_;
  bool failed_ = false;
};

/// A value, or the reason there is none.
template <typename T>
class [[nodiscard]] Result {
 public:
  /// The value.
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts
  /// No value because `failure` failed (a failed Status).
  Result(Status failure)  // NOLINT: a failure converts
      : status_(failure.ok() ? Status::failure("no value") : std::move(failure)) {}

  /// Whether it holds a value.
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// Why there is no value; empty when there is one.
  const std::string& error() const { return status_.error(); }
  /// Fine, or the failure.
  const Status& status() const { return status_; }

  /// The value (it holds one).
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace zentorio
