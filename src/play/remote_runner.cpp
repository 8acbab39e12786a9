#include "play/remote_runner.h"

#include <algorithm>
#include <charconv>

#include "batch/batch_line.h"
#include "platform/scratch_directories.h"
#include "platform/whole_file.h"
#include "play/host_says.h"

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

RemoteRunner::RemoteRunner(FileSystem& disk, Host host, std::size_t index, const RemoteSetup& setup,
                           std::int64_t now)
    : disk_(disk),
      host_(std::move(host)),
      index_(index),
      setup_(setup),
      here_(setup_.work_directory + "." + setup_.play_token + "." + std::to_string(index)) {
  ready_by_ = now + READY_LIMIT;
  if (const Status started = start_ssh(keeper_, keeper_ssh(), keeper_command()); !started) {
    state_ = State::gone;
    failure_ = "cannot start ssh: " + started.error();
  }
}

std::string RemoteRunner::seconds_text(std::int64_t nanoseconds) {
  return std::to_string(nanoseconds / SECOND) + " s";
}

RemoteRunner::~RemoteRunner() {
  // What still runs is killed and waited for as its child is dropped.
  transfer_.child = ChildProcess();
  engines_.clear();
  // The play's connection removes the work directory there once its input
  // ends; it is waited for a little, as it ends when the host has done so.
  keeper_.child.input.close();
  for (int round = 0; round < 50 && !keeper_.end && keeper_.child.output.is_open(); ++round) {
    std::vector<Waited> waits = {Waited{keeper_.child.output.descriptor()}};
    wait_for_events(waits, 100);
    if (waits[0].ready && keeper_.child.output.read(keeper_.output) == PipeRead::ended) {
      break;
    }
  }
}

std::size_t RemoteRunner::room() const {
  // GNU parallel reads its next job before it reports the last ones: a
  // second job a slot waits in its input, so it never waits on ours. While a
  // renewed engine still runs its last jobs, the host runs no more than its
  // slots at once all the same: the sessions one connection carries are few
  // (10 for a stock sshd), and the others would log in on their own.
  const std::size_t most = engines_.size() > 1 ? slots_ : 2 * slots_;
  if (state_ != State::ready || in_flight_.size() >= most) return 0;
  return most - in_flight_.size();
}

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

void RemoteRunner::start(const Job& job, std::int64_t now) {
  Engine* engine = engines_.empty() || engines_.back().input_closed ? nullptr : &engines_.back();
  if (engine != nullptr && engine->fed >= jobs_per_engine_) {
    // Time for a fresh process: the last one ends once its jobs are done.
    engine->input_closed = true;  // taken as closed; really closed once its input is written
    engine = nullptr;
  }
  if (engine == nullptr) {
    if (const Status started = start_engine(next_engine_++); !started) {
      in_flight_[next_tag_++] = InFlight{job, 0, now};
      fail("cannot start GNU parallel: " + started.error());
      return;
    }
    engine = &engines_.back();
  }
  const std::size_t tag = next_tag_++;
  engine->input += std::to_string(tag) + "\n" + command_of(job) + '\0';
  ++engine->fed;
  in_flight_[tag] = InFlight{job, engine->number, now};
  std::string_view pending = engine->input;
  engine->child.input.write(pending);
  engine->input.erase(0, engine->input.size() - pending.size());
}

