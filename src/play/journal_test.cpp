/*
 * Checks the checksum, the reading of journals and their replacement, all on a disk in memory. The
 * reading tests store text as start.journal and compare the JournalState that read() returns for
 * it. The replacement test runs start_afresh again and again, stopping it one write step later
 * each time, and looks at what the disk holds after a power cut.
 */
#include "play/journal.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"
#include "stepped_file_system.h"
#include "text/checksum.h"

namespace zentorio {

namespace {

// The figures are the checksum and byte count that the Cksum test below expects for its 52-byte
// command line.
const std::string HEADER = journal_header("321460001 52");

JournalState read(MemoryFileSystem& disk, std::size_t lines = 10) {
  std::unique_ptr<ByteSource> source = disk.open_for_reading("start.journal");
  return read_journal(source.get(), HEADER, lines);
}

TEST(Cksum, GivesWhatCksumPrints) {
  // Printed by `cksum` for the same bytes.
  EXPECT_EQ(Cksum().text(), "4294967295 0");
  Cksum line;
  line.add("crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n");
  EXPECT_EQ(line.text(), "321460001 52");
  EXPECT_EQ(cksum_of("a\n"), 2418082923U);
  // Cutting the input must not change the sum: intent_of feeds one Cksum piece by piece.
  Cksum pieces;
  pieces.add("crobots -m2 -l1000 alpha.r ");
  pieces.add("beta.r <cr >>crobots.log\n");
  EXPECT_EQ(pieces.text(), line.text());
  // Every byte value, eight at a time and in pieces that end anywhere.
  std::string bytes;
  // As 7 is odd, each full run of 256 positions holds every byte value once, and i / 256 shifts
  // each run by one so that they differ. The length is 8 * 12500 + 3, which leaves a tail of three
  // bytes.
  for (std::size_t i = 0; i < 100003; ++i)
    bytes.push_back(static_cast<char>((i * 7 + i / 256) % 256));
  EXPECT_EQ(cksum_of(bytes), 3405893910U);
  Cksum uneven;
  // The pieces grow from 1 to 13 bytes and start again at 1, so their ends fall at changing
  // offsets; substr shortens the last one.
  for (std::size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece % 13 + 1) {
    uneven.add(std::string_view(bytes).substr(at, piece));
  }
  EXPECT_EQ(uneven.text(), "3405893910 100003");
}

TEST(Journal, AJournalOfTheEarlierPlayerIsRead) {
  MemoryFileSystem disk;
  // The header is spelled out instead of using HEADER, so a change to the format journal_header
  // writes would fail here.
  disk.files["start.journal"] =
      "zentorio-play journal 1 321460001 52 ;\ndone 3 ;\nintent 4 1200 ;\ndone 1 ;\nintent 5 1900 "
      ";\n";
  const JournalState state = read(disk);
  EXPECT_EQ(state.kind, JournalState::Kind::ours);
  EXPECT_EQ(state.done.count(), 2u);
  EXPECT_TRUE(state.done.contains(1));
  EXPECT_TRUE(state.done.contains(3));
  ASSERT_EQ(state.open_intents.size(), 2u);
  EXPECT_EQ(state.open_intents[0], (Intent{4, 1200, std::nullopt, std::nullopt, {}}));
  EXPECT_EQ(state.open_intents[1], (Intent{5, 1900, std::nullopt, std::nullopt, {}}));
}

TEST(Journal, OnlyTheIntentsNotDoneAreKeptInTheOrderFirstAnnounced) {
  MemoryFileSystem disk;
  // 7 is announced again after 4 (a later attempt): its first place counts,
  // its last record says what it was; 2 is done before its stray intent.
  disk.files["start.journal"] = HEADER +
                                "\nintent 3 0 5 1 ;\nintent 7 5 6 2 ;\ndone 3 ;\nintent 4 11 2 3 "
                                ";\nintent 7 13 6 4 ;\ndone 2 ;\nintent 2 19 1 5 ;\n";
  const JournalState state = read(disk);
  ASSERT_EQ(state.open_intents.size(), 2u);
  EXPECT_EQ(state.open_intents[0], (Intent{7, 13, 6, 4, {}}));
  EXPECT_EQ(state.open_intents[1], (Intent{4, 11, 2, 3, {}}));
  EXPECT_EQ(state.done.count(), 2u);
}

// A first line without " ;" passes as a torn header only if HEADER starts with it: "zentorio-play
// journal 1 3214" does and gives none, "my no" does not and gives foreign. In the garbage case "x"
// and "y" are no numbers and " ;" has no fields, so the three lines are skipped and the journal
// stays ours.
TEST(Journal, RecordsCountOnlyWithTheirClosingMark) {
  const struct {
    const char* name;
    std::string journal;
    JournalState::Kind kind;
    std::size_t done;
    std::size_t open;
  } cases[] = {
      {"none", "", JournalState::Kind::none, 0, 0},
      {"a header cut short", "zentorio-play journal 1 3214", JournalState::Kind::none, 0, 0},
      {"another batch file", "zentorio-play journal 1 999 52 ;\ndone 1 ;\n",
       JournalState::Kind::foreign, 0, 0},
      {"something else", "my notes\nmore notes\n", JournalState::Kind::foreign, 0, 0},
      {"one line of something else", "my notes\n", JournalState::Kind::foreign, 0, 0},
      {"a start of something else", "my no", JournalState::Kind::foreign, 0, 0},
      {"a record cut short", HEADER + "\ndone 1 ;\ndone 2", JournalState::Kind::ours, 1, 0},
      {"an intent done", HEADER + "\nintent 2 0 10 99 ;\ndone 2 ;\n", JournalState::Kind::ours, 1,
       0},
      {"an intent open", HEADER + "\nintent 2 0 10 99 ;\ndone 2", JournalState::Kind::ours, 0, 1},
      {"lines beyond the batch file", HEADER + "\ndone 11 ;\nintent 12 0 ;\n",
       JournalState::Kind::ours, 0, 0},
      {"garbage", HEADER + "\ndone x ;\nintent 3 y ;\n ;\n", JournalState::Kind::ours, 0, 0},
  };
  for (const auto& c : cases) {
    MemoryFileSystem disk;
    // The empty case creates no file at all, so it stands for a missing journal.
    if (!c.journal.empty()) disk.files["start.journal"] = c.journal;
    const JournalState state = read(disk);
    EXPECT_EQ(state.kind, c.kind) << c.name;
    EXPECT_EQ(state.done.count(), c.done) << c.name;
    EXPECT_EQ(state.open_intents.size(), c.open) << c.name;
  }
}

TEST(Journal, TheMomentsOfTheLastPlayAreKept) {
  MemoryFileSystem disk;
  disk.files["start.journal"] = HEADER + "\n" + moment_record(true, {100, 0}) +
                                moment_record(false, {110, 4}) + moment_record(true, {500, 4}) +
                                moment_record(false, {510, 9}) + moment_record(false, {520, 10});
  const JournalState state = read(disk);
  // The start at 500 clears the moments 100 and 110, leaving 500, 510 and 520.
  ASSERT_EQ(state.moments.size(), 3u);
  EXPECT_EQ(state.moments.front().seconds, 500);
  EXPECT_EQ(state.moments.back().lines, 10u);
}

TEST(Journal, AMomentTellsTheLinesFailedAndReadsAsTheEarlierPlayerWroteIt) {
  EXPECT_EQ(moment_record(false, {520, 10, 3}), "progress 520 10 3 ;\n");
  EXPECT_EQ(moment_record(false, {520, 10, 0}), "progress 520 10 ;\n") << "as before";
  MemoryFileSystem disk;
  disk.files["start.journal"] =
      HEADER + "\nstart 500 4 ;\nprogress 510 9 ;\n" + moment_record(false, {520, 10, 3});
  const JournalState state = read(disk);
  ASSERT_EQ(state.moments.size(), 3u);
  EXPECT_EQ(state.moments[1].lines, 9u);
  // A record with no third figure reads as 0 failed.
  EXPECT_EQ(state.moments[1].failed, 0u) << "a record of the earlier player";
  EXPECT_EQ(state.moments[2].lines, 10u);
  EXPECT_EQ(state.moments[2].failed, 3u);
}

TEST(Journal, AFreshJournalReplacesTheEarlierOneWholeOrNotAtAll) {
  LineSet done(10);
  done.add(2);
  done.add(7);
  const std::string earlier = HEADER + "\ndone 2 ;\nintent 7 10 20 30 ;\n";
  int steps = 0;
  // Each round starts from a new disk and lets one more step through; the first round that runs
  // out of steps before reaching stop_at finishes and ends the loop.
  for (int stop_at = 0;; ++stop_at) {
    MemoryFileSystem disk;
    disk.files["start.journal"] = earlier;
    SteppedFileSystem stepped(disk);
    int step = 0;
    stepped.on_step = [&](const WriteStep&) {
      // The exception leaves start_afresh at once, without its give_up cleanup, much as a kill
      // would.
      if (step++ == stop_at) throw stop_at;
    };
    JournalFile journal(stepped, "start.journal");
    bool finished = false;
    try {
      finished = journal.start_afresh(HEADER, done).ok();
    } catch (int) {
    }
    if (finished) {
      EXPECT_EQ(disk.files["start.journal"], HEADER + "\ndone 2 ;\ndone 7 ;\n");
      // Steps are counted from 0, so the first stop_at that is never reached equals the number of
      // steps.
      steps = stop_at;
      break;
    }
    disk.power_cut();
    EXPECT_EQ(disk.files["start.journal"], earlier) << "stopped at step " << stop_at;
  }
  // Guards the loop itself: had no steps been reported, the first round would have finished and no
  // interrupted state would have been checked.
  EXPECT_GE(steps, 3) << "an append, a sync and the rename";
}

}  // namespace

}  // namespace zentorio
