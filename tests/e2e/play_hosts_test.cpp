// zentorio-play on other machines, through GNU parallel and the stand-in ssh:
// a host that cannot be reached, or that fails during the play, leaves its
// lines to the others; with every host gone the play stops and says so; the
// work directories of a killed play go at the next; a robot given as a link
// travels as its contents.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "batch/batch_line.h"
#include "play_session.h"

namespace zentorio {

namespace {

Environment hosts_environment(const TempDir& dir, Environment extra = {}) {
  Environment env = {{"STAND_IN_HOSTS", dir / "hosts"}, {"PARALLEL_SSH", STAND_IN + "/ssh"}};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Every call of the stand-in simulator on a host.
std::size_t played_on(const TempDir& dir, const std::string& host) {
  return count_lines(read_file(dir / ("hosts/" + host + ".arguments")), "[");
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
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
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

// The names in the host's home that start with ".zentorio-play.".
std::vector<std::string> work_directories(const TempDir& dir, const std::string& host) {
  std::vector<std::string> names;
  const std::string home = dir / ("hosts/" + host);
  if (DIR* entries = ::opendir(home.c_str())) {
    while (const dirent* entry = ::readdir(entries)) {
      const std::string name = entry->d_name;
      if (name.starts_with(".zentorio-play.")) names.push_back(name);
    }
    ::closedir(entries);
  }
  return names;
}

TEST(PlayHosts, TheWorkDirectoriesOfAKilledPlayGoAtTheNextPlay) {
  TempDir dir;
  write_robots(dir);
  create_batch(dir, 2, 2);
  make_dir(dir / "hosts");
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  std::vector<std::string> during;
  {
    BackgroundPlayer player(
        dir, {"-S", "2/alpha"},
        player_environment(dir, hosts_environment(dir, {{"STAND_IN_HOLD", dir / "hold"},
                                                        {"STAND_IN_HOLD_FOR", "*"}})));
    ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") == 2; }));
    during = work_directories(dir, "alpha");
    player.kill_all();
  }
  ASSERT_EQ(during.size(), 1u);
  // What a killed play leaves where its connection was cut before it could
  // clean up (here the kill reached the stand-in host's shell too, or not:
  // the directory may be there still).
  const std::string left = dir / ("hosts/alpha/" + during[0]);
  ASSERT_TRUE(::mkdir(left.c_str(), 0755) == 0 || errno == EEXIST) << left;
  write_file(dir / ("hosts/alpha/" + during[0] + "/alpha.r"), "left behind");
  write_file(dir / "hosts/alpha/.zentorio-play.stale", "another batch file's, kept");
  const std::size_t before = played_on(dir, "alpha");

  const ProcessResult played = play(dir, {"-S", "2/alpha"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_EQ(played_on(dir, "alpha") - before, 15u);
  // The killed play's directory went, and so did this play's own at its end.
  EXPECT_EQ(work_directories(dir, "alpha"), std::vector<std::string>{".zentorio-play.stale"});
}

TEST(PlayHosts, TheFilesGoOnceAHostInOneConnectionAndAreCheckedThere) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 2, 1);
  make_dir(dir / "hosts");
  const ProcessResult played = play(dir, {"-S", "2/alpha,3/beta"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch)));
  // One unpacking of every file a host, and the check of all of them.
  const std::string calls = read_file(dir / "hosts/calls");
  for (const std::string host : {"alpha", "beta"}) {
    std::size_t sent = 0;
    for (std::size_t at = 0;
         (at = calls.find(host + " cd .zentorio-play.", at)) != std::string::npos; ++at) {
      ++sent;
      const std::size_t end = calls.find('\n', at);
      const std::string call = calls.substr(at, end - at);
      EXPECT_NE(call.find("tar -xf - && cksum -- cr alpha.r"), std::string::npos) << call;
    }
    EXPECT_EQ(sent, 1u) << host << ":\n" << calls;
    EXPECT_EQ(work_directories(dir, host), std::vector<std::string>{}) << host;
  }
  EXPECT_EQ(calls.find("rsync"), std::string::npos) << calls;
}

TEST(PlayHosts, AHostsRenewedEngineFindsTheFilesThere) {
  TempDir dir;
  write_robots(dir);
  // More lines than one GNU parallel process of a host of one slot is given
  // (256), each naming the robots in an order of its own: runs of one order
  // start 2 s apart, which 300 of them would make a long test.
  std::vector<std::string> names;
  for (const auto& [name, strength] : ROBOTS) names.push_back(shell_word(name));
  names.push_back("bots/zeta.r");
  std::string batch;
  int lines = 0;
  for (std::size_t a = 0; a < names.size() && lines < 300; ++a) {
    for (std::size_t b = 0; b < names.size() && lines < 300; ++b) {
      for (std::size_t c = 0; c < names.size() && lines < 300; ++c) {
        for (std::size_t d = 0; d < names.size() && lines < 300; ++d) {
          if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
          batch += "crobots -m1 -l1000 " + names[a] + " " + names[b] + " " + names[c] + " " +
                   names[d] + " <cr >>crobots.log\n";
          ++lines;
        }
      }
    }
  }
  ASSERT_EQ(lines, 300);
  write_file(dir / "start", batch);
  make_dir(dir / "hosts");
  const ProcessResult played = play(dir, {"-S", "1/alpha"}, hosts_environment(dir));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_EQ(played_on(dir, "alpha"), 300u);
  EXPECT_EQ(count_lines(read_file(dir / "hosts/calls"), "alpha cd .zentorio-play."), 1u)
      << "the files went once";
}

TEST(PlayHosts, AHostThatLosesARobotFileLeavesThePlayNamedByTheSimulatorsLine) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 3, 2);  // 20 lines
  make_dir(dir / "hosts");
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  const Environment env = hosts_environment(dir, {{"STAND_IN_HOLD", dir / "hold"},
                                                  {"STAND_IN_HOLD_FOR", "*"},
                                                  {"STAND_IN_SAYS_NOT_FOUND", "1"}});
  {
    BackgroundPlayer player(dir, {"-S", "2/beta,:", "-j", "2"}, player_environment(dir, env));
    ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") >= 4; }));
    // The runs held on beta have read their robots; those queued there next
    // find none.
    const std::vector<std::string> work = work_directories(dir, "beta");
    ASSERT_EQ(work.size(), 1u);
    for (const auto& robot : ROBOTS) {
      std::remove((dir / ("hosts/beta/" + work[0] + "/" + robot.first)).c_str());
    }
    open_gate(dir);
    EXPECT_EQ(player.wait(), 0);
  }
  const std::string said = read_file(dir / "player.out");
  const std::size_t at = said.find("host beta is out of the play (");
  ASSERT_NE(at, std::string::npos) << said;
  const std::string line = said.substr(at, said.find('\n', at) - at);
  EXPECT_TRUE(
      line.starts_with("host beta is out of the play (the simulator says: robot source "
                       "file '"))
      << said;
  EXPECT_TRUE(line.ends_with("' not found); its lines go to the other machines")) << said;
  EXPECT_NE(said.find("zentorio-play: start: 20 lines played, 0 failed"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("line "), std::string::npos) << "no line failed:\n" << said;
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch)));
}

