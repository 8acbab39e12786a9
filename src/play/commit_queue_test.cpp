#include "play/commit_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "memory_file_system.h"
#include "platform/real_system.h"
#include "stepped_file_system.h"

namespace zentorio {

namespace {

constexpr std::size_t LINES = 60;

std::string run_of(std::size_t line) {
  return "\nMatch      1:  cycles = " + std::to_string(line) + ":\n" + std::string(line * 50, 'x');
}

// Runs handed over as the dispatcher does, a few a round, to a real thread.
struct Handed {
  MemoryFileSystem disk;
  JournalFile journal{disk, "start.journal"};
  RealSystem system;

  std::string hand_over(CommitQueue& commits) {
    std::string log;
    for (std::size_t line = 1; line <= LINES;) {
      std::vector<FinishedRun> round;
      for (const std::size_t last = std::min(LINES, line + line % 3); line <= last; ++line) {
        round.push_back(FinishedRun{line, "a.log", run_of(line)});
        log += run_of(line);
      }
      commits.add(std::move(round));
      commits.note(moment_record(false, {0, line}));
    }
    return log;
  }
};

TEST(CommitQueue, TheRunsHandedOverAreCommittedOnceInTheirOrderByTheirOwnThread) {
  Handed handed;
  const Status started = handed.journal.start_afresh(journal_header("1 2"), LineSet(LINES));
  ASSERT_TRUE(started) << started.error();
  std::string log;
  {
    CommitQueue commits(handed.disk, handed.journal, handed.system.start_worker());
    log = handed.hand_over(commits);
    commits.wait();
    EXPECT_EQ(commits.committed(), LINES);
    EXPECT_EQ(commits.failure(), "");
  }
  EXPECT_EQ(handed.disk.files["a.log"], log);
  std::unique_ptr<ByteSource> source = handed.disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), journal_header("1 2"), LINES);
  EXPECT_EQ(state.done.count(), LINES);
  EXPECT_TRUE(state.open_intents.empty());
  EXPECT_FALSE(state.moments.empty());
}

TEST(CommitQueue, AFullDiskStopsTheCommitsAndSaysWhy) {
  Handed handed;
  const Status started = handed.journal.start_afresh(journal_header("1 2"), LineSet(LINES));
  ASSERT_TRUE(started) << started.error();
  handed.disk.free_space = 20000;
  CommitQueue commits(handed.disk, handed.journal, handed.system.start_worker());
  handed.hand_over(commits);  // never waits once the commits stopped
  commits.wait();
  // Which write meets the full disk first, a log's or the journal's, depends
  // on how the runs fell into groups, which the thread's pace decides.
  const std::string failure = commits.failure();
  EXPECT_TRUE(failure == "cannot append to 'a.log': No space left on device" ||
              failure == "cannot write 'start.journal': No space left on device")
      << failure;
  EXPECT_LT(commits.committed(), LINES);
  std::unique_ptr<ByteSource> source = handed.disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), journal_header("1 2"), LINES);
  EXPECT_EQ(state.done.count(), commits.committed());
}

TEST(CommitQueue, RunsHandedOverWhileTheDiskSyncsWaitForNoSyncAndMakeTheNextGroup) {
  // The first sync of a log is held until the test lets it go: the disk of
  // another program's heavy writing.
  MemoryFileSystem memory;
  SteppedFileSystem disk(memory);
  JournalFile journal(disk, "start.journal");
  const Status started = journal.start_afresh(journal_header("1 2"), LineSet(LINES));
  ASSERT_TRUE(started) << started.error();
  std::mutex mutex;
  std::condition_variable changed;
  bool syncing = false;
  bool let_go = false;
  int journal_syncs = 0;
  disk.on_step = [&](const WriteStep& step) {
    if (step.operation != DiskOperation::sync) return;
    std::unique_lock<std::mutex> hold(mutex);
    if (step.path == "start.journal") ++journal_syncs;
    if (step.path == "a.log" && !syncing) {
      syncing = true;
      changed.notify_all();
      changed.wait(hold, [&] { return let_go; });
    }
  };
  RealSystem system;
  CommitQueue commits(disk, journal, system.start_worker());
  commits.add({FinishedRun{1, "a.log", run_of(1)}});
  {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold, [&] { return syncing; });
  }
  // The first group is in its log's sync; these are handed over at once.
  for (std::size_t line = 2; line <= 5; ++line)
    commits.add({FinishedRun{line, "a.log", run_of(line)}});
  EXPECT_EQ(commits.committed(), 0u);
  {
    std::lock_guard<std::mutex> hold(mutex);
    let_go = true;
  }
  changed.notify_all();
  commits.wait();
  EXPECT_EQ(commits.committed(), 5u);
  // Two groups, each with its intents made durable once.
  EXPECT_EQ(journal_syncs, 2);
  EXPECT_EQ(memory.files["a.log"], run_of(1) + run_of(2) + run_of(3) + run_of(4) + run_of(5));
}

}  // namespace

}  // namespace zentorio
