/*
 * Checks run_failure against recorded simulator logs, which must pass as they are and fail once
 * the line or the output is changed. played wraps an output in an outcome that ended well, so that
 * the output alone decides. Most changed runs are compared with the exact words of the failure,
 * which also fixes the order in which faults are reported. The output limits and compile verdicts
 * are tested on small hand-written cases.
 */
#include "play/run_check.h"

#include <gtest/gtest.h>

#include "play/runner.h"
#include "temp_dir.h"

namespace zentorio {

namespace {

// Simulator run `number` (from 1) of a recorded log: from its first match
// header to the next run's.
std::string nth_run(const std::string& log, int number) {
  // Match numbers start over in each run, so the header of match 1 marks where a run begins. The
  // text returned starts with the line end before that header.
  std::size_t start = log.find("\nMatch      1:");
  for (int run = 1; run < number; ++run) start = log.find("\nMatch      1:", start + 1);
  // For the last run of a log the search finds nothing, and the huge length that results is cut by
  // substr to the rest of the log.
  return log.substr(start, log.find("\nMatch      1:", start + 1) - start);
}

std::string first_run(const std::string& log) { return nth_run(log, 1); }

// Recorded runs and the robots of their lines.
const struct RecordedRun {
  const char* log;
  int number;
  std::vector<std::string> robots;
  const char* repetitions;  // as the line's -m gives them
} RECORDED_RUNS[] = {
    {"pairs.log", 1, {"sniper.r", "rook.r"}, "20"},
    {"quads.log", 1, {"sniper.r", "rook.r", "counter.r", "rabbit.r"}, "+010"},
    {"paths.log", 1, {"bots/sniper.r", "bots/rook.r", "bots/counter.r"}, "5"},
    {"names.log", 4, {"bots/rook.r", "abcdefghijk.r"}, "3"},
};

// Exit status 0 is needed here: without one, run_failure would stop at "no result came back" and
// not read the output.
RunOutcome played(std::string output) {
  RunOutcome run;
  run.output = std::move(output);
  run.errors = "the simulator's banner\n";
  run.exit_code = 0;
  return run;
}

TEST(RunCheck, RecordedRunsOfTheirLinesRobotsPass) {
  for (const RecordedRun& run : RECORDED_RUNS) {
    const RunOutcome outcome = played(nth_run(fixture_log(run.log), run.number));
    // The repetitions go through matches_asked as a real line's would, so "+010" has to come out
    // as the 10 matches played.
    const RunAsked asked{run.robots, matches_asked(run.repetitions)};
    EXPECT_EQ(run_failure(outcome, asked, 0), "") << run.log;
    // The same run taken for a line of other robots, or of them in another order.
    RunAsked others = asked;
    // Swapping two robots leaves the number of matches and of "wins=" unchanged, so only the check
    // of names in order can notice it.
    std::swap(others.robots[0], others.robots[1]);
    EXPECT_EQ(run_failure(outcome, others, 0), "its matches do not list the robots of its line")
        << run.log;
    others = asked;
    // Picks a name other than the one already last: quads.log ends with rabbit.r and gets
    // target.r, the others get rabbit.r.
    others.robots.back() = "rabbit.r" == others.robots.back() ? "target.r" : "rabbit.r";
    EXPECT_NE(run_failure(outcome, others, 0), "") << run.log;
    // Or for a line that asks for more matches than it played.
    others = asked;
    // For pairs.log this asks 21 matches of a run that played 20. The robots are right again, so
    // the number of matches is the only fault.
    others.matches = *asked.matches + 1;
    EXPECT_NE(run_failure(outcome, others, 0).find("matches of the"), std::string::npos);
  }
  EXPECT_EQ(printed_name("bots/deep/x.r"), "/x.r");
  EXPECT_EQ(printed_name("x.r"), "x.r");
}

TEST(RunCheck, ARunThatWouldMakeTheStandingsWrongFails) {
  const RunAsked robots{{"sniper.r", "rook.r", "counter.r", "rabbit.r"}, 10};
  const std::string run = first_run(fixture_log("quads.log"));
  // The simulator played on without rabbit.r: three robots in every match.
  std::string without = run;
  // Searches from the start again after each removal until none is left. The 39 characters erased
  // are the 38 of the text searched for and the one after it.
  for (std::size_t at;
       (at = without.find("   (4)      rabbit.r: wins=0 ties=0  \t")) != std::string::npos;) {
    without.erase(at, 39);
  }
  // If the log did not hold that text, `without` would equal the whole run and the case of the
  // robot left out would test nothing.
  ASSERT_NE(without, run);

  RunOutcome outcome = played(run);
  const struct {
    const char* name;
    // Changes a copy of the passing outcome, so each case starts from the same good run.
    std::function<void(RunOutcome&)> change;
    std::string failure;
  } cases[] = {
      {"timed out", [](RunOutcome& r) { r.timed_out = true; }, "it took longer than 60 s"},
      // Ended by the place that ran it, for the output it wrote.
      {"too much output",
       [](RunOutcome& r) {
         // The limit for the 10 matches asked: 1048576 + 10 * 16384 = 1212416. The signal set
         // below must not be the reason given, as the limit is checked before it.
         r.output_limit_passed = 1212416;
         r.output.clear();
         r.exit_code.reset();
         r.signal = 15;
       },
       "it wrote more than 1212416 bytes, the most a run of its matches may write"},
      {"a signal",
       [](RunOutcome& r) {
         // A run ended by a signal has no exit status, so the signal has to be checked before the
         // missing status.
         r.exit_code.reset();
         r.signal = 9;
       },
       "ended by signal 9"},
      {"no result", [](RunOutcome& r) { r.exit_code.reset(); }, "no result came back"},
      {"exit 1", [](RunOutcome& r) { r.exit_code = 1; }, "exit status 1"},
      {"not compiled", [](RunOutcome& r) { r.errors += " rabbit.r could not compile\n"; },
       "robot 'rabbit.r' could not compile"},
      {"a robot left out", [&](RunOutcome& r) { r.output = without; },
       "its matches do not list the robots of its line"},
      {"a match cut short", [&](RunOutcome& r) { r.output.resize(r.output.size() - 100); },
       "its output ends inside the score of its last match"},
      // The simulator cut off in its last score line (its output went to a
      // full pipe, say) and yet exiting 0.
      {"the last score line cut after wins=",
       [&](RunOutcome& r) { r.output = run.substr(0, run.rfind("wins=0") + 6); },
       "its output ends inside the score of its last match"},
      {"the last line end not there", [&](RunOutcome& r) { r.output.pop_back(); },
       "its output ends inside the score of its last match"},
      {"its last match without its score",
       [&](RunOutcome& r) { r.output = run.substr(0, run.rfind("  Cumulative score:")); },
       "its output ends before the score of its last match"},
      {"more after the last score", [](RunOutcome& r) { r.output += "\nGame over\n"; },
       "its output goes on after the score of its last match"},
      {"a figure missing mid-run",
       [&](RunOutcome& r) {
         // Narrows down in three steps: the header of match 5, then rook.r's figures after it,
         // then the first " ties=" after those.
         const std::size_t match = r.output.find("\nMatch      5:");
         const std::size_t ties = r.output.find(" ties=", r.output.find("rook.r: wins=", match));
         // Removes " ties=" and one digit. As more matches follow, the gap counts as a fault of
         // match 5 and not as a cut output.
         r.output.erase(ties, 7);
       },
       "match 5 does not give 'rook.r' both its figures (wins= and ties=)"},
      {"no matches", [](RunOutcome& r) { r.output = "nothing\n"; }, "no \"Match\" in its output"},
      {"its last match not there",
       [&](RunOutcome& r) { r.output = run.substr(0, run.rfind("\nMatch ")); },
       "it played 9 matches of the 10 its line asks for"},
  };
  for (const auto& c : cases) {
    RunOutcome changed = outcome;
    c.change(changed);
    // The 60 shows up only in the words of the run that timed out.
    EXPECT_EQ(run_failure(changed, robots, 60), c.failure) << c.name;
  }
}

TEST(RunCheck, ARecordedRunCutAnywhereInItsLastScoreFails) {
  for (const RecordedRun& recorded : RECORDED_RUNS) {
    const std::string run = nth_run(fixture_log(recorded.log), recorded.number);
    const RunAsked asked{recorded.robots, matches_asked(recorded.repetitions)};
    // The last score label with the two spaces before it, so the first cuts lose the label itself
    // and the later ones fall among the figures.
    const std::size_t score = run.rfind("  Cumulative score:");
    // Whatever follows the last score's line end is only more line ends.
    const std::size_t whole = run.find('\n', run.rfind("ties=")) + 1;
    // Tries each length up to one short of the last line end. The cut just before that line end
    // has all its figures and must still fail.
    for (std::size_t length = score; length < whole; ++length) {
      RunOutcome cut = played(run.substr(0, length));
      EXPECT_NE(run_failure(cut, asked, 0), "") << recorded.log << " cut at " << length;
    }
    // The shortest output that passes: one byte more than the last cut tried above.
    EXPECT_EQ(run_failure(played(run.substr(0, whole)), asked, 0), "") << recorded.log;
  }
}

TEST(RunCheck, TheMatchesALineAsksForAreItsRepetitions) {
  // A "+" and leading zeros do not change the number, and 0 is a count of its own, unlike the
  // nothing returned past counting.
  EXPECT_EQ(matches_asked("100"), 100u);
  EXPECT_EQ(matches_asked("+0100"), 100u);
  EXPECT_EQ(matches_asked("0"), 0u);
  EXPECT_EQ(matches_asked("99999999999999999999999"), std::nullopt) << "past counting";
}

TEST(RunCheck, ARunMayWriteMoreTheMoreMatchesItsLineAsksFor) {
  const struct {
    std::vector<std::string> argv;
    std::uint64_t limit;
  } cases[] = {
      {{"crobots", "-c", "x.r"}, RUN_OUTPUT_BASE},  // a compile check's listing
      {{"crobots", "-m100", "-l200000", "a.r", "b.r"},
       RUN_OUTPUT_BASE + 100 * RUN_OUTPUT_PER_MATCH},
      {{"crobots", "-m+0100", "-l200000", "a.r", "b.r"},
       RUN_OUTPUT_BASE + 100 * RUN_OUTPUT_PER_MATCH},
      {{"crobots", "-m99999999999999999999999", "-l1", "a.r", "b.r"}, UINT64_MAX},
      {{"crobots", "-m18446744073709551615", "-l1", "a.r", "b.r"}, UINT64_MAX},
  };
  for (const auto& c : cases) {
    // The job is not marked as a compile check even for "-c": the limit depends only on whether
    // the second word starts with "-m". The largest 64-bit number already counts as past counting
    // in matches_asked, so its run gets the same limit as the longer number.
    EXPECT_EQ(job_output_limit(Job{1, false, c.argv}), c.limit) << c.argv[1];
  }
}

TEST(RunCheck, TheCompileOnlyModeSaysWhetherARobotCompiles) {
  // The complaint counts from either stream, and the last case shows that a nonzero exit status
  // outweighs a good text.
  const struct {
    std::string output;
    std::string errors;
    int exit_code;
    CompileVerdict verdict;
  } cases[] = {
      {"x.r compiled without errors\n", "banner\n", 0, CompileVerdict::compiled},
      {"x.r could not compile\n", "", 0, CompileVerdict::not_compiled},
      {"listing\n", "x.r could not compile\n", 0, CompileVerdict::not_compiled},
      {"", "usage: crobots ...\n", 0, CompileVerdict::unknown},
      {"x.r compiled without errors\n", "", 1, CompileVerdict::unknown},
  };
  for (const auto& c : cases) {
    RunOutcome run;
    run.output = c.output;
    run.errors = c.errors;
    run.exit_code = c.exit_code;
    EXPECT_EQ(compile_verdict(run), c.verdict) << c.output << c.errors;
  }
}

}  // namespace

}  // namespace zentorio
