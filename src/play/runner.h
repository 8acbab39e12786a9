// A place where simulator runs are played: this machine, or another one
// through GNU parallel. The dispatcher hands each place jobs while it has
// room and takes back what came of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/event_wait.h"
#include "play/run_check.h"

namespace zentorio {

/// One run of the simulator: a batch line played, or a robot file compiled.
struct Job {
  std::size_t id = 0;    ///< the line's number, or the robot's number for a compile check
  bool compile = false;  ///< `crobots -c FILE`, with no input
  /// The simulator and its arguments, each one word as the line names it.
  std::vector<std::string> argv;
};

/// The most the run of `job` may write (run_output_limit of its -m).
inline std::uint64_t job_output_limit(const Job& job) {
  std::optional<std::uint64_t> matches = 0;
  if (job.argv.size() > 1 && job.argv[1].starts_with("-m")) {
    matches = matches_asked(std::string_view(job.argv[1]).substr(2));
  }
  return run_output_limit(matches);
}

/// What came of a job.
struct JobResult {
  Job job;
  RunOutcome run;
  /// Set when the place failed rather than the run (a host that cannot be
  /// reached, no simulator there): the job goes to another place.
  std::string place_failure;
};

/// A place that plays jobs.
class Runner {
 public:
  virtual ~Runner() = default;
  /// Where it plays, for messages: "this machine", "host alpha".
  virtual std::string place() const = 0;
  /// How many more jobs it takes now: 0 while it gets ready, or once it is gone.
  virtual std::size_t room() const = 0;
  /// Starts `job` (room() was above 0).
  virtual void start(const Job& job, std::int64_t now) = 0;
  /// Adds what to wait on, and lowers `wake_at` (steady nanoseconds, 0: none)
  /// to the time it must look again by.
  virtual void add_waits(std::vector<Waited>& waits, std::int64_t& wake_at) const = 0;
  /// Takes what came: output, the ends of its children among `ended`, and
  /// the jobs finished, which go into `results`.
  virtual void poll(const std::vector<ChildEnd>& ended, std::int64_t now,
                    std::vector<JobResult>& results) = 0;
  /// No more jobs will come: its processes may end once their jobs are done.
  virtual void finish() = 0;
  /// Ends every job in flight at once; what comes of them is not wanted.
  virtual void stop(std::int64_t now) = 0;
  /// Whether it still has jobs or processes to wait for.
  virtual bool busy() const = 0;
  /// Whether it takes no more jobs for good (a host that failed).
  virtual bool gone() const = 0;
  /// Why it is gone, when it failed (empty after stop()).
  virtual std::string failure() const = 0;
};

}  // namespace zentorio
