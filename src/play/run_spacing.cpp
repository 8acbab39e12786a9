/*
 * Keeps for each robot order how many runs are in flight and when the last one ended, and works
 * out from these when the next may start. It reads no clock: callers pass the time, and must
 * report an end for each start or the order stays blocked.
 */
#include "play/run_spacing.h"

namespace zentorio {

std::int64_t RunSpacing::free_at(const RobotOrder& order) const {
  const auto found = orders_.find(order);
  if (found == orders_.end()) return -1;
  if (found->second.in_flight > 0) return 0;
  return found->second.last_end + RUN_SPACING;
}

bool RunSpacing::may_start(const RobotOrder& order, std::int64_t now) const {
  const std::int64_t at = free_at(order);
  // Without the test for 0, an order in flight would look free since time 0.
  return at == -1 || (at != 0 && at <= now);
}

void RunSpacing::started(const RobotOrder& order, std::int64_t now) {
  forget_before(now);
  ++orders_[order].in_flight;
}

void RunSpacing::ended(const RobotOrder& order, std::int64_t now) {
  const auto found = orders_.find(order);
  if (found == orders_.end() || found->second.in_flight == 0) return;
  --found->second.in_flight;
  found->second.last_end = now;
}

void RunSpacing::forget_before(std::int64_t now) {
  // Once a spacing's worth of time, so that the map holds the orders of
  // about that much time of play.
  if (now - forgotten_at_ < RUN_SPACING) return;
  forgotten_at_ = now;
  for (auto at = orders_.begin(); at != orders_.end();) {
    if (at->second.in_flight == 0 && at->second.last_end + RUN_SPACING <= now) {
      at = orders_.erase(at);
    } else {
      ++at;
    }
  }
}

}  // namespace zentorio
