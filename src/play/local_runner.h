// This machine as a place of the play: the player starts each simulator run
// itself, with no shell between, so it runs exactly the words it checked, and
// holds each run to the output a run may write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/runner.h"

namespace zentorio {

/// Runs jobs as children of the player, `slots` at once.
class LocalRunner : public Runner {
 public:
  /// Play runs read `input_file` (cr) as standard input; a run that takes
  /// longer than `timeout_seconds` is ended.
  LocalRunner(std::size_t slots, std::string input_file, std::optional<int> timeout_seconds);
  ~LocalRunner() override;

  std::string place() const override { return "this machine"; }
  std::size_t room() const override;
  void start(const Job& job, std::int64_t now) override;
  void add_waits(std::vector<Waited>& waits, std::int64_t& wake_at) const override;
  void poll(const std::vector<ChildEnd>& ended, std::int64_t now,
            std::vector<JobResult>& results) override;
  void finish() override {}
  void stop(std::int64_t now) override;
  bool busy() const override { return !running_.empty() || !failed_to_start_.empty(); }
  bool gone() const override { return gone_; }
  std::string failure() const override { return failure_; }

 private:
  struct Running {
    Job job;
    ChildProcess child;  ///< collected once the run has ended
    RunOutcome outcome;
    std::int64_t deadline = 0;       ///< when it is ended for taking too long (0: never)
    std::int64_t kill_at = 0;        ///< when it is killed, once asked to end (0: not asked)
    bool wanted = true;              ///< its result is wanted (not after stop)
    std::uint64_t output_limit = 0;  ///< the most it may write (job_output_limit)
  };

  /// Takes what `run` wrote, and ends it once it has written more than it may.
  void take_output(Running& run, std::int64_t now);

  std::size_t slots_;
  std::string input_file_;
  std::optional<int> timeout_seconds_;
  std::vector<Running> running_;
  std::vector<JobResult> failed_to_start_;
  bool gone_ = false;
  std::string failure_;
};

}  // namespace zentorio
