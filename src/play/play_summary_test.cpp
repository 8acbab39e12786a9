/*
 * Runs play_summary over a table of endings and checks for each the exit status, the line on
 * standard output and the words on standard error. The disk, the captured output and the hand-set
 * clock are all in memory, so the elapsed time in the summary is exact.
 */
#include "play/play_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_file_system.h"
#include "memory_system.h"

namespace zentorio {
namespace {

constexpr std::int64_t SECOND = 1000000000;

TEST(PlaySummary, TheLastWordsAndTheExitStatusSayHowThePlayEnded) {
  const struct {
    const char* name;
    // In the order before, pending, played, failed, started: {0, 3, 1, 0, 0} leaves 3 - 1 - 0 = 2
    // lines not run.
    PlayTally tally;
    PlayEnd end;
    int code;
    // Only the part after the batch name; err is the whole message, or empty when nothing may be
    // said.
    const char* out;
    const char* err;
  } cases[] = {
      {"all played", {0, 3, 3, 0, 0}, {}, 0, "3 lines played, 0 failed, 7 s", ""},
      {"one failed",
       {0, 3, 2, 1, 0},
       {},
       1,
       "2 lines played, 1 failed, 7 s",
       "zentorio-play: 1 line failed, named above with why; the same command plays it again\n"},
      {"two failed after an earlier play",
       {4, 3, 1, 2, 0},
       {},
       1,
       "1 line played, 2 failed, 7 s (4 lines played before)",
       "zentorio-play: 2 lines failed, each named above with why; the same command plays them "
       "again\n"},
      {"interrupted",
       {0, 3, 1, 0, 0},
       {15, false, false},
       128 + 15,
       "1 line played, 0 failed, 2 not run, 7 s",
       "zentorio-play: interrupted; the same command plays the lines left\n"},
      {"the commits stopped",
       {0, 3, 1, 1, 0},
       {0, true, false},
       1,
       "1 line played, 1 failed, 1 not run, 7 s",
       "zentorio-play: the play stopped; the same command plays the lines left, the 1 line that "
       "failed among them\n"},
      {"every place gone",
       {0, 3, 1, 0, 0},
       {0, false, true},
       1,
       "1 line played, 0 failed, 2 not run, 7 s",
       "zentorio-play: every machine of the play is gone; the same command plays the lines "
       "left\n"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so no output or journal carries over into the next.
    MemoryFileSystem disk;
    MemorySystem os(disk);
    // Every tally starts at 0, so each play took 7 s.
    os.clock_.steady = 7 * SECOND;
    Words words(os);
    JournalFile journal(disk, "start.journal");
    // play_summary appends a moment to this journal when lines failed and the commits did not.
    ASSERT_TRUE(journal.start_afresh(journal_header("checksum"), LineSet()));
    EXPECT_EQ(play_summary("start", c.tally, c.end, journal, os.clock_, words), c.code) << c.name;
    EXPECT_EQ(os.output, "zentorio-play: start: " + std::string(c.out) + "\n") << c.name;
    EXPECT_EQ(os.errors, c.err) << c.name;
  }
}

}  // namespace
}  // namespace zentorio
