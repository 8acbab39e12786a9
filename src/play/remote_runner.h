// Another machine as a place of the play, reached with ssh, and through GNU
// parallel, the engine for other machines, for the runs themselves.
//
// A host is first given a connection of the play's own that stays open to the
// end of the play: it removes what an earlier, killed play of the same batch
// file left there, makes the play's work directory, says whether crobots is
// on the PATH and how many processors there are, and then answers each line
// it is sent, so that a host that hangs is found; when the play closes it, it
// removes the work directory. With the player's own ssh it is the master
// connection that every later ssh to the host goes through, so the host sees
// one login a play. Then cr and the robot files go over one more ssh, as one
// tar archive, and `cksum` there must print what it prints here before the
// host gets a line. The runs go to one GNU parallel process a host, started
// anew every few thousand jobs so that none grows with the tournament; the
// files stay in the work directory for all of them.
//
// A host that cannot be reached, cannot take the files, has no crobots, lost
// a file (the simulator says that a robot file is not found), or stops
// answering plays no more: its jobs go back to the other places.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "play/host_files.h"
#include "play/host_list.h"
#include "play/host_says.h"  // lies_inside and robot_not_found were declared here
#include "play/runner.h"

namespace zentorio {

/// What every host of a play shares.
struct RemoteSetup {
  std::string parallel;  ///< the GNU parallel program
  std::string scratch;   ///< a local directory of the play's own for the runs' results
  /// The start of the names of the batch file's work directories there; this
  /// play's go on with `play_token` and the host's number.
  std::string work_directory;
  std::string play_token;
  /// ssh as the shell reads it: the user's PARALLEL_SSH, or the player's own.
  std::string ssh;
  /// Where the master connections of the player's own ssh keep their
  /// sockets; empty: no master (the user's PARALLEL_SSH decides).
  std::string control_directory;
  std::shared_ptr<const HostFiles> files;  ///< sent to each host: cr and the robot files
  std::optional<int> jobs;                 ///< -j: runs at once on each machine
  std::optional<int> timeout_seconds;
  /// A host that does not answer for this long is out of the play.
  int silence_seconds = 45;
};

/// Runs jobs on one host through GNU parallel.
class RemoteRunner : public Runner {
 public:
  /// Connects to the host at once; `now` (steady nanoseconds) starts the
  /// time the connection and the files may take.
  RemoteRunner(FileSystem& disk, Host host, std::size_t index, const RemoteSetup& setup,
               std::int64_t now);
  /// Ends what still runs, then closes the play's connection, so that the
  /// host removes the work directory.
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
  enum class State { connecting, sending, ready, gone };

  static constexpr std::int64_t SECOND = 1000000000;
  /// How long connecting, and then sending the files, may take.
  static constexpr std::int64_t READY_LIMIT = 60 * SECOND;
  /// How long a process asked to end may take before it is killed: GNU
  /// parallel ends its jobs on the host first, the play's connection
  /// removes the work directory there.
  static constexpr std::int64_t GRACE = 2 * SECOND;
  /// A time in whole seconds, for a message.
  static std::string seconds_text(std::int64_t nanoseconds);

  /// A process of this host: the play's connection, the sending of the
  /// files, or a GNU parallel process.
  struct Engine {
    std::size_t number = 0;
    ChildProcess child;    ///< killed and waited for when dropped before its end
    std::string output;    ///< what it printed and was not yet taken
    std::string messages;  ///< its own standard error, the last of it
    std::string input;     ///< what is not yet written to it
    std::size_t fed = 0;   ///< jobs given to it
    bool input_closed = false;
    std::optional<ChildEnd> end;
    bool done = false;  ///< its end was taken
    std::int64_t kill_at = 0;
    /// Closes its pipes, once all it wrote is read.
    void close_pipes() {
      child.input.close();
      child.output.close();
      child.errors.close();
    }
  };

  /// A job given to an engine.
  struct InFlight {
    Job job;
    std::size_t engine = 0;
    std::int64_t started = 0;
  };

  // The play's connection (remote_runner_connection.cpp).
  /// What the play's connection runs there: it clears what earlier plays
  /// left, looks the host over, answers each line, and removes the
  /// play's work directory at the end.
  std::string keeper_command() const;
  /// ssh for the play's connection: the master one with the player's own ssh.
  std::string keeper_ssh() const;
  /// ssh for every later process, through the master connection if any.
  std::string client_ssh() const;
  Status start_ssh(Engine& engine, const std::string& ssh, const std::string& command);
  /// Takes what the host said it has once it is looked at, and sends the files.
  void connected(std::int64_t now);
  /// Checks that the files arrived whole.
  void sent();
  /// Puts the next question to the host.
  void ask(std::int64_t now);
  /// Takes the host's answers to the questions.
  void take_answers(std::int64_t now);

  // The GNU parallel engines (remote_runner_engines.cpp).
  /// Starts engine `number`, the current one from then on.
  Status start_engine(std::size_t number);
  /// What an engine runs with: the shell and the ssh for the host.
  std::vector<std::pair<std::string, std::string>> engine_environment() const;
  /// Writes what waits for a process and reads what it printed.
  void read_engine(Engine& engine);
  /// Reads back the results an engine reported, and what they say of the host.
  void take_results(Engine& engine, std::int64_t now, std::vector<JobResult>& results);
  /// A job's line as the shell there runs it.
  std::string command_of(const Job& job) const;

  /// The host is gone: every job out goes back, and its processes end.
  void fail(const std::string& why);

  // The steps of a poll.
  /// Reads a process of the host, closing or killing it when its time came.
  void settle(Engine& engine, std::int64_t now);
  /// What the play's connection said, and whether it ended.
  void poll_keeper(std::int64_t now);
  /// The engines' results, and the engines that ended.
  void poll_engines(std::int64_t now, std::vector<JobResult>& results);
  /// With the host ready: the runs --timeout ended, and the next question.
  void poll_ready(std::int64_t now, std::vector<JobResult>& results);

  FileSystem& disk_;
  Host host_;
  std::size_t index_;
  RemoteSetup setup_;
  std::string here_;  ///< the play's work directory there, from the home
  State state_ = State::connecting;
  std::size_t slots_ = 0;
  std::size_t jobs_per_engine_ = 0;
  Engine keeper_;               ///< the play's own connection
  Engine transfer_;             ///< the files on their way
  std::int64_t ready_by_ = 0;   ///< when the host must be ready to play
  std::size_t asked_ = 0;       ///< the last question put to the keeper
  std::int64_t asked_at_ = 0;   ///< when it was put, while unanswered (0: answered)
  std::int64_t next_ask_ = 0;   ///< when to ask next
  std::deque<Engine> engines_;  ///< the current one last
  std::size_t next_engine_ = 1;
  std::map<std::size_t, InFlight> in_flight_;  ///< by the tag given to GNU parallel
  std::size_t next_tag_ = 1;
  std::vector<JobResult> given_back_;    ///< jobs of a failure, handed over at the next poll
  std::vector<JobResult> timed_out_;     ///< ended by --timeout: the host must answer first
  std::vector<std::size_t> held_after_;  ///< for each, the question it must answer
  std::string failure_;                  ///< why the host is gone
  bool stopped_ = false;
};

}  // namespace zentorio
