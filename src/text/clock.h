// The machine's clocks behind an interface, so that work measured in seconds
// can be tested without waiting for them.
#pragma once

#include <cstdint>

namespace zentorio {

/// Where the programs take the time from.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Nanoseconds from a fixed moment, never going back: how long work lasts.
  virtual std::int64_t steady_nanoseconds() = 0;
  /// Nanoseconds of the time of day, which differ from run to run.
  virtual std::int64_t wall_nanoseconds() = 0;
};

}  // namespace zentorio
