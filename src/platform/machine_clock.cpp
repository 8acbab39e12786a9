/*
 * Reads the standard steady and system clocks as nanosecond counts, through one shared object
 * without state.
 */
#include "platform/machine_clock.h"

#include <chrono>

namespace zentorio {

namespace {

class MachineClock : public Clock {
 public:
  // Counted from an arbitrary start: only the difference between two readings means something.
  std::int64_t steady_nanoseconds() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::int64_t wall_nanoseconds() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

Clock& machine_clock() {
  static MachineClock clock;
  return clock;
}

}  // namespace zentorio
