#include "play/dispatcher.h"

#include <algorithm>

namespace zentorio {

namespace {

bool any_busy(const std::vector<Runner*>& runners) {
  return std::any_of(runners.begin(), runners.end(), [](const Runner* r) { return r->busy(); });
}

bool all_gone(const std::vector<Runner*>& runners) {
  return std::all_of(runners.begin(), runners.end(), [](const Runner* r) { return r->gone(); });
}

}  // namespace

DispatchEnd dispatch(std::vector<Runner*>& runners, EventWaiter& waiter, DispatchWork& work,
                     ToldPlaces& told) {
  std::optional<Job> waiting;  // taken from the work, not yet handed out
  bool ending = false;         // a signal, a halt or no place left: the jobs in flight are ended
  DispatchEnd end = DispatchEnd::done;
  auto stop_all = [&](DispatchEnd why) {
    if (ending) return;
    ending = true;
    end = why;
    for (Runner* runner : runners) runner->stop(waiter.now());
  };
  auto hand_out = [&] {
    if (ending) return;
    for (Runner* runner : runners) {
      while (runner->room() > 0) {
        if (!waiting) waiting = work.next_job();
        if (!waiting) return;
        runner->start(*waiting, waiter.now());
        waiting.reset();
      }
    }
  };
  auto held = [&] { return work.held_until ? work.held_until() : std::nullopt; };
  auto report_gone = [&] {
    for (const Runner* runner : runners) {
      if (runner->gone() && !runner->failure().empty() && told.insert(runner).second) {
        work.complain(runner->place() + " is out of the play (" + runner->failure() + ")" +
                      (all_gone(runners) ? "" : "; its lines go to the other machines"));
      }
    }
  };

  bool finishing = false;
  for (;;) {
    if (waiter.stop_signal() != 0) stop_all(DispatchEnd::signalled);
    hand_out();
    report_gone();
    if (!ending && all_gone(runners)) {
      if (!waiting) waiting = work.next_job();
      if (waiting || any_busy(runners) || held()) stop_all(DispatchEnd::places_gone);
    }
    if (!ending && !finishing) {
      if (!waiting) waiting = work.next_job();
      if (!waiting && !held()) {
        bool idle = true;
        for (const Runner* runner : runners) idle = idle && !runner->busy();
        // Nothing more to hand out: the places may close their engines, and
        // the dispatch is done once every job came back.
        for (Runner* runner : runners) runner->finish();
        finishing = true;
        if (idle) return DispatchEnd::done;
      }
    }
    if (!any_busy(runners)) {
      if (ending) return end;
      if (finishing) return DispatchEnd::done;
    }

    std::vector<Waited> waits;
    std::int64_t wake_at = 0;
    for (const Runner* runner : runners) runner->add_waits(waits, wake_at);
    if (const std::optional<std::int64_t> until = held(); until && *until > 0 && !ending) {
      wake_at = wake_at == 0 ? *until : std::min(wake_at, *until);
    }
    const std::vector<ChildEnd> ended = waiter.wait(waits, wake_at);
    std::vector<JobResult> results;
    for (Runner* runner : runners) runner->poll(ended, waiter.now(), results);
    for (JobResult& result : results) {
      if (!result.place_failure.empty()) {
        if (!ending) {
          // Handed out again, also when the dispatch was closing: a place that
          // failed leaves its jobs to the others.
          finishing = false;
          work.give_back(std::move(result.job));
        }
        continue;
      }
      if (!ending && !work.finished(result)) stop_all(DispatchEnd::halted);
    }
    hand_out();
    if (!work.after_results() && !ending) stop_all(DispatchEnd::halted);
  }
}

}  // namespace zentorio
