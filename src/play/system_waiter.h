// The dispatcher's waits on the real system: the places' pipes, the signals
// of SignalWatch (a stop asked, a child ended) and the machine's clock.
#pragma once

#include "platform/stop_signals.h"
#include "play/dispatcher.h"
#include "text/clock.h"

namespace zentorio {

/// EventWaiter over poll(2), the signals watched and a clock.
class SystemWaiter : public EventWaiter {
 public:
  SystemWaiter(SignalWatch& signals, Clock& clock) : signals_(signals), clock_(clock) {}
  std::vector<ChildEnd> wait(std::vector<Waited>& waits, std::int64_t wake_at) override;
  int stop_signal() const override { return signals_.stop_signal(); }
  std::int64_t now() override { return clock_.steady_nanoseconds(); }

 private:
  SignalWatch& signals_;
  Clock& clock_;
};

}  // namespace zentorio
