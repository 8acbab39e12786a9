// Runs that would play the same games kept apart. The simulator seeds its
// random numbers from the clock's second, so two runs of the same robots in
// the same order started in the same second play the same games (whatever
// their -m and -l: the shorter one's matches are the first of the longer's).
// So a run of a robot order may start only while no other run of it is in
// flight and the last one ended at least RUN_SPACING before. The times are the
// player's own: a run starts after it is handed out, however long it then
// waits on its host, and ends before its result comes back, so the rule holds
// on every machine of the play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "play/batch.h"

namespace zentorio {

/// How far apart two runs of the same robot order start, at least (steady nanoseconds).
constexpr std::int64_t RUN_SPACING = 2'000'000'000;

/// The robots of a line in their order: what makes two runs play the same games.
struct RobotOrder {
  std::size_t count = 0;
  std::array<std::uint32_t, 4> numbers{};
  auto operator<=>(const RobotOrder&) const = default;
};

/// The robot order of `robots`.
inline RobotOrder robot_order(const LineRobots& robots) {
  return RobotOrder{robots.count, robots.numbers};
}

/// The robot orders in flight or ended lately, and when each may start again.
class RunSpacing {
 public:
  /// Whether a run of `order` may start at `now`.
  bool may_start(const RobotOrder& order, std::int64_t now) const;
  /// When a run of `order` may start: -1 at any time (none lately), 0 once
  /// the one in flight has ended (it is not known when), else the time.
  std::int64_t free_at(const RobotOrder& order) const;
  /// A run of `order` was handed out at `now`.
  void started(const RobotOrder& order, std::int64_t now);
  /// A run of `order` ended at `now`, or was taken back from its place.
  void ended(const RobotOrder& order, std::int64_t now);

 private:
  struct State {
    std::size_t in_flight = 0;
    std::int64_t last_end = 0;
  };
  /// Forgets the orders that ended RUN_SPACING or more before `now`.
  void forget_before(std::int64_t now);

  std::map<RobotOrder, State> orders_;
  std::int64_t forgotten_at_ = 0;
};

}  // namespace zentorio
