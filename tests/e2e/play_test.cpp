// zentorio-play as an organiser uses it: batch files written by the creator,
// played with many runs at once by the stand-in simulator, which writes more
// than 4 KB a run in many writes; the logs are compared run for run with the
// same batch played by `sh start`, and the standings through the parser. A
// player killed with its whole session at chosen moments (runs held on a FIFO)
// is started again and must leave every run in the log exactly once; the
// moments inside a commit are stepped through by the commit's own tests.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "play_session.h"
#include "process.h"
#include "temp_dir.h"
#include "zentorio_run.h"

namespace zentorio {

namespace {

// Plays each batch twice, once by the shell and once by the player with eight runs at once, and
// compares the two logs run for run, by size and through the standings. The log is given earlier
// content first, so the test also shows that the player appends to it.
TEST(Play, ManyRunsAtOnceGiveWholeRunsAndTheStandingsOfShStart) {
  for (const int per_match : {2, 3, 4}) {
    TempDir dir;
    write_robots(dir);
    const std::string batch = create_batch(dir, per_match, 8);
    const Environment chatty = {{"STAND_IN_CHATTY", "1"}};
    const std::string reference = played_by_shell(batch, chatty);
    // A guard on the test's own data: the shell's log divided by the number of batch lines is the
    // average size of a run. Short runs could come out whole by luck, so the comparison below
    // would prove little with them.
    ASSERT_GT(reference.size() / count_lines(batch, "crobots"), 4096u) << "runs of over 4 KB";
    write_file(dir / "crobots.log", "an earlier tournament\n");

    const ProcessResult played = play(dir, {"-j", "8"}, chatty);
    EXPECT_EQ(played.exit_code, 0) << per_match << "\n" << played.err;
    const std::string log = read_file(dir / "crobots.log");
    // The earlier line must still be there, with the first run directly after it; the second
    // newline is the blank line that opens a run's output.
    EXPECT_TRUE(log.starts_with("an earlier tournament\n\nMatch      1:")) << per_match;
    EXPECT_EQ(runs_of(log), runs_of(reference)) << per_match << " a match";
    // The 22 bytes are the earlier line with its newline. Equal runs alone might hide stray text
    // between them; an equal size leaves no room for any.
    EXPECT_EQ(log.size(), reference.size() + 22) << per_match;
    EXPECT_EQ(played.err, "") << per_match;
    const std::string lines = std::to_string(count_lines(batch, "crobots"));
    EXPECT_TRUE(
        played.out.starts_with("zentorio-play: start: " + lines + " lines played, 0 failed, "))
        << played.out;

    // Both pages are made in the same directory under the same log name, so the log's content is
    // what can make them differ.
    write_file(dir / "crobots.log", reference);
    const std::string by_shell = standings_page(dir);
    write_file(dir / "crobots.log", log);
    EXPECT_EQ(standings_page(dir), by_shell) << per_match;
    // Keeps the comparison above from passing on two pages that are equal because they hold no
    // robots.
    EXPECT_NE(by_shell.find("<td>beta.r</td>"), std::string::npos);
  }
}

// The batch file lies in sub, but the paths in its lines count from the current directory:
// sub/one.log is not looked for in sub/sub. The journal goes beside the batch file, and cr into
// the current directory.
TEST(Play, CreatesCrAndPlaysABatchFileElsewhereInTheCurrentDirectory) {
  TempDir dir;
  write_robots(dir);
  make_dir(dir / "sub");
  write_file(dir / "sub/start",
             "crobots -m2 -l1000 alpha.r 'my bot.r' <cr >>sub/one.log\n"
             "crobots -m3 -l1000 beta.r gamma.r <cr >>'two logs.log'\n");
  const ProcessResult played = play(dir, {"sub/start"});
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_TRUE(file_exists(dir / "cr"));
  EXPECT_EQ(read_file(dir / "cr"), "");
  // A run writes a Match line for each match, so -m2 gives 2 here and -m3 gives 3 in the other
  // log.
  EXPECT_EQ(count_lines(read_file(dir / "sub/one.log"), "Match "), 2u);
  EXPECT_EQ(count_lines(read_file(dir / "two logs.log"), "Match "), 3u);
  EXPECT_TRUE(file_exists(dir / "sub/start.journal"));
  // The simulator's arguments are logged each in brackets: the quoted name must arrive as one
  // argument, without its quotes and not split at the space.
  EXPECT_NE(read_file(dir / "arguments.log").find("[alpha.r][my bot.r]"), std::string::npos);

  // Played through, the batch file is not played again.
  const ProcessResult again = play(dir, {"sub/start"});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.out.find("every line of 'sub/start' was played already"), std::string::npos)
      << again.out;
  // Still 3; a second run of the line would have made it 6.
  EXPECT_EQ(count_lines(read_file(dir / "two logs.log"), "Match "), 3u);
}

TEST(Play, KilledAtAnyMomentAndStartedAgainEveryRunIsInTheLogOnce) {
  struct Moment {
    const char* name;
    std::string hold_for;  // the robot whose runs wait on the FIFO ("" none, "*" all)
    std::size_t held;      // the runs that then wait
    std::size_t done;      // the lines recorded as done before the kill
  };
  // 15 lines: epsilon.r plays in 5 of them. The moments inside a commit (an
  // intent recorded, a run appended but not recorded, an append cut short)
  // are each stepped through in-process by the commit's own tests.
  const Moment moments[] = {
      {"before any run ends", "*", 8, 0},
      {"in the middle, runs waiting", "epsilon.r", 5, 10},
  };
  TempDir reference_dir;
  write_robots(reference_dir);
  const std::string batch = create_batch(reference_dir, 2, 6);
  // The number of lines left is worked out from 15 further down, and the table of moments rests on
  // it too, so a batch of another size must stop the test here.
  ASSERT_EQ(count_lines(batch, "crobots"), 15u);
  const std::string reference = played_by_shell(batch);

  for (const Moment& m : moments) {
    TempDir dir;
    write_robots(dir);
    write_file(dir / "start", batch);
    write_file(dir / "crobots.log", "kept\n");
    // A fatal failure inside a helper returns from the helper alone; this wrapper makes it end the
    // test, which could not hold any run without the gate.
    ASSERT_NO_FATAL_FAILURE(make_gate(dir));
    Environment env = player_environment(dir);
    if (!m.hold_for.empty()) {
      env.emplace_back("STAND_IN_HOLD", dir / "hold");
      env.emplace_back("STAND_IN_HOLD_FOR", m.hold_for);
    }
    {
      BackgroundPlayer player(dir, {"-j", "8"}, env);
      // Both counts must fit at the same time. Each moment is a standstill, with the runs that
      // could end recorded and the rest waiting on the FIFO, so polling cannot miss it. The check
      // is not fatal, so the player is killed below even if the moment did not come.
      EXPECT_TRUE(eventually([&] {
        return count_entries(dir / "hold", "started.") == m.held &&
               count_lines(read_file(dir / "start.journal"), "done ") == m.done;
      })) << "never came: "
          << m.name;
      player.kill_all();
    }
    const std::string journal = read_file(dir / "start.journal");
    // The kill itself must not have added a record: the lines still to play are counted from this
    // number.
    EXPECT_EQ(count_lines(journal, "done "), m.done) << m.name;

    // Started without the hold variables, so the runs that waited before now go through.
    const ProcessResult resumed = play(dir, {"-j", "8"});
    EXPECT_EQ(resumed.exit_code, 0) << m.name << "\n" << resumed.err;
    // 15 lines are left after the first moment and 5 after the second; the player must count just
    // these as played, not the whole batch.
    const std::size_t left = 15 - m.done;
    EXPECT_NE(resumed.out.find(std::to_string(left) + (left == 1 ? " line" : " lines") +
                               " played, 0 failed, "),
              std::string::npos)
        << m.name << "\n"
        << resumed.out;
    const std::string log = read_file(dir / "crobots.log");
    EXPECT_TRUE(log.starts_with("kept\n\nMatch      1:")) << m.name;
    EXPECT_EQ(runs_of(log), runs_of(reference)) << m.name;
    // The 5 bytes are the line "kept" with its newline. A run appended twice or a piece of one
    // left by the kill would make the log longer than this.
    EXPECT_EQ(log.size(), reference.size() + 5) << m.name;
    EXPECT_EQ(count_entries(dir.path(), "zentorio-play."), 0u)
        << m.name << ": the working directory the kill left is gone";
  }
}

// A journal speaks of the lines of one batch file. If it were taken for another, a line could pass
// as played because a different one was.
TEST(Play, AJournalOfAnotherBatchFileIsRefused) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start", "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n");
  ASSERT_EQ(play(dir, {}).exit_code, 0);
  const std::string log = read_file(dir / "crobots.log");
  const std::string journal = read_file(dir / "start.journal");

