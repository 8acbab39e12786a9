#include "play/commit_queue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "memory_file_system.h"
#include "platform/real_system.h"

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
  std::string why;
  ASSERT_TRUE(handed.journal.start_afresh(journal_header("1 2"), LineSet(LINES), why)) << why;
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

TEST(CommitQueue, ALogThatCannotBeWrittenStopsTheCommitsAndSaysWhy) {
  Handed handed;
  std::string why;
  ASSERT_TRUE(handed.journal.start_afresh(journal_header("1 2"), LineSet(LINES), why)) << why;
  handed.disk.free_space = 20000;
  CommitQueue commits(handed.disk, handed.journal, handed.system.start_worker());
  handed.hand_over(commits);  // never waits once the commits stopped
  commits.wait();
  EXPECT_EQ(commits.failure(), "cannot append to 'a.log': No space left on device");
  EXPECT_LT(commits.committed(), LINES);
  std::unique_ptr<ByteSource> source = handed.disk.open_for_reading("start.journal");
  const JournalState state = read_journal(source.get(), journal_header("1 2"), LINES);
  EXPECT_EQ(state.done.count(), commits.committed());
}

}  // namespace

}  // namespace zentorio
