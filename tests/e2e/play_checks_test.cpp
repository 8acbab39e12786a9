// zentorio-play never silent about a run that would make the standings
// wrong: robots that do not compile, matches without the line's robots, names
// read otherwise than the simulator would get them, two writers of one log,
// and lines or hosts GNU parallel could not take, all refused or reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_line.h"
#include "play_session.h"

namespace zentorio {

namespace {

// One line of two matches: a log that holds its run once has two "Match " lines, a number the
// tests below count on.
const std::string GOOD = "crobots -m2 -l1000 alpha.r beta.r <cr >>crobots.log\n";

TEST(PlayChecks, ARobotThatDoesNotCompileIsNamedAndNothingIsPlayed) {
  TempDir dir;
  write_robots(dir);
  // A compiler listing of 1,270 lines, its verdict last: what stays on the
  // screen names the robots and what to do.
  std::string source = "strength 3\nsyntax error\n";
  // With the two lines above, the source has 1269 lines, and the verdict makes 1270. The message
  // below shows the first 8 and the last 4 and counts the rest: 1270 - 8 - 4 = 1258.
  for (int line = 1; line <= 1267; ++line) source += "// " + std::to_string(line) + "\n";
  write_file(dir / "broken.r", source);
  write_file(dir / "worse.r", "syntax error\n");
  write_file(dir / "start", GOOD +
                                "crobots -m2 -l1000 alpha.r broken.r <cr >>crobots.log\n"
                                "crobots -m2 -l1000 broken.r beta.r gamma.r <cr >>crobots.log\n"
                                "crobots -m2 -l1000 worse.r beta.r <cr >>crobots.log\n");
  const ProcessResult played = play(dir, {}, {{"STAND_IN_LISTING", "1"}});
  EXPECT_EQ(played.exit_code, 2);
  EXPECT_EQ(played.err,
            "zentorio-play: the robot 'broken.r' does not compile (named in lines 2, 3); the "
            "simulator says:\n"
            "  listing: strength 3\n  listing: syntax error\n  listing: // 1\n  listing: // 2\n"
            "  listing: // 3\n  listing: // 4\n  listing: // 5\n  listing: // 6\n"
            "[... 1258 lines more ...]\n"
            "  listing: // 1265\n  listing: // 1266\n  listing: // 1267\n"
            "broken.r could not compile\n"
            "zentorio-play: the robot 'worse.r' does not compile (named in line 4); the simulator "
            "says:\n  listing: syntax error\nworse.r could not compile\n"
            "zentorio-play: 'start' is not played: no line was run. Mend the robots 'broken.r' "
            "and 'worse.r' (crobots -c NAME shows all that the simulator says), or have the "
            "creator write the batch file without them; then the same command plays it.\n");
  // Each robot compiled once, none played, nothing written.
  std::vector<std::string> compiled;
  // The calls are sorted because the order in which the robots are checked is not part of what is
  // tested. Duplicates are kept, so a robot compiled once for each line that names it would show
  // up twice and fail the comparison: broken.r stands in two lines, beta.r in three.
  std::istringstream calls(read_file(dir / "compiled.log"));
  for (std::string call; std::getline(calls, call);) compiled.push_back(call);
  std::sort(compiled.begin(), compiled.end());
  EXPECT_EQ(compiled, (std::vector<std::string>{"[alpha.r]", "[beta.r]", "[broken.r]", "[gamma.r]",
                                                "[worse.r]"}));
  EXPECT_FALSE(file_exists(dir / "arguments.log"));
  EXPECT_FALSE(file_exists(dir / "start.journal"));
  EXPECT_FALSE(file_exists(dir / "crobots.log"));
  EXPECT_FALSE(file_exists(dir / "cr"));
}

TEST(PlayChecks, ASimulatorThatGivesNoVerdictIsNamedWithWhatToDo) {
  // Not the simulator's compile-only mode: a banner of 15 lines, then a complaint.
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start", GOOD);
  make_dir(dir / "bin");
  // This program exits 0 whatever it is asked, so the exit status alone cannot tell the player
  // that a robot compiled; the words of a verdict have to be there. It writes 16 lines, 15 of
  // banner and the complaint, of which the message keeps 8 and 4 and leaves out 4.
  make_executable(dir / "bin/crobots",
                  "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do echo \"banner $i\"; "
                  "done >&2\necho 'crobots: no such option' >&2\n");
  Environment env = player_environment(dir);
  // The directory goes in front of the search path, so this crobots is found before the one the
  // other tests use. It relies on the path being the first entry of what player_environment
  // returns; another entry put before it would be changed instead.
  env[0].second = dir / "bin:" + env[0].second;
  const ProcessResult played = play(dir, {}, env);
  EXPECT_EQ(played.exit_code, 2);
  EXPECT_NE(played.err.find("zentorio-play: the simulator's check of the robot 'alpha.r' (crobots "
                            "-c, exit status 0) says neither that it compiled nor that it could "
                            "not (named in line 1):\nbanner 1\n"),
            std::string::npos)
      << played.err;
  EXPECT_NE(played.err.find("banner 8\n[... 4 lines more ...]\nbanner 13\nbanner 14\nbanner 15\n"
                            "crobots: no such option\n"),
            std::string::npos)
      << played.err;
  EXPECT_TRUE(played.err.ends_with(
      "zentorio-play: 'start' is not played: no line was run. For 'alpha.r' and 'beta.r', see "
      "that the crobots on the PATH of every machine of the play is the simulator: crobots -c "
      "'alpha.r' ends with 'alpha.r compiled without errors'.\n"))
      << played.err;
  // Without a journal, a later play of the same batch file starts from its first line, as if this
  // one had not been tried.
  EXPECT_FALSE(file_exists(dir / "start.journal"));
}

// In both cases the compile check before the play finds nothing wrong and the fault shows only in
// the run itself. That is why the exit code is 1, for a play with failed lines, and not the 2 of a
// batch file refused before any line is run.
TEST(PlayChecks, ARunWithoutTheLinesRobotsIsReportedAndNotAppended) {
  const struct {
    const char* name;
    Environment env;
    std::string failure;
  } cases[] = {
      // A host's copy of the robot differs, or the file went: the simulator
      // says so on its error output, plays the others and exits 0.
      {"could not compile", {{"STAND_IN_BROKEN", "gamma.r"}}, "robot 'gamma.r' could not compile"},
      // A simulator that prints other names than the line's robots.
      {"another name",
       {{"STAND_IN_SHOWN", "gamma.r"}},
       "its matches do not list the robots of its line"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_robots(dir);
    write_file(dir / "start", GOOD + "crobots -m2 -l1000 alpha.r gamma.r <cr >>crobots.log\n");
    const ProcessResult played = play(dir, {}, c.env);
    EXPECT_EQ(played.exit_code, 1) << c.name;
    EXPECT_NE(played.err.find("line 2 failed (" + c.failure +
                              "), not appended: crobots -m2 "
                              "-l1000 alpha.r gamma.r <cr >>crobots.log"),
              std::string::npos)
        << c.name << "\n"
        << played.err;
    EXPECT_NE(played.out.find("1 line played, 1 failed"), std::string::npos) << played.out;
    EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), 2u) << c.name;
  }
}

TEST(PlayChecks, NamesAreGivenToTheSimulatorExactlyAsTheShellWouldGiveThem) {
  TempDir dir;
  write_robots(dir);
  // Each within the 13 characters the simulator prints whole.
  const std::vector<std::string> names = {"r2.r\t", "$(touch pw).r", "`id`.r", "it's.r",
                                          "a \"b\" c.r"};
  std::string batch;
  for (const std::string& name : names) {
    write_file(dir / name, "strength 1\n");
    std::string quoted = "'";
    // Inside single quotes the shell takes every character as it is except the single quote
    // itself, which is written by closing the quotes, adding an escaped quote and opening them
    // again: it's.r becomes 'it'\''s.r'. The last closing quote is added with the rest of the line
    // below.
    for (const char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    batch += "crobots -m1 -l1000 alpha.r " + quoted + "' <cr >>crobots.log\n";
  }
  write_file(dir / "start", batch);
  // One job at a time and in the file's order, so that the calls are recorded in the order of the
  // names and can be compared as one string.
  const ProcessResult played = play(dir, {"-j", "1", "--in-order"});
  EXPECT_EQ(played.exit_code, 0) << played.err;
  std::string expected;
  for (const std::string& name : names) expected += "[-m1][-l1000][alpha.r][" + name + "]\n";
  EXPECT_EQ(read_file(dir / "arguments.log"), expected);
  // The file would be there if a shell had run the command inside the second name on the way to
  // the simulator.
  EXPECT_FALSE(file_exists(dir / "pw"));
  // Each line asks for one match, so there are as many matches as names.
  EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), names.size());

