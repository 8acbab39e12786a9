#include "play/remote_runner.h"

#include <algorithm>

#include "play/host_says.h"

namespace zentorio {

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

// Reads what a process of the host printed; one that ended is closed, one
// asked to end and past its grace is killed.
void RemoteRunner::settle(Engine& engine, std::int64_t now) {
  if (engine.kill_at == 1) engine.kill_at = now + GRACE;
  read_engine(engine);
  if (engine.end) {
    read_engine(engine);
    engine.close_pipes();
  } else if (engine.kill_at != 0 && now >= engine.kill_at) {
    engine.child.end(true);
  }
}

void RemoteRunner::poll_keeper(std::int64_t now) {
  settle(keeper_, now);
  if (state_ == State::connecting) connected(now);
  if (state_ == State::ready || state_ == State::sending) take_answers(now);
  if (keeper_.end && !keeper_.done) {
    keeper_.done = true;
  }
  if (keeper_.done && state_ != State::gone && !stopped_) {
    const std::string said = last_line(keeper_.messages);
    if (state_ == State::connecting && keeper_.end->exit_code != 255 &&
        keeper_.end->exit_code > 0) {
      fail(cause_with("it cannot take the files", first_line(keeper_.messages)));
    } else if (state_ == State::connecting) {
      fail(cause_with("it cannot be reached", said));
    } else {
      fail(cause_with("the connection to it ended", said));
    }
  }
}

void RemoteRunner::poll_engines(std::int64_t now, std::vector<JobResult>& results) {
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
    if (lost) fail(cause_with("GNU parallel ended", last_line(engine.messages)));
  }
  engines_.erase(std::remove_if(engines_.begin(), engines_.end(),
                                [](const Engine& engine) { return engine.end.has_value(); }),
                 engines_.end());
}

void RemoteRunner::poll_ready(std::int64_t now, std::vector<JobResult>& results) {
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
  if (keeper_.child.started()) poll_keeper(now);
  if (transfer_.child.started()) {
    settle(transfer_, now);
    if (transfer_.end && !transfer_.done) {
      transfer_.done = true;
      if (state_ == State::sending) sent();
    }
  }
  poll_engines(now, results);
  if ((state_ == State::connecting || state_ == State::sending) && now >= ready_by_) {
    fail(std::string(state_ == State::connecting ? "it did not answer"
                                                 : "the files did not arrive") +
         " within " + seconds_text(READY_LIMIT));
  }
  if (state_ == State::ready) poll_ready(now, results);
  for (JobResult& result : given_back_) results.push_back(std::move(result));
  given_back_.clear();
}

// Only marks the input as closed; a later poll() writes what is queued and closes the pipe, and
// GNU parallel then ends after its last job.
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
