/*
 * Has the simulator compile each robot named in a line still to play, and stops the play before it
 * begins unless they all compile. The checks run as jobs through dispatch on the places of the
 * play; then the failures are reported robot by robot, and a refusal sums them up. The robot's
 * number in the batch ties the steps together: it is the job's id, the key of its result and the
 * way back to its name.
 */
#include "play/compile_check.h"

#include <deque>
#include <map>

#include "play/said_excerpt.h"

namespace zentorio {

namespace {

// The simulator's check of each robot of the lines still to play, each once,
// by the robot's number.
Step<std::map<std::size_t, JobResult>> compile_robots(const CompileCheck& check,
                                                      std::vector<Runner*>& places,
                                                      EventWaiter& waiter, ToldPlaces& told,
                                                      Words& words) {
  const Batch& batch = check.batch;
  const std::vector<std::string>& robots = batch.robot_names();
  // Marks by number the robots of lines not yet done; one named only in done lines is not checked.
  // The count lets the search end as soon as no robot is left to find.
  std::vector<bool> wanted(robots.size(), false);
  std::size_t wanted_count = 0;
  for (std::size_t line = 1; line <= batch.size() && wanted_count < robots.size(); ++line) {
    if (check.done.contains(line)) continue;
    const LineRobots in = batch.robots(line);
    for (std::size_t i = 0; i < in.count; ++i) {
      // Counted before it is marked, so a robot named twice in a line adds 1, then 0.
      wanted_count += !wanted[in.numbers[i]];
      wanted[in.numbers[i]] = true;
    }
  }
  std::deque<Job> jobs;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    if (wanted[i]) jobs.push_back(Job{i, true, {"crobots", "-c", robots[i]}});
  }
  std::map<std::size_t, JobResult> verdicts;
  DispatchWork work;
  work.next_job = [&]() -> std::optional<Job> {
    if (jobs.empty()) return std::nullopt;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    return job;
  };
  // A job given back is handed out next, ahead of the robots not yet tried.
  work.give_back = [&](Job job) { jobs.push_front(std::move(job)); };
  work.finished = [&](JobResult& result) {
    // The map is ordered by robot number, so the report does not depend on which check ends first.
    verdicts[result.job.id] = std::move(result);
    return true;
  };
  work.after_results = [] { return true; };
  work.complain = [&](std::string_view text) { words.err(text); };
  const DispatchEnd end = dispatch(places, waiter, work, told);
  if (end == DispatchEnd::signalled) {
    words.err("interrupted; the same command plays the lines left");
    // The shell's way of giving a signal as an exit status: SIGINT, which is 2, gives 130. The
    // verdicts gathered so far are dropped.
    return PlayStop{128 + waiter.stop_signal()};
  }
  if (end != DispatchEnd::done) {
    words.err(
        "every machine of the play is gone before a line was played; the same command "
        "plays the lines left");
    return PlayStop{NOT_ALL_PLAYED};
  }
  return verdicts;
}

// The robots that did not compile, and those the simulator said neither of.
struct FailedChecks {
  std::vector<std::string> not_compiled;
  std::vector<std::string> no_verdict;
};

// Says, robot by robot, what the simulator said of each that did not compile.
FailedChecks report_verdicts(const Batch& batch, std::map<std::size_t, JobResult>& verdicts,
                             Words& words) {
  FailedChecks failed;
  for (auto& [robot, result] : verdicts) {
    const std::string& name = batch.robot_names()[robot];
    const CompileVerdict verdict = compile_verdict(result.run);
    if (verdict == CompileVerdict::compiled) continue;
    // Of a robot that does not compile, the words that say so (the banner on
    // the other output is the same for every robot); else all it said.
    const std::string& output = result.run.output;
    std::string said =
        verdict == CompileVerdict::unknown ? said_excerpt(output) + said_excerpt(result.run.errors)
        : output.find("could not compile") != std::string::npos ? said_excerpt(output)
                                                                : said_excerpt(result.run.errors);
    // pop_back on an empty string is undefined, so an empty excerpt is left as it is.
    if (!said.empty()) said.pop_back();
    const std::string lines = lines_naming(batch, static_cast<std::uint32_t>(robot));
    if (verdict == CompileVerdict::not_compiled) {
      failed.not_compiled.push_back(name);
      words.err("the robot " + quoted(name) + " does not compile (named in " + lines +
                "); the simulator says:\n" + said);
    } else {
      failed.no_verdict.push_back(name);
      words.err("the simulator's check of the robot " + quoted(name) + " (crobots -c, " +
                (result.run.exit_code ? "exit status " + std::to_string(*result.run.exit_code)
                                      : std::string("no exit status")) +
                ") says neither that it compiled nor that it could not (named in " + lines + ")" +
                (said.empty() ? std::string() : ":\n" + said));
    }
  }
  return failed;
}

// What stays on the screen after a long listing: which robots, and what to do.
std::string advice_text(const std::string& batch_name, const FailedChecks& failed) {
  const std::vector<std::string>& not_compiled = failed.not_compiled;
  const std::vector<std::string>& no_verdict = failed.no_verdict;
  // This is said whatever the lists hold, so the caller must first see that at least one of them
  // is not empty.
  std::string advice = quoted(batch_name) + " is not played: no line was run.";
  if (!not_compiled.empty()) {
    // For one robot the command carries its name and can be typed as it stands; for more it says
    // NAME.
    const bool one = not_compiled.size() == 1;
    advice += std::string(one ? " Mend the robot " : " Mend the robots ") +
              robots_text(not_compiled) + " (crobots -c " +
              (one ? quoted(not_compiled.front()) : std::string("NAME")) +
              " shows all that the simulator says), or have the creator write the batch file "
              "without " +
              (one ? "it" : "them") + "; then the same command plays it.";
  }
  // Both kinds of failure can meet in one advice. The first robot without a verdict serves as the
  // example for the others.
  if (!no_verdict.empty()) {
    advice += " For " + robots_text(no_verdict) +
              ", see that the crobots on the PATH of every machine of the play is the "
              "simulator: crobots -c " +
              quoted(no_verdict.front()) + " ends with " +
              quoted(no_verdict.front() + " compiled without errors") + ".";
  }
  return advice;
}

}  // namespace

// places is a copy, because compile_robots takes it by a reference that may be changed; the
// caller's list stays as it was. An empty return lets the play go on.
Stopped check_compiles(const CompileCheck& check, std::vector<Runner*> places, EventWaiter& waiter,
                       ToldPlaces& told, Words& words) {
  Step<std::map<std::size_t, JobResult>> verdicts =
      compile_robots(check, places, waiter, told, words);
  if (!verdicts) return verdicts.stop();
  const FailedChecks failed = report_verdicts(check.batch, *verdicts, words);
  // A robot without a verdict stops the play just as one that does not compile.
  if (failed.not_compiled.empty() && failed.no_verdict.empty()) {
    return std::nullopt;
  }
  return words.refuse(advice_text(check.name, failed));
}

}  // namespace zentorio
