// zentorio-play never plays the same games twice: the simulator seeds its
// random numbers from the clock's second, so two runs of the same robots in
// the same order must not start in one second, whatever their -m.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "play_session.h"

namespace zentorio {

namespace {

TEST(PlaySameGames, RunsOfTheSameRobotOrderStartTwoSecondsApart) {
  TempDir dir;
  write_robots(dir);
  // The first two play the same first game if started in one second; the
  // third has the same robots the other way round, which plays other games.
  write_file(dir / "start",
             "crobots -m1 -l1000 alpha.r beta.r <cr >>crobots.log\n"
             "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n"
             "crobots -m1 -l1000 beta.r alpha.r <cr >>crobots.log\n");
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult played = play(dir, {"-j", "3"});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_NE(played.out.find("3 lines played, 0 failed"), std::string::npos) << played.out;
  const std::string calls = read_file(dir / "arguments.log");
  EXPECT_NE(calls.find("[-m1][-l1000][alpha.r][beta.r]\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("[-m2][-l1000][alpha.r][beta.r]\n"), std::string::npos) << calls;
  EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), 4u);
  // A lower bound, whatever the machine: the second of the first two waited
  // for the first to end, and two seconds more.
  EXPECT_GE(took, std::chrono::seconds(2));
}

}  // namespace

}  // namespace zentorio
