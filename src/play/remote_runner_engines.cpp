// The GNU parallel engines of a host: one process a host, renewed every so
// many jobs, that runs each job's command there and leaves its output and
// errors in the play's own directory, where the results are read back.
#include <charconv>

#include "batch/batch_line.h"
#include "platform/scratch_directories.h"
#include "platform/whole_file.h"
#include "play/host_says.h"
#include "play/remote_runner.h"

namespace zentorio {

namespace {

// A job runs its line's command where GNU parallel sends it, and ends its
// error output with a line of the exit status: without that line, no result
// came back from the host.
constexpr const char* JOB = "eval {2}; printf \"\\n%s\\n\" \"$?\" >&2";

// The robot files a job names: its words that are not options.
std::vector<std::string> robots_of(const Job& job) {
  std::vector<std::string> robots;
  for (std::size_t i = 1; i < job.argv.size(); ++i) {
    if (!job.argv[i].starts_with('-')) robots.push_back(job.argv[i]);
  }
  return robots;
}

}  // namespace

std::string RemoteRunner::command_of(const Job& job) const {
  std::string command;
  for (const std::string& word : job.argv) {
    if (!command.empty()) command += ' ';
    command += shell_word(word);
  }
  return command + (job.compile ? " </dev/null" : " <cr");
}

std::vector<std::pair<std::string, std::string>> RemoteRunner::engine_environment() const {
  return {{"PARALLEL_SHELL", "/bin/sh"}, {"PARALLEL_SSH", client_ssh()}};
}

Status RemoteRunner::start_engine(std::size_t number) {
  const std::string suffix = std::to_string(index_) + "." + std::to_string(number);
  std::vector<std::string> argv = {
      setup_.parallel,        "-0",        "--colsep", "\\n", "-S", "1/" + host_.login, "-j",
      std::to_string(slots_), "--workdir", here_};
  for (const char* word : {"--files", "--tagstring", "{1}"}) argv.emplace_back(word);
  argv.push_back("--results");
  argv.push_back(setup_.scratch + "/" + suffix + "/{#}/");
  if (setup_.timeout_seconds) {
    argv.push_back("--timeout");
    argv.push_back(std::to_string(*setup_.timeout_seconds));
  }
  argv.emplace_back(JOB);
  ChildLaunch launch;
  launch.argv = std::move(argv);
  launch.input_pipe = true;
  launch.environment = engine_environment();
  Result<ChildProcess> child = start_child(launch);
  if (!child) return child.status();
  Engine engine;
  engine.number = number;
  engine.child = std::move(*child);
  engines_.push_back(std::move(engine));
  return Status();
}

void RemoteRunner::read_engine(Engine& engine) {
  if (engine.child.input.is_open() && !engine.input.empty()) {
    std::string_view pending = engine.input;
    if (!engine.child.input.write(pending)) pending = {};
    engine.input.erase(0, engine.input.size() - pending.size());
  }
  if (engine.input_closed && engine.input.empty()) {
    engine.child.input.close();
  }
  if (engine.child.output.is_open() && engine.child.output.read(engine.output) == PipeRead::ended) {
    engine.child.output.close();
  }
  if (engine.child.errors.is_open() &&
      engine.child.errors.read(engine.messages) == PipeRead::ended) {
    engine.child.errors.close();
  }
  keep_ends(engine.messages);
}

void RemoteRunner::take_results(Engine& engine, std::int64_t now, std::vector<JobResult>& results) {
  for (std::size_t line_end; (line_end = engine.output.find('\n')) != std::string::npos;) {
    const std::string line = engine.output.substr(0, line_end);
    engine.output.erase(0, line_end + 1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string output_file = line.substr(tab + 1);
    const std::string place = output_file.ends_with("/stdout")
                                  ? output_file.substr(0, output_file.size() - 7)
                                  : output_file;
    // Only what lies in the play's own directory is read or removed.
    if (!lies_inside(setup_.scratch, place)) {
      fail("GNU parallel named a result outside the play's directory " + setup_.scratch + ": " +
           place);
      return;
    }
    std::size_t tag = 0;
    const std::string digits = line.substr(0, tab);
    std::from_chars(digits.data(), digits.data() + digits.size(), tag);
    const auto flight = in_flight_.find(tag);
    if (flight == in_flight_.end() || stopped_) {
      remove_directory_tree(place);
      continue;
    }
    JobResult result;
    result.job = std::move(flight->second.job);
    const std::int64_t started = flight->second.started;
    in_flight_.erase(flight);
    result.run.output = read_whole_file(disk_, output_file);
    result.run.errors = read_whole_file(disk_, place + "/stderr");
    remove_directory_tree(place);
    result.run.exit_code = take_status(result.run.errors);
    // The host lost a file: the simulator plays on without the robot.
    const std::string not_found =
        robot_not_found(result.run.errors + "\n" + result.run.output, robots_of(result.job));
    if (!not_found.empty()) {
      result.place_failure = "the simulator says: " + not_found;
    } else if (!result.run.exit_code) {
      if (setup_.timeout_seconds &&
          now - started >= static_cast<std::int64_t>(*setup_.timeout_seconds) * SECOND) {
        // Counted as the run's once the host has answered since: a host that
        // hangs leaves the play instead.
        result.run.timed_out = true;
        timed_out_.push_back(std::move(result));
        held_after_.push_back(asked_ + 1);
        continue;
      }
      result.place_failure = cause_with("no result came back", last_line(result.run.errors));
    } else if (*result.run.exit_code == 255) {
      result.place_failure =
          cause_with("ssh failed (exit status 255)", last_line(result.run.errors));
    } else if (*result.run.exit_code == 126 || *result.run.exit_code == 127) {
      result.place_failure = cause_with(
          "crobots cannot be run there (exit status " + std::to_string(*result.run.exit_code) + ")",
          last_line(result.run.errors));
    }
    if (!result.place_failure.empty()) {
      const std::string why = result.place_failure;
      given_back_.push_back(std::move(result));
      fail(why);
      return;
    }
    results.push_back(std::move(result));
  }
}

}  // namespace zentorio
