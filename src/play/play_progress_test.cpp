/*
 * Pins the exact wording and timing of the progress line and of the status report. Times are
 * passed in as plain numbers, so nothing here waits or reads a clock. A PlayProgress remembers
 * when it last wrote and whether a line is shown, so the order of calls within a test matters.
 */
#include "play/play_progress.h"

#include <gtest/gtest.h>

#include "play/play_status.h"

namespace zentorio {

namespace {

constexpr std::int64_t SECOND = 1000000000;

TEST(PlayProgress, OnATerminalTheLineIsRedrawnInPlace) {
  PlayProgress progress("start", 1000, 100, 0, true);
  EXPECT_EQ(progress.clear(), "") << "nothing shown yet";
  // A tenth of a second is under the fifth a terminal waits, counted from the start while nothing
  // has been written.
  EXPECT_EQ(progress.update(0, 0, SECOND / 10), "");
  // 50 runs in 10 s make 0.2 s a run, and the 850 lines left take 170 s. The 100 lines played
  // before count as done but not towards the speed.
  EXPECT_EQ(progress.update(50, 0, 10 * SECOND),
            "\rzentorio-play: start: 150 of 1000 lines played (15 %), about 2 min 50 s left\x1b[K");
  EXPECT_EQ(progress.update(51, 0, 10 * SECOND + SECOND / 10), "")
      << "not more than 5 times a second";
  EXPECT_EQ(progress.clear(), "\r\x1b[K");
  // The first clear marks the line as gone, so a second has nothing to erase.
  EXPECT_EQ(progress.clear(), "");
  EXPECT_EQ(progress.update(900, 0, 200 * SECOND),
            "\rzentorio-play: start: 1000 of 1000 lines played (100 %)\x1b[K");
}

TEST(PlayProgress, FailedLinesAreCountedAndNotWaitedFor) {
  // 100 played before; in 10 s 40 lines played and 10 failed: 5 runs a
  // second, and 850 lines to run.
  PlayProgress progress("start", 1000, 100, 0, true);
  EXPECT_EQ(progress.update(40, 10, 10 * SECOND),
            "\rzentorio-play: start: 140 of 1000 lines played (14 %), 10 failed, about 2 min 50 s "
            "left\x1b[K");
  // Every line run, some failed: nothing is left to wait for.
  EXPECT_EQ(progress.update(880, 20, 200 * SECOND),
            "\rzentorio-play: start: 980 of 1000 lines played (98 %), 20 failed\x1b[K");
}

TEST(PlayProgress, ElsewhereALineComesAtMostOnceAMinute) {
  PlayProgress progress("start", 27405, 0, 0, false);
  for (std::int64_t second = 1; second < 60; ++second) {
    EXPECT_EQ(progress.update(second * 10, 0, second * SECOND), "") << second;
  }
  // 600 lines a minute is 0.1 s a line; the 26805 left take 2680.5 s, cut to 2680.
  EXPECT_EQ(progress.update(600, 0, 60 * SECOND),
            "zentorio-play: start: 600 of 27405 lines played (2 %), about 44 min 40 s left\n");
  // The minute runs from the last line written, at 60 s, so this is one second early.
  EXPECT_EQ(progress.update(700, 0, 119 * SECOND), "");
  EXPECT_NE(progress.update(1200, 0, 120 * SECOND), "");
  EXPECT_EQ(progress.clear(), "") << "a line written is not taken back";
}

TEST(PlayProgress, DurationsAreWrittenInTheirLargestUnits) {
  EXPECT_EQ(duration_text(0), "0 s");
  EXPECT_EQ(duration_text(59), "59 s");
  EXPECT_EQ(duration_text(60), "1 min 0 s");
  EXPECT_EQ(duration_text(3599), "59 min 59 s");
  // From an hour up the seconds are dropped, and hours do not roll over into days.
  EXPECT_EQ(duration_text(3600 * 26 + 60 * 7 + 5), "26 h 7 min");
}

TEST(PlayStatus, TellsHowFarAPlayIsAndWhenItEnds) {
  StatusFacts facts;
  facts.batch = "start";
  facts.lines = 27405;
  facts.played = 1234;
  EXPECT_EQ(status_text(facts),
            "zentorio-play: start: 1234 of 27405 lines played (4 %); no play is running "
            "(zentorio-play start plays the 26171 lines left)\n");
  facts.running = true;
  facts.moments = {{1000, 200}};
  EXPECT_EQ(status_text(facts),
            "zentorio-play: start: 1234 of 27405 lines played (4 %), playing; the rate is not "
            "known yet\n");
  // The rate of the last five minutes: 600 lines in 300 s.
  facts.moments = {{1000, 200}, {1500, 600}, {1700, 1000}, {1800, 1200}};
  // The moment at 1500 s, exactly 300 s before the last, still counts. 26171 lines at 2.0 a second
  // take 13085 s.
  EXPECT_EQ(status_text(facts),
            "zentorio-play: start: 1234 of 27405 lines played (4 %), 2.0 lines a second, about "
            "3 h 38 min left\n");

  // The lines the play failed so far, which it does not play again.
  facts.moments.back().failed = 171;
  // Now 27405 - 1234 - 171 = 26000 lines are left to run, which take 13000 s.
  EXPECT_EQ(status_text(facts),
            "zentorio-play: start: 1234 of 27405 lines played (4 %), 171 failed, 2.0 lines a "
            "second, about 3 h 36 min left\n");
  // After the play: the failed lines are among those the next one plays.
  facts.running = false;
  EXPECT_EQ(status_text(facts),
            "zentorio-play: start: 1234 of 27405 lines played (4 %), 171 failed; no play is "
            "running (zentorio-play start plays the 26171 lines left)\n");
  facts.played = 27405;
  facts.moments.back().failed = 0;
  EXPECT_EQ(status_text(facts),
            "zentorio-play: start: 27405 of 27405 lines played (100 %); no play is running\n");
}

}  // namespace

}  // namespace zentorio
