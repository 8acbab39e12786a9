// zentorio-play on other machines, through GNU parallel and the stand-in ssh:
// a host that cannot be reached, or that fails during the play, leaves its
// lines to the others; with every host gone the play stops and says so; the
// work directories of a killed play go at the next; a robot given as a link
// travels as its contents.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "play_session.h"

namespace zentorio {

namespace {

Environment hosts_environment(const TempDir& dir, Environment extra = {}) {
  Environment env = {{"STAND_IN_HOSTS", dir / "hosts"}, {"PARALLEL_SSH", STAND_IN + "/ssh"}};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Every call of the stand-in simulator on the hosts, by host.
std::size_t played_on(const TempDir& dir, const std::string& host) {
  std::size_t calls = 0;
  const std::string home = dir / ("hosts/" + host);
  if (DIR* entries = ::opendir(home.c_str())) {
    while (const dirent* entry = ::readdir(entries)) {
      const std::string name = entry->d_name;
      if (name.starts_with(".zentorio-play.")) {
        calls += count_lines(read_file(home + "/" + name + "/arguments.log"), "[");
      }
    }
    ::closedir(entries);
  }
  return calls;
}

TEST(PlayHosts, AHostDownOrWithoutTheSimulatorFromTheStartLeavesItsLinesToTheOthers) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 3, 2);  // 20 lines
  make_dir(dir / "hosts");
  write_file(dir / "hosts/beta.down", "");
  write_file(dir / "hosts/gamma.bare", "");
  const ProcessResult played = play(dir, {"-S", "2/alpha,2/beta,2/gamma"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_NE(played.err.find("host beta is out of the play (it cannot be reached: ssh: connect to "
                            "host beta port 22: Connection refused); its lines go to the other "
                            "machines"),
            std::string::npos)
      << played.err;
  EXPECT_NE(played.err.find("host gamma is out of the play (it has no crobots on its PATH)"),
            std::string::npos)
      << played.err;
  EXPECT_EQ(played_on(dir, "alpha"), 20u);
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch)));
}

TEST(PlayHosts, AHostThatDiesDuringThePlayGivesItsLinesBack) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 3, 2);  // 20 lines; epsilon.r plays in 10
  make_dir(dir / "hosts");
  make_dir(dir / "hosts/beta");
  make_dir(dir / "hold");
  ASSERT_EQ(::mkfifo((dir / "hold/gate").c_str(), 0644), 0);
  // On beta every run waits on the gate; the test then takes beta down and
  // opens the gate: the runs there end, and beta's ssh fails under them.
  Environment env =
      hosts_environment(dir, {{"STAND_IN_HOLD", dir / "hold"}, {"STAND_IN_HOLD_FOR", "*"}});
  {
    BackgroundPlayer player(dir, {"-S", "2/beta,:", "-j", "2"}, player_environment(dir, env));
    ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") >= 4; }));
    write_file(dir / "hosts/beta.down", "");
    // Open the gate for good: the runs waiting read to its end, and those to
    // come find a plain file in its place.
    const int writer = ::open((dir / "hold/gate").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    write_file(dir / "hold/open", "");
    ASSERT_EQ(::rename((dir / "hold/open").c_str(), (dir / "hold/gate").c_str()), 0);
    ::close(writer);
    EXPECT_EQ(player.wait(), 0);
    const std::string said = read_file(dir / "player.out");
    EXPECT_NE(said.find("host beta is out of the play ("), std::string::npos) << said;
    EXPECT_NE(said.find("zentorio-play: start: 20 lines played, 0 failed"), std::string::npos)
        << said;
  }
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch)));
}

TEST(PlayHosts, WithEveryHostGoneThePlayStopsAndTheNextGoesOn) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 2, 2);
  make_dir(dir / "hosts");
  write_file(dir / "hosts/alpha.down", "");
  write_file(dir / "hosts/beta.down", "");
  const ProcessResult played = play(dir, {"-S", "alpha,beta"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 1) << "the robots could not even be compiled";
  EXPECT_NE(played.err.find("every machine of the play is gone before a line was played; the "
                            "same command plays the lines left"),
            std::string::npos)
      << played.err;
  // The machine that went last leaves its lines to none.
  const std::size_t last = played.err.rfind("is out of the play (it cannot be reached");
  ASSERT_NE(last, std::string::npos) << played.err;
  const std::string last_line = played.err.substr(last, played.err.find('\n', last) - last);
  EXPECT_EQ(last_line.find("its lines go"), std::string::npos) << played.err;
  EXPECT_FALSE(file_exists(dir / "start.journal"));

  std::remove((dir / "hosts/alpha.down").c_str());
  const ProcessResult again = play(dir, {"-S", "alpha,beta"}, hosts_environment(dir));
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch)));
}

TEST(PlayHosts, TheWorkDirectoriesOfAKilledPlayGoAtTheNextPlay) {
  TempDir dir;
  write_robots(dir);
  create_batch(dir, 2, 2);
  make_dir(dir / "hosts");
  make_dir(dir / "hold");
  ASSERT_EQ(::mkfifo((dir / "hold/gate").c_str(), 0644), 0);
  {
    BackgroundPlayer player(
        dir, {"-S", "2/alpha"},
        player_environment(dir, hosts_environment(dir, {{"STAND_IN_HOLD", dir / "hold"},
                                                        {"STAND_IN_HOLD_FOR", "*"}})));
    ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") == 2; }));
    player.kill_all();
  }
  ASSERT_GE(count_entries(dir / "hosts/alpha", ".zentorio-play."), 1u) << "left behind";
  write_file(dir / "hosts/alpha/.zentorio-play.stale", "another batch file's, kept");

  const ProcessResult played = play(dir, {"-S", "2/alpha"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  // The killed play's directory went; the new one holds only what the
  // stand-in itself wrote there.
  EXPECT_EQ(played_on(dir, "alpha"), 15u);
  EXPECT_TRUE(file_exists(dir / "hosts/alpha/.zentorio-play.stale"));
}

TEST(PlayHosts, ARobotGivenAsALinkTravelsAsItsContents) {
  TempDir dir;
  write_robots(dir);
  make_dir(dir / "elsewhere");
  write_file(dir / "elsewhere/real.r", "strength 9\n");
  ASSERT_EQ(::symlink("elsewhere/real.r", (dir / "linked.r").c_str()), 0);
  write_file(dir / "start", "crobots -m2 -l1000 alpha.r linked.r <cr >>crobots.log\n");
  make_dir(dir / "hosts");
  const ProcessResult played = play(dir, {"-S", "1/alpha"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  // linked.r, strength 9, wins both matches.
  EXPECT_NE(read_file(dir / "crobots.log").find("linked.r: wins=2 ties=0"), std::string::npos)
      << read_file(dir / "crobots.log");
}

}  // namespace

}  // namespace zentorio
