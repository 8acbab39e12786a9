// The whole player, in-process, killed or cut by a power failure at every
// step of its writing and then resumed by the player again: every run must
// end up in its log exactly once and whole, after what the log held before.
// The player runs as the program does (its entry point, its own order of
// steps) over a disk held in memory, with runs played in memory.
#include "play/player.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "memory_system.h"
#include "play/commit.h"
#include "play/journal.h"
#include "play/recovery.h"
#include "stepped_file_system.h"

namespace zentorio {

namespace {

struct Killed {};

constexpr std::size_t LINES = 7;

std::string log_of(std::size_t line) { return line % 3 == 0 ? "b.log" : "a.log"; }

std::vector<std::string> robots_of(std::size_t line) {
  const std::string robots[] = {"sniper.r", "rook.r", "counter.r"};
  return {robots[line % 3], robots[(line + 1) % 3]};
}

std::string batch_text() {
  std::string text;
  for (std::size_t line = 1; line <= LINES; ++line) {
    const std::vector<std::string> robots = robots_of(line);
    text += "crobots -m2 -l1000 " + robots[0] + " " + robots[1] + " <cr >>" + log_of(line) + "\n";
  }
  return text;
}

// The run of `line` as the simulator writes it, with a cycle count of the
// line's own, so that a run doubled or cut shows; from 2 KB to 6 KB, so that
// appends cross the pages where a cut-short one ends.
std::string run_of(std::size_t line) {
  const std::vector<std::string> robots = robots_of(line);
  std::string run;
  for (int match = 1; match <= 2; ++match) {
    run += "\nMatch      " + std::to_string(match) +
           ":  cycles = " + std::to_string(line * 1000 + match) + ":\n  Survivors:\n";
    for (std::size_t i = 0; i < 20 + 8 * line; ++i) {
      run += "   (1) " + std::string(14 - robots[0].size(), ' ') + robots[0] + ": damage=% " +
             std::to_string(i % 100) + "  \t\n";
    }
    run += "  Cumulative score:\n";
    for (std::size_t i = 0; i < robots.size(); ++i) {
      run += "   (" + std::to_string(i + 1) + ")" + std::string(14 - robots[i].size(), ' ') +
             robots[i] + ": wins=" + std::to_string(i == 0 ? match : 0) + " ties=0  \t";
    }
    run += "\n";
  }
  return run;
}

// Plays each job at the next poll: a compile check says the robot compiled
// (unless it is one of `not_compiling`), a line's run is run_of its line.
class MemoryRunner : public Runner {
 public:
  MemoryRunner(std::size_t slots, const std::set<std::string>& not_compiling)
      : slots_(slots), not_compiling_(not_compiling) {}
  std::string place() const override { return "this machine"; }
  std::size_t room() const override { return stopped_ ? 0 : slots_ - held_.size(); }
  void start(const Job& job, std::int64_t) override { held_.push_back(job); }
  void add_waits(std::vector<Waited>&, std::int64_t&) const override {}
  void poll(const std::vector<ChildEnd>&, std::int64_t, std::vector<JobResult>& results) override {
    for (const Job& job : held_) {
      JobResult result;
      result.job = job;
      result.run.exit_code = 0;
      if (!job.compile) {
        result.run.output = run_of(job.id);
      } else if (not_compiling_.count(job.argv.back())) {
        result.run.output = job.argv.back() + " could not compile\n";
      } else {
        result.run.output = job.argv.back() + " compiled without errors\n";
      }
      results.push_back(std::move(result));
    }
    held_.clear();
  }
  void finish() override {}
  void stop(std::int64_t) override {
    stopped_ = true;
    held_.clear();
  }
  bool busy() const override { return !held_.empty(); }
  bool gone() const override { return stopped_; }
  std::string failure() const override { return ""; }

 private:
  std::size_t slots_;
  const std::set<std::string>& not_compiling_;
  std::vector<Job> held_;
  bool stopped_ = false;
};

class MemoryRunners : public RunnerMaker {
 public:
  std::unique_ptr<Runner> here(std::size_t slots, const std::string&, std::optional<int>) override {
    return std::make_unique<MemoryRunner>(slots, not_compiling);
  }
  std::unique_ptr<Runner> host(FileSystem&, const Host&, std::size_t, const RemoteSetup&,
                               std::int64_t) override {
    return nullptr;  // the plays here name no other host
  }
  std::set<std::string> not_compiling;
};

// Never waits: every run is over by the next poll, and a wait for a time
// (a line held back, as a run of the same robots started too lately) moves
// the machine's clock on to it at once.
class NoWait : public EventWaiter {
 public:
  explicit NoWait(StillClock& clock) : clock_(clock) {}
  std::vector<ChildEnd> wait(std::vector<Waited>&, std::int64_t wake_at) override {
    if (wake_at > clock_.steady) {
      clock_.wall += wake_at - clock_.steady;
      clock_.steady = wake_at;
    }
    return {};
  }
  int stop_signal() const override { return 0; }
  std::int64_t now() override { return clock_.steady; }

