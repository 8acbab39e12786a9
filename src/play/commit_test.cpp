// The commit of runs into their logs, killed or cut by a power failure at
// every step of it and then resumed as the next play resumes: every run must
// end up in its log exactly once and whole, after what the log held before.
#include "play/commit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "play/journal.h"
#include "play/recovery.h"
#include "stepped_file_system.h"

namespace zentorio {

namespace {

struct Killed {};

constexpr std::size_t LINES = 7;
const std::string HEADER = journal_header("123 456");

std::string log_of(std::size_t line) { return line % 3 == 0 ? "b.log" : "a.log"; }

// A run of its own for each line, so that a run doubled or cut shows.
std::string run_of(std::size_t line) {
  std::string run = "\nMatch      1:  cycles = " + std::to_string(line * 1000) + ":\n";
  for (std::size_t i = 0; i < 10 + line; ++i) run += "  line " + std::to_string(line) + " notes\n";
  return run;
}

// What the logs must hold once every line is played, in the lines' order.
std::map<std::string, std::string> played_logs() {
  std::map<std::string, std::string> logs = {{"a.log", "kept\n"}, {"b.log", ""}};
  for (std::size_t line = 1; line <= LINES; ++line) logs[log_of(line)] += run_of(line);
  return logs;
}

// One play as the player does it: the journal read, the appends that were
// cut short put right, a fresh journal, and the lines not done committed in
// groups of three.
void play(FileSystem& disk) {
  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  JournalState state = read_journal(source.get(), HEADER, LINES);
  source.reset();
  ASSERT_NE(state.kind, JournalState::Kind::foreign);
  const RecoveryPlan plan = plan_recovery(disk, state.open_intents, log_of);
  ASSERT_TRUE(plan.refusals.empty()) << plan.refusals.front();
  std::string why;
  ASSERT_TRUE(cut_back(disk, plan, why)) << why;
  for (const std::size_t line : plan.whole_lines) state.done.add(line);
  JournalFile journal(disk, "start.journal");
  ASSERT_TRUE(journal.start_afresh(HEADER, state.done, why)) << why;
  Committer committer(disk, journal);
  std::vector<FinishedRun> group;
  for (std::size_t line = 1; line <= LINES; ++line) {
    if (state.done.contains(line)) continue;
    group.push_back(FinishedRun{line, log_of(line), run_of(line)});
    if (group.size() == 3 || line == LINES) {
      ASSERT_TRUE(committer.commit(group, why)) << why;
      group.clear();
    }
  }
}

MemoryFileSystem fresh_disk() {
  MemoryFileSystem disk;
  disk.files["a.log"] = "kept\n";
  return disk;
}

TEST(Commit, APlayRunsIntoEachLogOnceInItsOrder) {
  MemoryFileSystem disk = fresh_disk();
  play(disk);
  for (const auto& [log, contents] : played_logs()) EXPECT_EQ(disk.files[log], contents) << log;
  const std::string journal = disk.files["start.journal"];
  EXPECT_TRUE(journal.starts_with(HEADER + "\n"));
  EXPECT_NE(journal.find("intent 3 0 " + std::to_string(run_of(3).size()) + " "), std::string::npos)
      << journal;
  EXPECT_NE(journal.find("done 7 ;\n"), std::string::npos);

  // Played through, a second play appends nothing.
  play(disk);
  for (const auto& [log, contents] : played_logs()) EXPECT_EQ(disk.files[log], contents) << log;
}

TEST(Commit, KilledOrCutOffAtAnyStepTheNextPlayLeavesEveryRunOnceAndWhole) {
  // The steps of a whole play, counted once.
  int steps = 0;
  {
    MemoryFileSystem disk = fresh_disk();
    SteppedFileSystem stepped(disk);
    stepped.on_step = [&](const WriteStep&) { ++steps; };
    play(stepped);
  }
  ASSERT_GT(steps, 20);

  const struct {
    const char* ending;
    bool power_cut;
    double torn;  // of the bytes written since the last sync, the part a power cut keeps
  } endings[] = {
      {"a kill", false, 0}, {"a power cut", true, 0}, {"a power cut mid-write", true, 0.5}};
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
      EXPECT_THROW(play(stepped), Killed);
      if (ending.power_cut) disk.power_cut(ending.torn);

      play(disk);
      for (const auto& [log, contents] : played_logs()) {
        EXPECT_EQ(disk.files[log], contents) << ending.ending << " before " << where << ": " << log;
      }
    }
  }
}