  // The same lines played by the shell give the same words.
  EXPECT_EQ(runs_of(read_file(dir / "crobots.log")).size(), names.size());
}

// Each case is turned down from the words of the batch file and the options, before the compile
// check: compiled.log must be missing as well as arguments.log. The message is searched for as a
// part of the error output, not compared whole.
TEST(PlayChecks, WhatNeitherTheSimulatorNorGnuParallelCouldTakeIsRefusedFirst) {
  const struct {
    const char* name;
    std::string batch;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"a NUL byte",
       "crobots -m1 -l1 alpha.r 'a" + std::string(1, '\0') + "b.r' <cr >>x.log\n",
       {},
       "line 1 names a robot with a NUL byte, which no program can be given"},
      {"a name with a line end",
       "crobots -m1 -l1 alpha.r 'a\nb.r' <cr >>x.log\n",
       {},
       "(a quote is left open: a robot name with a line end cannot be played)"},
      {"a name as an option",
       "crobots -m1 -l1 alpha.r -m5.r <cr >>x.log\n",
       {},
       "line 1 names the robot '-m5.r', which the simulator would read as an option"},
      {"a line too long",
       "crobots -m1 -l1 alpha.r " + std::string(20000, 'n') + ".r <cr >>x.log\n",
       {},
       "line 1 is longer than a command line may be (at most 16384 bytes)"},
      {"a host list that is none",
       GOOD,
       {"-S", "4/alpha,,beta"},
       "-S takes hosts in GNU parallel's form (4/alpha,8/beta,:), not '4/alpha,,beta': an empty "
       "entry"},
      {"an ssh option for a host", GOOD, {"-S", "-oProxyCommand=touch pwned"}, "is not a host"},
      {"a log that is the batch file",
       "crobots -m1 -l1 alpha.r beta.r <cr >>start.log\n",
       {"start.log"},
       "the log 'start.log' of line 1 is the batch file itself"},
      {"a log that is a robot",
       "crobots -m1 -l1 alpha.r beta.log <cr >>beta.log\n",
       {},
       "the log 'beta.log' of line 1 is the robot file 'beta.log'"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_robots(dir);
    // The file is there in every case, though only the last one names it as a robot and a log at
    // once. Its content is compared at the end, since a run appended to it would spoil the robot.
    write_file(dir / "beta.log", "strength 1\n");
    // The batch file is the last argument if one is given. With no arguments, or with only a host
    // list, none is named on the command line and the player takes "start".
    const std::string batch_file = c.args.empty() || c.args[0] == "-S" ? "start" : c.args.back();
    write_file(dir / batch_file, c.batch);
    const ProcessResult played = play(dir, c.args);
    EXPECT_EQ(played.exit_code, 2) << c.name;
    EXPECT_NE(played.err.find(c.message), std::string::npos) << c.name << "\n" << played.err;
    EXPECT_FALSE(file_exists(dir / "arguments.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / "compiled.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / "x.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / (batch_file + ".journal"))) << c.name;
    EXPECT_FALSE(file_exists(dir / "cr")) << c.name;
    // The ssh option given as a host carries a command that would make this file, so its absence
    // shows that the option never reached ssh.
    EXPECT_FALSE(file_exists(dir / "pwned")) << c.name;
    EXPECT_EQ(read_file(dir / "beta.log"), "strength 1\n") << c.name;
  }
}

void make_link(const std::string& target, const std::string& link) {
  // A failed ASSERT returns from this helper only; the test that called it goes on.
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

// What would fail hours into a play, or hang it, or lose its runs, is refused
// before anything is run or written.
TEST(PlayChecks, WhatWouldFailHoursInIsRefusedBeforePlay) {
  // The log is x.log here, because most of the cases put something of their own in its place.
  const std::string LINE = "crobots -m2 -l1000 alpha.r beta.r <cr >>x.log\n";
  const struct {
    const char* name;
    std::string batch;
    // Prepares the directory for the case; null where the batch file alone is at fault.
    std::function<void(const TempDir&)> plant;
    std::string message;
  } cases[] = {
      // The simulator keeps a name in 14 bytes, its end included.
      {"a robot name of 14 characters",
       LINE + "crobots -m2 -l1000 alpha.r abcdefghijkl.r <cr >>x.log\n",
       [](const TempDir& dir) { write_file(dir / "abcdefghijkl.r", "strength 1\n"); },
       "the robot file 'abcdefghijkl.r' has a name the simulator cannot print whole (named in "
       "line 2): it prints at most 13 characters of a name, from its last '/', and "
       "'abcdefghijkl.r' has 14; give the file a shorter name"},
      {"a robot name of 14 characters with its '/'",
       "crobots -m2 -l1000 alpha.r bots/abcdefghijk.r <cr >>x.log\n",
       [](const TempDir& dir) { write_file(dir / "bots/abcdefghijk.r", "strength 1\n"); },
       "the robot file 'bots/abcdefghijk.r' has a name the simulator cannot print whole (named "
       "in line 1): it prints at most 13 characters of a name, from its last '/', and "
       "'/abcdefghijk.r' has 14"},
      // No match asked: the simulator's full-screen mode, which waits for ever.
      {"-m0",
       "crobots -m0 -l1000 alpha.r beta.r <cr >>x.log\n" + LINE +
           "crobots -m0 -l1000 alpha.r gamma.r <cr >>x.log\n",
       nullptr,
       "-m0 in lines 1, 3 asks for no match: the simulator opens its full-screen arena then and "
       "waits for ever; a line plays -m1 or more"},
      {"-m+000", LINE + "crobots -m+000 -l1000 alpha.r beta.r <cr >>x.log\n", nullptr,
       "-m+000 in line 2 asks for no match"},
      {"-m past counting", "crobots -m2147483648 -l1000 alpha.r beta.r <cr >>x.log\n", nullptr,
       "-m2147483648 in line 1 asks for more matches than the simulator can count (at most "
       "2147483647)"},
      {"no -m", LINE + "crobots -l1000 alpha.r beta.r <cr >>x.log\n", nullptr,
       "line 2 is not a simulator line of the creator's form"},
      {"-m with no number", "crobots -m -l1000 alpha.r beta.r <cr >>x.log\n", nullptr,
       "line 1 is not a simulator line of the creator's form"},
      // A log whose runs would be lost, or would go into another file of the play.
      {"a log that is a FIFO", LINE,
       [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "x.log").c_str(), 0644), 0); },
       "the log 'x.log' of line 1 is a FIFO, not a regular file: the runs appended to it would "
       "be lost"},
      {"a log that is a directory", LINE, [](const TempDir& dir) { make_dir(dir / "x.log"); },
       "the log 'x.log' of line 1 is a directory, not a regular file"},
      {"a log that leads to a device", LINE,
       [](const TempDir& dir) { make_link("/dev/null", dir / "x.log"); },
       "the log 'x.log' of line 1 is a device, not a regular file"},
      {"a log that is a link to the journal, not yet made", LINE,
       [](const TempDir& dir) { make_link("start.journal", dir / "x.log"); },
       "the log 'x.log' of line 1 leads, through a link, to the journal 'start.journal': it is "
       "not played"},
      {"a log that is a link to the journal's new copy", LINE,
       [](const TempDir& dir) { make_link(dir / "start.journal.new", dir / "x.log"); },
       "the log 'x.log' of line 1 leads, through a link, to the journal's new copy"},
      {"a log that is a link to a link to the batch file", LINE,
       [](const TempDir& dir) {
         // Two links in a row: x.log leads to y.log and that to the batch file. Looking only at
         // where the first link points would find y.log, which is neither a robot nor a file of
         // the play.
         make_link("start", dir / "y.log");
         make_link("y.log", dir / "x.log");
       },
       "the log 'x.log' of line 1 leads, through a link, to the batch file itself"},
      {"a log that is a link to a robot", LINE,
       [](const TempDir& dir) { make_link("bots/../alpha.r", dir / "x.log"); },
       "the log 'x.log' of line 1 leads, through a link, to the robot file 'alpha.r'"},
      {"a log that is a link to cr, not yet made", LINE,
       [](const TempDir& dir) { make_link("cr", dir / "x.log"); },
       "the log 'x.log' of line 1 leads, through a link, to the file cr, the simulator's input"},
      {"a log that is another name of cr", LINE,
       [](const TempDir& dir) {
         // A hard link has no target to read: both names are the same file, and only the file's
         // identity tells. So the message says that the log is cr, not that it leads there.
         write_file(dir / "cr", "");
         ASSERT_EQ(::link((dir / "cr").c_str(), (dir / "x.log").c_str()), 0);
       },
       "the log 'x.log' of line 1 is the file cr, the simulator's input"},
      // cr, every run's standard input: a FIFO would hold each run's start.
      {"cr a FIFO", LINE,
       [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "cr").c_str(), 0644), 0); },
       "the file cr, the simulator's input, is a FIFO, not a regular file; the simulator's runs "
       "would wait on it"},
      {"cr a directory", LINE, [](const TempDir& dir) { make_dir(dir / "cr"); },
       "the file cr, the simulator's input, is a directory, not a regular file"},
      {"cr a link to nothing", LINE,
       [](const TempDir& dir) { make_link("nowhere/cr", dir / "cr"); },
       "the file cr, the simulator's input, leads nowhere"},
      {"cr a link to a missing file", LINE,
       [](const TempDir& dir) { make_link("elsewhere", dir / "cr"); },
       "the file cr, the simulator's input, is a link to the missing '"},
      {"cr a link to a robot", LINE, [](const TempDir& dir) { make_link("beta.r", dir / "cr"); },
       "the file cr, the simulator's input, is the robot file 'beta.r'"},
      {"cr a link to the journal, not yet made", LINE,
       [](const TempDir& dir) { make_link("start.journal", dir / "cr"); },
       "the file cr, the simulator's input, is a link to the missing '"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_robots(dir);
    write_file(dir / "start", c.batch);
    // This comes after the robots and the batch file are written, since some links point at them,
    // and before the player looks at the directory.
    if (c.plant) c.plant(dir);
    const ProcessResult played = play(dir, {});
    EXPECT_EQ(played.exit_code, 2) << c.name;
    EXPECT_NE(played.err.find(c.message), std::string::npos) << c.name << "\n" << played.err;
    EXPECT_EQ(played.out, "") << c.name;
    EXPECT_FALSE(file_exists(dir / "arguments.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / "compiled.log")) << c.name;
    EXPECT_FALSE(file_exists(dir / "start.journal")) << c.name;
    EXPECT_FALSE(file_exists(dir / "start.journal.new")) << c.name;
    // The cases that link x.log or cr to a robot would damage it if the player opened them for
    // writing; alpha.r must still hold what it was given.
    EXPECT_EQ(read_file(dir / "alpha.r"), "strength 2\n") << c.name;
    struct stat info {};
    // lstat looks at the name itself and does not follow it, so planted links, the FIFO and the
    // directory are passed over, as is a log that was never made. Where x.log is a regular file,
    // as with the second name of cr, it must still be empty.
    if (::lstat((dir / "x.log").c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      EXPECT_EQ(info.st_size, 0) << c.name;
    }
  }
}

// The player's own files are made as its own: a link planted in the place of
// one is replaced, never followed.
TEST(PlayChecks, APlantedLinkInThePlaceOfThePlayersFilesIsNotFollowed) {
  // Two links, as following them would do different harm: the first would overwrite a file that
  // exists, the second would create one that does not.
  for (const std::string target : {"victim", "absent"}) {
    TempDir dir;
    write_robots(dir);
    write_file(dir / "victim", "kept\n");
    write_file(dir / "start", GOOD);
    // The link stands at the name of the journal's new copy. The play must succeed all the same
    // and leave a proper journal with its one line done, so refusing to play because the name is
    // taken would fail here too.
    make_link(target, dir / "start.journal.new");
    const ProcessResult played = play(dir, {});
    EXPECT_EQ(played.exit_code, 0) << target << "\n" << played.err;
    EXPECT_EQ(read_file(dir / "victim"), "kept\n") << target;
    EXPECT_FALSE(file_exists(dir / "absent")) << target;
    EXPECT_FALSE(file_exists(dir / "start.journal.new")) << target;
    EXPECT_EQ(count_lines(read_file(dir / "start.journal"), "done "), 1u) << target;
    EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), 2u) << target;
  }
}

