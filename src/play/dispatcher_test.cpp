/*
 * Runs the whole dispatch loop in memory, without processes, pipes or a real clock. Fake places
 * finish or fail their jobs at the next poll, a fake waiter counts its waits and gives that count
 * as the time, and a plan supplies numbered lines and records what comes back. As no wait blocks,
 * a turn of the loop is one round of handing out, waiting and polling, so the tests can work out
 * how many jobs finish before a signal, a halt or a failure.
 */
#include "play/dispatcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace zentorio {

namespace {

// A place that finishes each job at the next poll, or fails as a host does
// once it has taken `fails_after` jobs (every job it holds then comes back).
class FakeRunner : public Runner {
 public:
  FakeRunner(std::string name, std::size_t slots, int fails_after = -1)
      : name_(std::move(name)), slots_(slots), fails_after_(fails_after) {}
  std::string place() const override { return name_; }
  // A gone place has no room, which keeps dispatch from handing it more. The subtraction cannot
  // wrap as long as start is called only while there is room, as dispatch does.
  std::size_t room() const override { return gone_ ? 0 : slots_ - held_.size(); }
  void start(const Job& job, std::int64_t) override {
    held_.push_back(job);
    ++taken_;
  }
  void add_waits(std::vector<Waited>&, std::int64_t&) const override {}
  void poll(const std::vector<ChildEnd>&, std::int64_t, std::vector<JobResult>& results) override {
    // Counts jobs taken, not finished, and is tested only at a poll, so the place fails with its
    // latest jobs in hand. With 4 slots and a limit of 6, the first poll sees 4 taken and plays
    // them; the second sees 8 and hands back the 4 it holds.
    if (fails_after_ >= 0 && taken_ > fails_after_ && !gone_) {
      gone_ = true;
      failure_ = "it cannot be reached";
      // The non-empty failure text is what makes dispatch give the job back instead of passing it
      // to finished.
      for (Job& job : held_) results.push_back(JobResult{job, {}, failure_});
      held_.clear();
      return;
    }
    for (Job& job : held_) {
      JobResult result{job, {}, ""};
      result.run.exit_code = 0;
      played.push_back(job.id);
      results.push_back(result);
    }
    held_.clear();
  }
  void finish() override {}
  // Drops the held jobs without a result, so busy turns false and dispatch can return without
  // another wait. The failure text is left alone: a place that was only stopped is not complained
  // of.
  void stop(std::int64_t) override {
    stopped = true;
    gone_ = true;
    held_.clear();
  }
  bool busy() const override { return !held_.empty(); }
  bool gone() const override { return gone_; }
  std::string failure() const override { return failure_; }

  std::vector<std::size_t> played;
  bool stopped = false;

 private:
  std::string name_;
  std::size_t slots_;
  int fails_after_;
  int taken_ = 0;
  bool gone_ = false;
  std::string failure_;
  std::vector<Job> held_;
};

// No waiting at all; a stop signal arrives after `signal_after` waits.
class FakeWaiter : public EventWaiter {
 public:
  explicit FakeWaiter(int signal_after = -1) : signal_after_(signal_after) {}
  std::vector<ChildEnd> wait(std::vector<Waited>&, std::int64_t) override {
    ++waits_;
    return {};
  }
  int stop_signal() const override {
    // A negative count means no signal ever comes. Dispatch looks at the signal at the top of each
    // turn, so the round whose wait reaches the count is still polled and its results are taken.
    return signal_after_ >= 0 && waits_ >= signal_after_ ? 15 : 0;
  }
  std::int64_t now() override { return waits_; }

 private:
  int signal_after_;
  int waits_ = 0;
};

// Leaves held_until unset, which dispatch reads as no job being held back; the test of held jobs
// sets it itself.
struct Plan {
  std::deque<std::size_t> lines;
  std::vector<std::size_t> finished;
  std::vector<std::string> complaints;
  ToldPlaces told;
  DispatchWork work;