TEST(Commit, BytesAnotherProgramAppendedAfterACutRunAreNeverCut) {
  MemoryFileSystem disk = fresh_disk();
  SteppedFileSystem stepped(disk);
  // Killed inside the append of the first group's second run.
  int appends = 0;
  stepped.on_step = [&](const WriteStep& now) {
    if (now.operation == DiskOperation::append && now.path == "a.log" && ++appends == 2) {
      throw Killed{};
    }
  };
  EXPECT_THROW(play(stepped), Killed);
  // The run of line 1 is in a.log whole; line 2's was about to go in. Then
  // another program appends whole runs of its own, more than line 2's run.
  const std::string foreign = std::string(run_of(2).size() + 50, 'x');
  disk.files["a.log"] += foreign;
  const std::string before = disk.files["a.log"];

  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), HEADER, LINES);
  const RecoveryPlan plan = plan_recovery(disk, state.open_intents, log_of);
  ASSERT_EQ(plan.refusals.size(), 1u);
  EXPECT_NE(plan.refusals[0].find("another program wrote to it"), std::string::npos);
  EXPECT_TRUE(plan.cuts.empty());
  EXPECT_EQ(disk.files["a.log"], before);

  // Without the other program's bytes, the run cut short is cut back off.
  disk.files["a.log"] = "kept\n" + run_of(1) + run_of(2).substr(0, 40);
  const RecoveryPlan cut = plan_recovery(disk, state.open_intents, log_of);
  EXPECT_TRUE(cut.refusals.empty());
  ASSERT_EQ(cut.cuts.size(), 1u);
  EXPECT_EQ(cut.cuts[0].size, 5 + run_of(1).size());
}

TEST(Commit, AnAppendTheEarlierPlayerAnnouncedIsCutBackAsItDid) {
  // Its intents carry no length: everything after their size was its own.
  MemoryFileSystem disk;
  disk.files["a.log"] = "kept\nhalf a run";
  disk.files["start.journal"] = HEADER + "\ndone 1 ;\nintent 2 5 ;\n";
  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), HEADER, LINES);
  ASSERT_EQ(state.open_intents.size(), 1u);
  const RecoveryPlan plan = plan_recovery(disk, state.open_intents, log_of);
  std::string why;
  ASSERT_TRUE(cut_back(disk, plan, why)) << why;
  EXPECT_EQ(disk.files["a.log"], "kept\n");
}

TEST(Commit, ALogThatCannotBeWrittenStopsTheCommitBeforeAnyDoneRecord) {
  MemoryFileSystem disk = fresh_disk();
  disk.free_space = 4000;  // the journal's records fit, the runs do not
  JournalFile journal(disk, "start.journal");
  std::string why;
  ASSERT_TRUE(journal.start_afresh(HEADER, LineSet(LINES), why)) << why;
  Committer committer(disk, journal);
  std::vector<FinishedRun> runs;
  for (std::size_t line = 1; line <= LINES; ++line) {
    runs.push_back(FinishedRun{line, "a.log", std::string(1000, 'r')});
  }
  EXPECT_FALSE(committer.commit(runs, why));
  EXPECT_EQ(why, "cannot append to 'a.log': No space left on device");
  EXPECT_EQ(disk.files["start.journal"].find("done "), std::string::npos);
}

}  // namespace

}  // namespace zentorio
