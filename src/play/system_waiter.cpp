/*
 * Waits on the caller's descriptors and the signal descriptor together, then collects the children
 * that ended.
 */
#include "play/system_waiter.h"

namespace zentorio {

namespace {

// Looked at again at least this often, whatever comes.
constexpr int LONGEST_WAIT_MS = 1000;

}  // namespace

std::vector<ChildEnd> SystemWaiter::wait(std::vector<Waited>& waits, std::int64_t wake_at) {
  int timeout = LONGEST_WAIT_MS;
  if (wake_at != 0) {
    // Rounded up to whole milliseconds, so the wait does not end just before `wake_at`: 1 ns left
    // waits 1 ms.
    const std::int64_t left = (wake_at - now() + 999999) / 1000000;
    timeout = static_cast<int>(left < 0 ? 0 : left < timeout ? left : timeout);
  }
  // Added last and taken off again, so the caller gets its own list back.
  waits.push_back(Waited{signals_.descriptor()});
  wait_for_events(waits, timeout);
  if (waits.back().ready) {
    signals_.drain();
  }
  waits.pop_back();
  return collect_ended_children();
}

}  // namespace zentorio
