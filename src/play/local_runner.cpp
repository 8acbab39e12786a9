#include "play/local_runner.h"

#include <algorithm>

namespace zentorio {

namespace {

constexpr std::int64_t SECOND = 1000000000;
// How long a run asked to end may take before it is killed.
constexpr std::int64_t GRACE = SECOND;
// Of what a run that wrote more than it may said on its error output, so much
// is kept for the message that tells why it failed.
constexpr std::size_t ERRORS_KEPT = 4096;

}  // namespace

LocalRunner::LocalRunner(std::size_t slots, std::string input_file,
                         std::optional<int> timeout_seconds)
    : slots_(slots), input_file_(std::move(input_file)), timeout_seconds_(timeout_seconds) {}

// A run still going is killed and waited for as its child is dropped.
LocalRunner::~LocalRunner() = default;

std::size_t LocalRunner::room() const {
  return gone_ || running_.size() >= slots_ ? 0 : slots_ - running_.size();
}

void LocalRunner::start(const Job& job, std::int64_t now) {
  ChildLaunch launch;
  launch.argv = job.argv;
  launch.input_file = job.compile ? "" : input_file_;
  Result<ChildProcess> child = start_child(launch);
  if (!child) {
    JobResult result;
    result.job = job;
    result.place_failure = "cannot start " + job.argv[0] + ": " + child.error();
    if (running_.empty()) {
      // The simulator cannot be started here at all: this machine is out of
      // the play, and the job goes to another place.
      gone_ = true;
      failure_ = result.place_failure;
    } else {
      // The system has no room for one more process now: as many at once
      // as run now, and the job is handed out again.
      slots_ = running_.size();
    }
    failed_to_start_.push_back(std::move(result));
    return;
  }
  Running run;
  run.job = job;
  run.child = std::move(*child);
  if (timeout_seconds_ && !job.compile) {
    run.deadline = now + *timeout_seconds_ * SECOND;
  }
  run.output_limit = job_output_limit(job);
  running_.push_back(std::move(run));
}

void LocalRunner::add_waits(std::vector<Waited>& waits, std::int64_t& wake_at) const {
  auto sooner = [&](std::int64_t at) {
    if (at != 0 && (wake_at == 0 || at < wake_at)) wake_at = at;
  };
  for (const Running& run : running_) {
    if (run.child.output.is_open()) waits.push_back(Waited{run.child.output.descriptor()});
    if (run.child.errors.is_open()) waits.push_back(Waited{run.child.errors.descriptor()});
    sooner(run.kill_at != 0 ? run.kill_at : run.deadline);
  }
}

void LocalRunner::poll(const std::vector<ChildEnd>& ended, std::int64_t now,
                       std::vector<JobResult>& results) {
  for (JobResult& failed : failed_to_start_) {
    results.push_back(std::move(failed));
  }
  failed_to_start_.clear();
  for (const ChildEnd& end : ended) {
    for (Running& run : running_) {
      if (run.child.take_end(end)) {
        if (end.signal == 0) run.outcome.exit_code = end.exit_code;
        run.outcome.signal = end.signal;
      }
    }
  }
  for (std::size_t i = 0; i < running_.size();) {
    Running& run = running_[i];
    take_output(run, now);
    if (!run.child.collected()) {
      if (run.kill_at != 0 && now >= run.kill_at) {
        run.child.end(true);
      } else if (run.kill_at == 0 && run.deadline != 0 && now >= run.deadline) {
        run.outcome.timed_out = true;
        run.child.end(false);
        run.kill_at = now + GRACE;
      }
      ++i;
      continue;
    }
    if (run.wanted) {
      results.push_back(JobResult{std::move(run.job), std::move(run.outcome), ""});
    }
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void LocalRunner::take_output(Running& run, std::int64_t now) {
  // Once the run has ended everything it wrote is in the pipes: reading
  // them dry takes it all, even when a child of its own holds them open.
  for (Pipe* pipe : {&run.child.output, &run.child.errors}) {
    if (!pipe->is_open()) continue;
    std::string& into = pipe == &run.child.output ? run.outcome.output : run.outcome.errors;
    // One byte past the limit tells a run that passed it from one that reached it.
    const std::uint64_t written = run.outcome.output.size() + run.outcome.errors.size();
    const std::uint64_t room = run.output_limit - std::min(written, run.output_limit);
    const std::size_t at_most = room >= SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(room) + 1;
    if (pipe->read(into, at_most) == PipeRead::ended || run.child.collected()) {
      pipe->close();
    }
  }
  if (run.outcome.output_limit_passed != 0 ||
      run.outcome.output.size() + run.outcome.errors.size() <= run.output_limit) {
    return;
  }
  // A simulator gone wrong: what it wrote is dropped, and it is ended (its
  // pipes closed, so a writer that ignores the signal ends at its next write).
  run.outcome.output_limit_passed = run.output_limit;
  std::string().swap(run.outcome.output);
  if (run.outcome.errors.size() > ERRORS_KEPT) {
    run.outcome.errors.resize(ERRORS_KEPT);
    run.outcome.errors.shrink_to_fit();
  }
  run.child.output.close();
  run.child.errors.close();
  if (!run.child.collected() && run.kill_at == 0) {
    run.child.end(false);
    run.kill_at = now + GRACE;
  }
}

void LocalRunner::stop(std::int64_t now) {
  gone_ = true;
  failed_to_start_.clear();
  for (Running& run : running_) {
    run.wanted = false;
    if (!run.child.collected() && run.kill_at == 0) {
      run.child.end(false);
      run.kill_at = now + GRACE;
    }
  }
}

}  // namespace zentorio
