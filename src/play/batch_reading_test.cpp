/*
 * Gives batch texts to read_batch from a file held in memory and checks what comes back: lines,
 * robots and logs held by number, the checksum with its length, and the messages for lines that
 * cannot be played. The tests read through read_text, so each reading starts from a fresh disk.
 * Lines are numbered from 1, robots and logs from 0 in the order they are first named.
 */
#include "play/batch_reading.h"

#include <gtest/gtest.h>

#include "memory_file_system.h"

namespace zentorio {

namespace {

// The disk and the opened source are gone once this returns, so the reading must not point into
// them.
BatchReading read_text(const std::string& text) {
  MemoryFileSystem disk;
  disk.files["start"] = text;
  return read_batch(*disk.open_for_reading("start"));
}

TEST(BatchReading, TheLinesAreHeldByNumberAndReadBackWhole) {
  const BatchReading reading = read_text(
      "crobots -m2 -l1000 alpha.r 'my bot.r' <cr >>one.log\n"
      "crobots -m3 -l1000 alpha.r beta.r gamma.r <cr >>'two logs.log'\n"
      "crobots -m2 -l1000 beta.r 'my bot.r' <cr >>one.log");
  EXPECT_EQ(reading.problem_count, 0u);
  const Batch& batch = reading.batch;
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch.robot_names(),
            (std::vector<std::string>{"alpha.r", "my bot.r", "beta.r", "gamma.r"}));
  EXPECT_EQ(batch.logs(), (std::vector<std::string>{"one.log", "two logs.log"}));
  EXPECT_EQ(batch.line(2),
            (BatchLine{"3", "1000", {"alpha.r", "beta.r", "gamma.r"}, "two logs.log"}));
  EXPECT_EQ(batch.log(3), "one.log");
  EXPECT_EQ(batch.robots(3).count, 2u);
  // Compared from the space on, so only the length is checked: 52 + 63 + 50 bytes, line ends
  // included, make 165.
  EXPECT_EQ(reading.checksum.substr(reading.checksum.find(' ')), " 165");
  EXPECT_EQ(batch.first_line_of_log(0), 1u);
  EXPECT_EQ(batch.first_line_of_log(1), 2u);
  EXPECT_EQ(batch.first_lines_of_robot(2), (std::vector<std::uint32_t>{2, 3}));
}

TEST(BatchReading, TheFirstLinesOfEachRobotAndLogAreKept) {
  // Kept as the lines are read, for the messages that name them: a robot
  // twice in a line counts that line once, and no more than
  // FIRST_LINES_KEPT are kept.
  std::string text;
  for (int i = 1; i <= 9; ++i) {
    text += "crobots -m1 -l1 a.r " + std::string(i == 3 ? "b.r b.r" : "a.r") + " <cr >>log" +
            std::to_string(i / 4) + ".log\n";
  }
  const BatchReading reading = read_text(text);
  ASSERT_EQ(reading.problem_count, 0u);
  const Batch& batch = reading.batch;
  EXPECT_EQ(batch.first_lines_of_robot(0), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(batch.first_lines_of_robot(1), (std::vector<std::uint32_t>{3}));
  ASSERT_EQ(batch.logs(), (std::vector<std::string>{"log0.log", "log1.log", "log2.log"}));
  EXPECT_EQ(batch.first_line_of_log(1), 4u);
  EXPECT_EQ(batch.first_line_of_log(2), 8u);
}

TEST(BatchReading, ManyRobotsAndLinesStayReadable) {
  // More than 255 robots: the packed numbers widen on the way.
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += "crobots -m1 -l1 r" + std::to_string(i) + ".r r" + std::to_string(i + 1) +
            ".r <cr >>x.log\n";
  }
  const BatchReading reading = read_text(text);
  ASSERT_EQ(reading.batch.size(), 300u);
  EXPECT_EQ(reading.batch.line(1).robots, (std::vector<std::string>{"r0.r", "r1.r"}));
  EXPECT_EQ(reading.batch.line(300).robots, (std::vector<std::string>{"r299.r", "r300.r"}));
}

TEST(BatchReading, LinesThatCannotBePlayedAreNamed) {
  const std::string good = "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n";
  // The problem is a part to look for in the message. A NUL is joined on as a string of its own,
  // since a literal turned into a std::string ends at its first NUL.
  const struct {
    std::string line;
    std::string problem;
  } cases[] = {
      {"rm -rf ~", "line 2 is not a simulator line of the creator's form: rm -rf ~"},
      {"crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\r",
       "line 2 ends with a CR: this batch file was written for another system"},
      {"crobots -m2 -l1000 alpha.r 'a", "(a quote is left open: a robot name with a line end"},
      {"crobots -m2 -l1000 alpha.r 'a" + std::string(1, '\0') + "b.r' <cr >>x.log",
       "line 2 names a robot with a NUL byte, which no program can be given"},
      {"crobots -m2 -l1000 alpha.r b.r <cr >>'x" + std::string(1, '\0') + ".log'",
       "line 2 names a log with a NUL byte"},
      {"crobots -m2 -l1000 alpha.r -m9.r <cr >>x.log",
       "line 2 names the robot '-m9.r', which the simulator would read as an option"},
      {"crobots -m2 -l1000 alpha.r '\x1b[2J.r <cr >>x.log",
       "form: crobots -m2 -l1000 alpha.r '\\x1b[2J.r <cr >>x.log"},
      {"crobots -m2 -l1000 alpha.r " + std::string(MAX_BATCH_LINE, 'x') + ".r <cr >>x.log",
       "line 2 is longer than a command line may be (at most 16384 bytes)"},
  };
  for (const auto& c : cases) {
    const BatchReading reading = read_text(good + c.line + "\n" + good);
    EXPECT_EQ(reading.problem_count, 1u) << c.problem;
    ASSERT_EQ(reading.problems.size(), 1u) << c.problem;
    EXPECT_NE(reading.problems[0].find(c.problem), std::string::npos) << reading.problems[0];
  }
  std::string many;
  for (int i = 0; i < 8; ++i) many += "nonsense\n";
  const BatchReading reading = read_text(many);
  EXPECT_EQ(reading.problem_count, 8u);
  EXPECT_EQ(reading.problems.size(), MAX_SHOWN_PROBLEMS);
}

TEST(BatchReading, AnEmptyFileHasNoLines) {
  const BatchReading reading = read_text("");
  EXPECT_EQ(reading.batch.size(), 0u);
  EXPECT_EQ(reading.problem_count, 0u);
  // What cksum prints for no input: a CRC of 0, complemented in 32 bits, and the length 0.
  EXPECT_EQ(reading.checksum, "4294967295 0");
}

}  // namespace

}  // namespace zentorio