TEST(PlayChecks, ARunThatWritesMoreThanARunMayIsEndedAndNotAppended) {
  TempDir dir;
  write_robots(dir);
  // The stand-in writes 8 MB after the matches of every run naming gamma.r.
  write_file(dir / "start", GOOD + "crobots -m2 -l1000 alpha.r gamma.r <cr >>crobots.log\n");
  const ProcessResult played = play(dir, {}, {{"STAND_IN_FLOOD", "gamma.r"}});
  EXPECT_EQ(played.exit_code, 1);
  // The limit grows with the matches asked: 1 MiB for the run and 16 KiB for each match. For -m2
  // that is 1048576 + 2 * 16384 = 1081344 bytes, which the 8 MB go far beyond.
  EXPECT_NE(played.err.find("line 2 failed (it wrote more than " +
                            std::to_string((1 << 20) + 2 * (16 << 10)) +
                            " bytes, the most a run of its matches may write), not appended: "
                            "crobots -m2 -l1000 alpha.r gamma.r <cr >>crobots.log"),
            std::string::npos)
      << played.err.substr(0, 2000);
  // The message about the failed line must stay short, whatever the run wrote: the flood may not
  // be passed on to the screen.
  EXPECT_LT(played.err.size(), 8192u);
  const std::string log = read_file(dir / "crobots.log");
  EXPECT_EQ(count_lines(log, "Match "), 2u);
  // Not even the start of the ended run may be in the log. Its matches were written before the
  // flood, so keeping what came within the limit would add two matches and fail the count above.
  EXPECT_EQ(log.find("flooding"), std::string::npos);

  // The same command plays it again, once the simulator behaves.
  const ProcessResult again = play(dir, {});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(count_lines(read_file(dir / "crobots.log"), "Match "), 4u);
}