 private:
  StillClock& clock_;
};

// A machine for the player: its disk (any FileSystem over the memory disk),
// the rest of the system in tables.
struct Machine {
  explicit Machine(FileSystem& disk) : os(disk), waiter(os.clock_), system(os, waiter, runners) {}
  MemorySystem os;
  NoWait waiter;
  MemoryRunners runners;
  PlayerSystem system;

  // The play of the batch file, three runs at once, in the batch file's
  // order (so that the logs of a resumed play are those of one that was not
  // stopped): its exit status.
  int play() { return run_player({"-j", "3", "--in-order", "start"}, system); }
};

MemoryFileSystem fresh_disk() {
  MemoryFileSystem disk;
  disk.files["start"] = batch_text();
  for (const char* robot : {"sniper.r", "rook.r", "counter.r"}) disk.files[robot] = "main() {}\n";
  disk.files["a.log"] = "kept\n";
  return disk;
}

// What the logs must hold once every line is played, in the lines' order.
std::map<std::string, std::string> played_logs() {
  std::map<std::string, std::string> logs = {{"a.log", "kept\n"}, {"b.log", ""}};
  for (std::size_t line = 1; line <= LINES; ++line) logs[log_of(line)] += run_of(line);
  return logs;
}

TEST(Player, APlayRunsIntoEachLogOnceInItsOrder) {
  MemoryFileSystem disk = fresh_disk();
  Machine machine(disk);
  ASSERT_EQ(machine.play(), 0) << machine.os.errors;
  EXPECT_EQ(machine.os.output.find("zentorio-play: start: 7 lines played, 0 failed"), 0u)
      << machine.os.output;
  for (const auto& [log, contents] : played_logs()) EXPECT_EQ(disk.files[log], contents) << log;
  const std::string journal = disk.files["start.journal"];
  EXPECT_NE(journal.find("\nintent 3 0 " + std::to_string(run_of(3).size()) + " "),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("done 7 ;\n"), std::string::npos);
  EXPECT_TRUE(machine.os.locked_here.empty()) << "every lock is given back";

  // Played through, a second play appends nothing.
  Machine again(disk);
  EXPECT_EQ(again.play(), 0);
  for (const auto& [log, contents] : played_logs()) EXPECT_EQ(disk.files[log], contents) << log;
}

// The usage and the status are the results asked for: when standard output
// cannot take them (a full disk, a closed pipe), the player says so and does
// not report success.
TEST(Player, AUsageOrStatusThatCannotBeWrittenIsNoSuccess) {
  const std::vector<std::vector<std::string>> asked = {{"-h"}, {"--status", "start"}};
  for (const std::vector<std::string>& arguments : asked) {
    MemoryFileSystem disk = fresh_disk();
    Machine machine(disk);
    machine.os.output_fails = true;
    EXPECT_EQ(run_player(arguments, machine.system), 2) << arguments[0];
    EXPECT_NE(machine.os.errors.find("zentorio-play: cannot write the standard output\n"),
              std::string::npos)
        << arguments[0] << ": " << machine.os.errors;
  }
}

TEST(Player, KilledOrCutOffAtAnyStepTheNextPlayLeavesEveryRunOnceAndWhole) {
  // The steps of a whole play, counted once.
  int steps = 0;
  {
    MemoryFileSystem disk = fresh_disk();
    SteppedFileSystem stepped(disk);
    stepped.on_step = [&](const WriteStep&) { ++steps; };
    Machine machine(stepped);
    ASSERT_EQ(machine.play(), 0) << machine.os.errors;
  }
  ASSERT_GT(steps, 20);

  const struct {
    const char* ending;
    bool power_cut;
    double torn;  // of the bytes written since the last sync, the part a power cut keeps
    std::set<std::string> written_back;  // files the system wrote out whole before the cut
  } endings[] = {
      {"a kill", false, 0, {}},
      {"a power cut", true, 0, {}},
      {"a power cut mid-write", true, 0.5, {}},
      {"a power cut after the journal was written out", true, 0, {"start.journal"}},
      {"a power cut after the logs were written out", true, 0, {"a.log", "b.log"}},
  };
  for (const auto& ending : endings) {
    for (int stop_at = 0; stop_at < steps; ++stop_at) {
      MemoryFileSystem disk = fresh_disk();
      SteppedFileSystem stepped(disk);
      int step = 0;
      std::string where;
      stepped.on_step = [&](const WriteStep& now) {
        if (step++ == stop_at) {
          where = now.path + " step " + std::to_string(now.step);
          throw Killed{};
        }
      };
      {
        Machine killed(stepped);
        EXPECT_THROW(killed.play(), Killed) << stop_at;
      }
      if (ending.power_cut) disk.power_cut(ending.torn, ending.written_back);

      Machine resumed(disk);
      EXPECT_EQ(resumed.play(), 0)
          << ending.ending << " before " << where << ": " << resumed.os.errors;
      // And the journal the resume left knows it: one more play finds every
      // line played.
      Machine after(disk);
      EXPECT_EQ(after.play(), 0);
      EXPECT_NE(after.os.output.find("was played already"), std::string::npos)
          << ending.ending << " before " << where << ": " << after.os.output;
      for (const auto& [log, contents] : played_logs()) {
        EXPECT_EQ(disk.files[log], contents) << ending.ending << " before " << where << ": " << log;
      }
    }
  }
}

// A play killed inside the append of a.log's `nth` run, as the next play finds it.
MemoryFileSystem killed_in_append(int nth) {
  MemoryFileSystem disk = fresh_disk();
  SteppedFileSystem stepped(disk);
  int appends = 0;
  stepped.on_step = [&](const WriteStep& now) {
    if (now.operation == DiskOperation::append && now.path == "a.log" && ++appends == nth) {
      throw Killed{};
    }
  };
  Machine machine(stepped);
  EXPECT_THROW(machine.play(), Killed);
  return disk;
}

TEST(Player, AResumeThatMustNotGoOnLeavesTheLogsAndTheJournalAsTheyAre) {
  // The steps before the play that hold a resume back: whatever else runs
  // or fails, the cut-short run stays where the kill left it.
  const std::string whole = "kept\n" + run_of(1);
  const std::string cut =
      whole + run_of(2).substr(0, prefix_lengths(whole.size(), run_of(2).size()).front());
  const struct {
    const char* name;
    std::function<void(Machine&)> make;
    const char* said;
  } cases[] = {
      {"another player has the batch file",
       [](Machine& m) { m.os.locked_elsewhere.insert("start"); }, "is being played already"},
      {"another player has a log", [](Machine& m) { m.os.locked_elsewhere.insert("a.log"); },
       "is being played by another zentorio-play"},
      {"a log that is no longer a regular file",
       [](Machine& m) { m.os.kinds["a.log"] = TargetKind::fifo; }, "is a FIFO, not a regular file"},
      {"a robot that no longer compiles",
       [](Machine& m) { m.runners.not_compiling.insert("rook.r"); }, "does not compile"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem disk = killed_in_append(2);
    disk.files["a.log"] = cut;  // the append cut at the page where a kill stops it
    const std::map<std::string, std::string> before = disk.files;
    Machine machine(disk);
    c.make(machine);
    EXPECT_EQ(machine.play(), 2) << c.name;
    EXPECT_NE(machine.os.errors.find(c.said), std::string::npos) << c.name << machine.os.errors;
    EXPECT_EQ(disk.files, before) << c.name;

    // Once it may, the next play puts the log right and plays the rest.
    Machine next(disk);
    EXPECT_EQ(next.play(), 0) << c.name << next.os.errors;
    for (const auto& [log, contents] : played_logs()) {
      EXPECT_EQ(disk.files[log], contents) << c.name << ": " << log;
    }
  }
}

// Lines played before or not, a resume checks that every robot still
// compiles before it puts anything right.
TEST(Player, EveryResumeChecksThatTheRobotsStillCompile) {
  for (const int nth : {2, 4}) {  // killed in the first group of runs, and in a later one
    MemoryFileSystem disk = killed_in_append(nth);
    if (nth == 4) {
      MemoryFileSystem copy = disk;
      Machine resumed(copy);
      ASSERT_EQ(resumed.play(), 0);
      ASSERT_NE(resumed.os.errors.find(" of 7 lines played before"), std::string::npos)
          << resumed.os.errors;
    }
    const std::map<std::string, std::string> before = disk.files;
    Machine machine(disk);
    machine.runners.not_compiling.insert("rook.r");
    EXPECT_EQ(machine.play(), 2) << nth;
    EXPECT_NE(machine.os.errors.find("does not compile"), std::string::npos) << machine.os.errors;
    EXPECT_EQ(disk.files, before) << nth;
  }
}

TEST(Player, BytesAnotherProgramAppendedAfterACutRunAreNeverCut) {
  MemoryFileSystem disk = killed_in_append(2);
  const std::string journal = disk.files["start.journal"];
  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  const JournalState state =
      read_journal(source.get(), journal.substr(0, journal.find('\n')), LINES);
  ASSERT_EQ(state.kind, JournalState::Kind::ours);
  const std::string whole = "kept\n" + run_of(1);
  const std::string two = run_of(2);
  // Where a cut-short append of line 2's run can end: at a page boundary of the log.
  const std::uint64_t first_page = prefix_lengths(whole.size(), two.size()).front();

  const struct {
    const char* name;
    std::string log;  // a.log as the next play finds it
    bool cut;         // the run of line 2 is cut back off; otherwise nothing is cut
  } cases[] = {
      {"line 2's run not begun", whole, false},
      {"line 2's run cut at a page", whole + two.substr(0, first_page), true},
      {"its start, then another program's bytes",
       whole + two.substr(0, first_page) + std::string(100, 'x'), false},
      {"another program's bytes, fewer than the run", whole + std::string(100, 'x'), false},
      {"another program's bytes, more than the run", whole + std::string(two.size() + 50, 'x'),
       false},
      {"a start of the run that does not end at a page", whole + two.substr(0, 40), false},
  };
  for (const auto& c : cases) {
    disk.files["a.log"] = c.log;
    const RecoveryPlan plan = plan_recovery(disk, state.open_intents, log_of);
    EXPECT_EQ(plan.whole_lines, std::vector<std::size_t>{1}) << c.name;
    if (c.cut) {
      EXPECT_TRUE(plan.refusals.empty()) << c.name;
      ASSERT_EQ(plan.cuts.size(), 1u) << c.name;
      EXPECT_EQ(plan.cuts[0].size, whole.size()) << c.name;
    } else if (c.log.size() > whole.size()) {
      EXPECT_TRUE(plan.cuts.empty()) << c.name;
      ASSERT_EQ(plan.refusals.size(), 1u) << c.name;
      EXPECT_NE(plan.refusals[0].find("another program wrote to the log"), std::string::npos);
    } else {
      EXPECT_TRUE(plan.cuts.empty() && plan.refusals.empty()) << c.name;
    }
  }
}

TEST(Player, AnAppendTheEarlierPlayerAnnouncedIsCutBackAsItDid) {
  // Its intents carry no length: everything after their size was its own.
  const std::string header = journal_header("123 456");
  MemoryFileSystem disk;
  disk.files["a.log"] = "kept\nhalf a run";
  disk.files["start.journal"] = header + "\ndone 1 ;\nintent 2 5 ;\n";
  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), header, LINES);
  ASSERT_EQ(state.open_intents.size(), 1u);
  const RecoveryPlan plan = plan_recovery(disk, state.open_intents, log_of);
  const Status cut = cut_back(disk, plan);
  ASSERT_TRUE(cut) << cut.error();
  EXPECT_EQ(disk.files["a.log"], "kept\n");
}

TEST(Player, ALogThatCannotBeWrittenStopsTheCommitBeforeAnyDoneRecord) {
  MemoryFileSystem disk = fresh_disk();
  disk.free_space = 4000;  // the journal's records fit, the runs do not
  JournalFile journal(disk, "start.journal");
  const Status started = journal.start_afresh(journal_header("123 456"), LineSet(LINES));
  ASSERT_TRUE(started) << started.error();
  Committer committer(disk, journal);
  std::vector<FinishedRun> runs;
  for (std::size_t line = 1; line <= LINES; ++line) {
    runs.push_back(FinishedRun{line, "a.log", std::string(1000, 'r')});
  }
  const Status committed = committer.commit(runs);
  EXPECT_FALSE(committed);
  EXPECT_EQ(committed.error(), "cannot append to 'a.log': No space left on device");
  EXPECT_EQ(disk.files["start.journal"].find("done "), std::string::npos);
}

}  // namespace

}  // namespace zentorio
