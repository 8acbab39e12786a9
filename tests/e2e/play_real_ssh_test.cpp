// zentorio-play on real OpenSSH servers with their stock settings (as many
// unauthenticated connections at once as sshd takes by default, 10, and 10
// sessions a connection), each on a loopback port, a user and a home of its
// own: 100 robot files and 8 runs a host go through, every line once, over
// one login a host; hosts that cannot take the files leave the play with their
// cause in one line, and their lines go to the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loopback_hosts.h"
#include "play_session.h"

namespace zentorio {

namespace {

constexpr int ROBOT_FILES = 100;

// 100 robot files of known strengths and one line for each robot against the
// next: every file is needed on every host.
std::string write_tournament(const TempDir& dir) {
  std::string batch;
  auto name = [](int robot) {
    char text[16];
    std::snprintf(text, sizeof text, "r%03d.r", robot % ROBOT_FILES + 1);
    return std::string(text);
  };
  for (int robot = 0; robot < ROBOT_FILES; ++robot) {
    write_file(dir / name(robot), "strength " + std::to_string(robot % 7) + "\n");
    batch += "crobots -m2 -l1000 " + name(robot) + " " + name(robot + 1) + " <cr >>crobots.log\n";
  }
  write_file(dir / "start", batch);
  write_file(dir / "cr", "");
  return batch;
}

// The tournament played by `sh start` in a directory of its own: the reference log.
std::string reference_log() {
  TempDir dir;
  write_tournament(dir);
  ProcessOptions options;
  options.cwd = dir.path();
  options.args = {"start"};
  options.env = {{"PATH", search_path()}};
  const ProcessResult run = run_process("/bin/sh", options);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return read_file(dir / "crobots.log");
}

Environment through(const LoopbackHosts& hosts) {
  return {{"PATH", hosts.bin() + ":" + search_path()}};
}

// The line of `said` that names `host`, whole.
std::string line_of(const std::string& said, const std::string& host) {
  const std::size_t at = said.find("host " + host + " is out of the play");
  if (at == std::string::npos) return "";
  return said.substr(at, said.find('\n', at) - at);
}

TEST(PlayRealSsh, EveryFileGoesOnceAHostOverOneLoginAndEveryLineIsPlayed) {
  LoopbackHosts hosts(STAND_IN + "/crobots");
  if (!hosts.why_not().empty()) GTEST_SKIP() << hosts.why_not();
  ASSERT_TRUE(hosts.add("alpha")) << hosts.why_not();
  ASSERT_TRUE(hosts.add("beta")) << hosts.why_not();
  TempDir dir;
  write_tournament(dir);
  const ProcessResult played = play(dir, {"-S", "8/alpha,8/beta"}, through(hosts));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_NE(played.out.find("100 lines played, 0 failed"), std::string::npos) << played.out;
  EXPECT_EQ(played.err, "");
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(reference_log()));
  EXPECT_EQ(hosts.runs("alpha") + hosts.runs("beta"), 100u);
  for (const std::string host : {"alpha", "beta"}) {
    // The play's own master connection carries every ssh to the host.
    EXPECT_EQ(hosts.logins(host), 1u) << host;
    EXPECT_EQ(count_entries(hosts.home(host), ".zentorio-play."), 0u) << host << ": left behind";
  }
}

TEST(PlayRealSsh, HostsThatCannotTakeTheFilesLeaveTheirLinesToTheOthers) {
  LoopbackHosts hosts(STAND_IN + "/crobots");
  if (!hosts.why_not().empty()) GTEST_SKIP() << hosts.why_not();
  ASSERT_TRUE(hosts.add("alpha")) << hosts.why_not();
  LoopbackHosts::Kind read_only;
  read_only.read_only_home = true;
  LoopbackHosts::Kind full;
  full.full_disk = true;
  ASSERT_TRUE(hosts.add("beta", read_only)) << hosts.why_not();
  ASSERT_TRUE(hosts.add("gamma", full)) << hosts.why_not();
  hosts.add_refusing("delta");
  TempDir dir;
  write_tournament(dir);
  const ProcessResult played = play(dir, {"-S", "8/alpha,8/beta,8/gamma,8/delta"}, through(hosts));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_NE(played.out.find("100 lines played, 0 failed"), std::string::npos) << played.out;
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(reference_log()));
  EXPECT_EQ(hosts.runs("alpha"), 100u);
  const std::string after = "; its lines go to the other machines";
  const std::string beta = line_of(played.err, "beta");
  EXPECT_TRUE(beta.starts_with("host beta is out of the play (it cannot take the files: mkdir: "))
      << played.err;
  EXPECT_TRUE(beta.ends_with("Permission denied)" + after)) << played.err;
  const std::string gamma = line_of(played.err, "gamma");
  EXPECT_TRUE(gamma.starts_with("host gamma is out of the play (it cannot take the files: tar: "))
      << played.err;
  EXPECT_TRUE(gamma.ends_with("No space left on device)" + after)) << played.err;
  const std::string delta = line_of(played.err, "delta");
  EXPECT_TRUE(delta.starts_with("host delta is out of the play (it cannot be reached: ssh: "))
      << played.err;
  EXPECT_TRUE(delta.ends_with("Connection refused)" + after)) << played.err;
  // Each said once, in its one line, and nothing else but these three.
  EXPECT_EQ(count_lines(played.err, "zentorio-play: "), 3u) << played.err;
  EXPECT_EQ(played.err.find("line "), std::string::npos) << played.err;
}

}  // namespace

}  // namespace zentorio