TEST(PlayChecks, AFreshPlayOntoRunsOfAnEarlierOneSaysSoAndPlaysOn) {
  TempDir dir;
  write_robots(dir);
  write_file(dir / "start", GOOD);
  // Shaped like a real run, since the notice is about results that would be counted together with
  // the new ones.
  const std::string earlier = "\nMatch      1:  cycles = 1000:\n  earlier runs\n";
  write_file(dir / "crobots.log", earlier);
  const ProcessResult played = play(dir, {});
  EXPECT_EQ(played.exit_code, 0) << played.err;
  // The whole error output is compared, so the notice appears once and with the size the log had
  // before the play. The exit code stays 0: it is a warning, not a refusal.
  EXPECT_EQ(played.err,
            "zentorio-play: the log 'crobots.log' holds runs already (" +
                std::to_string(earlier.size()) +
                " bytes); this play appends its own after them, and the standings will count "
                "both\n");
  EXPECT_TRUE(read_file(dir / "crobots.log").starts_with(earlier));

  // Resumed (a journal is there), or onto an empty log: nothing of it.
  write_file(dir / "start", GOOD + "crobots -m2 -l1000 alpha.r gamma.r <cr >>empty.log\n");
  write_file(dir / "empty.log", "");
  // Without its journal the batch file is played from its first line again. Both logs exist with
  // no bytes in them, so it is their emptiness that keeps the notice away.
  std::remove((dir / "start.journal").c_str());
  write_file(dir / "crobots.log", "");
  EXPECT_EQ(play(dir, {}).err, "");
}

