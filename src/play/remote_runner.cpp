#include "play/remote_runner.h"

#include <algorithm>

#include "batch/batch_line.h"
#include "platform/scratch_directories.h"
#include "platform/whole_file.h"

namespace zentorio {

namespace {

constexpr std::int64_t SECOND = 1000000000;
// How long a GNU parallel process asked to end may take before it is killed:
// it ends its jobs on the host first.
constexpr std::int64_t GRACE = 2 * SECOND;
// What the look at a host prints when crobots is on its PATH.
constexpr std::string_view READY = "zentorio-play: ready";
// How long the look at a host may take.
constexpr std::int64_t LOOK_LIMIT = 60 * SECOND;
// The most of a GNU parallel process's own messages kept for a report.
constexpr std::size_t KEPT_MESSAGES = 4096;
// A job runs its line's command where GNU parallel sends it, and ends its
// error output with a line of the exit status: without that line, no result
// came back from the host.
constexpr const char* JOB = "eval {2}; printf \"\\n%s\\n\" \"$?\" >&2";

void keep_last(std::string& messages) {
  if (messages.size() > KEPT_MESSAGES) messages.erase(0, messages.size() - KEPT_MESSAGES);
}

// The exit status the job wrote at the end of its error output, taken off it.
std::optional<int> take_status(std::string& errors) {
  if (errors.size() < 3 || errors.back() != '\n') return std::nullopt;
  const std::size_t start = errors.rfind('\n', errors.size() - 2);
  if (start == std::string::npos) return std::nullopt;
  const std::string digits = errors.substr(start + 1, errors.size() - start - 2);
  if (digits.empty() || digits.size() > 3 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errors.erase(start);
  return std::stoi(digits);
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

RemoteRunner::RemoteRunner(FileSystem& disk, Host host, std::size_t index, const RemoteSetup& setup,
                           std::int64_t now)
    : disk_(disk), host_(std::move(host)), index_(index), setup_(setup) {
  // The look: the work directories that earlier plays of this batch file
  // left go (not those of this play, on a host listed twice or a home that
  // hosts share), and the host says whether crobots is there and how many
  // processors it has.
  const std::string base = "./" + setup_.work_directory;
  const std::string look = "for d in " + base + ".*; do case $d in " + base + "." +
                           setup_.play_token + ".*) ;; *) rm -rf \"$d\" ;; esac; done; " +
                           "if command -v crobots >/dev/null 2>&1; then echo '" +
                           std::string(READY) +
                           "'; fi; nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || "
                           "echo 1";
  ChildLaunch launch;
  launch.argv = {setup_.parallel, "--nonall", "-S", host_.login, look};
  launch.environment = engine_environment();
  look_deadline_ = now + LOOK_LIMIT;
  std::string why;
  const std::optional<Child> child = start_child(launch, why);
  if (!child) {
    state_ = State::gone;
    failure_ = "cannot start GNU parallel: " + why;
    return;
  }
  look_.child = *child;
}

RemoteRunner::~RemoteRunner() {
  auto close_all = [](Engine& engine) {
    if (!engine.end && engine.child.pid > 0) end_child(engine.child.pid, true);
    close_pipe(engine.child.input);
    close_pipe(engine.child.output);
    close_pipe(engine.child.errors);
  };
  close_all(look_);
  for (Engine& engine : engines_) close_all(engine);
}

std::size_t RemoteRunner::room() const {
  // GNU parallel reads its next job before it reports the last ones: a
  // second job a slot waits in its input, so it never waits on ours.
  const std::size_t most = 2 * slots_;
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
  // Links are sent as the files they lead to: a robot given as a link would
  // otherwise arrive as a link to nothing.
  std::vector<std::pair<std::string, std::string>> environment = {
      {"PARALLEL_SHELL", "/bin/sh"}, {"PARALLEL_RSYNC_OPTS", "-rLDzR"}};
  if (!setup_.ssh.empty()) environment.emplace_back("PARALLEL_SSH", setup_.ssh);
  return environment;
}

bool RemoteRunner::start_engine(std::size_t number, std::string& why) {
  const std::string suffix = std::to_string(index_) + "." + std::to_string(number);
  std::vector<std::string> argv = {setup_.parallel,
                                   "-0",
                                   "--colsep",
                                   "\\n",
                                   "-S",
                                   "1/" + host_.login,
                                   "-j",
                                   std::to_string(slots_),
                                   "--workdir",
                                   setup_.work_directory + "." + setup_.play_token + "." +
                                       std::to_string(index_) + "." + std::to_string(number)};
  for (const std::string& file : setup_.files) {
    argv.push_back("--basefile");
    argv.push_back(file);
  }
  for (const char* word : {"--cleanup", "--files", "--tagstring", "{1}"}) argv.emplace_back(word);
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
  const std::optional<Child> child = start_child(launch, why);
  if (!child) return false;
  Engine engine;
  engine.number = number;
  engine.child = *child;
  engines_.push_back(std::move(engine));
  return true;
}

void RemoteRunner::start(const Job& job, std::int64_t now) {
  Engine* engine = engines_.empty() || engines_.back().input_closed ? nullptr : &engines_.back();
  if (engine != nullptr && engine->fed >= jobs_per_engine_) {
    // Time for a fresh process: the last one ends once its jobs are done.
    engine->input_closed = true;  // taken as closed; really closed once its input is written
    engine = nullptr;
  }
  if (engine == nullptr) {
    std::string why;
    if (!start_engine(next_engine_++, why)) {
      in_flight_[next_tag_++] = InFlight{job, 0, now};
      fail("cannot start GNU parallel: " + why);
      return;
    }
    engine = &engines_.back();
  }
  const std::size_t tag = next_tag_++;
  engine->input += std::to_string(tag) + "\n" + command_of(job) + '\0';
  ++engine->fed;
  in_flight_[tag] = InFlight{job, engine->number, now};
  std::string_view pending = engine->input;
  write_pipe(engine->child.input, pending);
  engine->input.erase(0, engine->input.size() - pending.size());
}

void RemoteRunner::add_waits(std::vector<Waited>& waits, std::int64_t& wake_at) const {
  auto add = [&](const Engine& engine) {
    if (engine.child.output >= 0) waits.push_back(Waited{engine.child.output});
    if (engine.child.errors >= 0) waits.push_back(Waited{engine.child.errors});
    if (engine.child.input >= 0 && !engine.input.empty()) {
      waits.push_back(Waited{engine.child.input, true});
    }
    if (engine.kill_at != 0 && (wake_at == 0 || engine.kill_at < wake_at)) wake_at = engine.kill_at;
  };
  if (look_.child.pid > 0 && !look_.end) {
    add(look_);
    if (state_ == State::looking && (wake_at == 0 || look_deadline_ < wake_at)) {
      wake_at = look_deadline_;
    }
  }
  for (const Engine& engine : engines_) add(engine);
}

void RemoteRunner::read_engine(Engine& engine) {
  if (engine.child.input >= 0 && !engine.input.empty()) {
    std::string_view pending = engine.input;
    if (!write_pipe(engine.child.input, pending)) pending = {};
    engine.input.erase(0, engine.input.size() - pending.size());
  }
  if (engine.input_closed && engine.input.empty() && engine.child.input >= 0) {
    close_pipe(engine.child.input);
    engine.child.input = -1;
  }
  if (engine.child.output >= 0 &&
      read_pipe(engine.child.output, engine.output) == PipeRead::ended) {
    close_pipe(engine.child.output);
    engine.child.output = -1;
  }
  if (engine.child.errors >= 0 &&
      read_pipe(engine.child.errors, engine.messages) == PipeRead::ended) {
    close_pipe(engine.child.errors);
    engine.child.errors = -1;
  }
  keep_last(engine.messages);
}

void RemoteRunner::end_look() {
  const std::string said = trimmed(look_.output);
  if (!look_.end || look_.end->exit_code != 0 || said.empty()) {
    const std::string messages = trimmed(look_.messages.empty() ? look_.output : look_.messages);
    fail("it cannot be reached" + (messages.empty() ? std::string() : ": " + messages));
    return;
  }
  if (said.find(READY) == std::string::npos) {
    fail("it has no crobots on its PATH");
    return;
  }
  const std::size_t last = said.rfind('\n');
  const std::string processors = said.substr(last == std::string::npos ? 0 : last + 1);
  int count = 1;
  try {
    count = std::max(1, std::stoi(processors));
  } catch (...) {
  }
  slots_ = static_cast<std::size_t>(host_.runs ? *host_.runs : setup_.jobs ? *setup_.jobs : count);
  jobs_per_engine_ = std::max<std::size_t>(256, 256 * slots_);
  state_ = State::ready;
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
    std::size_t tag = 0;
    try {
      tag = std::stoul(line.substr(0, tab));
    } catch (...) {
    }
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
    const std::string said = trimmed(result.run.errors);
    if (!result.run.exit_code) {
      if (setup_.timeout_seconds &&
          now - started >= static_cast<std::int64_t>(*setup_.timeout_seconds) * SECOND) {
        result.run.timed_out = true;
        results.push_back(std::move(result));
        continue;
      }
      result.place_failure = "no result came back" + (said.empty() ? "" : ": " + said);
    } else if (*result.run.exit_code == 255) {
      result.place_failure = "ssh failed (exit status 255)" + (said.empty() ? "" : ": " + said);
    } else if (*result.run.exit_code == 126 || *result.run.exit_code == 127) {
      result.place_failure = "crobots cannot be run there (exit status " +
                             std::to_string(*result.run.exit_code) + ")" +
                             (said.empty() ? "" : ": " + said);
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
  for (Engine& engine : engines_) {
    if (!engine.end && engine.kill_at == 0) {
      end_child(engine.child.pid, false);
      engine.kill_at = 1;  // set properly at the next poll
    }
  }
}

void RemoteRunner::poll(const std::vector<ChildEnd>& ended, std::int64_t now,
                        std::vector<JobResult>& results) {
  for (const ChildEnd& end : ended) {
    if (end.pid == look_.child.pid && !look_.end) look_.end = end;
    for (Engine& engine : engines_) {
      if (end.pid == engine.child.pid && !engine.end) engine.end = end;
    }
  }
  if (look_.child.pid > 0 && (look_.child.output >= 0 || look_.child.errors >= 0 || look_.end)) {
    read_engine(look_);
    if (look_.end) {
      for (int* fd : {&look_.child.output, &look_.child.errors}) {
        close_pipe(*fd);
        *fd = -1;
      }
      if (state_ == State::looking) end_look();
      look_.child.pid = -1;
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
      for (int* fd : {&engine.child.input, &engine.child.output, &engine.child.errors}) {
        close_pipe(*fd);
        *fd = -1;
      }
    } else if (engine.kill_at != 0 && now >= engine.kill_at) {
      end_child(engine.child.pid, true);
    }
  }
  // An engine that ended with jobs still out lost them, and the host with them.
  for (const Engine& engine : engines_) {
    if (!engine.end || state_ == State::gone) continue;
    const bool lost = std::any_of(in_flight_.begin(), in_flight_.end(), [&](const auto& entry) {
      return entry.second.engine == engine.number;
    });
    if (lost) {
      const std::string messages = trimmed(engine.messages);
      fail("GNU parallel ended" + (messages.empty() ? std::string() : ": " + messages));
    }
  }
  engines_.erase(std::remove_if(engines_.begin(), engines_.end(),
                                [](const Engine& engine) { return engine.end.has_value(); }),
                 engines_.end());
  if (state_ == State::looking && !look_.end && now >= look_deadline_) {
    fail("it did not answer within " + std::to_string(LOOK_LIMIT / SECOND) + " s");
    end_child(look_.child.pid, false);
    look_.kill_at = now + GRACE;
  }
  if (look_.kill_at != 0 && !look_.end && look_.child.pid > 0 && now >= look_.kill_at) {
    end_child(look_.child.pid, true);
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
  if (look_.child.pid > 0 && !look_.end) {
    end_child(look_.child.pid, false);
    look_.kill_at = now + GRACE;
  }
  for (Engine& engine : engines_) {
    if (!engine.end) {
      end_child(engine.child.pid, false);
      engine.kill_at = now + GRACE;
    }
  }
}

bool RemoteRunner::busy() const {
  return (look_.child.pid > 0 && !look_.end) || !engines_.empty() || !in_flight_.empty() ||
         !given_back_.empty();
}

}  // namespace zentorio