  write_file(dir / "start", "crobots -m2 -l1000 alpha.r gamma.r <cr >>crobots.log\n");
  const ProcessResult refused = play(dir, {});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("'start.journal' was made for another batch file"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("remove 'start.journal'"), std::string::npos) << refused.err;
  EXPECT_EQ(read_file(dir / "crobots.log"), log);
  EXPECT_EQ(read_file(dir / "start.journal"), journal);
  // The simulator logs one line a call: still the single call of the first play, so the refusal
  // came before any run. The log and the journal are compared whole for the same reason.
  EXPECT_EQ(count_lines(read_file(dir / "arguments.log"), "["), 1u);

  std::remove((dir / "start.journal").c_str());
  EXPECT_EQ(play(dir, {}).exit_code, 0) << "afresh once the journal is gone";
  // One call from the first play and one from this one: without its journal the new batch file is
  // played from its start.
  EXPECT_EQ(count_lines(read_file(dir / "arguments.log"), "["), 2u);
}

TEST(Play, OnTwoOtherHostsTheFilesTravelAndTheRunsComeBackWhole) {
  TempDir dir;
  write_robots(dir);
  std::string batch = create_batch(dir, 3, 6);
  // Adds what the way to a host could break: a robot file in a subdirectory, which must be found
  // under the same path there, and a name with a space, which must survive the quoting of one more
  // shell.
  batch += "crobots -m6 -l200000 bots/zeta.r 'my bot.r' alpha.r <cr >>crobots.log\n";
  write_file(dir / "start", batch);
  make_dir(dir / "hosts");

  const Environment remote = {{"STAND_IN_CHATTY", "1"},
                              {"STAND_IN_HOSTS", dir / "hosts"},
                              {"PARALLEL_SSH", STAND_IN + "/ssh"}};
  const ProcessResult played = play(dir, {"-S", "2/alpha,2/beta"}, remote);
  EXPECT_EQ(played.exit_code, 0) << played.err;
  // The shell plays with the same environment, so its runs are as long as those that came back
  // from the hosts.
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch, remote)));
  EXPECT_FALSE(file_exists(dir / "arguments.log")) << "nothing was played here";

  // How the lines are shared between the hosts depends on timing, so the calls are added up over
  // both and the sum is compared with the number of lines.
  std::size_t calls = 0;
  for (const std::string host : {"alpha", "beta"}) {
    calls += count_lines(read_file(dir / ("hosts/" + host + ".arguments")), "[");
    // Nothing of the play is left in the host's home.
    EXPECT_EQ(count_entries(dir / ("hosts/" + host), ""), 2u) << host << ": . ..";
  }
  EXPECT_EQ(calls, count_lines(batch, "crobots"));
}