TEST(PlayChecks, ByDefaultEveryRobotsLinesArePlayedEvenly) {
  TempDir dir;
  write_robots(dir);
  const std::string batch = create_batch(dir, 2, 1);  // 15 lines in combination order
  // Plays the whole batch file with the given arguments and returns the largest lead, at any
  // moment of the play, of the robot with the most runs over the one with the fewest.
  auto widest_gap = [&](const std::vector<std::string>& args) {
    // Both files go before each play: the old calls would be counted with the new ones, and with
    // the old journal the lines would count as done and not be played again.
    std::remove((dir / "arguments.log").c_str());
    std::remove((dir / "start.journal").c_str());
    EXPECT_EQ(play(dir, args).exit_code, 0);
    std::map<std::string, int> played;
    // Every robot starts with an entry of 0. Otherwise one that has not played yet would be
    // missing from the minimum, and the gap at the start would look smaller than it is.
    for (const auto& [robot, strength] : ROBOTS) played[robot] = 0;
    int widest = 0;
    std::istringstream calls(read_file(dir / "arguments.log"));
    for (std::string call; std::getline(calls, call);) {
      for (const auto& [robot, strength] : ROBOTS) {
        // The comparison adds 1 or 0. The brackets make it match a whole argument, not a name that
        // is the end of a longer one.
        played[robot] += call.find("[" + robot + "]") != std::string::npos;
      }
      // Measured after each call and not only at the end, where the lines are all played and the
      // order they came in no longer shows.
      const auto [low, high] =
          std::minmax_element(played.begin(), played.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; });
      widest = std::max(widest, high->second - low->second);
    }
    return widest;
  };
  EXPECT_LE(widest_gap({"-j", "1"}), 2);
  // In combination order the first robot's lines come one after another, so its count runs ahead
  // of the others. This also shows that the limit of 2 above is not met by just any order. The
  // play must come second, as the check of the exact order below reads the calls it leaves behind.
  EXPECT_GT(widest_gap({"-j", "1", "--in-order"}), 2);
  // In the batch file's order, exactly.
  std::string expected;
  std::istringstream lines(batch);
  for (std::string line; std::getline(lines, line);) {
    // The expected calls are built from the batch file's own lines, in the form in which the calls
    // are recorded: each argument in brackets, the repetitions and cycles before the robots.
    const std::optional<BatchLine> words = parse_batch_line(line);
    ASSERT_TRUE(words) << line;
    expected += "[-m" + words->repetitions + "][-l" + words->cycles + "]";
    for (const std::string& robot : words->robots) expected += "[" + robot + "]";
    expected += "\n";
  }
  EXPECT_EQ(read_file(dir / "arguments.log"), expected);
  EXPECT_EQ(count_lines(read_file(dir / "arguments.log"), "[-m1]"), 15u);
}

