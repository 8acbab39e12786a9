// How a step ends a play early: the step says why at once, in the player's
// words, and gives back a PlayStop, the exit status to end with; each caller
// hands it on, up to run_player. Nothing is thrown: a step's end is a value
// its caller must look at.
#pragma once

#include <optional>
#include <utility>

namespace zentorio {

/// The play ends with `code`, its words said already.
struct [[nodiscard]] PlayStop {
  int code;
};

/// What a step gives that only may end the play: the end, or nothing (go on).
class [[nodiscard]] Stopped : public std::optional<PlayStop> {
 public:
  using std::optional<PlayStop>::optional;
};

/// What a step gives that makes something: what it made, or the play's end.
template <typename T>
class [[nodiscard]] Step {
 public:
  Step(T made) : made_(std::move(made)) {}  // NOLINT: what is made converts
  Step(PlayStop stop) : stop_(stop) {}      // NOLINT: the end converts

  /// Whether the play goes on.
  explicit operator bool() const { return made_.has_value(); }
  /// How the play ends; only when it does not go on.
  PlayStop stop() const { return *stop_; }

  T& operator*() { return *made_; }
  const T& operator*() const { return *made_; }
  T* operator->() { return &*made_; }
  const T* operator->() const { return &*made_; }

 private:
  std::optional<T> made_;
  std::optional<PlayStop> stop_;
};

}  // namespace zentorio
