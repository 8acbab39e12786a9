// Another machine as a place of the play, reached through GNU parallel, the
// engine for other machines: it logs in with ssh, sends the robot files and
// cr to a work directory of the play's own (with rsync, contents and never
// links), runs each job there and brings its output back. One GNU parallel
// process a host, started anew every few thousand jobs, so that no process
// grows with the tournament and hosts do not wait on each other's engine.
//
// Before its first job the host is looked at once: what an earlier, killed
// play of the same batch file left there is removed, and a host that cannot
// be reached or has no crobots on its PATH plays nothing. A host that fails
// during the play (ssh gives up, no result comes back) plays no more: its jobs
// go back to the other places.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "play/host_list.h"
#include "play/runner.h"

namespace zentorio {

/// What every host of a play shares.
struct RemoteSetup {
  std::string parallel;  ///< the GNU parallel program
  std::string scratch;   ///< a local directory for the runs' results
  /// The start of the names of the batch file's work directories there; this
  /// play's go on with `play_token`, the host's number and the engine's.
  std::string work_directory;
  std::string play_token;
  /// ssh as GNU parallel is to run it (PARALLEL_SSH); empty: as set outside.
  std::string ssh;
  std::vector<std::string> files;  ///< sent to each host: cr and the robot files
  std::optional<int> jobs;         ///< -j: runs at once on each machine
  std::optional<int> timeout_seconds;
};

/// Runs jobs on one host through GNU parallel.
class RemoteRunner : public Runner {
 public:
  /// Looks at the host at once; `now` (steady nanoseconds) starts the time the look may take.
  RemoteRunner(FileSystem& disk, Host host, std::size_t index, const RemoteSetup& setup,
               std::int64_t now);
  ~RemoteRunner() override;

  std::string place() const override { return "host " + host_.login; }
  std::size_t room() const override;
  void start(const Job& job, std::int64_t now) override;
  void add_waits(std::vector<Waited>& waits, std::int64_t& wake_at) const override;
  void poll(const std::vector<ChildEnd>& ended, std::int64_t now,
            std::vector<JobResult>& results) override;
  void finish() override;
  void stop(std::int64_t now) override;
  bool busy() const override;
  bool gone() const override { return state_ == State::gone; }
  std::string failure() const override { return stopped_ ? "" : failure_; }

 private:
  enum class State { looking, ready, gone };

  /// A GNU parallel process of this host, or the look before them.
  struct Engine {
    std::size_t number = 0;
    Child child;
    std::string output;    ///< what it printed and was not yet taken
    std::string messages;  ///< its own standard error, the last of it
    std::string input;     ///< job records not yet written to it
    std::size_t fed = 0;   ///< jobs given to it
    bool input_closed = false;
    std::optional<ChildEnd> end;
    std::int64_t kill_at = 0;
  };

  /// A job given to an engine.
  struct InFlight {
    Job job;
    std::size_t engine = 0;
    std::int64_t started = 0;
  };

  bool start_engine(std::size_t number, std::string& why);
  std::vector<std::pair<std::string, std::string>> engine_environment() const;
  void read_engine(Engine& engine);
  void take_results(Engine& engine, std::int64_t now, std::vector<JobResult>& results);
  void end_look();
  /// The host is gone: every job out goes back, and its processes end.
  void fail(const std::string& why);
  std::string command_of(const Job& job) const;

  FileSystem& disk_;
  Host host_;
  std::size_t index_;
  RemoteSetup setup_;
  State state_ = State::looking;
  std::size_t slots_ = 0;
  std::size_t jobs_per_engine_ = 0;
  Engine look_;
  std::int64_t look_deadline_ = 0;
  std::deque<Engine> engines_;  ///< the current one last
  std::size_t next_engine_ = 1;
  std::map<std::size_t, InFlight> in_flight_;  ///< by the tag given to GNU parallel
  std::size_t next_tag_ = 1;
  std::vector<JobResult> given_back_;  ///< jobs of a failure, handed over at the next poll
  std::string failure_;                ///< why the host is gone
  bool failure_reported_ = false;
  bool stopped_ = false;
};

}  // namespace zentorio
