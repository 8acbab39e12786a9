/*
 * Checks the games and cycles that `count_cycles` adds up from a whole log, whatever its line
 * ends, line lengths or read sizes. Most logs are built in memory and pass through `count_text`,
 * which limits the bytes handed over per read; the recorded logs are also read from disk.
 */
#include "cycles/cycle_count.h"

#include <gtest/gtest.h>

#include <string>

#include "chunked_source.h"
#include "platform/posix_file_system.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

// `step`: the log is handed to the reader at most that many bytes a read.
CycleTally count_text(const std::string& bytes, std::size_t step = std::string::npos) {
  TextReader log(chunked(bytes, step));
  return count_cycles(log);
}

TEST(CycleCountTest, EveryLineEndSeparatesTheGames) {
  const std::string games[] = {"Match 1:  cycles = 1000:", "  Survivors:",
                               "Match 2:  cycles = 2000:", "Match 3:  cycles = 3001:"};
  // A lone "\r" must end a line too, or the log would be read as one line and give a single game.
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    std::string log;
    for (const std::string& line : games) {
      log += line + end;
    }
    const CycleTally tally = count_text(log);
    EXPECT_EQ(tally.games, 3) << testing::PrintToString(end);
    EXPECT_EQ(tally.cycles, 6001) << testing::PrintToString(end);
  }
}

TEST(CycleCountTest, LinesAreReadUpTo255Characters) {
  struct Case {
    const char* name;
    std::string line;
    CycleTally tally;
  };
  // "cycles = 5:" has 11 characters. After 244 blanks it ends exactly at 255; one blank more cuts
  // off the ":", which leaves a game with 0 cycles; after 250 blanks only "cycle" remains, so
  // there is no game.
  const Case cases[] = {
      {"keyword past column 80", std::string(100, ' ') + "cycles = 5:", {1, 5}},
      {"line ending at 255", std::string(244, ' ') + "cycles = 5:", {1, 5}},
      {"the \":\" cut off", std::string(245, ' ') + "cycles = 5:", {1, 0}},
      {"keyword cut off", std::string(250, ' ') + "cycles = 5:", {0, 0}},
      {"keyword past 255", std::string(260, ' ') + "cycles = 5:", {0, 0}},
  };
  for (const Case& c : cases) {
    // The next line shows that the rest of a long line is skipped, not read as a line.
    const CycleTally tally = count_text(c.line + "\ncycles = 7:\n");
    // The following line always adds one game and 7 cycles.
    EXPECT_EQ(tally.games, c.tally.games + 1) << c.name;
    EXPECT_EQ(tally.cycles, c.tally.cycles + 7) << c.name;
  }
}

TEST(CycleCountTest, SumsGoPast32Bits) {
  std::string log;
  for (int i = 0; i < 11000; ++i) {
    log += "Match      1:  cycles = 200000:\n";
  }
  const CycleTally tally = count_text(log);
  EXPECT_EQ(tally.games, 11000);
  // 11000 * 200000 is above 2147483647, the largest signed 32-bit value.
  EXPECT_EQ(tally.cycles, 2200000000);
  EXPECT_EQ(average_cycles(tally), 200000);
}

TEST(CycleCountTest, FillsEndingAnywhereGiveTheSameFigures) {
  // A keyword and its number split across two fills of the reader, and a
  // line longer than a fill before them.
  const std::string log = "Match 1:  cycles = 1000:\r\n" + std::string(70000, 'x') +
                          " cycles = 9:\nMatch 2:  cycles = 2000:\r" + std::string(65500, '\n') +
                          "Match 3:  cycles = 3001:\n" + "  cycles = 12";
  for (const std::size_t step : {1, 2, 3, 7, 64, 1000, 65536, 1 << 20}) {
    const CycleTally tally = count_text(log, static_cast<std::size_t>(step));
    // The fourth game is the last line, which has no ":" and no line end, so it adds 0 cycles. The
    // "cycles = 9:" behind 70000 characters lies past the cut and adds nothing.
    EXPECT_EQ(tally.games, 4) << step;
    EXPECT_EQ(tally.cycles, 6001) << step;
  }
  const std::string pairs = fixture_log("pairs.log");
  // Small reads must give the same totals for this log as the plain read from disk in the next
  // test.
  for (const std::size_t step : {1, 13, 4096}) {
    const CycleTally tally = count_text(pairs, static_cast<std::size_t>(step));
    EXPECT_EQ(tally.games, 200) << step;
    EXPECT_EQ(tally.cycles, 9270360) << step;
  }
}

TEST(CycleCountTest, RecordedLogs) {
  struct Case {
    const char* file;
    std::int64_t games;
    std::int64_t cycles;
  };
  const Case cases[] = {
      {"pairs.log", 200, 9270360},
      {"quads.log", 50, 2533290},
      {"paths.log", 50, 2202870},
  };
  PosixFileSystem disk;
  for (const Case& c : cases) {
    auto file = disk.open_for_reading(std::string(ZENTORIO_FIXTURES_DIR) + "/logs/" + c.file);
    // Stops here if the log did not open, since the reader below takes over the file and reads
    // from it.
    ASSERT_TRUE(file) << c.file;
    TextReader log(std::move(file));
    const CycleTally tally = count_cycles(log);
    EXPECT_EQ(tally.games, c.games) << c.file;
    EXPECT_EQ(tally.cycles, c.cycles) << c.file;
  }
}

}  // namespace

}  // namespace zentorio
