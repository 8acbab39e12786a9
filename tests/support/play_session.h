// Playing batch files with zentorio-play as the end-to-end tests do: the
// stand-in simulator (and stand-in ssh) of tests/e2e/stand_in first on the
// PATH, robot files for it, the creator's batch files, the same batch played
// by `sh start` as the reference, and a player left running in a session of
// its own, to be signalled or killed at a chosen moment.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace zentorio {

/// Settings added to a program's environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

/// Where the stand-in simulator and ssh are.
extern const std::string STAND_IN;

/// The PATH with the stand-ins first.
std::string search_path();

/// What every run of the player gets: the stand-in simulator first on the
/// PATH, a home of its own for GNU parallel, so no setting of the machine
/// counts, and the test's directory for its working files.
Environment player_environment(const TempDir& dir, Environment extra = {});

/// zentorio-play run in `dir` to its end.
ProcessResult play(const TempDir& dir, std::vector<std::string> args, Environment extra = {});

/// Robot files for the stand-in, each with its strength inside, so the
/// results are the same wherever the file travels.
extern const std::vector<std::pair<std::string, int>> ROBOTS;

/// Writes ROBOTS into `dir`, and one more in a directory, bots/zeta.r, which
/// the creator's search does not find.
void write_robots(const TempDir& dir);

/// The creator's batch file "start" for the robots found in `dir`,
/// `per_match` a match and `repetitions` matches a run, into crobots.log.
std::string create_batch(const TempDir& dir, int per_match, int repetitions);

/// A log cut into its simulator runs, each from its first match header on,
/// and sorted: runs may land in any order.
std::vector<std::string> runs_of(const std::string& log);

/// The batch file played by `sh start` in a directory of its own: the reference log.
std::string played_by_shell(const std::string& batch, Environment env = {});

/// The standings page the parser writes unattended for crobots.log in `dir`.
std::string standings_page(const TempDir& dir);

/// The lines of `text` that start with `start`.
std::size_t count_lines(const std::string& text, const std::string& start);

/// The entries of `directory` whose names start with `prefix`.
std::size_t count_entries(const std::string& directory, const std::string& prefix);

/// Makes a directory (mode 0755), failing the test when it cannot.
void make_dir(const std::string& path);

/// Makes DIR/hold and the gate DIR/hold/gate of STAND_IN_HOLD in it, shut:
/// the runs it holds wait on it until open_gate.
void make_gate(const TempDir& dir);

/// Opens the gate DIR/hold/gate of STAND_IN_HOLD for good: the runs waiting
/// read to its end, and those to come find a plain file in its place.
void open_gate(const TempDir& dir);

/// Writes an executable script.
void make_executable(const std::string& path, const std::string& script);

/// The player started in a session of its own, its output (both streams) in
/// DIR/player.out, so that it can be signalled alone, or killed with every
/// process it started, as a power cut would.
class BackgroundPlayer {
 public:
  BackgroundPlayer(const TempDir& dir, const std::vector<std::string>& args,
                   const Environment& env);
  /// Kills everything that is left.
  ~BackgroundPlayer() { kill_all(); }
  BackgroundPlayer(const BackgroundPlayer&) = delete;
  BackgroundPlayer& operator=(const BackgroundPlayer&) = delete;

  /// Sends `number` to the player alone.
  void signal(int number);
  /// Waits for the player's end: its exit status, or 128 + the signal that ended it.
  int wait();
  /// SIGKILL to the player's process group and to every process of its session.
  void kill_all();

 private:
  pid_t pid_ = 0;
  int status_ = -1;
};

/// The processes whose current directory is `dir` (the stand-ins of a play).
std::vector<pid_t> processes_in(const std::string& dir);

}  // namespace zentorio
