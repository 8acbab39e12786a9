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

// A run of its own for each line, so that a run doubled or cut shows; from
// 2 KB to 6 KB, so that appends cross the pages where a cut-short one ends.
std::string run_of(std::size_t line) {
  std::string run = "\nMatch      1:  cycles = " + std::to_string(line * 1000) + ":\n";
  for (std::size_t i = 0; i < 120 + 40 * line; ++i) {
    run += "  line " + std::to_string(line) + " notes\n";
  }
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
  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), HEADER, LINES);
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