  // The callbacks capture this plan's address, so it must stay where it was built while dispatch
  // uses them.
  explicit Plan(std::size_t count, bool halt_at_three = false) {
    for (std::size_t line = 1; line <= count; ++line) lines.push_back(line);
    work.next_job = [this]() -> std::optional<Job> {
      if (lines.empty()) return std::nullopt;
      const std::size_t line = lines.front();
      lines.pop_front();
      return Job{line, false, {"crobots"}};
    };
    // A returned job goes to the front and is the next one out; jobs 3 and 4 returned in that
    // order go out again as 4, then 3.
    work.give_back = [this](Job job) { lines.push_front(job.id); };
    work.finished = [this, halt_at_three](JobResult& result) {
      // Recorded before the halt is decided, so the third result counts among the finished ones.
      finished.push_back(result.job.id);
      return !(halt_at_three && finished.size() == 3);
    };
    work.after_results = [] { return true; };
    work.complain = [this](std::string_view text) { complaints.emplace_back(text); };
  }
};

TEST(Dispatch, EveryJobComesBackOnceFromThePlacesWithRoom) {
  FakeRunner here("this machine", 2);
  FakeRunner alpha("host alpha", 3);
  std::vector<Runner*> runners = {&here, &alpha};
  FakeWaiter waiter;
  Plan plan(20);
  EXPECT_EQ(dispatch(runners, waiter, plan.work, plan.told), DispatchEnd::done);
  std::vector<std::size_t> finished = plan.finished;
  std::sort(finished.begin(), finished.end());
  ASSERT_EQ(finished.size(), 20u);
  for (std::size_t i = 0; i < finished.size(); ++i) EXPECT_EQ(finished[i], i + 1);
  EXPECT_FALSE(here.played.empty());
  EXPECT_FALSE(alpha.played.empty());
}

TEST(Dispatch, AFailedHostsJobsGoToTheOtherPlaces) {
  FakeRunner here("this machine", 1);
  FakeRunner beta("host beta", 4, 6);  // fails holding jobs
  std::vector<Runner*> runners = {&here, &beta};
  FakeWaiter waiter;
  Plan plan(30);
  EXPECT_EQ(dispatch(runners, waiter, plan.work, plan.told), DispatchEnd::done);
  EXPECT_EQ(plan.finished.size(), 30u);
  std::sort(plan.finished.begin(), plan.finished.end());
  EXPECT_EQ(std::adjacent_find(plan.finished.begin(), plan.finished.end()), plan.finished.end())
      << "no line twice";
  ASSERT_EQ(plan.complaints.size(), 1u);
  EXPECT_EQ(plan.complaints[0],
            "host beta is out of the play (it cannot be reached); its lines go to the other "
            "machines");
}

// Beta fails at its first poll and alpha, after playing 2 jobs, at its second, with 4 taken
// against a limit of 3. Jobs are left and no place has room, so the dispatch ends instead of
// waiting forever.
TEST(Dispatch, WhenEveryPlaceIsGoneTheDispatchEnds) {
  FakeRunner alpha("host alpha", 2, 3);
  FakeRunner beta("host beta", 2, 0);
  std::vector<Runner*> runners = {&alpha, &beta};
  FakeWaiter waiter;
  Plan plan(20);
  EXPECT_EQ(dispatch(runners, waiter, plan.work, plan.told), DispatchEnd::places_gone);
  EXPECT_LT(plan.finished.size(), 20u);
  EXPECT_EQ(plan.complaints.size(), 2u);
}

TEST(Dispatch, AStopSignalOrAHaltEndsTheJobsInFlight) {
  {
    FakeRunner here("this machine", 2);
    std::vector<Runner*> runners = {&here};
    FakeWaiter waiter(3);
    Plan plan(100);
    EXPECT_EQ(dispatch(runners, waiter, plan.work, plan.told), DispatchEnd::signalled);
    EXPECT_TRUE(here.stopped);
    // Two slots over three waits finish at most 6 jobs before the signal is seen.
    EXPECT_LE(plan.finished.size(), 6u);
  }
  {
    FakeRunner here("this machine", 1);
    std::vector<Runner*> runners = {&here};
    FakeWaiter waiter;
    Plan plan(100, true);
    EXPECT_EQ(dispatch(runners, waiter, plan.work, plan.told), DispatchEnd::halted);
    EXPECT_EQ(plan.finished.size(), 3u);
  }
}

TEST(Dispatch, JobsHeldBackAreWaitedForWithTheTimeTheyMayGoOut) {
  // Line 3 may go out once the waiter's clock says 5: the dispatch neither
  // ends with it held nor sleeps past the time it was given.
  class ClockedWaiter : public FakeWaiter {
   public:
    std::vector<ChildEnd> wait(std::vector<Waited>& waits, std::int64_t wake_at) override {
      wakes.push_back(wake_at);
      return FakeWaiter::wait(waits, wake_at);
    }
    std::vector<std::int64_t> wakes;
  };
  FakeRunner here("this machine", 2);
  std::vector<Runner*> runners = {&here};
  ClockedWaiter waiter;
  Plan plan(2);
  bool held = true;
  // A copy of the plan's own callback, taken before it is replaced below; calling
  // plan.work.next_job from inside the new one would recurse without end.
  auto next = plan.work.next_job;
  plan.work.next_job = [&]() -> std::optional<Job> {
    if (std::optional<Job> job = next()) return job;
    if (held && waiter.now() >= 5) {
      held = false;
      return Job{3, false, {"crobots"}};
    }
    return std::nullopt;
  };
  plan.work.held_until = [&]() -> std::optional<std::int64_t> {
    return held ? std::optional<std::int64_t>(5) : std::nullopt;
  };
  EXPECT_EQ(dispatch(runners, waiter, plan.work, plan.told), DispatchEnd::done);
  EXPECT_EQ(plan.finished, (std::vector<std::size_t>{1, 2, 3}));
  // With no waits from the fake place, the held time is the only source of a wake time, so a 5
  // here shows that dispatch passed it on.
  EXPECT_NE(std::find(waiter.wakes.begin(), waiter.wakes.end(), 5), waiter.wakes.end());
}

}  // namespace

}  // namespace zentorio