void RemoteRunner::add_waits(std::vector<Waited>& waits, std::int64_t& wake_at) const {
  auto wake = [&](std::int64_t at) {
    if (at != 0 && (wake_at == 0 || at < wake_at)) wake_at = at;
  };
  auto add = [&](const Engine& engine) {
    if (!engine.child.started() || engine.end) return;
    for (const Pipe* pipe : {&engine.child.output, &engine.child.errors}) {
      if (pipe->is_open()) waits.push_back(Waited{pipe->descriptor()});
    }
    if (engine.child.input.is_open() && !engine.input.empty()) {
      waits.push_back(Waited{engine.child.input.descriptor(), true});
    }
    wake(engine.kill_at);
  };
  add(keeper_);
  add(transfer_);
  for (const Engine& engine : engines_) add(engine);
  if (state_ == State::connecting || state_ == State::sending) wake(ready_by_);
  if (state_ == State::ready) {
    wake(asked_at_ != 0 ? asked_at_ + setup_.silence_seconds * SECOND : next_ask_);
  }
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
      result.place_failure = with("no result came back", last_line(result.run.errors));
    } else if (*result.run.exit_code == 255) {
      result.place_failure = with("ssh failed (exit status 255)", last_line(result.run.errors));
    } else if (*result.run.exit_code == 126 || *result.run.exit_code == 127) {
      result.place_failure = with(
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

void RemoteRunner::fail(const std::string& why) {
  if (state_ != State::gone) {
    failure_ = why;
  }
  state_ = State::gone;
  for (auto& [tag, flight] : in_flight_) {
    JobResult result;
    result.job = std::move(flight.job);
    result.place_failure = failure_;
    if (!stopped_) given_back_.push_back(std::move(result));
  }
  in_flight_.clear();
  for (JobResult& result : timed_out_) {
    result.place_failure = failure_;
    if (!stopped_) given_back_.push_back(std::move(result));
  }
  timed_out_.clear();
  held_after_.clear();
  auto end = [](Engine& engine) {
    if (engine.child.started() && !engine.end && engine.kill_at == 0) {
      engine.child.end(false);
      engine.kill_at = 1;  // set properly at the next poll
    }
  };
  end(transfer_);
  for (Engine& engine : engines_) end(engine);
  // The play's connection is closed now: the host removes the work
  // directory, or, when it does not answer, the connection is ended.
  keeper_.input.clear();
  keeper_.input_closed = true;
  if (keeper_.child.started() && !keeper_.end && keeper_.kill_at == 0) keeper_.kill_at = 1;
}

void RemoteRunner::poll(const std::vector<ChildEnd>& ended, std::int64_t now,
                        std::vector<JobResult>& results) {
  for (const ChildEnd& end : ended) {
    for (Engine* engine : {&keeper_, &transfer_}) {
      if (engine->child.take_end(end)) engine->end = end;
    }
    for (Engine& engine : engines_) {
      if (engine.child.take_end(end)) engine.end = end;
    }
  }
  auto settle = [&](Engine& engine) {
    if (engine.kill_at == 1) engine.kill_at = now + GRACE;
    read_engine(engine);
    if (engine.end) {
      read_engine(engine);
      engine.close_pipes();
    } else if (engine.kill_at != 0 && now >= engine.kill_at) {
      engine.child.end(true);
    }
  };

  if (keeper_.child.started()) {
    settle(keeper_);
    if (state_ == State::connecting) connected(now);
    if (state_ == State::ready || state_ == State::sending) take_answers(now);
    if (keeper_.end && !keeper_.done) {
      keeper_.done = true;
    }
    if (keeper_.done && state_ != State::gone && !stopped_) {
      const std::string said = last_line(keeper_.messages);
      if (state_ == State::connecting && keeper_.end->exit_code != 255 &&
          keeper_.end->exit_code > 0) {
        fail(with("it cannot take the files", first_line(keeper_.messages)));
      } else if (state_ == State::connecting) {
        fail(with("it cannot be reached", said));
      } else {
        fail(with("the connection to it ended", said));
      }
    }
  }
  if (transfer_.child.started()) {
    settle(transfer_);
    if (transfer_.end && !transfer_.done) {
      transfer_.done = true;
      if (state_ == State::sending) sent();
    }
  }
  for (Engine& engine : engines_) {
    if (engine.kill_at == 1) engine.kill_at = now + GRACE;
    read_engine(engine);
    if (engine.end) {
      read_engine(engine);
    }
    take_results(engine, now, results);
    if (engine.end) {
      engine.close_pipes();
    } else if (engine.kill_at != 0 && now >= engine.kill_at) {
      engine.child.end(true);
    }
  }
  // An engine that ended with jobs still out lost them, and the host with them.
  for (const Engine& engine : engines_) {
    if (!engine.end || state_ == State::gone) continue;
    const bool lost = std::any_of(in_flight_.begin(), in_flight_.end(), [&](const auto& entry) {
      return entry.second.engine == engine.number;
    });
    if (lost) fail(with("GNU parallel ended", last_line(engine.messages)));
  }
  engines_.erase(std::remove_if(engines_.begin(), engines_.end(),
                                [](const Engine& engine) { return engine.end.has_value(); }),
                 engines_.end());

  if ((state_ == State::connecting || state_ == State::sending) && now >= ready_by_) {
    fail(std::string(state_ == State::connecting ? "it did not answer"
                                                 : "the files did not arrive") +
         " within " + seconds_text(READY_LIMIT));
  }
  if (state_ == State::ready) {
    // Runs ended by --timeout count as the runs' once the host answers a
    // question put after they ended.
    for (std::size_t i = 0; i < timed_out_.size();) {
      if (asked_at_ == 0 && held_after_[i] <= asked_) {
        results.push_back(std::move(timed_out_[i]));
        timed_out_.erase(timed_out_.begin() + static_cast<std::ptrdiff_t>(i));
        held_after_.erase(held_after_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    if (asked_at_ != 0 && now - asked_at_ >= setup_.silence_seconds * SECOND) {
      fail("it did not answer for " + seconds_text(now - asked_at_));
    } else if (asked_at_ == 0 && (now >= next_ask_ || !timed_out_.empty())) {
      ask(now);
      read_engine(keeper_);
    }
  }
  for (JobResult& result : given_back_) results.push_back(std::move(result));
  given_back_.clear();
}

void RemoteRunner::finish() {
  for (Engine& engine : engines_) {
    engine.input_closed = true;
  }
}

void RemoteRunner::stop(std::int64_t now) {
  stopped_ = true;
  state_ = State::gone;
  in_flight_.clear();
  given_back_.clear();
  timed_out_.clear();
  held_after_.clear();
  for (Engine* engine : {&transfer_}) {
    if (engine->child.started() && !engine->end) {
      engine->child.end(false);
      engine->kill_at = now + GRACE;
    }
  }
  for (Engine& engine : engines_) {
    if (!engine.end) {
      engine.child.end(false);
      engine.kill_at = now + GRACE;
    }
  }
}

bool RemoteRunner::busy() const {
  // The play's connection counts while the host gets ready, and once closed
  // while it ends.
  const bool keeper = keeper_.child.started() && !keeper_.end &&
                      (state_ == State::connecting || keeper_.kill_at != 0);
  const bool transfer = transfer_.child.started() && !transfer_.end;
  return keeper || transfer || !engines_.empty() || !in_flight_.empty() || !given_back_.empty() ||
         !timed_out_.empty();
}

}  // namespace zentorio
