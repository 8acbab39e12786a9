// Stopping a play and watching it: a stop signal sent to the player alone
// ends it within moments, its runs in flight ended and never appended; a run
// that takes too long fails; --status tells how far a play is while it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "play_session.h"

namespace zentorio {

namespace {

TEST(PlayStop, AStopSignalToThePlayerAloneEndsItsRunsAndTheNextPlayGoesOn) {
  const struct {
    int signal;
    int exit_code;
  } signals[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}};
  TempDir reference_dir;
  write_robots(reference_dir);
  const std::string batch = create_batch(reference_dir, 2, 3);  // 15 lines
  const std::string reference = played_by_shell(batch);
  for (const auto& s : signals) {
    TempDir dir;
    write_robots(dir);
    write_file(dir / "start", batch);
    ASSERT_NO_FATAL_FAILURE(make_gate(dir));
    {
      // Every run of epsilon.r waits; the others play.
      BackgroundPlayer player(dir, {"-j", "3"},
                              player_environment(dir, {{"STAND_IN_HOLD", dir / "hold"},
                                                       {"STAND_IN_HOLD_FOR", "epsilon.r"}}));
      ASSERT_TRUE(eventually([&] {
        return count_entries(dir / "hold", "started.") == 3 &&
               count_lines(read_file(dir / "start.journal"), "done ") >= 1;
      }));
      player.signal(s.signal);
      EXPECT_EQ(player.wait(), s.exit_code) << s.signal;
      const std::string said = read_file(dir / "player.out");
      EXPECT_NE(said.find(" not run, "), std::string::npos) << said;
      EXPECT_NE(said.find("zentorio-play: interrupted; the same command plays the lines left\n"),
                std::string::npos)
          << said;
      // The runs that waited were ended with the player, and none is in the log.
      EXPECT_TRUE(eventually([&] { return processes_in(dir.path()).empty(); }));
      EXPECT_EQ(read_file(dir / "crobots.log").find("epsilon.r"), std::string::npos);
    }
    const ProcessResult resumed = play(dir, {"-j", "3"});
    EXPECT_EQ(resumed.exit_code, 0) << resumed.err;
    EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(reference)) << s.signal;
  }
}

TEST(PlayStop, UnderNohupAHangUpDoesNotStopThePlay) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start", "crobots -m2 -l1000 alpha.r epsilon.r <cr >>crobots.log\n");
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  ProcessOptions options;
  options.cwd = dir.path();
  options.args = {"-c", "trap '' HUP; exec " + binary_path("zentorio-play")};
  options.env =
      player_environment(dir, {{"STAND_IN_HOLD", dir / "hold"}, {"STAND_IN_HOLD_FOR", "*"}});
  RunningProcess player("/bin/sh", options);
  ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") == 1; }));
  player.send_signal(SIGHUP);
  player.send_signal(SIGTERM);
  const ProcessResult ended = player.finish();
  EXPECT_EQ(ended.exit_code, 143) << "the hang-up was ignored, the SIGTERM was not\n" << ended.err;
}

TEST(PlayStop, ARunThatTakesTooLongFailsAndIsNotAppended) {
  TempDir dir;
  write_robots(dir);
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  write_file(dir / "start",
             "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n"
             "crobots -m2 -l1000 alpha.r gamma.r <cr >>crobots.log\n");
  // The run of gamma.r waits for ever on the FIFO.
  const ProcessResult played = play(
      dir, {"--timeout", "1"}, {{"STAND_IN_HOLD", dir / "hold"}, {"STAND_IN_HOLD_FOR", "gamma.r"}});
  EXPECT_EQ(played.exit_code, 1);
  EXPECT_NE(played.err.find("line 2 failed (it took longer than 1 s), not appended"),
            std::string::npos)
      << played.err;
  EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), 2u);
  // The run was sent its ending signal; its processes may take a moment to die.
  EXPECT_TRUE(eventually([&] { return processes_in(dir.path()).empty(); }));
}

TEST(PlayStop, StatusTellsHowFarAPlayIsWhileItRunsAndAfter) {
  TempDir dir;
  write_robots(dir);
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  create_batch(dir, 2, 2);  // 15 lines; epsilon.r plays in 5
  {
    BackgroundPlayer player(dir, {"-j", "5"},
                            player_environment(dir, {{"STAND_IN_HOLD", dir / "hold"},
                                                     {"STAND_IN_HOLD_FOR", "epsilon.r"}}));
    ASSERT_TRUE(
        eventually([&] { return count_lines(read_file(dir / "start.journal"), "done ") == 10; }));
    const ProcessResult status = play(dir, {"--status"});
    EXPECT_EQ(status.exit_code, 0);
    EXPECT_TRUE(status.out.starts_with("zentorio-play: start: 10 of 15 lines played (66 %), "))
        << status.out;
    EXPECT_EQ(status.out.find("no play is running"), std::string::npos) << status.out;
    player.kill_all();
  }
  // Read from the journal alone: no simulator is needed for it.
  const ProcessResult after = play(dir, {"--status"}, {{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ(after.out,
            "zentorio-play: start: 10 of 15 lines played (66 %); no play is running "
            "(zentorio-play start plays the 5 lines left)\n");
  EXPECT_EQ(play(dir, {"--status", "nothing"}).exit_code, 2);
}

}  // namespace

}  // namespace zentorio