// beta stops answering while its runs wait: it leaves the play once it has
// said nothing for ZENTORIO_PLAY_HOST_SILENCE seconds, and its lines are
// played on alpha, whether --timeout ends its runs first or not.
// Each way waits out the host's silence: a test of its own each, so that
// ctest can run the two side by side.
void a_host_hangs(bool timeout) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 3, 2);  // 20 lines
  make_dir(dir / "hosts");
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  const Environment env = hosts_environment(dir, {{"STAND_IN_HOLD", dir / "hold"},
                                                  {"STAND_IN_HOLD_FOR", "*"},
                                                  {"ZENTORIO_PLAY_HOST_SILENCE", "6"}});
  std::vector<std::string> args = {"-S", "2/alpha,2/beta"};
  if (timeout) args.insert(args.end(), {"--timeout", "3"});
  std::vector<pid_t> stopped;
  {
    BackgroundPlayer player(dir, args, player_environment(dir, env));
    ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") >= 4; }));
    const std::vector<std::string> work = work_directories(dir, "beta");
    ASSERT_EQ(work.size(), 1u);
    for (const std::string& place : {dir / "hosts/beta", dir / ("hosts/beta/" + work[0])}) {
      for (const pid_t pid : processes_in(place)) {
        ::kill(pid, SIGSTOP);
        stopped.push_back(pid);
      }
    }
    ASSERT_FALSE(stopped.empty());
    open_gate(dir);
    EXPECT_EQ(player.wait(), 0);
    for (const pid_t pid : stopped) ::kill(pid, SIGKILL);
  }
  const std::string said = read_file(dir / "player.out");
  EXPECT_NE(said.find("zentorio-play: host beta is out of the play (it did not answer for 6 s); "
                      "its lines go to the other machines\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("zentorio-play: start: 20 lines played, 0 failed"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("line "), std::string::npos) << "no line failed:\n" << said;
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch)));
}

TEST(PlayHosts, AHostThatHangsLeavesThePlayWithoutTimeout) { a_host_hangs(false); }

TEST(PlayHosts, AHostThatHangsLeavesThePlayWithTimeout) { a_host_hangs(true); }

TEST(PlayHosts, AResultNamedOutsideThePlaysDirectoryIsNeitherReadNorRemoved) {
  TempDir dir;
  write_robots(dir);
  create_batch(dir, 2, 1);
  make_dir(dir / "hosts");
  make_dir(dir / "outside");
  write_file(dir / "outside/stdout", "alpha.r compiled without errors\n");
  write_file(dir / "outside/keep", "not the player's");
  const ProcessResult played =
      play(dir, {"-S", "alpha"},
           hosts_environment(dir, {{"PATH", STAND_IN + "/astray:" + search_path()},
                                   {"STAND_IN_OUTSIDE", dir / "outside"}}));
  EXPECT_EQ(played.exit_code, 1) << played.err;
  EXPECT_NE(played.err.find("host alpha is out of the play (GNU parallel named a result outside "
                            "the play's directory "),
            std::string::npos)
      << played.err;
  EXPECT_NE(played.err.find(": " + dir / "outside)"), std::string::npos) << played.err;
  EXPECT_EQ(read_file(dir / "outside/keep"), "not the player's");
  EXPECT_TRUE(file_exists(dir / "outside/stdout"));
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