// A journal that is there and cannot be read is never taken for none: every
// line would be played into the logs again. Neither a play nor --status goes
// on, and nothing is made.
TEST(PlayChecks, AJournalThatCannotBeReadIsNeverTakenForNone) {
  const struct {
    const char* name;
    std::function<void(const TempDir&)> plant;
    // All that is written to the error output after the program's name, compared whole, so nothing
    // else may be said.
    const char* message;
  } cases[] = {
      {"a directory", [](const TempDir& dir) { make_dir(dir / "start.journal"); },
       "cannot read the journal 'start.journal'; move it aside only to play 'start' from its "
       "first line, with its logs moved aside too\n"},
      {"a FIFO",
       [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "start.journal").c_str(), 0644), 0); },
       "the journal 'start.journal' is not a regular file; move it aside only to play 'start' "
       "from its first line, with its logs moved aside too\n"},
  };
  for (const auto& c : cases) {
    // --status only reports, yet it has to refuse as well: taking the journal for missing, it
    // would show a play that has not begun.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--status"}}) {
      // A new directory for each pair of case and arguments, so that nothing the first command
      // might leave can affect the second.
      TempDir dir;
      write_robots(dir);
      write_file(dir / "start", GOOD);
      c.plant(dir);
      const ProcessResult played = play(dir, args);
      EXPECT_EQ(played.exit_code, 2) << c.name;
      EXPECT_EQ(played.err, std::string("zentorio-play: ") + c.message) << c.name;
      EXPECT_EQ(played.out, "") << c.name;
      EXPECT_FALSE(file_exists(dir / "compiled.log")) << c.name;
      EXPECT_FALSE(file_exists(dir / "crobots.log")) << c.name;
      EXPECT_FALSE(file_exists(dir / "cr")) << c.name;
    }
  }
}