TEST(Play, AMissingRobotFileIsReportedWithItsLinesAndNothingIsPlayed) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start",
             "crobots -m2 -l1000 alpha.r nosuch.r <cr >>crobots.log\n"
             "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n"
             "crobots -m2 -l1000 beta.r 'no such.r' nosuch.r <cr >>crobots.log\n");
  const ProcessResult played = play(dir, {});
  EXPECT_EQ(played.exit_code, 2);
  EXPECT_NE(played.err.find("no robot file 'nosuch.r' (named in lines 1, 3)"), std::string::npos)
      << played.err;
  EXPECT_NE(played.err.find("no robot file 'no such.r' (named in line 3)"), std::string::npos)
      << played.err;
  EXPECT_FALSE(file_exists(dir / "arguments.log"));
  EXPECT_FALSE(file_exists(dir / "crobots.log"));
  EXPECT_FALSE(file_exists(dir / "start.journal"));
}

// One bad run must not cost the others. The failed line stays among the lines left, so the same
// command plays it again, and it alone.
TEST(Play, AFailingRunIsReportedAndLeftOutAndTheOthersArePlayed) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start",
             "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n"
             "crobots -m2 -l1000 alpha.r gamma.r <cr >>crobots.log\n"
             "crobots -m2 -l1000 gamma.r 'my bot.r' <cr >>crobots.log\n");
  const ProcessResult played = play(dir, {}, {{"STAND_IN_FAIL", "my bot.r"}});
  EXPECT_EQ(played.exit_code, 1);
  EXPECT_NE(played.err.find("line 3 failed (exit status 1), not appended: "
                            "crobots -m2 -l1000 gamma.r 'my bot.r' <cr >>crobots.log\n"),
            std::string::npos)
      << played.err;
  EXPECT_NE(
      played.err.find("line 3, the simulator says:\nstand-in crobots\nstand-in: my bot.r fails\n"),
      std::string::npos)
      << played.err;
  EXPECT_EQ(played.err.find("line 1,"), std::string::npos) << "a run that played shows no banner";
  EXPECT_NE(played.out.find("2 lines played, 1 failed, "), std::string::npos) << played.out;
  // The last word: how many failed, and what plays them.
  EXPECT_TRUE(
      played.err.ends_with("\nzentorio-play: 1 line failed, named above with why; "
                           "the same command plays it again\n"))
      << played.err;
  const std::string log = read_file(dir / "crobots.log");
  EXPECT_EQ(count_lines(log, "Match "), 4u) << "the two lines that played, none of the third";
  // 2 of 3 is 66.7 %, shown cut to 66 and not rounded. The failed line is counted both as failed
  // and as left.
  EXPECT_EQ(play(dir, {"--status"}).out,
            "zentorio-play: start: 2 of 3 lines played (66 %), 1 failed; no play is running "
            "(zentorio-play start plays the 1 line left)\n");

  const ProcessResult again = play(dir, {});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.err,
            "zentorio-play: start: 2 of 3 lines played before; this play plays the "
            "1 line left\n");
  EXPECT_NE(again.out.find("1 line played, 0 failed, "), std::string::npos) << again.out;
  EXPECT_NE(again.out.find(" (2 lines played before)\n"), std::string::npos) << again.out;
  EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), 6u);
  EXPECT_EQ(play(dir, {"--status"}).out,
            "zentorio-play: start: 3 of 3 lines played (100 %); no play is running\n");
}

