/*
 * Turns the waits into one poll call and carries its answers back by index.
 */
#include "platform/event_wait.h"

#include <poll.h>

namespace zentorio {

void wait_for_events(std::vector<Waited>& waits, int timeout_ms) {
  std::vector<pollfd> polled;
  polled.reserve(waits.size());
  for (const Waited& waited : waits) {
    polled.push_back(
        pollfd{waited.fd, static_cast<short>(waited.for_writing ? POLLOUT : POLLIN), 0});
  }
  const int count = ::poll(polled.data(), polled.size(), timeout_ms);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    // A timeout gives 0 and a caught signal -1; both leave every entry not ready.
    waits[i].ready = count > 0 && polled[i].revents != 0;
  }
}

}  // namespace zentorio