// A log swapped during the play for what is no regular file would swallow
// the runs committed after, their lines counted as done: the commit refuses
// it, the play stops, and once the log is put back the same command plays
// every line left into it.
TEST(PlayChecks, ALogThatIsNoLongerARegularFileStopsThePlay) {
  // Two lines with one job: when the commit of the first is refused, the second must not be
  // played, and the resumed play has both left to do.
  const std::string batch = GOOD + "crobots -m2 -l1000 gamma.r delta.r <cr >>crobots.log\n";
  const struct {
    const char* name;
    // Puts something else at the path of the log, which has just been moved away.
    std::function<void(const std::string&)> swap;
  } cases[] = {
      {"a link to /dev/null",
       [](const std::string& log) { ASSERT_EQ(::symlink("/dev/null", log.c_str()), 0); }},
      {"a FIFO", [](const std::string& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_robots(dir);
    write_file(dir / "start", batch);
    ASSERT_NO_FATAL_FAILURE(make_gate(dir));
    BackgroundPlayer player(
        dir, {"-j", "1"},
        player_environment(dir, {{"STAND_IN_HOLD", dir / "hold"}, {"STAND_IN_HOLD_FOR", "*"}}));
    // The swap has to fall between the start of a run and its commit. Waiting for the held run
    // makes that certain; without it the log could be swapped before the player has looked at it,
    // which is the refusal before play tested above.
    ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") == 1; })) << c.name;
    // The log is moved and not deleted, so that it can be put back below. The rename succeeds only
    // because the player has already made the log while its first run is still held.
    ASSERT_EQ(::rename((dir / "crobots.log").c_str(), (dir / "aside.log").c_str()), 0);
    c.swap(dir / "crobots.log");
    // The held run can finish now, and its commit meets the swapped log.
    open_gate(dir);
    EXPECT_EQ(player.wait(), 1) << c.name;
    EXPECT_NE(read_file(dir / "player.out")
                  .find("cannot append to 'crobots.log': it is no longer a regular file"),
              std::string::npos)
        << c.name << "\n"
        << read_file(dir / "player.out");
    // No line may be marked done, as its run is in no log; a line marked so would be skipped by
    // the resumed play and its matches lost.
    EXPECT_EQ(count_lines(read_file(dir / "start.journal"), "done "), 0u) << c.name;
    if (c.name == std::string("a FIFO")) {
      // Opened without blocking, since opening a FIFO to read otherwise waits until somebody opens
      // it to write. With no writer the read returns 0, and only a byte that was really written
      // makes it return 1.
      const int fifo = ::open((dir / "crobots.log").c_str(), O_RDONLY | O_NONBLOCK);
      char byte = 0;
      EXPECT_LE(::read(fifo, &byte, 1), 0) << "nothing was written to it";
      ::close(fifo);
    }

    ASSERT_EQ(::unlink((dir / "crobots.log").c_str()), 0);
    ASSERT_EQ(::rename((dir / "aside.log").c_str(), (dir / "crobots.log").c_str()), 0);
    // The resumed play gets no hold, so it runs to its end without the gate.
    const ProcessResult resumed = play(dir, {});
    EXPECT_EQ(resumed.exit_code, 0) << c.name << "\n" << resumed.err;
    // The same two lines played by the shell are the measure: a run lost at the swap or played
    // twice would make the two differ.
    EXPECT_EQ(runs_of(read_file(dir / "crobots.log")), runs_of(played_by_shell(batch))) << c.name;
  }
}

TEST(PlayChecks, ALogBeingPlayedIsNotPlayedBySecondPlayer) {
  TempDir dir;
  write_robots(dir);
  ASSERT_NO_FATAL_FAILURE(make_gate(dir));
  write_file(dir / "first", GOOD);
  // Other robots and another batch file, so another journal too: the log is all that the two plays
  // share, and it alone must bring the refusal.
  write_file(dir / "second", "crobots -m2 -l1000 gamma.r delta.r <cr >>crobots.log\n");
  BackgroundPlayer first(
      dir, {"first"},
      player_environment(dir, {{"STAND_IN_HOLD", dir / "hold"}, {"STAND_IN_HOLD_FOR", "*"}}));
  // The second player may start only when the first is in the middle of a run, which the hold
  // keeps from ending. Otherwise the first could be finished, or not yet begun, and the second
  // would rightly play.
  ASSERT_TRUE(eventually([&] { return count_entries(dir / "hold", "started.") == 1; }));
  const ProcessResult second = play(dir, {"second"});
  EXPECT_EQ(second.exit_code, 2);
  EXPECT_NE(
      second.err.find("the log 'crobots.log' (line 1) is being played by another zentorio-play"),
      std::string::npos)
      << second.err;
  EXPECT_FALSE(file_exists(dir / "second.journal"));
  // The same batch file this time, which is refused by its own name and not by that of its log.
  const ProcessResult again = play(dir, {"first"});
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_NE(again.err.find("'first' is being played already"), std::string::npos) << again.err;
}

}  // namespace

}  // namespace zentorio
