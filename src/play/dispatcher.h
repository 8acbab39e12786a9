// Handing jobs out to the places of a play: each place gets jobs while it has
// room, the jobs of a place that fails go to the others, every result is
// passed on as it comes, and a stop signal ends the jobs in flight.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "play/runner.h"

namespace zentorio {

/// Where the dispatcher waits: for the places' pipes, a signal or a time.
class EventWaiter {
 public:
  virtual ~EventWaiter() = default;
  /// Waits until one of `waits` is ready, a signal comes or `wake_at`
  /// (steady nanoseconds; 0: no time) passes; the children that ended meanwhile.
  virtual std::vector<ChildEnd> wait(std::vector<Waited>& waits, std::int64_t wake_at) = 0;
  /// The stop signal that came (SIGINT, SIGTERM, SIGHUP), or 0.
  virtual int stop_signal() const = 0;
  /// Steady nanoseconds now.
  virtual std::int64_t now() = 0;
};

/// What the dispatcher is told to do with jobs and results.
struct DispatchWork {
  /// The next job to hand out; nothing while there is none.
  std::function<std::optional<Job>()> next_job;
  /// Takes back a job whose place failed, to hand it out again.
  std::function<void(Job)> give_back;
  /// Takes a result; false stops the dispatch (a log that cannot be written).
  std::function<bool(JobResult&)> finished;
  /// Called after every round of results: the time to commit and report.
  std::function<bool()> after_results;
  /// Writes a message on standard error.
  std::function<void(std::string_view)> complain;
  /// Whether jobs are held back (see PlayOrder::held_until): until a job in
  /// flight ends (0), or until a time (steady nanoseconds); nothing when none
  /// is. Unset: none ever is.
  std::function<std::optional<std::int64_t>()> held_until;
};

/// How a dispatch ended.
enum class DispatchEnd {
  done,         ///< every job handed out came back
  signalled,    ///< a stop signal came; the jobs in flight were ended
  halted,       ///< the work said stop
  places_gone,  ///< every place failed with jobs still to play
};

/// The places whose failure was told already, across the dispatches of a play.
using ToldPlaces = std::set<const Runner*>;

/// Runs the jobs of `work` on `runners` until one of the endings. A place
/// that fails is told of once, in `told`.
DispatchEnd dispatch(std::vector<Runner*>& runners, EventWaiter& waiter, DispatchWork& work,
                     ToldPlaces& told);

}  // namespace zentorio