// Every case must end with exit code 2 and its own message, before the player has written anything
// into the directory.
TEST(Play, BadInputIsRefusedAndNothingIsPlayed) {
  const std::string good = "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n";
  struct Case {
    const char* name;
    std::string batch;  // the file "start"; empty: none
    std::vector<std::string> args;
    std::string path;  // the PATH; empty: the stand-in's
    std::string message;
  };
  // The good line stands before or after the bad one in some cases, which shows that the message
  // gives the right line number and that one bad line refuses the whole batch.
  const Case cases[] = {
      {"no batch file", "", {}, "", "no batch file 'start'"},
      {"another batch file missing", good, {"other"}, "", "no batch file 'other'"},
      {"a command",
       good + "rm -rf ~\n",
       {},
       "",
       "line 2 is not a simulator line of the creator's form: rm -rf ~"},
      {"no redirection",
       "crobots -m2 -l1000 alpha.r beta.r\n" + good,
       {},
       "",
       "line 1 is not a simulator line"},
      {"one robot",
       "crobots -m2 -l1000 alpha.r <cr >>crobots.log\n",
       {},
       "",
       "line 1 is not a simulator line"},
      {"a command after the log",
       "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log; reboot\n",
       {},
       "",
       "line 1 is not a simulator line"},
      {"an open quote",
       "crobots -m2 -l1000 alpha.r 'beta.r <cr >>crobots.log\n",
       {},
       "",
       "line 1 is not a simulator line"},
      {"CR LF line ends",
       "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\r\n",
       {},
       "",
       "line 1 ends with a CR"},
      {"no parallel", good, {"-S", "1/alpha"}, "/nonexistent", "GNU parallel is not installed"},
      {"no simulator", good, {}, "/usr/bin:/bin", "the simulator crobots is not on the PATH"},
      {"another parallel", good, {"-S", "1/alpha"}, "fake", "not GNU parallel"},
      {"no job count", good, {"-j", "0"}, "", "-j takes the number of runs at once"},
      {"two batch files", good, {"start", "start"}, "", "Usage: zentorio-play"},
      {"an unknown option", good, {"-x"}, "", "Usage: zentorio-play"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_robots(dir);
    if (!c.batch.empty()) write_file(dir / "start", c.batch);
    Environment env = player_environment(dir);
    // The word "fake" is no path but a mark for this branch: a program called parallel that gives
    // another name is put ahead of the rest of the PATH, so it is the one found.
    if (c.path == "fake") {
      make_dir(dir / "bin");
      make_executable(dir / "bin/parallel", "#!/bin/sh\necho 'parallel: some other program'\n");
      // The PATH must be the first entry of the environment made by player_environment; this line
      // and the other branch change it by position.
      env[0].second = dir / "bin:" + env[0].second;
    } else if (!c.path.empty()) {
      env[0].second = c.path;
    }
    const ProcessResult played = play(dir, c.args, env);
    EXPECT_EQ(played.exit_code, 2) << c.name;
    EXPECT_NE(played.err.find(c.message), std::string::npos) << c.name << "\n" << played.err;
    EXPECT_FALSE(file_exists(dir / "arguments.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / "crobots.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / "start.journal")) << c.name;
    // Even the empty cr, which a play creates when it is absent, must not appear: the refusal
    // comes before that step.
    EXPECT_FALSE(file_exists(dir / "cr")) << c.name;
  }
}

TEST(Play, RobotFilesOutsideTheCurrentDirectoryAreNotSentToOtherHosts) {
  // The copies sent to a host are removed after the play: a name that leaves
  // the play's own directory there could remove a file of the host's.
  TempDir dir;
  write_robots(dir);
  make_dir(dir / "here");
  // An absolute name, a name one level up, and one that goes down and up again. These files exist,
  // so the refusal is for the form of the name and not for a missing file.
  for (const std::string& robot :
       std::vector<std::string>{dir / "alpha.r", "../beta.r", "../bots/../beta.r"}) {
    write_file(dir / "here/start",
               "crobots -m2 -l1000 " + robot + " ../gamma.r <cr >>crobots.log\n");
    // Run directly, since the player must start in the subdirectory for the robots to lie outside
    // its current directory.
    ProcessOptions options;
    options.cwd = dir / "here";
    options.args = {"-S", "1/alpha"};
    options.env = player_environment(
        dir, {{"PARALLEL_SSH", STAND_IN + "/ssh"}, {"STAND_IN_HOSTS", dir / "hosts"}});
    const ProcessResult played = run_process(binary_path("zentorio-play"), options);
    EXPECT_EQ(played.exit_code, 2) << robot;
    EXPECT_NE(
        played.err.find("with -S, robot files are named below the current directory, not as '" +
                        robot + "' (line 1)"),
        std::string::npos)
        << played.err;
    EXPECT_FALSE(file_exists(dir / "hosts")) << robot;
  }
}

TEST(Play, ALogOnAFullDiskStopsThePlayAndTheNextPlayGoesOn) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start", "crobots -m2 -l1000 alpha.r beta.r <cr >>full.log\n");
  // A log that has grown to the largest file the player may write: the disk
  // is full for it, not for the journal (a device log is refused before play).
  const std::string earlier(65536, '.');
  write_file(dir / "full.log", earlier);
  ProcessOptions options;
  options.cwd = dir.path();
  options.env = player_environment(dir);
  // The log is already as long as the limit, 65536 bytes, so the first byte added to it fails,
  // while the small journal stays far below.
  options.file_size_limit = static_cast<long>(earlier.size());
  const ProcessResult played = run_process(binary_path("zentorio-play"), options);
  EXPECT_EQ(played.exit_code, 1);
  EXPECT_NE(played.err.find("cannot append to 'full.log'"), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("the play stopped; the same command plays the lines left"),
            std::string::npos)
      << played.err;
  // The run itself ended well but is not in the log, so it must not be recorded as done, or the
  // next play would leave it out.
  EXPECT_EQ(count_lines(read_file(dir / "start.journal"), "done "), 0u);

  // Not a byte may be added or lost: a part of a run left here would stay in front of the run that
  // the next play appends.
  EXPECT_EQ(read_file(dir / "full.log"), earlier);

  // With room again the line is played, once, after what the log held.
  const ProcessResult again = play(dir, {});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_TRUE(read_file(dir / "full.log").starts_with(earlier));
  // Two matches are one run of -m2, so the failed append left no second copy.
  EXPECT_EQ(count_lines(read_file(dir / "full.log"), "Match "), 2u);
}

