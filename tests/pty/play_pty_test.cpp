// zentorio-play on a real pseudo-terminal: its progress redrawn in place on
// one line, and Ctrl-C at the terminal ending the play with the line taken
// off and the terminal as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

#include "play_session.h"
#include "pty_session.h"

namespace zentorio {

namespace {

TEST(PlayPty, ProgressIsDrawnInPlaceAndCtrlCEndsThePlay) {
  TempDir dir;
  write_robots(dir);
  create_batch(dir, 2, 2);  // 15 lines; the 5 of epsilon.r wait
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  std::string command = "exec env";
  for (const auto& [name, value] : player_environment(
           dir, {{"STAND_IN_HOLD", dir / "hold"}, {"STAND_IN_HOLD_FOR", "epsilon.r"}})) {
    command += " '" + name + "=" + value + "'";
  }
  command += " " + binary_path("zentorio-play") + " -j 6";
  PtySession player("/bin/sh", {"-c", command}, dir.path());
  const termios before = player.attributes_before();
  player.wait_for("zentorio-play: start: 10 of 15 lines played (66 %)");
  EXPECT_NE(player.output().find("\rzentorio-play: start: "), std::string::npos) << player.output();
  EXPECT_NE(player.output().find("\x1b[K"), std::string::npos);

  player.type("\x03");
  player.wait_for("plays the lines left");
  const int status = player.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  const std::string output = player.output();
  EXPECT_NE(output.find("\r\x1b[Kzentorio-play: start: 10 lines played, 0 failed, 5 not run"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("interrupted; the same command plays the lines left"), std::string::npos);
  EXPECT_TRUE(same_attributes(player.attributes(), before));
  EXPECT_TRUE(eventually([&] { return processes_in(dir.path()).empty(); }));
}

}  // namespace

}  // namespace zentorio