// An empty batch file is not a missing one, which is refused with exit code 2. No robot files are
// written here, as no line names any.
TEST(Play, AnEmptyBatchFilePlaysNothingAndSucceeds) {
  // The creator writes one for a robot list shorter than a match.
  TempDir dir;
  write_file(dir / "start", "");
  const ProcessResult played = play(dir, {});
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_EQ(played.out, "zentorio-play: start: 0 lines played, 0 failed, 0 s\n");
  EXPECT_EQ(played.err, "");
}

TEST(Play, HelpTellsTheOptions) {
  TempDir dir;
  const ProcessResult help = play(dir, {"-h"});
  EXPECT_EQ(help.exit_code, 0);
  // The synopsis is the text up to the first blank line; without a blank line it would be the
  // whole help.
  const std::string synopsis = help.out.substr(0, help.out.find("\n\n"));
  EXPECT_TRUE(synopsis.starts_with("Usage: zentorio-play ")) << help.out;
  // Each option is in the synopsis, and has a line of its own that says what it does.
  for (const std::string option :
       {"-j N", "-S HOSTS", "--in-order", "--timeout SECONDS", "--status", "-h"}) {
    EXPECT_NE(synopsis.find(option), std::string::npos) << option;
  }
  for (const char* option :
       {"-j N", "-S HOSTS", "--in-order", "--timeout SECONDS", "--status", "-h, --help"}) {
    // The newline and two spaces in front tie the match to the start of an entry, and the two
    // spaces behind to the gap before its description, so a mention in the synopsis or in running
    // text does not count.
    EXPECT_NE(help.out.find(std::string("\n  ") + option + "  "), std::string::npos) << option;
  }
}

}  // namespace

}  // namespace zentorio
